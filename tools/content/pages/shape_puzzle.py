"""The shape puzzles of the games section (assets/tables/shape_puzzles.txt): pieces dragged onto
their shadows.

Small puzzles stand two to a page, each in its own half (a 400 x 400 frame under the title bar);
the three biggest have a page each (an 800 x 400 frame). Pieces grow fewer and larger on the early
pages and many and smaller on the late ones, never under 60 units.

A puzzle's pieces, shadows, stars and success clip are children of the puzzle clip, in its
coordinates. A piece is an icon with its origin at its top-left corner and a drawn (near-invisible)
square under it, so that the whole square takes the finger; its shadow is the same symbol, darkened
and faint, so that the shadow has the piece's outline and its size.
"""

import random

import tables
from drawing import INVISIBLE
from emit import icon, linear, on, place, rect, rrect
from model import GAME_TOP
from pages.star_row import StarRows

OUTPUT = "shape_puzzle.yaml"
HEADER = ["The shape puzzles of the games section, with their star rows (Scene 5)."]

TABLE = tables.read("shape_puzzles")
PAGES_TAKEN = {(5, r["page"]) for r in TABLE}
SHADOW = {"rm": 0, "gm": 0, "bm": 0, "am": 0.3, "ro": 40, "go": 30, "bo": 80, "ao": 0}
STARS = StarRows()

# The drawing of each puzzle of assets/tables/shape_puzzles.txt: piece size, board columns, theme
# colour, and the pictures of pieces 1 … N, one a piece.
PUZZLE_ART = {
    "Symbol37_2003": (100, 2, "#FF8C42", ["guitar", "drum", "trumpet"]),
    "Symbol37copy_2089": (80, 2, "#F0569C", ["cow", "pig", "duck", "rooster"]),
    "Symbol5_1972": (80, 2, "#3D8BFF", ["musical-note", "musical-notes", "bell", "microphone", "headphone"]),
    "Symbol5__2009": (76, 2, "#8E5CF0", ["violin", "saxophone", "flute", "accordion", "banjo", "maracas"]),
    "puz1_427": (72, 2, "#2DB84C", ["bird", "frog", "owl", "wolf", "cricket", "honeybee"]),
    "puz2_453": (72, 2, "#14B8A6", ["whale", "dolphin", "parrot", "penguin", "monkey", "lion", "elephant"]),
    "puz3_476": (66, 2, "#FF8C42", [
        "maracas", "long-drum", "trumpet", "violin", "guitar", "saxophone", "flute", "banjo"]),
    "puz4_491": (64, 3, "#3D8BFF", [
        "radio", "studio-microphone", "headphone", "musical-score", "loudspeaker", "bell", "postal-horn",
        "musical-notes", "mirror-ball"]),
    "puz5_507": (76, 4, "#F0569C", [
        "bird", "frog", "rooster", "cat", "dog", "cow", "ewe", "duck", "baby-chick", "horse"]),
    "puz7_547": (68, 4, "#8E5CF0", [
        "violin", "guitar", "trumpet", "saxophone", "flute", "drum", "long-drum", "accordion", "banjo", "maracas",
        "postal-horn", "bell", "microphone", "headphone", "musical-note", "musical-notes"]),
    "puz10_696": (62, 5, "#2DB84C", [
        "violin", "guitar", "trumpet", "saxophone", "flute", "drum", "long-drum", "accordion", "banjo", "maracas",
        "owl", "bell", "microphone", "musical-note", "musical-notes", "radio", "headphone", "bird", "frog",
        "rooster", "cat", "dog", "cow", "duck", "whale"]),
}


def art_of(row):
    """The drawing of a row of the table: piece size, columns, colour and one picture a piece."""
    cls = row["class"]
    if cls not in PUZZLE_ART:
        raise SystemExit(f"{TABLE.where(row)}: tools/content/pages/shape_puzzle.py draws no puzzle {cls}")
    size, cols, colour, icons = PUZZLE_ART[cls]
    if len(icons) != row["pieces"]:
        raise SystemExit(f"{TABLE.where(row)}: {cls} has {row['pieces']} pieces, but tools/content/pages/"
                         f"shape_puzzle.py names {len(icons)} pictures for it in PUZZLE_ART")
    return size, cols, colour, icons


def piece_symbol(name, size):
    return f"Art_Piece_{name}_{size}"


def grid_cells(n, cols, size, gap):
    """Top-left corners of n cells, rows of `cols`, a shorter last row centred; and the grid's size."""
    rows = (n + cols - 1) // cols
    cells = []
    for k in range(n):
        r, c = divmod(k, cols)
        in_row = min(cols, n - r * cols)
        offset = (cols - in_row) * (size + gap) / 2
        cells.append((offset + c * (size + gap), r * (size + gap)))
    return cells, cols * size + (cols - 1) * gap, rows * size + (rows - 1) * gap


def scatter(n, region, size, rng):
    """n loose places in region (x0, y0, x1, y1), none overlapping another, a little uneven."""
    x0, y0, x1, y1 = region
    w, h = x1 - x0, y1 - y0
    cols = int((w + 6) // (size + 6))
    rows = int((h + 6) // (size + 6))
    if cols * rows < n:
        raise ValueError(f"{n} pieces of {size} do not fit in {region}")
    sx = (w - size) / (cols - 1) if cols > 1 else 0
    sy = (h - size) / (rows - 1) if rows > 1 else 0
    slots = [(x0 + c * sx, y0 + r * sy) for r in range(rows) for c in range(cols)]
    if cols == 1:
        slots = [(x0 + (w - size) / 2, y) for _, y in slots]
    cap = len(slots)
    chosen = [slots[(k * cap) // n] for k in range(n)]
    jx = max(0, min(8, (sx - size) / 2 - 1)) if cols > 1 else max(0, min(8, (w - size) / 2))
    jy = max(0, min(8, (sy - size) / 2 - 1)) if rows > 1 else 0
    return [(round(x + rng.uniform(-jx, jx)), round(y + rng.uniform(-jy, jy))) for x, y in chosen]


def puzzle_symbol(cls, half, size, cols, colour, icons):
    n = len(icons)
    width = 800 if half is None else 400
    gap = 12 if size >= 76 else 8 if size >= 64 else 4
    pad = 14 if size >= 64 else 10
    cells, gw, gh = grid_cells(n, cols, size, gap)
    bw, bh = gw + 2 * pad, gh + 2 * pad
    area_top, area_bottom = 46, 396
    by = round(area_top + (area_bottom - area_top - bh) / 2)
    rng = random.Random(cls)
    if half is None:
        bx = round((width - bw) / 2)
        side = (bx - 16) // 1
        left = (8, area_top, 8 + side, area_bottom)
        right = (width - 8 - side, area_top, width - 8, area_bottom)
        n_left = (n + 1) // 2
        loose = scatter(n_left, left, size, rng) + scatter(n - n_left, right, size, rng)
    elif half == "L":  # board towards the page's middle, loose pieces at the outer edge
        bx = width - 6 - bw
        loose = scatter(n, (8, area_top, bx - 14, area_bottom), size, rng)
    else:
        bx = 6
        loose = scatter(n, (bx + bw + 14, area_top, width - 8, area_bottom), size, rng)
    rng.shuffle(loose)
    targets = [(bx + pad + cx, by + pad + cy) for cx, cy in cells]
    for (lx, ly), (tx, ty) in zip(loose, targets):
        if abs(lx - tx) <= size / 2 and abs(ly - ty) <= size / 2:
            raise ValueError(f"{cls}: a loose piece starts within reach of its shadow")
    layers = [
        rrect(bx, by + 5, bw, bh, 24, "#30000000"),
        rrect(bx, by, bw, bh, 24, linear(0, by, 0, by + bh, (0, "#FFFFFF"), (1, "#F4F8FF")),
              stroke=(5, colour)),
    ]
    # The star row lies under the pieces, so that a piece dragged over it still takes the release.
    layers += STARS.row(n, 16 if half != "R" else 8, width - (8 if half != "L" else 16), 4)
    for k, (name, (tx, ty)) in enumerate(zip(icons, targets), start=1):
        layers.append(place(piece_symbol(name, size), f"ShadowShapeA{k}", x=tx, y=ty, colorTransform=SHADOW,
                            cache=True))
    for k, (name, (lx, ly)) in enumerate(zip(icons, loose), start=1):
        layers.append(place(piece_symbol(name, size), f"shapeA{k}", x=lx, y=ly))
    show = min(bw, bh) / 300
    layers.append(place("Art_GoodShow", "goodM", x=bx + bw / 2, y=by + bh / 2,
                        scaleX=round(max(show, 0.7), 3), scaleY=round(max(show, 0.7), 3)))
    return {"name": cls, "layers": layers}


def piece_symbols():
    sizes = {}
    for r in TABLE:
        size, _, _, icons = art_of(r)
        for name in icons:
            sizes.setdefault((name, size), True)
    out = ["puzzle pieces: an icon over a square that takes the finger; the shadows are the same symbols"]
    for (name, size) in sizes:
        out.append({"name": piece_symbol(name, size), "layers": [rect(0, 0, size, size, INVISIBLE),
                                                                icon(name, [0, 0, size, size])]})
    return out


def symbols():
    out = piece_symbols()
    out.append("the eleven puzzles")
    out += [puzzle_symbol(r["class"], r["half"], *art_of(r)) for r in TABLE]
    return out + STARS.symbols()


def root_layers(scene):
    if scene != 5:
        return []
    return [on(5, r["page"], r["page"], place(r["class"], "puzzleL" if r["half"] != "R" else "puzzleR",
                                              x=400 if r["half"] == "R" else 0, y=GAME_TOP)) for r in TABLE]
