#!/usr/bin/env bash
# Installs what building and testing meisaisho needs on Debian 12. Safe to run again:
# packages already present are left alone and nothing is fetched when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config valgrind
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libcups2-dev nlohmann-json3-dev poppler-utils fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth cups printer-driver-cups-pdf
  clang libclang-rt-14-dev
  lintian desktop-file-utils man-db dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
