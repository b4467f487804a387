#!/usr/bin/env bash
# Checks the Debian package: its desktop entry and AppStream metadata pass their validators, it
# declares what it needs, both programs run from the package unpacked into a temporary root, and
# lintian finds no error in it.
# usage: package_check.sh --deb FILE.deb   (a package made already)
#        package_check.sh BUILD_DIR        (makes one from that build first, in a temporary folder)
set -euo pipefail
for tool in dpkg-deb cpack desktop-file-validate appstreamcli lintian; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${1:-}" = "--deb" ]; then
    deb=${2:?usage: package_check.sh --deb FILE.deb}
else
    build=${1:?usage: package_check.sh BUILD_DIR}
    (cd "$build" && cpack --config CPackConfig.cmake -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
        { cat "$tmp/cpack.log" >&2; fail "cpack could not make the package"; }
    deb=$(ls "$tmp"/out/longshot_*.deb)
fi

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libbox2d fonts-dejavu-core; do
    grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
desktop=$(ls "$share"/applications/*.desktop)
metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the metadata does not launch the desktop entry $(basename "$desktop")"
grep -q '<caption>' "$metainfo" || fail "the screenshots have no captions"
grep -q '<release version=' "$metainfo" || fail "the metadata names no release"
# A PNG's width and height, big-endian, follow its signature and the header chunk's name.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 16 24 32 48 64 128 256 512; do
    icon=$share/icons/hicolor/${size}x${size}/apps/longshot.png
    [ -f "$icon" ] && [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
for page in longshot longshot-sim; do
    zcat "$share/man/man6/$page.6.gz" | grep -q "^\.SH OPTIONS" || fail "no manual page for $page"
done
grep -q "stb" "$share/doc/longshot/copyright" && grep -q "Bitstream" "$share/doc/longshot/copyright" ||
    fail "the copyright file lacks the licences of stb or the font"

version=$(dpkg-deb -f "$deb" Version)
[ "$("$root/usr/games/longshot" --version)" = "longshot $version" ] || fail "longshot --version from the package"
printf 'seconds 3.1\nexpect scene == "Play"\nclick PlayButton\nframes 2\nexpect shown OnGamePasue == true\n' |
    "$root/usr/games/longshot-sim" - || fail "longshot-sim from the package did not play its script"

lintian --fail-on error "$deb" >"$tmp/lintian" 2>&1 || { cat "$tmp/lintian" >&2; fail "lintian reports errors"; }
grep '^E:' "$tmp/lintian" >&2 && fail "lintian reports errors"
echo "ok: $(basename "$deb") passes its validators and lintian, and runs from its unpacked root"
