#!/usr/bin/env bash
# The Debian package: built from this build, its file list, its desktop entry and
# metadata, and the installed tool started from a read-only folder by the user,
# keeping its data in the user's data folder and nothing in the installation.
#   check_package.sh <build folder>
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'status=$?; set +e; [[ -n "${tool:-}" ]] && kill "$tool" 2>/dev/null; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"; exit $status' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/velto-tool_*.deb)
list=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/velto-tool ./usr/share/applications/net.velto.VeltoTool.desktop \
         ./usr/share/icons/hicolor/scalable/apps/net.velto.VeltoTool.svg \
         ./usr/share/metainfo/net.velto.VeltoTool.metainfo.xml \
         ./usr/share/velto-tool/Data/Profiles/blank_Profile.json \
         ./usr/share/velto-tool/Data/lang/TR_translation.xml \
         ./usr/share/velto-tool/Data/Templates/quests_data.ini; do
    grep -qx "$f" <<<"$list" || fail "the package lacks $f"
done
# The icon as PNG at every size of the hicolor theme, each a picture of its size.
for n in 16 22 24 32 48 64 128 256; do
    f=./usr/share/icons/hicolor/${n}x${n}/apps/net.velto.VeltoTool.png
    grep -qx "$f" <<<"$list" || fail "the package lacks $f"
done
mkdir -p "$work/icons" && dpkg-deb -x "$deb" "$work/icons"
png="$work/icons/usr/share/icons/hicolor/48x48/apps/net.velto.VeltoTool.png"
[[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || fail "no PNG at 48x48"
[[ "$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')" == "48 48" ]] ||
    fail "the 48x48 icon is not 48 by 48"
# The companions' stand-ins are in the demo package only.
if grep -q "Do5DedizoVera\|ZarnikBrowser" <<<"$list"; then fail "the tool package holds a stand-in"; fi
demo=$(dpkg-deb -c "$work"/pkg/velto-tool-demo_*.deb)
grep -q "Do5DedizoVera" <<<"$demo" || fail "the demo package lacks the engine stand-in"

for f in ./usr/share/man/man1/velto-tool.1.gz ./usr/share/doc/velto-tool/copyright \
         ./usr/share/doc/velto-tool/changelog.gz; do
    grep -qx "$f" <<<"$list" || fail "the package lacks $f"
done
# Debian's own checks: no error and no warning (notes and hints may stay).
if command -v lintian >/dev/null; then
    for p in "$deb" "$work"/pkg/velto-tool-demo_*.deb; do
        report=$(lintian --fail-on none "$p" 2>&1 || true)
        if grep -E "^(E|W):" <<<"$report"; then fail "lintian on $(basename "$p")"; fi
    done
fi

mkdir -p "$work/root" "$work/home"
dpkg-deb -x "$deb" "$work/root"
desktop="$work/root/usr/share/applications/net.velto.VeltoTool.desktop"
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [[ -z "$out" ]] || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$work/root/usr/share/metainfo/net.velto.VeltoTool.metainfo.xml" 2>&1) ||
        fail "appstreamcli: $out"
    grep -qE "^[EWI]:" <<<"$out" && fail "appstreamcli: $out"
fi
# The entry's icon is in the package, by the name the entry gives.
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f "$work/root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "no icon $icon"
chmod -R a-w "$work/root"
before=$(find "$work/root" | sort)

[[ "$("$work/root/usr/bin/velto-tool" --version)" == "velto-tool 1.24" ]] || fail "--version"
helptext=$("$work/root/usr/bin/velto-tool" --help)
grep -q -- "--data-dir <DIR>" <<<"$helptext" || fail "--help"
# Every variable the README names, and Qt's two the tool's rules touch.
readme="$(dirname "$0")/../../README.md"
for v in $(grep -oE '\b(VELTO|XDG)_[A-Z_]+\b' "$readme" | sort -u) QT_QPA_PLATFORM QT_SCALE_FACTOR; do
    grep -q "$v" <<<"$helptext" || fail "--help does not name $v"
done
# Qt's own options, written with one dash as Qt's documentation writes them.
[[ "$("$work/root/usr/bin/velto-tool" -platform offscreen --version)" == "velto-tool 1.24" ]] ||
    fail "-platform is not taken"
set +e
"$work/root/usr/bin/velto-tool" --no-such-option 2>/dev/null
[[ $? -eq 2 ]] || fail "an unknown option does not end with 2"
set -e

# Started from a read-only folder: the data goes to the user's data folder.
mkfifo "$work/in"
# Started as a desktop starts it: the entry's Exec line, found on PATH.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
(cd "$work/root" && PATH="$work/root/usr/bin:$PATH" XDG_DATA_HOME="$work/home" QT_QPA_PLATFORM=offscreen \
    VELTO_TEST_CONTROL=1 VELTO_SERVICE_ADDRESS=http://127.0.0.1:9 VELTO_CLIENT_HOST=http://127.0.0.1:9 \
    exec $exec_line <"$work/in" >"$work/out" 2>&1) &
tool=$!
exec 3>"$work/in"
for _ in $(seq 100); do grep -q "^ready" "$work/out" 2>/dev/null && break; sleep 0.1; done
grep -q "^ready" "$work/out" || fail "the installed tool did not start: $(cat "$work/out")"
sleep 3
echo "state" >&3
sleep 0.5
echo "close" >&3
for _ in $(seq 100); do kill -0 "$tool" 2>/dev/null || break; sleep 0.1; done
kill -0 "$tool" 2>/dev/null && fail "the installed tool did not end"
exec 3>&-
grep -q "caption=Velto-Tool_|_v_1.24" "$work/out" || fail "no main window: $(cat "$work/out")"
data="$work/home/velto-tool/Data"
[[ -f "$data/Profiles/blank_Profile.json" ]] || fail "the data folder was not seeded"
[[ -f "$data/lang/DE_translation.xml" ]] || fail "the languages were not seeded"
[[ -d "$data/Logs" ]] || fail "no logs folder in the user's data folder"
[[ -f "$work/home/velto-tool/velto-tool.lock" || -d "$work/home/velto-tool" ]] || fail "no home folder"
after=$(find "$work/root" | sort)
[[ "$before" == "$after" ]] || fail "the installation folder changed"
echo "package ok"
exit 0
