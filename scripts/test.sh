#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, runs every test, builds the
# Debian package as a packager would (a Release build with Debian's default flags, no tests) and
# checks it, then builds and runs the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and last fuzzes every reader and the whole load for a bounded time
# (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build -G Ninja -DMEISAISHO_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure

# The Debian package: built from a Release build with the flags dpkg-buildflags gives a package
# (its CPPFLAGS among the compiler's, as Debian's helpers pass them), then checked, installed, run
# and purged again.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMEISAISHO_WERROR=ON \
  -DBUILD_TESTING=OFF -DMEISAISHO_BENCHMARKS=OFF
cmake --build build-release
scripts/package-test.sh build-release

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMEISAISHO_WERROR=ON \
  -DMEISAISHO_SANITIZE=ON -DMEISAISHO_BENCHMARKS=OFF
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure

scripts/fuzz.sh "${MEISAISHO_FUZZ_SECONDS:-30}"
