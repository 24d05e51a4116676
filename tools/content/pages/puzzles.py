"""Games section, pages 3 to 11: the eleven shape puzzles and the four find games.

Small activities stand two to a page, each in its own half (a 400 x 400 frame under the title bar);
the three biggest puzzles have a page each (an 800 x 400 frame). Pieces grow fewer and larger on the
early pages and many and smaller on the late ones, never under 60 units.

A puzzle's pieces, shadows, stars and success clip are children of the puzzle clip, in its
coordinates. A piece is an icon with its origin at its top-left corner and a drawn (near-invisible)
square under it, so that the whole square takes the finger; its shadow is the same symbol, darkened
and faint, so that the shadow has the piece's outline and its size.
"""

import random

from emit import ellipse, icon, linear, on, place, polygon, radial, rect, rrect

OUTPUT = "puzzles.yaml"
HEADER = ["The games section's puzzles and find-the-things pictures, with their star rows and success",
          "shows (pages 3 to 11 of Scene 5)."]
PAGES_TAKEN = [(5, p) for p in range(3, 12)]

INVISIBLE = "#01FFFFFF"
TOP = 80                      # stage y of an activity's frame: under the title bar and the home tiles
SHADOW = {"rm": 0, "gm": 0, "bm": 0, "am": 0.3, "ro": 40, "go": 30, "bo": 80, "ao": 0}
STAR_GOLD = "#FFC83D"

SOUND_SET_1 = "set 1"
SOUND_SET_2 = "set 2"

# Puzzles: class, page, half (L, R or None for the whole page), piece size, board columns, theme
# colour, and the pictures of pieces 1 … N.
PUZZLES = [
    ("Symbol37_2003", 3, "L", 100, 2, "#FF8C42", ["guitar", "drum", "trumpet"]),
    ("Symbol37copy_2089", 3, "R", 80, 2, "#F0569C", ["cow", "pig", "duck", "rooster"]),
    ("Symbol5_1972", 5, "L", 80, 2, "#3D8BFF", ["musical-note", "musical-notes", "bell", "microphone", "headphone"]),
    ("Symbol5__2009", 5, "R", 76, 2, "#8E5CF0", ["violin", "saxophone", "flute", "accordion", "banjo", "maracas"]),
    ("puz1_427", 7, "L", 72, 2, "#2DB84C", ["bird", "frog", "owl", "wolf", "cricket", "honeybee"]),
    ("puz2_453", 7, "R", 72, 2, "#14B8A6", ["whale", "dolphin", "parrot", "penguin", "monkey", "lion", "elephant"]),
    ("puz3_476", 8, "L", 66, 2, "#FF8C42",
     ["maracas", "long-drum", "trumpet", "violin", "guitar", "saxophone", "flute", "banjo"]),
    ("puz4_491", 8, "R", 64, 3, "#3D8BFF",
     ["radio", "studio-microphone", "headphone", "musical-score", "loudspeaker", "bell", "postal-horn",
      "musical-notes", "mirror-ball"]),
    ("puz5_507", 9, None, 76, 4, "#F0569C",
     ["bird", "frog", "rooster", "cat", "dog", "cow", "ewe", "duck", "baby-chick", "horse"]),
    ("puz7_547", 10, None, 68, 4, "#8E5CF0",
     ["violin", "guitar", "trumpet", "saxophone", "flute", "drum", "long-drum", "accordion", "banjo", "maracas",
      "postal-horn", "bell", "microphone", "headphone", "musical-note", "musical-notes"]),
    ("puz10_696", 11, None, 62, 5, "#2DB84C",
     ["violin", "guitar", "trumpet", "saxophone", "flute", "drum", "long-drum", "accordion", "banjo", "maracas",
      "owl", "bell", "microphone", "musical-note", "musical-notes", "radio", "headphone", "bird",
      "frog", "rooster", "cat", "dog", "cow", "duck", "whale"]),
]

FIND_PAGES = {"Symbol59copy_2070": (4, "L"), "Symbol5___2040": (4, "R"), "Symbol65_2020": (6, "L"),
              "Symbol6822copy_2098": (6, "R")}


def star_points(cx, cy, r_out, r_in):
    import math
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / 5
        pts.append([round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)])
    return pts


def tag(v):
    return f"{round(v, 1):g}".replace("-", "m").replace(".", "p")


ROW_STARS = {}  # (size, Arabic offset) -> symbol name, filled as rows are laid out


def row_star(size, offset):
    """A star drawn once per language (frames 1, 2, 3): in Arabic `offset` further along the row,
    so that in Arabic the row fills from the right."""
    name = f"LangCaption_RowStar_{tag(size)}_{tag(offset)}"
    ROW_STARS[(round(size, 2), round(offset, 2))] = name
    return name


def row_star_symbols():
    out = ["stars of the star rows: star k of N sits at the k-th place from the left, and in Arabic from the right"]
    for (size, offset), name in sorted(ROW_STARS.items(), key=lambda i: i[1]):
        out.append({"name": name, "frames": 3, "layers": [
            {"frames": [1, 1], **icon("star", [offset, 0, size, size])},
            {"frames": [2, 3], **icon("star", [0, 0, size, size])}]})
    return out


def star_row(n, x_left, x_right, y, max_size=30):
    """Empty star slots and the stars star1 … starN over them, centred between x_left and x_right."""
    size = min(max_size, (x_right - x_left) / n)
    step = size
    star = round(size * 0.9, 2)
    x0 = (x_left + x_right) / 2 - n * step / 2
    out = [rrect(x0 - 8, y - 4, n * step + 16, size + 8, (size + 8) / 2, "#B3FFFFFF")]
    for k in range(n):
        cx, cy = x0 + k * step + step / 2, y + size / 2
        out.append(polygon(star_points(cx, cy, star / 2, star / 4.6), "#40806040"))
    for k in range(n):
        x = x0 + k * step + (step - star) / 2
        out.append(place(row_star(star, round((n - 1 - 2 * k) * step, 2)), f"star{k + 1}", x=round(x, 2),
                         y=round(y + (size - star) / 2, 2)))
    return out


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
    layers += star_row(n, 16 if half != "R" else 8, width - (8 if half != "L" else 16), 4)
    for k, (name, (tx, ty)) in enumerate(zip(icons, targets), start=1):
        layers.append(place(piece_symbol(name, size), f"ShadowShapeA{k}", x=tx, y=ty, colorTransform=SHADOW,
                            cache=True))
    for k, (name, (lx, ly)) in enumerate(zip(icons, loose), start=1):
        layers.append(place(piece_symbol(name, size), f"shapeA{k}", x=lx, y=ly))
    show = min(bw, bh) / 300
    layers.append(place("Art_GoodShow", "goodM", x=bx + bw / 2, y=by + bh / 2,
                        scaleX=round(max(show, 0.7), 3), scaleY=round(max(show, 0.7), 3)))
    return {"name": cls, "layers": layers}


# ---- the success show ---------------------------------------------------------------------------

GOOD_FRAMES = 52  # frames 3 … 52 play: about two seconds at 24 frames a second


def good_show_symbol():
    import math
    last = GOOD_FRAMES
    layers = [
        {"frames": [3, last], **ellipse(-160, -160, 320, 320, radial(0, 0, 160, (0, "#E6FFFFFF"), (0.6, "#99FFF3B0"),
                                                                     (1, "#00FFF3B0"))),
         "keys": [{"frame": 3, "scaleX": 0.2, "scaleY": 0.2, "alpha": 0},
                  {"frame": 9, "scaleX": 1.05, "scaleY": 1.05, "alpha": 1},
                  {"frame": 12, "scaleX": 1, "scaleY": 1},
                  {"frame": 40, "alpha": 1},
                  {"frame": GOOD_FRAMES, "alpha": 0.4}]},
    ]
    # two bursts of notes flying out from the middle
    notes = ["musical-note", "musical-notes"]
    colours = ["#FF5C8A", "#3D8BFF", "#2DB84C", "#FFC83D", "#8E5CF0", "#FF8C42"]
    for burst, (start, count, radius, turn) in enumerate([(3, 10, 150, 0), (20, 8, 120, 0.3)]):
        for k in range(count):
            a = 2 * math.pi * k / count + turn
            x, y = round(radius * math.cos(a)), round(radius * math.sin(a) * 0.85)
            end = start + 18
            layers.append({"frames": [start, min(end + 8, last)],
                           **icon(notes[(k + burst) % 2], [-20, -20, 40, 40]),
                           "keys": [{"frame": start, "x": 0, "y": 0, "scaleX": 0.3, "scaleY": 0.3, "alpha": 0,
                                     "rotation": 0},
                                    {"frame": start + 3, "alpha": 1},
                                    {"frame": end, "x": x, "y": y, "scaleX": 1.1, "scaleY": 1.1, "alpha": 1,
                                     "rotation": 20 if k % 2 else -20},
                                    {"frame": min(end + 8, last), "x": round(x * 1.15), "y": round(y * 1.15) + 20,
                                     "alpha": 0}]})
    # confetti falling through the show
    rng = random.Random("confetti")
    for k in range(18):
        x = rng.randint(-150, 150)
        start = 3 + rng.randint(0, 14)
        end = min(start + 30, last - 2)
        c = colours[k % len(colours)]
        piece = rrect(-5, -8, 10, 16, 3, c) if k % 3 else ellipse(-6, -6, 12, 12, c)
        layers.append({"frames": [start, end], **piece,
                       "keys": [{"frame": start, "x": x, "y": -150 + rng.randint(0, 50), "rotation": 0, "alpha": 0},
                                {"frame": start + 3, "alpha": 1},
                                {"frame": end - 6, "alpha": 1},
                                {"frame": end, "x": x + rng.randint(-40, 40), "y": 150,
                                 "rotation": rng.choice([-360, 360]), "alpha": 0}]})
    # the dancer: pops up, hops and sways to the beat, then stands still
    sway = [{"frame": 3, "x": 0, "y": 30, "scaleX": 0.3, "scaleY": 0.3, "rotation": 0},
            {"frame": 8, "y": 0, "scaleX": 1.1, "scaleY": 1.1},
            {"frame": 11, "scaleX": 1, "scaleY": 1}]
    f, up = 11, True
    while f + 6 <= last - 6:
        f += 6
        sway.append({"frame": f, "y": -22 if up else 0, "rotation": -10 if up else 10})
        up = not up
    sway.append({"frame": last, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1})
    layers.append({"frames": [3, last], **place("Art_GoodDancer"), "keys": sway})
    # two stars that come to rest beside the dancer
    for x, rot in ((-96, -15), (96, 15)):
        layers.append({"frames": [36, last], **icon("glowing-star", [-26, -26, 52, 52]),
                       "keys": [{"frame": 36, "x": 0, "y": -20, "scaleX": 0.2, "scaleY": 0.2, "alpha": 0, "rotation": 0},
                                {"frame": 44, "x": x, "y": -56, "scaleX": 1.15, "scaleY": 1.15, "alpha": 1,
                                 "rotation": rot},
                                {"frame": last, "scaleX": 1, "scaleY": 1}]})
    return {"name": "Art_GoodShow", "frames": last, "layers": layers}


def common_symbols():
    out = ["the success show: nothing on frames 1 and 2; from frame 3 on notes and confetti fly and a singer "
           "dances, then rests"]
    out.append({"name": "Art_GoodDancer", "layers": [
        ellipse(-52, 62, 104, 22, "#33000000"),
        icon("woman-dancing", [-70, -80, 140, 150]),
        icon("microphone", [34, -40, 44, 44]),
    ]})
    out.append(good_show_symbol())
    return out


def piece_symbols():
    sizes = {}
    for cls, _, _, size, _, _, icons in PUZZLES:
        for name in icons:
            sizes.setdefault((name, size), True)
    out = ["puzzle pieces: an icon over a square that takes the finger; the shadows are the same symbols"]
    for (name, size) in sizes:
        out.append({"name": piece_symbol(name, size), "layers": [rect(0, 0, size, size, INVISIBLE),
                                                                icon(name, [0, 0, size, size])]})
    return out


# ---- find games ---------------------------------------------------------------------------------

def target_symbols(name, size):
    """A target of a find game: a clip holding one button, its picture, which glows and grows a little
    while it is pressed."""
    key = f"{name}_{size}"
    glow = radial(size / 2, size / 2, size / 2 + 12, (0, "#CCFFF7A8"), (1, "#00FFF7A8"))
    button = {"name": f"Art_FindTargetButton_{key}", "kind": "button",
              "up": [icon(name, [0, 0, size, size])],
              "down": [ellipse(-12, -12, size + 24, size + 24, glow),
                       icon(name, [-size * 0.05, -size * 0.05, size * 1.1, size * 1.1])],
              "hit": [rect(0, 0, size, size, INVISIBLE)]}
    clip = {"name": f"Art_FindTarget_{key}", "layers": [place(button["name"])]}
    return [button, clip]


def find_frame(game_layers, targets, covers, hints):
    """The common parts of a find game: the hint pill with the things to find and the star row."""
    layers = list(game_layers)
    for k, (name, x, y, size) in enumerate(targets, start=1):
        layers.append(place(f"Art_FindTarget_{name}_{size}", f"shapeA{k}", x=x, y=y))
    layers += covers
    n = len(targets)
    # the pill: a magnifying glass and the things to find, then the stars
    layers.append(rrect(6, 0, 388, 40, 20, "#E6FFFFFF", stroke=(3, "#2DB84C")))
    layers.append(icon("magnifying-glass-tilted-left", [14, 4, 32, 32]))
    hint = min(30, (180 - 2 * n) / n)
    for k, name in enumerate(hints):
        layers.append(icon(name, [50 + k * (hint + 2), 20 - hint / 2, hint, hint]))
    layers += star_row(n, 236, 388, 6, max_size=28)[1:]
    layers.append(place("Art_GoodShow", "goodM", x=200, y=220, scaleX=0.9, scaleY=0.9))
    return layers


def picture_frame(fill):
    return [rrect(6, 50, 388, 346, 24, "#30000000"), rrect(6, 46, 388, 346, 24, fill, stroke=(5, "#FFFFFF"))]


def find_tree():
    """Two singers hide in and under a tree: a bird among the leaves and a frog by the pond."""
    g = picture_frame(linear(0, 46, 0, 392, (0, "#9FD8FF"), (1, "#E6F6FF")))
    g += [
        icon("sun-with-face", [306, 56, 70, 70]),
        icon("cloud", [30, 60, 86, 56]),
        icon("cloud", [196, 56, 70, 46]),
        {"shape": {"path": "M 6 300 Q 200 280 394 300 L 394 368 Q 394 392 370 392 L 30 392 Q 6 392 6 368 Z",
                   "fill": linear(0, 290, 0, 392, (0, "#7BD35A"), (1, "#4CAF50"))}},
        ellipse(196, 318, 176, 52, linear(0, 318, 0, 370, (0, "#7CC8FF"), (1, "#3D8BFF"))),
        polygon([[92, 304], [128, 304], [118, 196], [100, 196]], "#8D5A32"),
        polygon([[112, 230], [160, 186], [166, 194], [118, 244]], "#8D5A32"),
        ellipse(24, 108, 180, 120, "#3FA34D"),
        ellipse(64, 78, 140, 104, "#4CB85A"),
        icon("musical-note", [226, 140, 34, 34]),
        icon("musical-notes", [180, 104, 34, 34]),
        icon("butterfly", [270, 180, 44, 44]),
        icon("tulip", [24, 300, 40, 40]),
        icon("sunflower", [330, 226, 56, 70]),
        icon("snail", [150, 330, 40, 40]),
    ]
    targets = [("bird", 96, 116, 72), ("frog", 250, 282, 72)]
    covers = [
        ellipse(60, 166, 84, 50, "#2F8F3E"),  # leaves over the bird's lower corner
        ellipse(150, 160, 70, 44, "#3FA34D"),
        {"shape": {"path": "M 300 352 Q 306 300 318 270 L 324 272 Q 314 310 310 352 Z", "fill": "#2E7D32"}},
        {"shape": {"path": "M 312 352 Q 330 308 344 290 L 350 294 Q 334 320 322 352 Z", "fill": "#388E3C"}},
        ellipse(228, 340, 70, 22, "#43A047"),  # a lily pad in front of the frog
    ]
    return g, targets, covers


def find_shelf():
    """A toy shelf: the drum and the trumpet sit among the toys."""
    g = picture_frame(linear(0, 46, 0, 392, (0, "#FFF1D6"), (1, "#FFE0B2")))
    wood = linear(0, 0, 0, 14, (0, "#C98B52"), (1, "#9C6230"))
    g += [rect(22, 56, 12, 330, "#A8693A"), rect(366, 56, 12, 330, "#A8693A")]
    for y in (150, 262, 372):
        g.append(rrect(16, y, 368, 14, 4, wood))
    g += [
        icon("teddy-bear", [36, 76, 76, 76]),
        icon("robot", [126, 90, 60, 60]),
        icon("nesting-dolls", [40, 196, 66, 66]),
        icon("game-die", [112, 218, 44, 44]),
        icon("yo-yo", [166, 214, 48, 48]),
        icon("books", [36, 310, 62, 62]),
        icon("locomotive", [104, 318, 70, 54]),
        icon("artist-palette", [246, 314, 58, 58]),
        icon("wrapped-gift", [306, 312, 60, 60]),
        icon("crayon", [184, 326, 46, 46]),
    ]
    targets = [("drum", 230, 78, 72), ("trumpet", 220, 186, 78)]
    covers = [
        icon("soccer-ball", [282, 112, 42, 42]),   # a ball rolled against the drum
        icon("balloon", [290, 170, 56, 84]),       # a balloon in front of the trumpet's bell
        icon("kite", [322, 70, 50, 60]),
    ]
    return g, targets, covers


def find_room():
    """A music room: five instruments among the furniture."""
    g = picture_frame(linear(0, 46, 0, 392, (0, "#EFE6FF"), (1, "#E0D2FF")))
    g += [
        {"shape": {"path": "M 6 300 L 394 300 L 394 368 Q 394 392 370 392 L 30 392 Q 6 392 6 368 Z",
                   "fill": linear(0, 300, 0, 392, (0, "#D9A066"), (1, "#B97A45"))}},
        rrect(246, 64, 124, 104, 10, "#FFFFFF"),
        rrect(254, 72, 108, 88, 6, linear(0, 72, 0, 160, (0, "#8FD3FF"), (1, "#D6F0FF"))),
        rect(306, 72, 4, 88, "#FFFFFF"),
        icon("framed-picture", [40, 64, 74, 64]),
        ellipse(40, 330, 320, 50, "#FF8FAB"),
        ellipse(70, 338, 260, 34, "#FFB3C6"),
        # the sofa
        rrect(24, 206, 190, 70, 22, "#5C6BC0"),
        rrect(16, 250, 206, 60, 18, "#7986CB"),
        rrect(24, 304, 14, 20, 4, "#3F4A8A"), rrect(200, 304, 14, 20, 4, "#3F4A8A"),
        # the lamp
        rect(352, 196, 6, 112, "#6D4C41"), ellipse(332, 300, 46, 14, "#6D4C41"),
        polygon([[330, 196], [380, 196], [368, 160], [342, 160]], "#FFD54F"),
        icon("potted-plant", [230, 236, 60, 74]),
        icon("musical-keyboard", [120, 126, 100, 80]),
    ]
    targets = [("guitar", 150, 206, 82), ("violin", 40, 196, 70), ("maracas", 300, 318, 66),
               ("flute", 254, 150, 76), ("headphone", 330, 218, 64)]
    covers = [
        rrect(206, 262, 40, 32, 12, "#FFCA28"),    # a cushion against the guitar
        rrect(16, 256, 40, 32, 12, "#FF7043"),     # a cushion over the violin's lower end
        icon("teddy-bear", [340, 332, 50, 50]),
    ]
    return g, targets, covers


def find_stage():
    """A concert stage: seven instruments wait for the band, some behind the curtain or the speakers."""
    g = picture_frame(linear(0, 46, 0, 392, (0, "#3A2A78"), (1, "#6A3FD0")))
    g += [
        polygon([[120, 50], [150, 50], [240, 300], [100, 300]], "#30FFF3B0"),
        polygon([[250, 50], [280, 50], [320, 300], [180, 300]], "#30FFF3B0"),
        {"shape": {"path": "M 6 286 L 394 286 L 394 368 Q 394 392 370 392 L 30 392 Q 6 392 6 368 Z",
                   "fill": linear(0, 286, 0, 392, (0, "#C77A3A"), (1, "#9C5A26"))}},
        ellipse(120, 296, 180, 40, "#40FFF6D0"),
        icon("sparkles", [96, 78, 36, 36]),
        icon("musical-notes", [300, 92, 36, 36]),
        icon("star", [290, 60, 28, 28]),
    ]
    curtain = linear(0, 0, 70, 0, (0, "#B71C3C"), (0.5, "#E8455F"), (1, "#B71C3C"))
    targets = [("trumpet", 150, 140, 70), ("saxophone", 262, 146, 70), ("drum", 172, 236, 72),
               ("banjo", 64, 180, 72), ("accordion", 284, 226, 68), ("microphone", 200, 70, 64),
               ("long-drum", 96, 280, 66)]
    covers = [
        {"shape": {"path": "M 6 60 Q 6 46 30 46 L 84 46 Q 62 170 80 300 L 6 300 Z", "fill": curtain}},
        {"shape": {"path": "M 394 60 Q 394 46 370 46 L 330 46 Q 348 170 336 300 L 394 300 Z", "fill": curtain}},
        rrect(6, 46, 388, 22, 10, "#C62845"),
        icon("loudspeaker", [330, 250, 60, 60]),
        icon("bear", [20, 336, 56, 56]),
        icon("rabbit-face", [130, 340, 52, 52]),
        icon("cat-face", [216, 342, 50, 50]),
        icon("panda", [300, 338, 54, 54]),
    ]
    return g, targets, covers


FIND_GAMES = [
    ("Symbol59copy_2070", find_tree),
    ("Symbol5___2040", find_shelf),
    ("Symbol65_2020", find_room),
    ("Symbol6822copy_2098", find_stage),
]


def find_symbols():
    out = ["find games: a picture in a frame, the things to find (each a clip of one button), a row of stars"]
    made = set()
    games = []
    for cls, build in FIND_GAMES:
        g, targets, covers = build()
        for name, _, _, size in targets:
            if (name, size) not in made:
                made.add((name, size))
                out += target_symbols(name, size)
        hints = [name for name, _, _, _ in targets]
        games.append({"name": cls, "layers": find_frame(g, targets, covers, hints)})
    return out + games


def symbols():
    out = common_symbols() + piece_symbols()
    out.append("the eleven puzzles")
    out += [puzzle_symbol(cls, half, size, cols, colour, icons) for cls, _, half, size, cols, colour, icons in PUZZLES]
    out += find_symbols()
    return out + row_star_symbols()


def root_layers(scene):
    if scene != 5:
        return []
    out = []
    for cls, page, half, *_ in PUZZLES:
        out.append(on(5, page, page, place(cls, "puzzleL" if half != "R" else "puzzleR",
                                           x=400 if half == "R" else 0, y=TOP)))
    for cls, (page, half) in FIND_PAGES.items():
        out.append(on(5, page, page, place(cls, "findL" if half == "L" else "findR", x=400 if half == "R" else 0,
                                           y=TOP)))
    return out
