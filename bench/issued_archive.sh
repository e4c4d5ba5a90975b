#!/usr/bin/env bash
# What a large archive of issued statements costs: median wall time and peak memory of
# `meisaisho --pdf` on the example visit with an empty archive and with ENTRIES archived statements
# (ten years of a busy clinic: 150000), whose reissue check reads every name; and of
# `meisaisho --issued` for the visit and `--issued --all`, which lists them all. Interleaved runs,
# offscreen, without printers.
# Usage: bench/issued_archive.sh [BUILD_DIR] [RUNS] [ENTRIES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-11}
entries=${3:-150000}
[[ -x $build/meisaisho ]] || { echo "issued_archive.sh: build $build/meisaisho first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
export CUPS_SERVER=${CUPS_SERVER:-/nonexistent/cups.sock}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$build" "$runs" "$entries" "$work" <<'PY'
import os, statistics, subprocess, sys, time
build, runs, entries, work = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
full, empty = f"{work}/full", f"{work}/empty"
os.makedirs(empty)
made = 0
while made < entries:  # 50 statements a day, 25 days a month, from 2017 on
    month, rest = divmod(made, 1250)
    day, number = divmod(rest, 50)
    year, month = 2017 + month // 12, month % 12 + 1
    folder = f"{full}/meisaisho/issued/{year}/{month:02d}"
    os.makedirs(folder, exist_ok=True)
    name = (f"{year}{month:02d}{day + 1:02d}-{9 + number // 6:02d}{number * 7 % 60:02d}00_"
            f"{(number * 131 + day * 7 + month) % 100000:07d}_{year}-{month:02d}-{day + 1:02d}.pdf")
    open(f"{folder}/{name}", "w").close()
    made += 1
pdf = f"{work}/statement.pdf"
binary = f"{build}/meisaisho"
commands = {
    "--pdf, empty archive": (empty, [binary, "--pdf", pdf, "--dir", "examples/visit"]),
    f"--pdf, {entries} archived": (full, [binary, "--pdf", pdf, "--dir", "examples/visit"]),
    "--issued of the visit": (full, [binary, "--issued", "--dir", "examples/visit"]),
    "--issued --all": (full, [binary, "--issued", "--all", "--dir", "examples/visit"]),
}
times = {name: [] for name in commands}
memory = {name: [] for name in commands}
for _ in range(runs):
    for name, (data_home, command) in commands.items():
        start = time.monotonic_ns()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 env=dict(os.environ, XDG_DATA_HOME=data_home))
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.monotonic_ns() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{name}: exit {os.waitstatus_to_exitcode(status)}")
        times[name].append(elapsed)
        memory[name].append(usage.ru_maxrss / 1024)
for name in commands:
    print(f"{name:28s} median {statistics.median(times[name]) / 1e6:7.1f} ms,"
          f" {statistics.median(memory[name]):6.1f} MB over {runs} runs")
PY
