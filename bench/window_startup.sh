#!/usr/bin/env bash
# Median wall time from process start to the statement window shown and painted with the example
# visit loaded, against a bare Qt window shown and painted and against the fair floor (a bare
# window that lists the printers through Qt and shows one Japanese label), offscreen; prints all
# three and the statement window's ratio to each.
# Run it where the machine has a default printer (else the load stops at its message box), e.g.
#   tests/support/private_cupsd.sh bench/window_startup.sh build-release 41
# Usage: bench/window_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-41}
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
python3 - "$build" "$runs" <<'PY'
import statistics, subprocess, sys, time
build, runs = sys.argv[1], int(sys.argv[2])
commands = {
    "bare window": [f"{build}/meisaisho_bare_window"],
    "fair floor": [f"{build}/meisaisho_floor_window"],
    "statement window": [f"{build}/meisaisho_window_startup", "examples/visit"],
}
times = {name: [] for name in commands}
for _ in range(runs):  # interleaved, so both see the same machine state
    for name, command in commands.items():
        start = time.monotonic_ns()
        shown = subprocess.run(command, check=True, stderr=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, text=True).stdout
        times[name].append(int(shown) - start)
medians = {name: statistics.median(values) / 1e6 for name, values in times.items()}
for name, median in medians.items():
    print(f"{name:17s} median {median:6.1f} ms over {runs} runs")
for floor in ("bare window", "fair floor"):
    print(f"ratio to {floor}: {medians['statement window'] / medians[floor]:.2f}")
PY
