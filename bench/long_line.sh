#!/usr/bin/env bash
# Time and peak memory of `meisaisho --pdf` and `--dump` on the example visit with one item text
# line of 60 MB in its meistemp: the line must be refused while it is read (exit 3), long before
# it is copied or taken apart. Prints each command's wall time, peak resident size and exit.
# Usage: bench/long_line.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
program=${MEISAISHO:-$build/meisaisho}
[[ -x $program ]] || { echo "long_line.sh: build $program first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen CUPS_SERVER=${CUPS_SERVER:-/nonexistent/cups.sock}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
cp -r examples/visit "$work/visit"
python3 - "$work/visit/meistemp" <<'PY'
import sys
path = sys.argv[1]
data = open(path, "rb").read()
at = data.index(b"\r\n$%\r\n") + 6
open(path, "wb").write(data[:at] + b"x" * (60 << 20) + b"\r\n" + data[at:])
PY
for command in "--pdf $work/statement.pdf" "--dump"; do
  for files in settled new; do
    [[ $files == settled ]] && touch -d '-1 hour' "$work/visit/meistemp" || touch "$work/visit/meistemp"
    /usr/bin/time -f "${command%% *} ($files file): %e s, peak %M KiB, exit %x" \
      "$program" $command --dir "$work/visit" >/dev/null 2>"$work/err" || true
    tail -n 1 "$work/err"
  done
done
