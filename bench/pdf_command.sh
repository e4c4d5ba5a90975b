#!/usr/bin/env bash
# Median wall time of `meisaisho --pdf OUT --dir examples/visit`, from process start to exit with
# the file written, against a bare Qt program that writes a one-line JIS B5 PDF; both offscreen,
# interleaved, on a machine without printers (set CUPS_SERVER to measure against a print server).
# Prints both medians, their peak memory and the ratio.
# Usage: bench/pdf_command.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-41}
for program in meisaisho meisaisho_bare_pdf; do
  [[ -x $build/$program ]] || { echo "pdf_command.sh: build $build/$program first" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen
export CUPS_SERVER=${CUPS_SERVER:-/nonexistent/cups.sock}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 - "$build" "$runs" "$out" <<'PY'
import os, statistics, subprocess, sys, time
build, runs, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
commands = {  # each with the file it writes
    "bare PDF": (f"{out}/bare.pdf", [f"{build}/meisaisho_bare_pdf", f"{out}/bare.pdf"]),
    "statement PDF": (f"{out}/statement.pdf", [f"{build}/meisaisho", "--pdf",
                                               f"{out}/statement.pdf", "--dir", "examples/visit"]),
}
times = {name: [] for name in commands}
memory = {name: [] for name in commands}
for _ in range(runs):  # interleaved, so both see the same machine state
    for name, (pdf, command) in commands.items():
        if os.path.exists(pdf):
            os.remove(pdf)
        start = time.monotonic_ns()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.monotonic_ns() - start
        code = os.waitstatus_to_exitcode(status)
        if code != 0 or not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
            sys.exit(f"{name}: exit {code}, no PDF from {' '.join(command)}")
        times[name].append(elapsed)
        memory[name].append(usage.ru_maxrss / 1024)  # peak resident set, MB
medians = {name: statistics.median(values) / 1e6 for name, values in times.items()}
for name, median in medians.items():
    print(f"{name:14s} median {median:6.1f} ms, {statistics.median(memory[name]):5.1f} MB"
          f" over {runs} runs")
print(f"ratio {medians['statement PDF'] / medians['bare PDF']:.2f}")
PY
