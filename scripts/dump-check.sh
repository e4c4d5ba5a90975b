#!/usr/bin/env bash
# Compares what two builds make of the same visits: the example, every fixture and COUNT
# generated mutations of them (scripts/mutate_visits.py), dump for dump and exit code for exit
# code. A change to how the files are read or the statement is built must leave these equal.
#   scripts/dump-check.sh OLD_MEISAISHO NEW_MEISAISHO [COUNT]
set -euo pipefail
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen CUPS_SERVER=/nonexistent
cd "$(dirname "$0")/.."
old=$(realpath "$1") new=$(realpath "$2") count=${3:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Qt warns on standard error without a runtime folder; both builds get one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
python3 scripts/mutate_visits.py "$work/generated" "$count"
mkdir -p "$work/fixed"
cp -r examples/visit "$work/fixed/example"
cp -r tests/fixtures/visits/* "$work/fixed/"
find "$work/fixed" -type f -exec touch -d @1000000000 {} +
differ=0 total=0
for visit in "$work"/fixed/* "$work"/generated/*; do
  total=$((total + 1))
  a=$(cd "$visit" && HOME="$work/home" "$old" --dir "$visit" --dump 2>&1; echo "exit $?")
  b=$(cd "$visit" && HOME="$work/home" "$new" --dir "$visit" --dump 2>&1; echo "exit $?")
  if [[ "$a" != "$b" ]]; then
    differ=$((differ + 1))
    echo "differs: ${visit#"$work"/}"
    diff <(echo "$a") <(echo "$b") | head -20 || true
  fi
done
echo "$total visits, $differ differ"
[[ $differ -eq 0 ]]
