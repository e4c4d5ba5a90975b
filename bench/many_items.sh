#!/usr/bin/env bash
# Time and peak memory of `--dump` and `--pdf` on visits of 10,000 and 100,000 distinct items
# (bench/large_visit.py ... items), and how they grow: a load that is linear in its input takes
# about ten times as long for ten times the items, never a hundred.
# Usage: bench/many_items.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=${MEISAISHO:-$build/meisaisho}
[[ -x $program ]] || { echo "many_items.sh: build $program first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen CUPS_SERVER=${CUPS_SERVER:-/nonexistent/cups.sock}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$program" "$work" <<'PY'
import os, subprocess, sys, time
program, work = sys.argv[1], sys.argv[2]
seconds = {}
for count in (10000, 100000):
    visit = os.path.join(work, str(count))
    subprocess.run([sys.executable, "bench/large_visit.py", visit, str(count), "items"], check=True)
    size = sum(os.path.getsize(os.path.join(visit, f)) for f in os.listdir(visit))
    for name, command in (("dump", [program, "--dump", "--dir", visit]),
                          ("pdf", [program, "--pdf", os.path.join(work, "s.pdf"), "--dir", visit])):
        start = time.monotonic()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.monotonic() - start
        seconds[(name, count)] = elapsed
        print(f"{name:4} {count:6} items: {elapsed:7.2f} s, peak {usage.ru_maxrss / 1024:7.1f} MiB "
              f"({usage.ru_maxrss * 1024 / size:4.1f}x the host files), exit "
              f"{os.waitstatus_to_exitcode(status)}")
for name in ("dump", "pdf"):
    print(f"{name}: 100,000 items take {seconds[(name, 100000)] / seconds[(name, 10000)]:.1f}x "
          "the time of 10,000")
PY
