#!/usr/bin/env bash
# The headless run: `tunetoy --offscreen` draws every resting screen in each language to
# out/tour/LANG/NAME.png in the working folder, and says where they are.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! out="$("$app" --offscreen 2>"$work/err.txt")"; then
    cat "$work/err.txt"
    echo "FAIL: tunetoy --offscreen exited with an error"
    exit 1
fi
echo "$out"
grep -q "out/tour" <<<"$out" || { echo "FAIL: the run does not say where the pictures are"; exit 1; }
missing=0
for lang in ar en fr; do
    names=(scene1_start scene1_gate scene2_menu scene2_gate scene2_exit_panel scene2_exit_panel_gate)
    for s in 3 4 5 8; do
        names+=("scene${s}_menu")
        for f in 03 04 05 06 07 08 09 10 11 12; do names+=("scene${s}_page$f"); done
    done
    names+=(scene5_page12_coloured)
    for f in 05 06 07 08 09 10 11 12; do names+=("scene6_page$f"); done
    for f in 03 04 05 06 07 08 09 10 11 12; do names+=("scene7_page$f"); done
    # the instrument pages again, in the middle of the instrument's tune
    for f in 03 04 05 06 07 08 09 10 11 12; do names+=("scene3_page${f}_playing"); done
    names+=(scene4_page12_playing)  # the band with one musician playing
    names+=(scene5_page03_solved)  # the first puzzle of the games section, solved, in its success show
    names+=(scene5_page03_solved_after)  # ... and once the show is over, the finished puzzle in full view
    names+=(scene4_page11_playing)  # the drum kit playing its own roll
    names+=(scene5_page04_miss)  # a wrong thing of a find game wobbling: "not that one"
    names+=(scene4_page03_recording)  # the piano recording, its record button pulsing
    names+=(scene4_page03_songbook scene4_page03_lit)  # the piano's song shelf, and a song's first key lit
    for n in "${names[@]}"; do
        f="out/tour/$lang/$n.png"
        if [ ! -s "$f" ]; then echo "FAIL: missing $f"; missing=$((missing + 1)); continue; fi
        # PNG header: width and height are the big-endian words at bytes 16 and 20.
        size="$(od -An -tx1 -j16 -N8 "$f" | tr -d ' \n')"
        if [ "$size" != "00000320000001e0" ]; then echo "FAIL: $f is not 800 x 480"; missing=$((missing + 1)); fi
    done
done
count="$(find out/tour -name '*.png' | wc -l)"
echo "$count pictures"
[ "$missing" -eq 0 ] && [ "$count" -eq $((3 * ${#names[@]})) ]
