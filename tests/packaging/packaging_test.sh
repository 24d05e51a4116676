#!/usr/bin/env bash
# packaging_test.sh BUILD_DIR: install, move, package, unpack, and run each copy's tour.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every language's tour pictures exist and are 800 x 480 PNG files.
check_tour() {
    local dir=$1 what=$2
    for lang in ar en fr; do
        local n
        n=$(find "$dir/out/tour/$lang" -name '*.png' 2>/dev/null | wc -l)
        [ "$n" -ge 60 ] || fail "$what: only $n pictures in $lang"
    done
    python3 - "$dir/out/tour/en/scene2_menu.png" <<'PY' || fail "$what: the main menu picture is not an 800 x 480 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read(32)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (800, 480), (w, h)
PY
}

run_tour() {
    local binary=$1 dir=$2 what=$3
    mkdir -p "$dir"
    (cd "$dir" && "$binary" --offscreen >"$dir/tour.log" 2>&1) || { cat "$dir/tour.log" >&2; fail "$what: the tour failed"; }
    check_tour "$dir" "$what"
    echo "ok: $what runs its tour"
}

# 1. Install into a prefix, move the tree, run it from the new place.
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"
[ ! -e "$tmp/prefix" ] || fail "the tree did not move"
run_tour "$tmp/moved/bin/tunetoy" "$tmp/run-installed" "the moved installed tree"

# 2. Desktop entry and metainfo.
desktop-file-validate "$tmp/moved/share/applications/tunetoy.desktop"
appstreamcli validate --no-net "$tmp/moved/share/metainfo/org.tunetoy.Tunetoy.metainfo.xml"
# Its second action starts the app in kiosk mode, with a flag the app takes.
kiosk_exec=$(sed -n '/^\[Desktop Action kiosk\]/,/^\[/p' "$tmp/moved/share/applications/tunetoy.desktop" | sed -n 's/^Exec=//p')
[ "$kiosk_exec" = "tunetoy --kiosk" ] || fail "the desktop entry's kiosk action runs '$kiosk_exec'"
grep -q '^Actions=kiosk;$' "$tmp/moved/share/applications/tunetoy.desktop" || fail "the desktop entry lists no kiosk action"
"$tmp/moved/bin/tunetoy" --kiosk --version >/dev/null || fail "the kiosk action's flag is refused"
echo "ok: the desktop entry and the metainfo validate; its kiosk action runs tunetoy --kiosk"

# 3. The Debian package: lintian reports no error; the unpacked copy runs.
cpack -G DEB -B "$tmp/pkg" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/pkg/tunetoy_*.deb)
if lintian "$deb" 2>/dev/null | grep '^E:'; then fail "lintian reports errors"; fi
echo "ok: lintian reports no error"
dpkg-deb -x "$deb" "$tmp/root"
run_tour "$tmp/root/usr/bin/tunetoy" "$tmp/run-unpacked" "the unpacked package"

# 4. The command line's conventions.
bin="$tmp/root/usr/bin/tunetoy"
[ "$("$bin" --version)" = "tunetoy $(dpkg-deb -f "$deb" Version)" ] || fail "--version"
"$bin" --help | head -1 | grep -qx 'Usage: tunetoy \[options\]' || fail "--help's first line"
if "$bin" --no-such-flag >"$tmp/bad.out" 2>"$tmp/bad.err"; then fail "an unknown flag exited 0"; fi
grep -q "Unknown option 'no-such-flag'" "$tmp/bad.err" || fail "an unknown flag does not say so"
grep -q '^Usage: tunetoy' "$tmp/bad.err" || fail "an unknown flag does not show the usage"
echo "ok: --version, --help and an unknown flag"
