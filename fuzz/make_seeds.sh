#!/usr/bin/env bash
# Writes the seed corpus of every fuzz target from the visit folders (tests/fixtures/visits/* and
# examples/visit), so the seeds follow the fixtures:
#   fuzz/make_seeds.sh          rewrites fuzz/corpus/
#   fuzz/make_seeds.sh --check  fails when fuzz/corpus/ differs from what the folders give
# fuzz_load takes a whole folder as one input: a control byte, then qor.ini, meisai.txt, meistemp
# and dorvex.ini (when the folder has one) separated by the four bytes FF FE FD FC (see
# fuzz/targets/fuzz_load.cpp). The other targets take one file each; identical files are kept once.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: fuzz/make_seeds.sh [--check]" >&2; exit 2 ;;
esac

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
separator=$'\xFF\xFE\xFD\xFC'
# Two printers, the first one the default; bit 5 (unused) stays set, as the seeds were made.
control=$'\x26'

# Adds the file to the target's seeds unless a seed with the same bytes is there already.
add_seed() {
  local target=$1 name=$2 file=$3
  mkdir -p "$out/$target"
  for seed in "$out/$target"/*; do
    [ -e "$seed" ] && cmp -s "$seed" "$file" && return 0
  done
  cp "$file" "$out/$target/$name"
}

# The value of a dorvex.ini line: everything after its first '=', without the line end.
value_of_line() {
  sed -n "${2}p" "$1" | tr -d '\r\n' | sed 's/^[^=]*=//'
}

for folder in tests/fixtures/visits/* examples/visit; do
  [ -d "$folder" ] || continue
  name=$(echo "$folder" | sed 's|^tests/fixtures/visits/||; s|/|_|g')
  for file in qor.ini meisai.txt meistemp; do
    [ -f "$folder/$file" ] || { echo "make_seeds.sh: $folder has no $file" >&2; exit 1; }
  done

  add_seed fuzz_host_config "$name" "$folder/qor.ini"
  add_seed fuzz_patient_summary "$name" "$folder/meisai.txt"
  add_seed fuzz_detail_record "$name" "$folder/meistemp"

  load="$out/load-$name"
  {
    printf '%s' "$control"
    cat "$folder/qor.ini"; printf '%s' "$separator"
    cat "$folder/meisai.txt"; printf '%s' "$separator"
    cat "$folder/meistemp"
    if [ -f "$folder/dorvex.ini" ]; then printf '%s' "$separator"; cat "$folder/dorvex.ini"; fi
  } > "$load"
  add_seed fuzz_load "$name" "$load"

  if [ -f "$folder/dorvex.ini" ]; then
    add_seed fuzz_clinic_settings "$name" "$folder/dorvex.ini"
    # The same values as the target's texts: clinic, address, telephone, fax, printer entry and
    # position.
    fields="$out/fields-$name"
    {
      for line in 3 4 5 6 2; do value_of_line "$folder/dorvex.ini" $line; printf '%s' "$separator"; done
      value_of_line "$folder/dorvex.ini" 1
    } > "$fields"
    add_seed fuzz_clinic_settings "$name-fields" "$fields"
  fi
  rm -f "$load" "${fields:-}"
done
rm -f "$out"/load-* "$out"/fields-*

if [ $check -eq 1 ]; then
  if ! diff -r "$out" fuzz/corpus > /dev/null; then
    echo "fuzz/corpus/ is not what the visit folders give; run fuzz/make_seeds.sh" >&2
    exit 1
  fi
  exit 0
fi
rm -rf fuzz/corpus
mkdir -p fuzz/corpus
cp -r "$out"/. fuzz/corpus/
echo "fuzz/corpus/: $(find fuzz/corpus -type f | wc -l) seeds"
