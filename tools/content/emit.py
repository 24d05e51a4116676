"""Small helpers shared by the content generators: building layers and writing YAML that reads
like the hand-written files (one symbol per block, one layer per line)."""

import json
import re

FONT_LATIN = "Andika"
FONT_ARABIC = "Noto Sans Arabic"
LANGS = ("ar", "en", "fr")  # frame 1, 2, 3 of a language clip

_PLAIN = re.compile(r"^[A-Za-z_][A-Za-z0-9_\-]*$")
_RESERVED = {"true", "false", "yes", "no", "on", "off", "null", "~"}


def _scalar(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        r = round(v, 6)
        if r == int(r):
            return str(int(r))
        return repr(r)
    s = str(v)
    if _PLAIN.match(s) and s.lower() not in _RESERVED:
        return s
    return json.dumps(s, ensure_ascii=False)


def flow(v):
    if isinstance(v, dict):
        return "{" + ", ".join(f"{_scalar(k)}: {flow(x)}" for k, x in v.items()) + "}"
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(flow(x) for x in v) + "]"
    return _scalar(v)


def symbol_block(sym):
    """A symbol as a YAML list item under `symbols:`."""
    out = []
    first = True
    for key in ("name", "kind", "frames", "labels", "sounds", "sound", "scenes"):
        if key not in sym:
            continue
        prefix = "  - " if first else "    "
        first = False
        if key == "scenes":
            out.append(prefix + "scenes:")
            for s in sym[key]:
                out.append("      - " + flow(s))
        else:
            out.append(prefix + f"{key}: {flow(sym[key])}")
    for key in ("layers", "up", "over", "down", "hit"):
        if key not in sym:
            continue
        out.append(f"    {key}:")
        for layer in sym[key]:
            if isinstance(layer, str):  # a comment line
                out.append(f"      # {layer}")
            else:
                out.append("      - " + flow(layer))
    return "\n".join(out)


# Set by generate.py --check: files are compared with what would be written instead of written.
CHECK = {"on": False, "stale": []}


WRITTEN_BY = "# Written by tools/content/generate.py: change the script and run it again, not this file."


def write_file(path, header, symbols, root=None):
    lines = [f"# {h}" if h else "#" for h in header]
    lines.append(WRITTEN_BY)
    lines.append("")
    if root:
        lines.append(f"root: {root}")
        lines.append("")
    lines.append("symbols:")
    for sym in symbols:
        if isinstance(sym, str):
            lines.append("")
            lines.append(f"  # ---- {sym} " + "-" * max(3, 92 - len(sym)))
            continue
        lines.append(symbol_block(sym))
    body = "\n".join(lines) + "\n"
    if CHECK["on"]:
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == body
        except OSError:
            same = False
        if not same:
            CHECK["stale"].append(path)
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(body)


# ---- layer builders -------------------------------------------------------------------------

def linear(x0, y0, x1, y1, *stops):
    return {"linear": {"from": [x0, y0], "to": [x1, y1], "stops": [list(s) for s in stops]}}


def radial(cx, cy, r, *stops):
    return {"radial": {"centre": [cx, cy], "radius": r, "stops": [list(s) for s in stops]}}


def rrect(x, y, w, h, r, fill, stroke=None, **place):
    shape = {"roundRect": [x, y, w, h], "radius": r}
    if stroke:
        shape["stroke"] = {"width": stroke[0], "color": stroke[1]}
    shape["fill"] = fill
    return {"shape": shape, **place}


def rect(x, y, w, h, fill, **place):
    return {"shape": {"rect": [x, y, w, h], "fill": fill}, **place}


def ellipse(x, y, w, h, fill, stroke=None, **place):
    shape = {"ellipse": [x, y, w, h]}
    if stroke:
        shape["stroke"] = {"width": stroke[0], "color": stroke[1]}
    shape["fill"] = fill
    return {"shape": shape, **place}


def polygon(points, fill, **place):
    return {"shape": {"polygon": [list(p) for p in points], "fill": fill}, **place}


def icon(name, box, **place):
    return {"svg": {"icon": name, "box": list(box)}, **place}


# A text is drawn from the top of its box. A line of Andika has its capitals about in the middle of
# a box a little taller than the type, but Noto Sans Arabic makes a much taller line (2.1 em against
# 1.6 em) whose letters sit low in it: their ink lies between about 0.38 em and 1.84 em below the
# top of the line, so in the same box an Arabic word sits low and its tails run out of the bottom.
# An Arabic line therefore starts higher, with the middle of that ink on the middle of the box; the
# box keeps its bottom edge, so that it holds all the ink.
ARABIC_INK_MIDDLE = 1.11  # em below the top of the line
ARABIC_INK_HALF = 0.74    # em above and below that middle that the ink can reach


def arabic_line_box(box, size):
    """The box for one line of Arabic that looks centred in `box` (x, y, width, height)."""
    x, y, w, h = box
    if h < 2 * ARABIC_INK_HALF * size:
        raise ValueError(f"a box {h} high is too low for one line of Arabic at size {size}")
    top = round(y + h / 2 - ARABIC_INK_MIDDLE * size, 1)
    return [x, top, w, round(y + h - top, 1)]


def text(string, box, lang, size, color, bold=True, align="centre", **place):
    """One line (or, in Latin script, a line or two) of text in `box`, centred in it as a caption."""
    if lang == "ar":
        box = arabic_line_box(box, size)
    t = {"string": string, "box": list(box), "font": FONT_ARABIC if lang == "ar" else FONT_LATIN,
         "size": size, "color": color, "bold": bold, "align": align}
    if lang == "ar":
        t["rtl"] = True
    return {"text": t, **place}


def on(scene, first, last, layer):
    """A root layer on frames first..last of a scene (scene-local frames)."""
    return {**({"name": layer.pop("name")} if "name" in layer else {}),
            "scene": f"Scene {scene}", "frames": [first, last], **layer}


def place(symbol, name=None, **kw):
    d = {}
    if name:
        d["name"] = name
    d["symbol"] = symbol
    d.update(kw)
    return d


def caption_symbol(name, texts, box, size, color, under=(), ar_size=None):
    """A clip of three frames showing `texts` (Arabic, English, French) on frames 1, 2, 3, over
    the layers `under` that every frame shares."""
    layers = list(under)
    for k, (lang, s) in enumerate(zip(LANGS, texts), start=1):
        sz = ar_size if (lang == "ar" and ar_size) else size
        layers.append({"frames": [k, k], **text(s, box, lang, sz, color)})
    return {"name": name, "frames": 3, "layers": layers}
