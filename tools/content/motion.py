"""Movement on the notes of a sound: keys that jump on each note, runs while notes sound, notes that
float up and a glow that flares, for the clips that move with their music (the times of the notes
come from scores.py)."""

from emit import ellipse, icon


def onsets(notes):
    return sorted({f for f, _, _ in notes})


def pulse(frames, end, rest, hit, decay=3, first=1):
    """Keys that jump to `hit` on each of `frames` and ease back to `rest` over `decay` frames."""
    keys = [{"frame": first, **rest}]
    for i, f in enumerate(frames):
        nxt = frames[i + 1] if i + 1 < len(frames) else end + 1
        if f <= keys[-1]["frame"]:
            continue
        if f - 1 > keys[-1]["frame"]:
            keys.append({"frame": f - 1, **rest})
        keys.append({"frame": f, **hit})
        back = min(f + decay, nxt - 1, end)
        if back > f:
            keys.append({"frame": back, **rest})
    if keys[-1]["frame"] < end:
        keys.append({"frame": end, **rest})
    return keys


def runs(notes, key=None):
    """The frame runs [first, last] during which notes (of `key`, when given) sound, merged."""
    spans = sorted((f, f + l - 1) for f, k, l in notes if key is None or k == key)
    out = []
    for a, b in spans:
        if out and a <= out[-1][1] + 1:
            out[-1][1] = max(out[-1][1], b)
        else:
            out.append([a, b])
    return out


def rising_notes(frames, x, y, end, spread=40, rise=110, gap=6, size=40, colour_every=3):
    """A note icon that floats up from (x, y) and fades on each of `frames` (at most one each `gap`)."""
    out, last = [], -100
    for i, f in enumerate(frames):
        if f - last < gap:
            continue
        last = f
        stop = min(end, f + 30)
        if stop <= f:
            continue
        dx = spread * (((i * 7) % 5) - 2) / 2
        name = "musical-notes" if i % colour_every == 1 else "musical-note"
        out.append({"frames": [f, stop], **icon(name, [-size / 2, -size / 2, size, size]),
                    "colorTransform": tint(NOTE_COLOURS[i % len(NOTE_COLOURS)]),
                    "keys": [{"frame": f, "x": x, "y": y, "alpha": 1, "scaleX": 0.6, "scaleY": 0.6},
                             {"frame": stop, "x": x + dx, "y": y - rise, "alpha": 0, "scaleX": 1.1, "scaleY": 1.1}]})
    return out


NOTE_COLOURS = ("#FF5FA2", "#3D8BFF", "#FF8C42", "#2DB84C", "#8E5CF0")


def tint(colour):
    """A colour transform that paints a picture all in `colour`, keeping its alpha."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return {"rm": 0, "gm": 0, "bm": 0, "am": 1, "ro": r, "go": g, "bo": b, "ao": 0}


def glow(frames, end, r, colour, cx=0, cy=0):
    """A soft light behind a playing instrument that flares on the notes."""
    return {"frames": [2, end], **ellipse(cx - r, cy - r, 2 * r, 2 * r, colour),
            "keys": pulse(frames, end, {"alpha": 0.35, "scaleX": 1, "scaleY": 1},
                          {"alpha": 0.8, "scaleX": 1.06, "scaleY": 1.06}, decay=5, first=2)}
