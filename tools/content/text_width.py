"""How wide a line of text is drawn, from the advance widths of the app's own fonts (the build's
copies, build/assets/fonts; another folder with generate.py --fonts DIR), so that the generator can
choose a size at which a label fits before the app draws it. Arabic is shaped the simple way a
line of it joins: each letter takes its initial, medial, final or isolated form (the presentation
forms the font maps), and lam-alef its ligature. The layout check measures what the app really
draws (tests/layout/); this only chooses.
"""

import os
import struct
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = {"dir": os.path.normpath(os.path.join(HERE, "..", "..", "build", "assets", "fonts"))}
FILES = {"ar": "NotoSansArabic-Bold.ttf", "latin": "Andika-Bold.ttf"}  # the bold captions' fonts


class FontError(Exception):
    pass


class Font:
    """The advance widths and line height of one TrueType font."""

    def __init__(self, path):
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            raise FontError(f"{path}: {e.strerror}; the build copies the app's fonts there (cmake --build build)")
        try:
            tables = {}
            for i in range(struct.unpack(">H", data[4:6])[0]):
                tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
                tables[tag.decode("latin-1")] = offset
            self.units = struct.unpack(">H", data[tables["head"] + 18:tables["head"] + 20])[0]
            hhea = tables["hhea"]
            ascent, descent, gap = struct.unpack(">hhh", data[hhea + 4:hhea + 10])
            self.line = (ascent - descent + gap) / self.units  # em
            count = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
            hmtx = tables["hmtx"]
            self.advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(count)]
            self.glyphs = _cmap(data, tables["cmap"])
        except (KeyError, struct.error, IndexError) as e:
            raise FontError(f"{path}: not a TrueType font that this reader knows ({e})")

    def width(self, text, size):
        """Advance width of `text` (already shaped) at pixel `size`."""
        last = len(self.advances) - 1
        return sum(self.advances[min(self.glyphs.get(ord(c), 0), last)] for c in text) * size / self.units


def _cmap(data, at):
    """Code point -> glyph of the font's Unicode subtables of format 4 (the basic plane)."""
    out = {}
    for i in range(struct.unpack(">H", data[at + 2:at + 4])[0]):
        _, _, offset = struct.unpack(">HHI", data[at + 4 + 8 * i:at + 12 + 8 * i])
        s = at + offset
        if struct.unpack(">H", data[s:s + 2])[0] != 4:
            continue
        seg2 = struct.unpack(">H", data[s + 6:s + 8])[0]
        n = seg2 // 2
        ends = struct.unpack(f">{n}H", data[s + 14:s + 14 + seg2])
        starts = struct.unpack(f">{n}H", data[s + 16 + seg2:s + 16 + 2 * seg2])
        deltas = struct.unpack(f">{n}h", data[s + 16 + 2 * seg2:s + 16 + 3 * seg2])
        ranges_at = s + 16 + 3 * seg2
        ranges = struct.unpack(f">{n}H", data[ranges_at:ranges_at + seg2])
        for j in range(n):
            for c in range(starts[j], ends[j] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[j] == 0:
                    g = (c + deltas[j]) & 0xFFFF
                else:
                    a = ranges_at + 2 * j + ranges[j] + 2 * (c - starts[j])
                    g = struct.unpack(">H", data[a:a + 2])[0]
                    g = (g + deltas[j]) & 0xFFFF if g else 0
                out.setdefault(c, g)
    return out


# ---- Arabic joining --------------------------------------------------------------------------------
# The presentation forms of Unicode name their letter and form: (letter, form) -> the form's code
# point; (lam, alef, form) -> the ligature.
_FORMS, _LIGATURES = {}, {}
for _cp in range(0xFE70, 0xFEFD):
    _d = unicodedata.decomposition(chr(_cp))
    if _d.startswith("<"):
        _tag, *_bases = _d.split()
        _bases = tuple(chr(int(b, 16)) for b in _bases)
        (_FORMS if len(_bases) == 1 else _LIGATURES)[(*_bases, _tag.strip("<>"))] = chr(_cp)


def _joins(c):
    return any((c, f) in _FORMS for f in ("final", "medial", "initial"))


def _joins_forward(c):
    return (c, "initial") in _FORMS or (c, "medial") in _FORMS


def shape_arabic(text):
    """`text` with each Arabic letter in the form it takes in its word; marks keep their place and
    join nothing."""
    letters = [c for c in text]
    out = []

    def neighbour(i, step):
        i += step
        while 0 <= i < len(letters) and unicodedata.combining(letters[i]):
            i += step
        return letters[i] if 0 <= i < len(letters) else None
    i = 0
    while i < len(letters):
        c = letters[i]
        if not _joins(c):
            out.append(c)
            i += 1
            continue
        before, after = neighbour(i, -1), neighbour(i, 1)
        joined_before = before is not None and _joins(before) and _joins_forward(before)
        if after is not None and (c, after, "isolated") in _LIGATURES:
            out.append(_LIGATURES[(c, after, "final" if joined_before else "isolated")])
            i += 2
            continue
        joined_after = after is not None and _joins(after) and _joins_forward(c)
        form = {(False, False): "isolated", (True, False): "final", (False, True): "initial",
                (True, True): "medial"}[(joined_before, joined_after)]
        out.append(_FORMS.get((c, form)) or _FORMS.get((c, "isolated")) or c)
        i += 1
    return "".join(out)


_LOADED = {}


def font(lang):
    """The font of captions in language `lang` ("ar", "en", "fr")."""
    key = "ar" if lang == "ar" else "latin"
    if key not in _LOADED:
        _LOADED[key] = Font(os.path.join(FONTS["dir"], FILES[key]))
    return _LOADED[key]


def width(text, lang, size):
    """How wide `text` is drawn on one line at pixel `size` in language `lang`."""
    return font(lang).width(shape_arabic(text) if lang == "ar" else text, size)


def lines(text, lang, size, box_width):
    """The lines `text` wraps into at word boundaries in a box `box_width` wide, or None when a word
    alone is wider than the box (it would be broken inside)."""
    out, line = [], ""
    for word in text.split():
        if width(word, lang, size) > box_width:
            return None
        trial = f"{line} {word}" if line else word
        if line and width(trial, lang, size) > box_width:
            out.append(line)
            line = word
        else:
            line = trial
    return out + ([line] if line else [])


def fits(text, lang, size, box_width, box_height, max_lines):
    """True when `text` at `size` wraps into at most `max_lines` lines that the box holds."""
    got = lines(text, lang, size, box_width)
    return got is not None and len(got) <= max_lines and len(got) * font(lang).line * size <= box_height
