#!/usr/bin/env bash
# Wall time of `meisaisho --dump` on visit files the billing system has just written against the
# same files an hour old, from process start to exit, run by run in turn. The billing system
# starts the program as soon as its files are written, so the first is what every real start
# costs; whole files must be read at once, not after a wait for them to stand still. Prints each
# side's median and the median of the run-by-run ratios.
# Usage: bench/new_files.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-31}
program=${MEISAISHO:-$build/meisaisho}
[[ -x $program ]] || { echo "new_files.sh: build $program first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
export CUPS_SERVER=${CUPS_SERVER:-/nonexistent/cups.sock}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r examples/visit "$work/new"
cp -r examples/visit "$work/settled"
python3 - "$program" "$work" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
program, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
host_files = ("meisai.txt", "meistemp")

def prepare(name):
    folder = os.path.join(work, name)
    for file in host_files:
        path = os.path.join(folder, file)
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:  # written anew, as the billing system does
            f.write(data)
        if name == "settled":
            then = time.time() - 3600
            os.utime(path, (then, then))
    return folder

wall = {"new": [], "settled": []}
for _ in range(runs):
    for name in wall:
        folder = prepare(name)
        start = time.monotonic_ns()
        child = subprocess.run([program, "--dump", "--dir", folder], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        elapsed = time.monotonic_ns() - start
        if child.returncode != 0:
            sys.exit(f"{name}: exit {child.returncode}")
        wall[name].append(elapsed / 1e6)
for name, times in wall.items():
    print(f"{name:8s} files: median wall {statistics.median(times):6.1f} ms over {runs} runs")
ratio = statistics.median(a / b for a, b in zip(wall["new"], wall["settled"]))
print(f"new / settled: {ratio:.2f} (median of run-by-run ratios)")
PY
