"""The find games of the games section (assets/tables/find_games.txt): a picture in a frame, the
things to find in it (each a clip of one button, some partly covered), a hint pill naming them and a
row of stars. Every other thing drawn in the picture (a sun, a toy, a cushion that is a picture) is
a clip thing1, thing2, … that wobbles when tapped, and a tap on the picture's own drawing sets off a
little puff where the finger is: the game's soft "not that one" (src/activities/find_game.cpp)."""

import tables
from drawing import INVISIBLE
from emit import ellipse, icon, linear, on, place, polygon, radial, rect, rrect
from model import GAME_TOP
from pages.star_row import StarRows

OUTPUT = "find_game.yaml"
HEADER = ["The find-the-things pictures of the games section, with their star rows (Scene 5)."]

TABLE = tables.read("find_games")
PAGES_TAKEN = {(5, r["page"]) for r in TABLE}
STARS = StarRows()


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


# A tapped thing of the picture shakes its head: a wobble about its middle, then still again.
WOBBLE = [{"frame": 1, "rotation": 0, "y": 0}, {"frame": 3, "rotation": -12, "y": -4},
          {"frame": 6, "rotation": 10, "y": 0}, {"frame": 9, "rotation": -6, "y": -2},
          {"frame": 12, "rotation": 3, "y": 0}, {"frame": 14, "rotation": 0, "y": 0}]
WOBBLE_FRAMES = 14
THINGS = {}  # symbol name -> (icon, width, height), as the pictures name them


def thing_symbols():
    out = ["things of the find pictures that are not to be found: each wobbles when tapped"]
    for name, (pic, w, h) in sorted(THINGS.items()):
        out.append({"name": name, "frames": WOBBLE_FRAMES,
                    "layers": [icon(pic, [-w / 2, -h / 2, w, h], keys=WOBBLE)]})
    out.append("the puff of a tap on the picture's own drawing: a soft ring and three dots, then nothing")
    dots = []
    for i, (dx, dy) in enumerate(((-26, -18), (26, -18), (0, 28))):
        dots.append({"frames": [2, 12], **ellipse(-6, -6, 12, 12, ("#FFFFFF", "#64B5F6", "#FFD54F")[i]),
                     "keys": [{"frame": 2, "x": 0, "y": 0, "alpha": 1},
                              {"frame": 12, "x": dx, "y": dy, "alpha": 0}]})
    out.append({"name": "Resting_FindPuff", "frames": 12, "layers": [
        {"frames": [2, 12], **ellipse(-24, -24, 48, 48, "#00FFFFFF", stroke=(5, "#FFFFFF")),
         "keys": [{"frame": 2, "scaleX": 0.4, "scaleY": 0.4, "alpha": 1},
                  {"frame": 12, "scaleX": 1.3, "scaleY": 1.3, "alpha": 0}]},
        *dots]})
    return out


def as_things(layers, counter):
    """`layers` with every icon made a thing that wobbles (thing1, thing2, … counting on from
    counter[0]) standing where the icon was drawn; shapes stay the picture's own drawing."""
    out = []
    for layer in layers:
        if "svg" not in layer:
            out.append(layer)
            continue
        pic, (x, y, w, h) = layer["svg"]["icon"], layer["svg"]["box"]
        name = f"Resting_FindThing_{pic}_{w:g}x{h:g}"
        THINGS[name] = (pic, w, h)
        counter[0] += 1
        out.append(place(name, f"thing{counter[0]}", x=x + w / 2, y=y + h / 2))
    return out


def find_frame(cls, game_layers, targets, covers, hints):
    """The common parts of a find game: the hint pill with the things to find and the star row."""
    counter = [0]
    layers = as_things(game_layers, counter)
    for k, (name, x, y, size) in enumerate(targets, start=1):
        layers.append(place(f"Art_FindTarget_{name}_{size}", f"shapeA{k}", x=x, y=y))
    layers += as_things(covers, counter)
    n = len(targets)
    # the pill: a magnifying glass and the things to find, then the stars; a clip of its own, so that
    # a tap on it (on the picture of a thing to find) is no miss
    # The pill keeps 4 units below the top of the game, clear of the home tiles' hit areas above.
    hint = min(30, (180 - 2 * n) / n)
    stars = STARS.row(n, 236, 388, 8, max_size=28)[1:]
    slots = [layer for layer in stars if "symbol" not in layer]
    HINTS.append({"name": f"Art_FindHint_{cls}", "layers": [
        rrect(6, 4, 388, 38, 19, "#E6FFFFFF", stroke=(3, "#2DB84C")),
        icon("magnifying-glass-tilted-left", [14, 7, 32, 32]),
        *[icon(name, [50 + k * (hint + 2), 23 - hint / 2, hint, hint]) for k, name in enumerate(hints)],
        *slots]})
    layers.append(place(f"Art_FindHint_{cls}", "hint"))
    layers += [layer for layer in stars if "symbol" in layer]
    layers.append(place("Resting_FindPuff", "missMark"))
    layers.append(place("Art_GoodShow", "goodM", x=200, y=220, scaleX=0.9, scaleY=0.9))
    return layers


HINTS = []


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
    pictures = dict(FIND_GAMES)
    for row in TABLE:
        cls = row["class"]
        if cls not in pictures:
            raise SystemExit(f"{TABLE.where(row)}: tools/content/pages/find_game.py draws no picture for {cls}")
        g, targets, covers = pictures[cls]()
        if len(targets) != row["targets"]:
            raise SystemExit(f"{TABLE.where(row)}: {cls} has {row['targets']} targets, but its picture in "
                             f"tools/content/pages/find_game.py hides {len(targets)}")
        for name, _, _, size in targets:
            if (name, size) not in made:
                made.add((name, size))
                out += target_symbols(name, size)
        hints = [name for name, _, _, _ in targets]
        games.append({"name": cls, "layers": find_frame(cls, g, targets, covers, hints)})
    return out + games + ["the hint pills: the things to find and the empty places of their stars"] + HINTS


def symbols():
    THINGS.clear()
    HINTS.clear()
    games = find_symbols()
    return games + thing_symbols() + STARS.symbols()


def root_layers(scene):
    if scene != 5:
        return []
    return [on(5, r["page"], r["page"], place(r["class"], "findL" if r["half"] == "L" else "findR",
                                              x=400 if r["half"] == "R" else 0, y=GAME_TOP)) for r in TABLE]
