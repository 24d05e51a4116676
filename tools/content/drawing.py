"""What every page module draws with: the timeline's rate, the fills of hit areas and pressed states,
colour arithmetic and the mirroring of a row in Arabic. Each is defined here only."""

FPS = 24                  # timeline frames a second
INVISIBLE = "#01FFFFFF"   # drawn, so that it takes taps, but not seen
PRESSED = "#2E000000"     # the shade over a button while it is pressed


def _channels(colour):
    return [int(colour[i:i + 2], 16) for i in (1, 3, 5)]


def _colour(channels):
    return "#" + "".join(f"{c:02X}" for c in channels)


def lighter(colour, amount=0.45):
    """`colour` (#RRGGBB) mixed with white: `amount` 0 keeps it, 1 is white."""
    return _colour(round(c + (255 - c) * amount) for c in _channels(colour))


def darker(colour, amount=0.3):
    """`colour` (#RRGGBB) mixed with black: `amount` 0 keeps it, 1 is black."""
    return _colour(round(c * (1 - amount)) for c in _channels(colour))


def dimmed(colour, by=48):
    """`colour` (#RRGGBB) with each channel `by` lower (at least 0): a shade for the fold of a robe."""
    return _colour(max(0, c - by) for c in _channels(colour))


ARABIC_INDIC_DIGITS = "٠١٢٣٤٥٦٧٨٩"


def numeral(n, lang):
    """The number n as the language writes it: with Arabic-Indic digits in Arabic ("ar")."""
    s = str(n)
    return s.translate(str.maketrans("0123456789", ARABIC_INDIC_DIGITS)) if lang == "ar" else s


def mirrored(x, width, lang):
    """x of something `width` wide whose English place is x: in Arabic (lang 0), rows run right to
    left."""
    return 800 - x - width if lang == 0 else x


def mirrored_at(at, lang):
    """A centre point, mirrored across the stage in Arabic."""
    return (mirrored(at[0], 0, lang), at[1])
