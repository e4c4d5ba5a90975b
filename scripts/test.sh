#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs every test, then builds
# and runs the tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and last fuzzes
# every reader and the whole load for a bounded time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure
# The Debian package: built, checked, installed, run and purged again.
scripts/package-test.sh build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMEISAISHO_SANITIZE=ON -DMEISAISHO_BENCHMARKS=OFF
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure

scripts/fuzz.sh "${MEISAISHO_FUZZ_SECONDS:-30}"
