"""The star row of the games and their success show: a row of empty star slots whose stars light one
by one as the child places a piece or finds a thing (src/activities/star_row.cpp), and the show
that plays over a game when its last star lights (its child goodM).

A star row's stars are drawn once per language, so that in Arabic the row fills from the right:
each module that lays rows out keeps a StarRows and writes its stars with its own symbols.
"""

import math
import random

from emit import ellipse, icon, place, polygon, radial, rrect

OUTPUT = "star_row.yaml"
HEADER = ["The success show of the games: it plays when the last star of a game's star row lights."]


def star_points(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / 5
        pts.append([round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)])
    return pts


def tag(v):
    return f"{round(v, 1):g}".replace("-", "m").replace(".", "p")


class StarRows:
    """The stars of the star rows that one module lays out, to be written with its symbols."""

    def __init__(self):
        self.names = {}  # (size, Arabic offset) -> symbol name, filled as rows are laid out

    def star(self, size, offset):
        """A star drawn once per language (frames 1, 2, 3): in Arabic `offset` further along the row,
        so that in Arabic the row fills from the right."""
        name = f"LangCaption_RowStar_{tag(size)}_{tag(offset)}"
        self.names[(round(size, 2), round(offset, 2))] = name
        return name

    def row(self, n, x_left, x_right, y, max_size=30):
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
            out.append(place(self.star(star, round((n - 1 - 2 * k) * step, 2)), f"star{k + 1}", x=round(x, 2),
                             y=round(y + (size - star) / 2, 2)))
        return out

    def symbols(self):
        out = ["stars of the star rows: star k of N sits at the k-th place from the left, and in Arabic from the "
               "right"]
        for (size, offset), name in sorted(self.names.items(), key=lambda i: i[1]):
            out.append({"name": name, "frames": 3, "layers": [
                {"frames": [1, 1], **icon("star", [offset, 0, size, size])},
                {"frames": [2, 3], **icon("star", [0, 0, size, size])}]})
        return out


# ---- the success show ---------------------------------------------------------------------------

GOOD_FRAMES = 60  # frames 3 … 60 play: about two and a half seconds at 24 frames a second
GONE = GOOD_FRAMES - 2  # by this frame everything of the show has gone: the finished game in full view

# The dancers of the show, one a frame of its child `dancer`: each show takes the next
# (src/activities/star_row.cpp), so that two shows in a row never bring the same one.
DANCERS = [
    [icon("woman-dancing", [-70, -80, 140, 150]), icon("microphone", [34, -40, 44, 44])],
    [icon("man-dancing-medium-dark", [-66, -80, 132, 150]), icon("musical-notes", [-78, -70, 40, 40])],
    [icon("unicorn", [-70, -74, 140, 140]), icon("sparkles", [40, -76, 40, 40])],
    [icon("penguin", [-64, -70, 128, 128]), icon("musical-note", [40, -64, 38, 38])],
]


def good_show_symbol():
    last = GOOD_FRAMES
    layers = [
        {"frames": [3, GONE], **ellipse(-160, -160, 320, 320, radial(0, 0, 160, (0, "#E6FFFFFF"), (0.6, "#99FFF3B0"),
                                                                       (1, "#00FFF3B0"))),
         "keys": [{"frame": 3, "scaleX": 0.2, "scaleY": 0.2, "alpha": 0},
                  {"frame": 9, "scaleX": 1.05, "scaleY": 1.05, "alpha": 1},
                  {"frame": 12, "scaleX": 1, "scaleY": 1},
                  {"frame": 40, "alpha": 1},
                  {"frame": GONE, "scaleX": 1.2, "scaleY": 1.2, "alpha": 0}]},
    ]
    # two bursts of notes flying out from the middle
    notes = ["musical-note", "musical-notes"]
    colours = ["#FF5C8A", "#3D8BFF", "#2DB84C", "#FFC83D", "#8E5CF0", "#FF8C42"]
    for burst, (start, count, radius, turn) in enumerate([(3, 10, 150, 0), (20, 8, 120, 0.3)]):
        for k in range(count):
            a = 2 * math.pi * k / count + turn
            x, y = round(radius * math.cos(a)), round(radius * math.sin(a) * 0.85)
            end = start + 18
            layers.append({"frames": [start, min(end + 8, GONE)],
                           **icon(notes[(k + burst) % 2], [-20, -20, 40, 40]),
                           "keys": [{"frame": start, "x": 0, "y": 0, "scaleX": 0.3, "scaleY": 0.3, "alpha": 0,
                                     "rotation": 0},
                                    {"frame": start + 3, "alpha": 1},
                                    {"frame": end, "x": x, "y": y, "scaleX": 1.1, "scaleY": 1.1, "alpha": 1,
                                     "rotation": 20 if k % 2 else -20},
                                    {"frame": min(end + 8, GONE), "x": round(x * 1.15), "y": round(y * 1.15) + 20,
                                     "alpha": 0}]})
    # confetti falling through the show
    rng = random.Random("confetti")
    for k in range(18):
        x = rng.randint(-150, 150)
        start = 3 + rng.randint(0, 14)
        end = min(start + 30, GONE)
        c = colours[k % len(colours)]
        piece = rrect(-5, -8, 10, 16, 3, c) if k % 3 else ellipse(-6, -6, 12, 12, c)
        layers.append({"frames": [start, end], **piece,
                       "keys": [{"frame": start, "x": x, "y": -150 + rng.randint(0, 50), "rotation": 0, "alpha": 0},
                                {"frame": start + 3, "alpha": 1},
                                {"frame": end - 6, "alpha": 1},
                                {"frame": end, "x": x + rng.randint(-40, 40), "y": 150,
                                 "rotation": rng.choice([-360, 360]), "alpha": 0}]})
    # the dancer: pops up, hops and sways to the beat, bows, then hops away and is gone
    sway = [{"frame": 3, "x": 0, "y": 30, "scaleX": 0.3, "scaleY": 0.3, "rotation": 0, "alpha": 1},
            {"frame": 8, "y": 0, "scaleX": 1.1, "scaleY": 1.1},
            {"frame": 11, "scaleX": 1, "scaleY": 1}]
    f, up = 11, True
    while f + 6 <= 44:
        f += 6
        sway.append({"frame": f, "y": -22 if up else 0, "rotation": -10 if up else 10})
        up = not up
    sway += [{"frame": 46, "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "alpha": 1},
             {"frame": 50, "x": 40, "y": -50, "rotation": 14, "scaleX": 0.8, "scaleY": 0.8},
             {"frame": GONE, "x": 150, "y": -150, "rotation": 30, "scaleX": 0.3, "scaleY": 0.3, "alpha": 0}]
    layers.append({"frames": [3, GONE], **place("Resting_GoodDancers", "dancer"), "keys": sway})
    # two stars that dance beside the dancer and fly off with it
    for x, rot in ((-96, -15), (96, 15)):
        layers.append({"frames": [36, GONE], **icon("glowing-star", [-26, -26, 52, 52]),
                       "keys": [{"frame": 36, "x": 0, "y": -20, "scaleX": 0.2, "scaleY": 0.2, "alpha": 0, "rotation": 0},
                                {"frame": 44, "x": x, "y": -56, "scaleX": 1.15, "scaleY": 1.15, "alpha": 1,
                                 "rotation": rot},
                                {"frame": 48, "scaleX": 1, "scaleY": 1},
                                {"frame": GONE, "x": x * 2, "y": -200, "scaleX": 0.4, "scaleY": 0.4, "alpha": 0}]})
    return {"name": "Art_GoodShow", "frames": last, "layers": layers}


def common_symbols():
    out = ["the success show: nothing on frames 1 and 2; from frame 3 on notes and confetti fly and a dancer "
           "dances, then everything leaves and the finished game shows whole"]
    out.append({"name": "Resting_GoodDancers", "frames": len(DANCERS), "layers": [
        {"frames": [k, k], **layer} for k, dancer in enumerate(DANCERS, start=1)
        for layer in [ellipse(-52, 62, 104, 22, "#33000000")] + dancer]})
    out.append(good_show_symbol())
    return out


def symbols():
    return common_symbols()
