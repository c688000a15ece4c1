#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install-deps.sh run|test: installs the Debian packages that building and
# running Veltrano need (run), or those and what the tests and the package
# check need as well (test), when missing. Only unversioned names, so the
# lists hold on the next Debian release too.
set -euo pipefail

build=(build-essential cmake ninja-build pkg-config ccache lld
       qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libsqlite3-dev libgl-dev)
# Qt's own translations: its buttons and dialogs in the salon's language.
run=(libqt6sql6-sqlite qt6-translations-l10n fonts-liberation fonts-dejavu-core)
# clang with its sanitizer and fuzzer runtime (libclang-rt-dev follows the
# release's default clang), a throwaway PostgreSQL server, an X server for the
# package check and the screenshots, and what checks and packs the .deb.
test=(libbenchmark-dev sqlite3 postgresql libpq-dev libical-dev libqt6sql6-psql
      clang libclang-rt-dev
      xvfb xauth openbox xdotool imagemagick poppler-utils
      dpkg-dev file lintian desktop-file-utils appstream)

case ${1:-} in
run) packages=("${build[@]}" "${run[@]}") ;;
test) packages=("${build[@]}" "${run[@]}" "${test[@]}") ;;
*) echo "usage: $0 run|test" >&2; exit 1 ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
