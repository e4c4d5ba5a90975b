#!/usr/bin/env bash
# Wall and CPU time of the headless commands against their fair floors, from process start to exit,
# interleaved run by run on a machine without printers (set CUPS_SERVER to measure against a print
# server), offscreen:
#   `meisaisho --dump --dir examples/visit` against a Qt Core program that lists the printers
#   through Qt and prints them as JSON (and, for scale, one that lists them through libcups and
#   links no Qt GUI library);
#   `meisaisho --pdf OUT --dir examples/visit` against a program that draws a JIS B5 page of 40
#   Japanese lines with rules in the statement's face into a PDF file.
# Prints each command's medians and the median of the run-by-run ratios to its floor, which holds
# when other work on the machine slows both alike. MEISAISHO=PATH measures another build of the
# program against the same floors.
# Usage: bench/headless_commands.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-41}
program=${MEISAISHO:-$build/meisaisho}
for binary in "$program" "$build/meisaisho_floor_dump" "$build/meisaisho_core_dump" \
  "$build/meisaisho_floor_pdf"; do
  [[ -x $binary ]] || { echo "headless_commands.sh: build $binary first" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen
export CUPS_SERVER=${CUPS_SERVER:-/nonexistent/cups.sock}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 - "$build" "$runs" "$out" "$program" <<'PY'
import os, statistics, subprocess, sys, time
build, runs, out, program = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
commands = {  # name: (the PDF it writes or None, command line)
    "dump": (None, [program, "--dump", "--dir", "examples/visit"]),
    "dump floor": (None, [f"{build}/meisaisho_floor_dump"]),
    "core-only dump": (None, [f"{build}/meisaisho_core_dump"]),
    "pdf": (f"{out}/statement.pdf",
            [program, "--pdf", f"{out}/statement.pdf", "--dir", "examples/visit"]),
    "pdf floor": (f"{out}/floor.pdf", [f"{build}/meisaisho_floor_pdf", f"{out}/floor.pdf"]),
}
ratios = {"dump": "dump floor", "core-only dump": "dump floor", "pdf": "pdf floor"}
wall = {name: [] for name in commands}
cpu = {name: [] for name in commands}
for _ in range(runs):  # interleaved, so each command and its floor see the same machine state
    for name, (pdf, command) in commands.items():
        if pdf and os.path.exists(pdf):
            os.remove(pdf)
        start = time.monotonic_ns()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.monotonic_ns() - start
        code = os.waitstatus_to_exitcode(status)
        if code != 0 or (pdf and (not os.path.exists(pdf) or os.path.getsize(pdf) == 0)):
            sys.exit(f"{name}: exit {code} from {' '.join(command)}")
        wall[name].append(elapsed / 1e6)
        cpu[name].append((usage.ru_utime + usage.ru_stime) * 1e3)
for name in commands:
    print(f"{name:15s} median wall {statistics.median(wall[name]):6.1f} ms,"
          f" cpu {statistics.median(cpu[name]):6.1f} ms over {runs} runs")
for name, floor in ratios.items():
    by_wall = statistics.median(a / b for a, b in zip(wall[name], wall[floor]))
    by_cpu = statistics.median(a / b for a, b in zip(cpu[name], cpu[floor]))
    print(f"{name} / {floor}: wall {by_wall:.2f}, cpu {by_cpu:.2f} (median of run-by-run ratios)")
PY
