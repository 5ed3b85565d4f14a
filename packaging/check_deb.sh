#!/usr/bin/env bash
# The checks `make package` runs on the .deb it built: the menu entry and the software-centre
# metadata pass their validators, lintian finds no error, and the unpacked package plays.
#
#     packaging/check_deb.sh FILE.deb
set -euo pipefail

deb=${1:?usage: check_deb.sh FILE.deb}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"

desktop-file-validate "$tmp"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net "$tmp"/root/usr/share/metainfo/*.metainfo.xml
# Warnings and notes are shown; an error fails the package.
lintian --fail-on error "$deb"
"$(dirname "$0")/../tests/package/unpacked_deb_test.sh" "$deb"
echo "package: $deb"
