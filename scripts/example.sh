#!/usr/bin/env bash
# Installs what is missing, builds meisaisho, and loads the bundled example visit without a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
cmake -S . -B build -G Ninja >&2
cmake --build build --target meisaisho >&2
build/meisaisho --dump --dir examples/visit
