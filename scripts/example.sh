#!/usr/bin/env bash
# Installs what is missing, builds meisaisho, and loads the bundled example visit without a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target meisaisho
build/meisaisho --dump --dir examples/visit
