#!/usr/bin/env bash
# scripts/package-test.sh [BUILD_DIR]   (default: build, configured and built already)
#
# Builds the Debian package in the build folder and checks it as an administrator would meet it:
# what it holds and depends on, lintian (fails on errors, shows warnings), an installation with
# apt-get, the installed program on the example visit, its manual page and its menu entry. Then it
# purges the package, and any package its installation brought along, and checks that the machine's
# packages are as they were. Needs root or sudo; refuses to run where meisaisho is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
apt_options=(-y -q -o DPkg::Lock::Timeout=300)
export DEBIAN_FRONTEND=noninteractive
# The installed program sees no print server, so its dump is the same on every machine.
export CUPS_SERVER=/nonexistent/cups.sock

fail() {
  echo "package-test.sh: $*" >&2
  exit 1
}
step() { echo "== $*"; }

if dpkg-query -W meisaisho > /dev/null 2>&1; then
  fail "meisaisho is installed (or its configuration is left) on this machine; this test installs" \
    "and purges its own build, so purge it first: apt-get purge meisaisho"
fi

step "building the package"
cmake --build "$build" --target package
version_line=$("$build/meisaisho" --version)
[[ $version_line =~ ^meisaisho\ ([0-9]+\.[0-9]+\.[0-9]+)$ ]] ||
  fail "--version printed '$version_line', not 'meisaisho X.Y.Z'"
version=${BASH_REMATCH[1]}
deb=$(realpath "$build/meisaisho_${version}_$(dpkg --print-architecture).deb")
[ -f "$deb" ] || fail "the package $deb was not made"

step "dpkg-deb --info"
dpkg-deb --info "$deb"
[ "$(dpkg-deb -f "$deb" Package)" = meisaisho ] || fail "the package is not named meisaisho"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',' '\n' <<< "$depends" | sed 's/^ *//; s/ .*//')
for needed in fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n \
  libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libcups2; do
  grep -qxF "$needed" <<< "$depended" || fail "Depends does not name $needed: $depends"
done

step "dpkg-deb --contents"
listing=$(dpkg-deb --contents "$deb")
echo "$listing"
paths=$(awk '{print $NF}' <<< "$listing")
for file in ./usr/bin/meisaisho ./usr/share/man/man1/meisaisho.1.gz \
  ./usr/share/man/ja/man1/meisaisho.1.gz \
  ./usr/share/applications/meisaisho.desktop ./usr/share/icons/hicolor/scalable/apps/meisaisho.svg \
  ./usr/share/doc/meisaisho/copyright ./usr/share/doc/meisaisho/README.md.gz \
  ./usr/share/doc/meisaisho/changelog.gz; do
  grep -qxF "$file" <<< "$paths" || fail "the package lacks $file"
done
executables=$(awk '$1 ~ /^-/ && $1 ~ /x/ {print $NF}' <<< "$listing")
[ "$executables" = ./usr/bin/meisaisho ] ||
  fail "the package's executables are not just the program: $executables"
# One program holds every command and the window: no library of its own beside it.
libraries=$(grep -E '^\./usr/lib/' <<< "$paths") || true
[ -z "$libraries" ] || fail "the package installs into /usr/lib: $libraries"

step "lintian"
lintian_status=0
tags=$(lintian --fail-on error --display-info --info "$deb") || lintian_status=$?
echo "${tags:-(no tags)}"
[ "$lintian_status" -eq 0 ] || fail "lintian found errors in the package"

# What is installed now, to leave it so.
packages_now() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' | sort; }
names() { awk '{print $2}' | sort; }
before=$(packages_now)
installed=""
work=$(mktemp -d "${TMPDIR:-/tmp}/meisaisho-package-test.XXXXXX")
remove_again() {
  local status=$?
  trap - EXIT
  rm -rf "$work"
  if [ -n "$installed" ]; then
    step "purging the package"
    $sudo apt-get purge "${apt_options[@]}" meisaisho || status=1
    # Whatever the installation pulled in that was not there before.
    local brought
    brought=$(comm -13 <(names <<< "$before") <(packages_now | names))
    if [ -n "$brought" ]; then
      # shellcheck disable=SC2086
      $sudo apt-get purge "${apt_options[@]}" $brought || status=1
    fi
    if [ "$(packages_now)" != "$before" ]; then
      echo "package-test.sh: the machine's packages differ from before the test:" >&2
      diff <(echo "$before") <(packages_now) >&2 || true
      status=1
    fi
    if [ -e /usr/bin/meisaisho ]; then
      echo "package-test.sh: /usr/bin/meisaisho is still there after the purge" >&2
      status=1
    fi
  fi
  if [ "$status" -eq 0 ]; then
    echo "package-test.sh: $deb built, checked, installed, run and purged"
  fi
  exit "$status"
}
trap remove_again EXIT

# Some images (Debian's container images among them) tell dpkg to leave out every manual page
# (path-exclude=/usr/share/man/*). The package holds its pages, as checked above; let this one
# installation keep them, so that man can be asked for them.
dpkg_options=()
if grep -qsE '^[[:space:]]*path-exclude[[:space:]=]+/usr/share/man' \
  /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  echo "note: dpkg is set to leave out /usr/share/man here; keeping meisaisho's pages for this test"
  dpkg_options=(-o "DPkg::Options::=--path-include=/usr/share/man/man1/meisaisho.1.gz"
    -o "DPkg::Options::=--path-include=/usr/share/man/ja/man1/meisaisho.1.gz")
fi

step "apt-get install $deb"
installed=yes
$sudo apt-get install "${apt_options[@]}" --no-install-recommends "${dpkg_options[@]}" "$deb"
[ "$(dpkg-query -W -f='${Version}' meisaisho)" = "$version" ] || fail "meisaisho $version is not installed"
[ "$(command -v meisaisho)" = /usr/bin/meisaisho ] || fail "meisaisho is not /usr/bin/meisaisho on PATH"

step "the installed program"
# The archive of issued statements of these runs is the test's own, empty.
export XDG_DATA_HOME="$work/data"
[ "$(/usr/bin/meisaisho --version)" = "$version_line" ] || fail "the installed --version differs"
/usr/bin/meisaisho --help > "$work/help.txt" || fail "--help did not exit with 0"
grep -q -- '--choose-folder' "$work/help.txt" || fail "--help does not name --choose-folder"

status=0
/usr/bin/meisaisho --dump --dir examples/visit > "$work/dump.json" || status=$?
[ "$status" -eq 0 ] || fail "--dump of the example visit exited with $status"
cmp "$work/dump.json" tests/fixtures/dumps/example.json ||
  fail "the installed program's dump differs from tests/fixtures/dumps/example.json"

/usr/bin/meisaisho --pdf "$work/statement.pdf" --dir examples/visit || status=$?
[ "$status" -eq 0 ] || fail "--pdf of the example visit exited with $status"
pdfinfo "$work/statement.pdf" | grep -qE '^Page size: +516 x 729 pts' ||
  fail "the PDF's page is not JIS B5: $(pdfinfo "$work/statement.pdf" | grep 'Page size')"
pdffonts "$work/statement.pdf" | grep -q 'IPAPMincho' ||
  fail "the PDF does not embed IPAPMincho, the font the package depends on"
/usr/bin/meisaisho --issued --all --dir examples/visit > "$work/issued.txt" 2>/dev/null ||
  fail "--issued exited with $?"
[ ! -s "$work/issued.txt" ] || fail "--pdf left an entry in the archive of issued statements"
echo "dump and PDF of examples/visit as expected, and no archive entry for the PDF"

# The window opens from the program alone: its application is made on the offscreen platform,
# and it waits there (at the box saying there are no printers) instead of ending.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" /usr/bin/meisaisho --dir examples/visit \
  > /dev/null 2> "$work/window.txt" &
window_pid=$!
opened=""
for _ in $(seq 100); do
  maps=$(cat "/proc/$window_pid/maps" 2> /dev/null) || break
  if grep -qF libqoffscreen.so <<< "$maps" && [[ $(ps -o stat= -p "$window_pid") == S* ]]; then
    opened=yes
    break
  fi
  sleep 0.1
done
kill -9 "$window_pid" 2> /dev/null || true
wait "$window_pid" 2> /dev/null || true
[ -n "$opened" ] || fail "the window did not open: $(cat "$work/window.txt")"
echo "the window opened"

step "man -w meisaisho, in English and in Japanese"
page=$(LC_ALL=C.UTF-8 man -w meisaisho) || fail "man does not find the page meisaisho(1)"
echo "$page"
[ "$page" = /usr/share/man/man1/meisaisho.1.gz ] || fail "man finds $page, not the package's page"
ja_page=$(man -L ja_JP.UTF-8 -w meisaisho) || fail "man does not find the Japanese page"
[ "$ja_page" = /usr/share/man/ja/man1/meisaisho.1.gz ] || fail "man finds $ja_page in Japanese"
LC_ALL=C.UTF-8 MANWIDTH=80 man meisaisho > "$work/page.txt" 2> /dev/null
for text in --choose-folder --dump --pdf --print --issued meisaisho.ini dorvex.ini meistemp \
  'EXIT STATUS' EXAMPLES; do
  grep -qF -- "$text" "$work/page.txt" || fail "the manual page does not show '$text'"
done

step "desktop-file-validate"
desktop=/usr/share/applications/meisaisho.desktop
desktop-file-validate "$desktop" || fail "$desktop is not valid"
grep -qx 'Exec=meisaisho --choose-folder' "$desktop" || fail "the menu entry does not ask for the folder"
grep -qx 'Name\[ja\]=診療明細書' "$desktop" || fail "the menu entry's Japanese name is not 診療明細書"
[ -f /usr/share/icons/hicolor/scalable/apps/meisaisho.svg ] || fail "the icon is not installed"

