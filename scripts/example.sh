#!/usr/bin/env bash
# Installs what is missing, builds meisaisho, and opens the statement window on the bundled example
# visit, as the billing system would start it in its work folder. Without a display the program
# says so and prints what it loaded instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
cmake -S . -B build -G Ninja >&2
cmake --build build --target meisaisho >&2
cd examples/visit
exec ../../build/meisaisho "$@"
