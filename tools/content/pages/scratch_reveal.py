"""The scratch-off book of Scene 6: eight pictures, each under a cover that the child rubs away
(foil, sand, frost and gold, each with a pointing hand that shows where to rub), the success show
`aaaaa`, the page arrows NEX and REV, the reveal-all wand and the ten surprises that a tap sets off.

Pages are the pages of Scene 6 in assets/tables/scenes.txt. A picture and its cover fill the panel PANEL; the arrows sit in
the side margins, the way the language reads (next on the left in Arabic), and the surprises stand
at the bottom of the margins, under the names their taps play.
"""

from drawing import INVISIBLE
from model import pages
from emit import ellipse, icon, linear, on, place, polygon, radial, rect, rrect

OUTPUT = "scratch_reveal.yaml"
HEADER = ["The scratch-off book: its pictures, their covers, the success show, the page arrows, the",
          "reveal-all wand and the surprises that stand on the pages."]

PANEL = (96, 86, 608, 386)  # x, y, width, height on the stage
W, H = PANEL[2], PANEL[3]
RADIUS = 28
FIRST_FRAME = pages(6)[0]  # Scene 6 frame of page 1


def frame_of(page):
    return FIRST_FRAME + page - 1


# ---- pictures (608 x 386) -----------------------------------------------------------------------

def frame_layers(top, bottom):
    return [rrect(0, 0, W, H, RADIUS, linear(0, 0, 0, H, (0, top), (1, bottom)), stroke=(6, "#FFFFFF"))]


def ground(y, amp, colour):
    """Rolling ground from height y down to the panel's bottom, inside its rounded corners."""
    return [{"shape": {"path": f"M 6 {y} Q 154 {y - amp} 304 {y} Q 454 {y + amp} 602 {y} L 602 {y + 30} L 6 {y + 30} Z",
                       "fill": colour}},
            rrect(6, y + 10, W - 12, H - 6 - (y + 10), 24, colour)]


def notes(points, alpha=0.9):
    out = []
    for i, (x, y, s) in enumerate(points):
        out.append(icon("musical-note" if i % 2 == 0 else "musical-notes", [x, y, s, s], alpha=alpha))
    return out


def band_picture():
    """An animal band on a stage: lion on the drum, monkey on the guitar, frog with a trumpet, bear
    at the keyboard."""
    return frame_layers("#7A1F3D", "#3B0F24") + [
        # curtains and lights
        polygon([[6, 6], [120, 6], [70, 160], [6, 250]], "#C2185B"),
        polygon([[602, 6], [488, 6], [538, 160], [602, 250]], "#C2185B"),
        rect(6, 6, 596, 26, "#E91E63"),
        polygon([[150, 6], [230, 6], [330, 300], [60, 300]], "#30FFF3B0"),
        polygon([[380, 6], [460, 6], [550, 300], [280, 300]], "#30FFF3B0"),
        # the stage floor
        rrect(6, 270, 596, 110, 24, linear(0, 270, 0, 380, (0, "#C98A4B"), (1, "#8A5A2B"))),
        rect(6, 270, 596, 8, "#E0A868"),
        ellipse(40, 300, 160, 40, "#40000000"), ellipse(170, 306, 150, 36, "#40000000"),
        ellipse(310, 306, 150, 36, "#40000000"), ellipse(440, 300, 140, 40, "#40000000"),
        # the players
        icon("lion", [40, 150, 150, 150]), icon("drum", [86, 230, 90, 90]),
        icon("monkey", [180, 140, 140, 140]), icon("guitar", [236, 186, 100, 100]),
        icon("frog", [320, 160, 130, 130]), icon("trumpet", [400, 170, 80, 80]),
        icon("bear", [450, 140, 130, 130]), icon("musical-keyboard", [440, 232, 140, 100]),
        *notes([(150, 60, 44), (260, 40, 50), (380, 70, 40), (480, 50, 46)]),
        icon("sparkles", [20, 40, 44, 44]), icon("star", [540, 40, 40, 40]),
    ]


def garden_picture():
    """A grand piano in a flower garden under the sun, with butterflies and a bee listening."""
    return frame_layers("#8FD3FF", "#DFF4FF") + [
        icon("sun-with-face", [470, 18, 110, 110]),
        icon("cloud", [40, 24, 120, 80]), icon("cloud", [250, 14, 100, 66], alpha=0.9),
        *ground(250, 40, "#7CCF5B"), *ground(300, -24, "#4CA83A"),
        # the piano on the lawn
        ellipse(150, 290, 320, 50, "#40000000"),
        rrect(170, 150, 270, 150, 30, linear(0, 150, 0, 300, (0, "#3A3A4A"), (1, "#15151F"))),
        rect(186, 236, 238, 22, "#FFFFFF"),
        *[rect(190 + 17 * i, 236, 10, 14, "#15151F") for i in range(14) if i % 7 not in (2, 6)],
        rect(190, 290, 14, 40, "#15151F"), rect(406, 290, 14, 40, "#15151F"),
        polygon([[200, 150], [420, 150], [440, 96], [260, 70]], "#2A2A38"),
        *notes([(250, 90, 40), (330, 60, 46), (400, 96, 38)]),
        # flowers and friends
        icon("tulip", [20, 250, 70, 90]), icon("tulip", [80, 270, 60, 80]), icon("sunflower", [470, 200, 110, 130]),
        icon("blossom", [420, 300, 50, 50]), icon("hibiscus", [120, 320, 50, 50]), icon("tulip", [540, 300, 56, 70]),
        icon("butterfly", [40, 140, 70, 70]), icon("butterfly", [470, 140, 56, 56]), icon("honeybee", [130, 190, 50, 50]),
    ]


def rocket_picture():
    """A rocket of notes climbing past a ringed planet, the moon and shooting stars."""
    trail = [(230 - 40 * i, 256 + 22 * i, 46 - 4 * i) for i in range(5)]
    return frame_layers("#1B1464", "#3A1C71") + [
        *[icon("star", [x, y, s, s], alpha=0.8) for x, y, s in
          [(30, 30, 26), (120, 90, 18), (200, 30, 22), (330, 50, 16), (560, 200, 24), (500, 330, 18),
           (60, 200, 20), (420, 300, 16), (300, 340, 22)]],
        icon("ringed-planet", [420, 30, 150, 150]),
        icon("crescent-moon", [40, 40, 90, 90]),
        icon("comet", [150, 170, 70, 70]), icon("comet", [500, 240, 80, 80]),
        ellipse(180, 230, 130, 130, radial(245, 295, 65, (0, "#A0FFD54F"), (1, "#00FFD54F"))),
        icon("rocket", [230, 60, 210, 210]),
        *notes(trail),
        icon("sparkles", [330, 260, 50, 50]),
    ]


def sea_picture():
    """An orchestra under the sea: a whale sings, an octopus drums, fish dance, a crab claps."""
    bubbles = [(60, 80, 16), (80, 50, 10), (300, 40, 14), (320, 20, 9), (520, 150, 18), (540, 110, 11),
               (200, 120, 12)]
    return frame_layers("#29B6F6", "#01579B") + [
        polygon([[6, 90], [80, 70], [160, 95], [250, 70], [340, 95], [430, 70], [520, 95], [602, 75], [602, 6],
                 [6, 6]], "#40FFFFFF"),
        rrect(6, 306, 596, 74, 24, linear(0, 306, 0, 380, (0, "#FFE0A3"), (1, "#E6B86A"))),
        icon("coral", [20, 240, 100, 100]), icon("coral", [500, 250, 90, 90]),
        icon("spouting-whale", [300, 60, 200, 200]),
        icon("octopus", [120, 180, 140, 140]), icon("drum", [200, 270, 70, 70]),
        icon("tropical-fish", [40, 110, 90, 90]), icon("fish", [480, 200, 70, 70]),
        icon("crab", [360, 280, 80, 80]), icon("spiral-shell", [280, 320, 50, 50]),
        *[ellipse(x, y, s, s, "#00FFFFFF", stroke=(3, "#B3E5FC")) for x, y, s in bubbles],
        *notes([(250, 60, 40), (480, 60, 44)]),
    ]


def bunting_y(x):
    """Height of the circus rope at x (the quadratic from (20, 16) through (304, 36) to (588, 16))."""
    t = (x - 20) / 568
    return round(16 + 2 * t * (1 - t) * 40, 1)


def circus_picture():
    """The circus band: an elephant blows the trumpet under the big top, balloons and a carousel
    horse."""
    return frame_layers("#FFF3C4", "#FFD180") + [
        {"shape": {"path": "M 20 16 Q 304 56 588 16", "fill": "#00FFFFFF", "stroke": {"width": 4, "color": "#8D6E63"}}},
        *[polygon([[x - 16, bunting_y(x)], [x + 16, bunting_y(x)], [x, bunting_y(x) + 34]],
                  ("#E53935", "#FFCA28", "#1E88E5", "#43A047")[i % 4]) for i, x in enumerate(range(52, 580, 48))],
        icon("circus-tent", [170, 20, 270, 240]),
        rrect(6, 290, 596, 90, 24, linear(0, 290, 0, 380, (0, "#E57373"), (1, "#C62828"))),
        ellipse(60, 300, 180, 40, "#40000000"),
        icon("elephant", [40, 170, 170, 150]), icon("trumpet", [170, 200, 80, 80]),
        icon("carousel-horse", [440, 170, 140, 150]),
        icon("balloon", [30, 30, 70, 90]), icon("balloon", [90, 20, 60, 80]), icon("balloon", [520, 30, 70, 90]),
        icon("party-popper", [300, 270, 80, 80]), icon("popcorn", [400, 300, 60, 60]),
        *notes([(240, 150, 40), (250, 70, 36), (420, 110, 40)]),
    ]


def snow_picture():
    """A snowy concert: a snowman plays the violin, penguins ring the bells, a polar bear hums."""
    flakes = [(30, 30, 30), (150, 60, 22), (280, 20, 26), (410, 70, 20), (540, 30, 30), (480, 160, 18),
              (80, 170, 20)]
    return frame_layers("#B3E5FC", "#E1F5FE") + [
        *ground(260, 36, "#F5FBFF"), *ground(310, -20, "#FFFFFF"),
        icon("evergreen-tree", [20, 150, 100, 150]), icon("evergreen-tree", [500, 140, 90, 140]),
        icon("snowman", [170, 120, 170, 190]), icon("violin", [290, 170, 90, 90]),
        icon("penguin", [380, 210, 90, 100]), icon("bell", [450, 200, 50, 50]),
        icon("penguin", [110, 240, 70, 80]), icon("polar-bear", [470, 250, 100, 90]),
        *[icon("snowflake", [x, y, s, s], alpha=0.9) for x, y, s in flakes],
        *notes([(330, 100, 40), (250, 80, 34)]),
    ]


def jungle_picture():
    """Jungle drums: a tiger on the drums, a giraffe listening, a parrot and a sloth in the palms."""
    return frame_layers("#A5D6A7", "#2E7D32") + [
        icon("sun-with-face", [260, 14, 90, 90], alpha=0.9),
        icon("palm-tree", [0, 40, 170, 260]), icon("palm-tree", [440, 30, 170, 270]),
        *ground(300, 30, "#1B5E20"),
        icon("giraffe", [380, 90, 150, 220]),
        icon("tiger", [150, 170, 150, 140]), icon("long-drum", [260, 230, 90, 100]), icon("drum", [110, 260, 80, 80]),
        icon("parrot", [60, 60, 80, 80]), icon("sloth", [500, 90, 80, 80]),
        icon("maracas", [330, 280, 70, 70]), icon("herb", [20, 300, 70, 70]), icon("herb", [530, 300, 70, 70]),
        *notes([(200, 100, 40), (300, 120, 36)]),
    ]


def night_picture():
    """A lullaby at night: the moon listens, an owl plays the flute, a music box sings under the
    stars."""
    return frame_layers("#0D1B4C", "#283593") + [
        *[icon("star", [x, y, s, s], alpha=0.9) for x, y, s in
          [(40, 30, 24), (160, 70, 18), (260, 26, 22), (360, 80, 16), (430, 30, 20), (300, 150, 14),
           (60, 150, 16), (540, 160, 18)]],
        icon("first-quarter-moon-face", [460, 20, 120, 120]),
        icon("cloud", [380, 110, 120, 70], alpha=0.7),
        *ground(300, 26, "#1A237E"),
        icon("deciduous-tree", [20, 110, 190, 220]),
        icon("owl", [90, 110, 90, 90]), icon("flute", [150, 170, 80, 80]),
        icon("house-with-garden", [380, 190, 150, 140]),
        icon("teddy-bear", [250, 230, 100, 100]), icon("musical-score", [240, 120, 80, 80], alpha=0.9),
        *notes([(210, 90, 36), (330, 60, 40)]),
    ]


PICTURES = [band_picture, garden_picture, rocket_picture, sea_picture, circus_picture, snow_picture,
            jungle_picture, night_picture]


# ---- covers (608 x 386) -------------------------------------------------------------------------

def rub_here(x, y, ink):
    """A pointing hand on a bright spot, with the path it rubs along drawn in ink."""
    return [
        {"shape": {"path": f"M {x - 150} {y + 40} Q {x - 100} {y - 30} {x - 50} {y + 40} Q {x} {y + 110} {x + 50} {y + 40}"
                           f" Q {x + 100} {y - 30} {x + 150} {y + 40}",
                   "fill": "#00FFFFFF", "stroke": {"width": 14, "color": ink}}},
        ellipse(x + 136, y + 26, 28, 28, ink),
        ellipse(x - 75, y - 75, 150, 150, "#A0FFFFFF", stroke=(5, ink)),
        icon("backhand-index-pointing-up", [x - 52, y - 56, 104, 104]),
    ]


def foil(stops, sheen, star):
    return [rrect(0, 0, W, H, RADIUS, linear(0, 0, W, H, *stops), stroke=(6, "#FFFFFF")),
            polygon([[60, 6], [150, 6], [20, 380], [6, 380], [6, 200]], sheen),
            polygon([[380, 6], [420, 6], [260, 380], [220, 380]], sheen),
            polygon([[560, 6], [602, 6], [602, 60], [470, 380], [430, 380]], sheen),
            icon("sparkles", [40, 30, 60, 60]), icon("sparkles", [500, 40, 56, 56]),
            icon("glowing-star", [520, 300, 40, 40]), icon("star", [70, 300, 34, 34]),
            icon(star, [430, 200, 36, 36], alpha=0.8)]


def sand(top, bottom, ripple):
    grains = [(x, y) for x in range(30, 600, 46) for y in range(24 + (x % 3) * 9, 380, 38)]
    return [rrect(0, 0, W, H, RADIUS, linear(0, 0, 0, H, (0, top), (1, bottom)), stroke=(6, "#FFFFFF")),
            *[{"shape": {"path": f"M 6 {y} Q 150 {y - 30} 300 {y} Q 450 {y + 30} 602 {y}", "fill": "#00FFFFFF",
                         "stroke": {"width": 8, "color": ripple}}} for y in (70, 150, 300, 350)],
            *[ellipse(x, y, 5, 5, "#33000000" if (x + y) % 3 else "#60FFFFFF") for x, y in grains],
            icon("spiral-shell", [500, 290, 60, 60]), icon("sparkles", [60, 40, 40, 40])]


def frost(top, bottom, flake):
    flakes = [(30, 30, 50), (520, 24, 60), (40, 290, 56), (520, 290, 50), (250, 20, 34), (330, 330, 36),
              (150, 180, 28), (450, 170, 30)]
    return [rrect(0, 0, W, H, RADIUS, linear(0, 0, W, H, (0, top), (0.5, "#FFFFFF"), (1, bottom)),
                  stroke=(6, "#FFFFFF")),
            *[{"shape": {"path": f"M {x} 6 L {x + 40} 80 L {x - 10} 140 L {x + 30} 220", "fill": "#00FFFFFF",
                         "stroke": {"width": 4, "color": "#90FFFFFF"}}} for x in (90, 230, 380, 520)],
            *[icon("snowflake", [x, y, s, s], alpha=0.85) for x, y, s in flakes],
            ellipse(200, 120, 210, 150, flake)]


COVERS = [
    foil([(0, "#AEB8C6"), (0.3, "#E9EEF4"), (0.45, "#C3CCD8"), (0.6, "#F4F7FA"), (0.8, "#B9C3D0"), (1, "#DDE3EA")],
         "#50FFFFFF", "star"),
    sand("#F5DEB3", "#D9A86C", "#40A0703A"),
    frost("#B3E5FC", "#81D4FA", "#60FFFFFF"),
    foil([(0, "#E0A92E"), (0.3, "#FFE89A"), (0.45, "#F2C14E"), (0.6, "#FFF2C2"), (0.8, "#E8B43C"), (1, "#FFD96B")],
         "#60FFFFFF", "glowing-star"),
    foil([(0, "#F48FB1"), (0.3, "#FCE4EC"), (0.45, "#F8BBD0"), (0.6, "#FFF0F5"), (0.8, "#F06292"), (1, "#F8BBD0")],
         "#50FFFFFF", "star"),
    frost("#E1F5FE", "#B2EBF2", "#70FFFFFF"),
    sand("#FFE0B2", "#E0A060", "#40905020"),
    foil([(0, "#9FA8DA"), (0.3, "#E8EAF6"), (0.45, "#C5CAE9"), (0.6, "#F5F6FF"), (0.8, "#7986CB"), (1, "#C5CAE9")],
         "#50FFFFFF", "glowing-star"),
]


# The colour of the hand's path on each cover: white where it shows, blue on the pale frost.
COVER_INK = ["#C0FFFFFF", "#D0FFFFFF", "#C04FC3F7", "#C0FFFFFF", "#C0FFFFFF", "#C04FC3F7", "#D0FFFFFF",
             "#C0FFFFFF"]


# ---- the success show: stars, poppers and a cheer ----------------------------------------------

def hooray_symbol():
    out = {"name": "Art_StarBurst", "frames": 30, "sounds": {2: ["scratch_hooray"]}, "layers": []}
    layers = out["layers"]
    layers.append({"frames": [2, 30], **ellipse(-80, -80, 160, 160, radial(0, 0, 80, (0, "#C0FFF59D"), (1, "#00FFF59D"))),
                   "keys": [{"frame": 2, "scaleX": 0.3, "scaleY": 0.3, "alpha": 1},
                            {"frame": 12, "scaleX": 2.2, "scaleY": 2.2, "alpha": 1},
                            {"frame": 30, "scaleX": 2.6, "scaleY": 2.6, "alpha": 0}]})
    layers.append({"frames": [2, 30], **icon("star", [-60, -60, 120, 120]),
                   "keys": [{"frame": 2, "scaleX": 0.2, "scaleY": 0.2, "alpha": 1},
                            {"frame": 8, "scaleX": 1.3, "scaleY": 1.3, "alpha": 1},
                            {"frame": 11, "scaleX": 1.1, "scaleY": 1.1, "alpha": 1},
                            {"frame": 24, "scaleX": 1.2, "scaleY": 1.2, "alpha": 1},
                            {"frame": 30, "scaleX": 1.6, "scaleY": 1.6, "alpha": 0}]})
    for i, (dx, dy) in enumerate([(-260, -150), (260, -150), (-280, 130), (280, 130), (0, -180), (0, 170),
                                  (-150, -60), (150, 60)]):
        name = "star" if i % 2 == 0 else "sparkles"
        layers.append({"frames": [2, 30], **icon(name, [-26, -26, 52, 52]),
                       "keys": [{"frame": 2, "x": 0, "y": 0, "rotation": 0, "alpha": 1},
                                {"frame": 22, "x": dx, "y": dy, "rotation": 180 if dx >= 0 else -180, "alpha": 1},
                                {"frame": 30, "x": dx * 1.1, "y": dy * 1.1, "rotation": 200 if dx >= 0 else -200,
                                 "alpha": 0}]})
    for x, flip in ((-230, False), (230, True)):
        layers.append({"frames": [3, 30], **icon("party-popper", [-50, -50, 100, 100]), "x": x, "y": 110,
                       **({"scaleX": -1} if flip else {}),
                       "keys": [{"frame": 3, "scaleX": -0.4 if flip else 0.4, "scaleY": 0.4, "alpha": 0},
                                {"frame": 9, "scaleX": -1.1 if flip else 1.1, "scaleY": 1.1, "alpha": 1},
                                {"frame": 24, "scaleX": -1 if flip else 1, "scaleY": 1, "alpha": 1},
                                {"frame": 30, "scaleX": -1 if flip else 1, "scaleY": 1, "alpha": 0}]})
    for x, y in ((-120, -120), (120, -130), (-60, 120), (90, 110)):
        layers.append({"frames": [6, 30], **icon("musical-note", [-20, -20, 40, 40]), "x": x, "y": y,
                       "keys": [{"frame": 6, "y": y, "alpha": 0}, {"frame": 12, "y": y - 30, "alpha": 1},
                                {"frame": 30, "y": y - 90, "alpha": 0}]})
    return out


# ---- page arrows and the wand ------------------------------------------------------------------

ARROW_RIGHT = [[26, 0], [2, -24], [2, -11], [-24, -11], [-24, 11], [2, 11], [2, 24]]


def flipped_x(points):
    """The points mirrored across x = 0."""
    return [[-x, y] for x, y in points]


def round_button(name, base, light, dark, ring, inner, hit=46, r=38):
    """A round button of radius r around its centre, raised by a darker base, that sinks when
    pressed. Beside the picture, it keeps 7 units clear of its frame."""
    def face(dy, top, bottom):
        return [ellipse(-r, -r + 5, 2 * r, 2 * r, base),
                ellipse(-r, -r + dy, 2 * r, 2 * r, linear(0, -r, 0, r, (0, top), (1, bottom)), stroke=(5, ring)),
                *[{**layer, "y": dy} for layer in inner]]
    return {"name": name, "kind": "button",
            "up": face(0, light, dark),
            "down": face(4, dark, light),
            "hit": [rect(-hit, -hit, 2 * hit, 2 * hit + 6, INVISIBLE)]}


def button_symbols():
    arrow = polygon(ARROW_RIGHT, "#FFFFFF")
    back = polygon(flipped_x(ARROW_RIGHT), "#FFFFFF")
    out = [round_button("Art_ScratchForward", "#1B7F3A", "#8BEA8F", "#2EAA52", "#FFFFFF", [arrow]),
           round_button("Art_ScratchBackward", "#1B7F3A", "#8BEA8F", "#2EAA52", "#FFFFFF", [back]),
           round_button("Art_ScratchRevealAll", "#5A2DB3", "#D9B8FF", "#8A55E8", "#FFFFFF",
                        [icon("magic-wand", [-30, -30, 60, 60]), icon("sparkles", [10, -38, 28, 28])], r=42)]
    # Next and previous in each language (frame 1 Arabic, 2 English, 3 French): the way the reading
    # goes, next is on the right in English and French and on the left in Arabic, its arrow pointing on.
    left, right = (48, 262), (752, 262)
    for cls, ar_art, art, ar_at, at in (
            ("LangCaption_ScratchNext", "Art_ScratchBackward", "Art_ScratchForward", left, right),
            ("LangCaption_ScratchPrev", "Art_ScratchForward", "Art_ScratchBackward", right, left)):
        out.append({"name": cls, "frames": 3, "layers": [
            {"frames": [1, 1], **place(ar_art, x=ar_at[0], y=ar_at[1])},
            {"frames": [2, 3], **place(art, x=at[0], y=at[1])}]})
    # The wand in the top corner away from the home button (top left in Arabic, where home is on the right).
    out.append({"name": "LangCaption_ScratchRevealAll", "frames": 3, "layers": [
        {"frames": [1, 1], **place("Art_ScratchRevealAll", x=48, y=44)},
        {"frames": [2, 3], **place("Art_ScratchRevealAll", x=752, y=44)}]})
    return out


# ---- the surprises --------------------------------------------------------------------------------
# class, instance name (what its tap plays), page, side, picture, sound, how it moves

SURPRISES = [
    ("Symbol26__1905", "q", 1, "right", "parrot", "surprise_parrot", "hop"),
    ("Symbol10_1919", "q2", 2, "right", "butterfly", "surprise_butterfly", "flutter"),
    ("Symbol22_1923", "q3", 3, "right", "astronaut", "surprise_astronaut", "float"),
    ("Symbol19_1927", "q4", 4, "right", "octopus", "surprise_octopus", "hop"),
    ("Symbol47__1945", "a00", 4, "left", "tropical-fish", "surprise_fish", "swim"),
    ("Symbol23_1931", "q5", 5, "right", "clown-face", "surprise_clown", "spin"),
    ("Symbol14_1935", "q6", 6, "right", "penguin", "surprise_penguin", "waddle"),
    ("Symbol15_1939", "q7", 7, "right", "maracas", "surprise_maracas", "shake"),
    ("Symbol1k_1943", "q8", 8, "right", "owl", "surprise_owl", "flutter"),
    ("Symbol47copy13_1907", "a000", 8, "left", "glowing-star", "surprise_star", "spin"),
]
SURPRISE_FRAMES = 36
SURPRISE_AT = {"left": (48, 410), "right": (752, 410)}


def moves(kind):
    """Keyframes of the surprise's picture over its frames 1 .. SURPRISE_FRAMES (frame 1 at rest)."""
    rest = {"frame": 1, "x": 0, "y": 0, "scaleX": 1, "scaleY": 1, "rotation": 0}
    end = {"frame": SURPRISE_FRAMES, "x": 0, "y": 0, "scaleX": 1, "scaleY": 1, "rotation": 0}
    keys = [rest, {**rest, "frame": 2}]
    if kind == "hop":
        for f, y in ((6, -40), (10, 0), (14, -30), (18, 0), (22, -20), (26, 0)):
            keys.append({"frame": f, "y": y, "scaleX": 1.1 if y else 1, "scaleY": 0.92 if not y else 1.08})
    elif kind == "flutter":
        for f in range(4, 34, 4):
            keys.append({"frame": f, "scaleX": 0.6 if f % 8 else 1.15, "y": -12 * ((f // 4) % 3), "rotation": 0})
    elif kind == "float":
        keys += [{"frame": 10, "y": -50, "rotation": -20, "scaleX": 1.2, "scaleY": 1.2},
                 {"frame": 20, "y": -30, "rotation": 20, "scaleX": 1.2, "scaleY": 1.2},
                 {"frame": 30, "y": -10, "rotation": 0, "scaleX": 1, "scaleY": 1}]
    elif kind == "swim":
        # the fish of the picture set looks left: it turns round to swim right, and back
        keys += [{"frame": 3, "scaleX": -1}, {"frame": 8, "x": 18, "rotation": 10, "scaleX": -1},
                 {"frame": 10, "x": 14, "scaleX": 1}, {"frame": 16, "x": -18, "rotation": -10, "scaleX": 1},
                 {"frame": 18, "x": -14, "scaleX": -1}, {"frame": 24, "x": 18, "rotation": 10, "scaleX": -1},
                 {"frame": 26, "x": 14, "scaleX": 1}, {"frame": 30, "x": 0, "rotation": 0, "scaleX": 1}]
    elif kind == "spin":
        keys += [{"frame": 12, "rotation": 180, "scaleX": 1.4, "scaleY": 1.4},
                 {"frame": 24, "rotation": 360, "scaleX": 1.2, "scaleY": 1.2},
                 {"frame": 30, "rotation": 360, "scaleX": 1, "scaleY": 1}]
        end["rotation"] = 360
    elif kind == "waddle":
        for f in range(5, 33, 4):
            keys.append({"frame": f, "rotation": 14 if (f // 4) % 2 else -14, "y": -8 if (f // 4) % 2 else 0})
    elif kind == "shake":
        for f in range(3, 33, 2):
            keys.append({"frame": f, "rotation": 22 if f % 4 == 1 else -22, "scaleX": 1.1, "scaleY": 1.1})
    keys.append(end)
    return keys


def surprise_symbols():
    out = []
    for cls, name, page, side, pic, sound, kind in SURPRISES:
        art = f"Art_Surprise_{name}"
        out.append({"name": art, "layers": [  # 6 units clear of the picture's frame beside it
            ellipse(-40, -40, 80, 80, radial(0, 0, 40, (0, "#E6FFFFFF"), (1, "#60FFFFFF")), stroke=(4, "#FFD54F")),
            icon(pic, [-32, -32, 64, 64])]})
        out.append({"name": cls, "frames": SURPRISE_FRAMES, "sounds": {2: [sound]}, "layers": [
            ellipse(-36, 36, 72, 16, "#30000000"),
            place(art, "a", keys=moves(kind)),
            {"frames": [3, SURPRISE_FRAMES], **icon("musical-note", [-14, -14, 28, 28]), "x": -30, "y": -40,
             "keys": [{"frame": 3, "x": -30, "y": -40, "alpha": 1}, {"frame": SURPRISE_FRAMES, "x": -54, "y": -130,
                                                                     "alpha": 0}]},
            {"frames": [6, SURPRISE_FRAMES], **icon("musical-notes", [-16, -16, 32, 32]), "x": 30, "y": -40,
             "keys": [{"frame": 6, "x": 30, "y": -40, "alpha": 1}, {"frame": SURPRISE_FRAMES, "x": 50, "y": -140,
                                                                    "alpha": 0}]},
            {"frames": [2, 12], **icon("sparkles", [-20, -20, 40, 40]), "x": 34, "y": 30,
             "keys": [{"frame": 2, "alpha": 1, "scaleX": 0.5, "scaleY": 0.5},
                      {"frame": 12, "alpha": 0, "scaleX": 1.5, "scaleY": 1.5}]},
        ]})
    return out


def symbols():
    out = ["the pictures, 608 x 386"]
    for k, draw in enumerate(PICTURES, start=1):
        out.append({"name": f"Art_ScratchPicture{k}", "layers": draw()})
    out.append("the covers, the same size, each with the hand that shows where to rub")
    for k, cover in enumerate(COVERS, start=1):
        out.append({"name": f"Art_ScratchCover{k}", "layers": cover + rub_here(W / 2, H / 2 - 10, COVER_INK[k - 1])})
    out.append("the success show: at rest on frame 1, from frame 2 a burst of stars and a cheer")
    out.append(hooray_symbol())
    out.append("next, previous and reveal-all")
    out += button_symbols()
    out.append("the surprises: a tap plays the one of the same name from frame 2, with its sound")
    out += surprise_symbols()
    return out


def root_layers(scene):
    if scene != 6:
        return []
    x, y = PANEL[0], PANEL[1]
    first, last = frame_of(1), frame_of(8)
    layers = []
    for k in range(1, 9):
        f = frame_of(k)
        layers.append(on(6, f, f, rrect(x, y + 6, W, H, RADIUS, "#30000000")))
        layers.append(on(6, f, f, place(f"Art_ScratchPicture{k}", x=x, y=y)))
        layers.append(on(6, f, f, place(f"Art_ScratchCover{k}", f"mask{k}", x=x, y=y)))
    for cls, name, page, side, *_ in SURPRISES:
        f = frame_of(page)
        sx, sy = SURPRISE_AT[side]
        layers.append(on(6, f, f, place(cls, name, x=sx, y=sy)))
    layers.append(on(6, first, last, place("LangCaption_ScratchRevealAll", "revealAllButton")))
    layers.append(on(6, first, last - 1, place("LangCaption_ScratchNext", "NEX")))
    layers.append(on(6, first + 1, last, place("LangCaption_ScratchPrev", "REV")))
    layers.append(on(6, first, last, place("Art_StarBurst", "aaaaa", x=x + W / 2, y=y + H / 2)))
    return layers
