"""The colouring page of the games section (Scene 5, page 12): the colouring clip tt01_805 with its
picture, palette, swatch, clear and zoom buttons and the fill marker.

The picture is a line drawing on white: a bear beating a drum under the sun, a guitar, a flower and
notes. Each fillable region is a clip of its own holding one white shape; the regions are stacked
(a later one covers an earlier one) and the line art `lines_movie` lies on top. The line art is
worked out from the regions: every region's outline, sampled, without the parts that a region
above it covers, so that the lines show exactly the edges that the child sees. It is drawn as
strokes without fill, so that only the lines themselves take the pointer.
"""

import math

from emit import icon, on, place

OUTPUT = "colouring_page.yaml"
HEADER = ["The colouring page of the games section: a line drawing whose regions the child fills with",
          "the colour chosen on a palette of 24; clear, zoom in and out, and the sparkle of a fill."]
PAGES_TAKEN = {(5, 12)}

# ---- layout on the stage (the colouring clip stands at the stage origin) ------------------------
PIC_X, PIC_Y, PIC_W, PIC_H = 14, 90, 448, 382     # the picture's window
PANEL_X = 474                                     # the palette side: x 474 .. 792
LINE = "#000000"
OUTLINE_WIDTH = 4.5
DETAIL_WIDTH = 3.5
FINE_WIDTH = 2.2    # the guitar's strings and frets, thin so that the neck stays easy to hit
STEP = 1.2          # sampling step of outlines, picture units
TOLERANCE = 0.12    # how far a simplified line may leave its samples

# The palette buttons in their numbered order, each with the colour it gives (RRGGBB).
PALETTE = [
    ("white_btn", "FFFFFF"), ("gray_btn", "727272"), ("magenta_btn", "FF58AA"), ("cyan_btn", "00CCFF"),
    ("blue_btn", "00AA84"), ("green_btn", "00B700"), ("purpal_btn", "9966FF"), ("red_btn", "FF0000"),
    ("yellow_btn", "FFFF00"), ("brown_btn", "CC6600"), ("orange_btn", "FF9900"), ("black_btn", "000000"),
    ("blue2_btn", "0033FF"), ("r2_btn", "B90000"), ("r3_btn", "FF99FF"), ("b2_btn", "3399FF"),
    ("o2_btn", "FFCC00"), ("g2_btn", "00FF00"), ("o3_btn", "FFCC99"), ("g3_btn", "CCCCCC"),
    ("r4_btn", "FFDDFF"), ("g4_btn", "BBFF00"), ("r5_btn", "FF66FF"), ("r6_btn", "CC9900"),
]
PALETTE_ORDER = [  # as laid out, six to a row: reds, oranges, yellows, greens, blues, purples, pinks, browns, greys
    "r2_btn", "red_btn", "orange_btn", "o2_btn", "yellow_btn", "g4_btn",
    "g2_btn", "green_btn", "blue_btn", "cyan_btn", "b2_btn", "blue2_btn",
    "purpal_btn", "r5_btn", "magenta_btn", "r3_btn", "r4_btn", "o3_btn",
    "r6_btn", "brown_btn", "black_btn", "gray_btn", "g3_btn", "white_btn",
]
BUTTON_DIAMETER = 46                     # a palette button as drawn
CELL_X, CELL_Y = 53, 54                  # palette pitch, and the hit area of each button
PALETTE_TOP = 254


def f(v):
    """A coordinate as the content files write it: at most two decimals."""
    r = round(v, 2)
    return int(r) if r == int(r) else r


# ---- paths: a few drawing commands, written as SVG path data and flattened for the line art ------

class Path:
    """Closed outlines made of lines and cubic curves, in picture units."""

    def __init__(self):
        self.subpaths = []  # each: start point and a list of ("L", p) / ("C", c1, c2, p)

    def move(self, p):
        self.subpaths.append([tuple(p), []])
        return self

    def line(self, p):
        self.subpaths[-1][1].append(("L", tuple(p)))
        return self

    def cubic(self, c1, c2, p):
        self.subpaths[-1][1].append(("C", tuple(c1), tuple(c2), tuple(p)))
        return self

    def current(self):
        start, segs = self.subpaths[-1]
        return segs[-1][-1] if segs else start

    def arc(self, cx, cy, rx, ry, a0, a1, rot=0.0):
        """An elliptical arc from angle a0 to a1 (degrees, clockwise on the screen), joined by a
        line to the current point, or starting a new outline when there is none."""
        n = max(1, int(math.ceil(abs(a1 - a0) / 90)))
        da = math.radians(a1 - a0) / n
        k = 4 / 3 * math.tan(da / 4)
        cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))

        def at(t, dx=0.0, dy=0.0):
            x, y = rx * math.cos(t) + dx, ry * math.sin(t) + dy
            return (cx + x * cr - y * sr, cy + x * sr + y * cr)

        t = math.radians(a0)
        start = at(t)
        if not self.subpaths:
            self.move(start)
        elif math.dist(self.current(), start) > 1e-6:
            self.line(start)
        for _ in range(n):
            t1 = t + da
            c1 = at(t, -k * rx * math.sin(t), k * ry * math.cos(t))
            c2 = at(t1, k * rx * math.sin(t1), -k * ry * math.cos(t1))
            self.cubic(c1, c2, at(t1))
            t = t1
        return self

    def d(self):
        out = []
        for start, segs in self.subpaths:
            out.append(f"M {f(start[0])} {f(start[1])}")
            for s in segs:
                out.append(s[0] + " " + " ".join(f"{f(x)} {f(y)}" for x, y in s[1:]))
            out.append("Z")
        return " ".join(out)

    def polylines(self, step=STEP):
        """Each closed outline as points about `step` apart, last point equal to the first."""
        out = []
        for start, segs in self.subpaths:
            pts = [start]
            cur = start
            for s in list(segs) + [("L", start)]:
                if s[0] == "L":
                    p = s[1]
                    n = max(1, int(math.ceil(math.dist(cur, p) / step)))
                    pts += [(cur[0] + (p[0] - cur[0]) * i / n, cur[1] + (p[1] - cur[1]) * i / n)
                            for i in range(1, n + 1)]
                else:
                    c1, c2, p = s[1], s[2], s[3]
                    length = math.dist(cur, c1) + math.dist(c1, c2) + math.dist(c2, p)
                    n = max(2, int(math.ceil(length / step)))
                    for i in range(1, n + 1):
                        t = i / n
                        u = 1 - t
                        pts.append((u ** 3 * cur[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p[0],
                                    u ** 3 * cur[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p[1]))
                cur = pts[-1]
            out.append(pts)
        return out


def ellipse(cx, cy, rx, ry, rot=0.0):
    return Path().arc(cx, cy, rx, ry, 0, 360, rot)


def polygon(points):
    p = Path().move(points[0])
    for q in points[1:]:
        p.line(q)
    return p


def smooth(points):
    """A closed curve through the points (Catmull-Rom, written as cubic curves)."""
    n = len(points)
    p = Path().move(points[0])
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        p.cubic(c1, c2, p2)
    return p


def ground(points, bottom):
    """Land from the left edge to the right edge of the picture: a curve through the points on top,
    straight sides down to y = bottom."""
    p = Path().move((points[0][0], bottom)).line(points[0])
    n = len(points)
    for i in range(n - 1):
        p0, p1, p2 = points[max(0, i - 1)], points[i], points[i + 1]
        p3 = points[min(n - 1, i + 2)]
        p.cubic((p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6),
                (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6), p2)
    return p.line((points[-1][0], bottom))


def placed(points, dx, dy, scale=1.0, rot=0.0):
    """Points scaled, turned by rot degrees (clockwise on the screen) and moved to (dx, dy)."""
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    return [(dx + scale * (x * c - y * s), dy + scale * (x * s + y * c)) for x, y in points]


def cloud(circles, base):
    """Bumps of the circles (cx, cy, r), left to right, over a flat bottom at y = base."""
    p = Path()
    cx, cy, r = circles[0]
    a_start = math.degrees(math.asin(max(-1, min(1, (base - cy) / r))))
    a_from = 180 - a_start
    for i, (cx, cy, r) in enumerate(circles):
        if i + 1 < len(circles):
            nx, ny, nr = circles[i + 1]
            d = math.dist((cx, cy), (nx, ny))
            a = (r * r - nr * nr + d * d) / (2 * d)
            h = math.sqrt(max(0, r * r - a * a))
            mx, my = cx + a * (nx - cx) / d, cy + a * (ny - cy) / d
            # the upper of the two crossings
            x1, y1 = mx + h * (ny - cy) / d, my - h * (nx - cx) / d
            x2, y2 = mx - h * (ny - cy) / d, my + h * (nx - cx) / d
            px, py = (x1, y1) if y1 < y2 else (x2, y2)
            a_to = math.degrees(math.atan2(py - cy, px - cx))
        else:
            a_to = math.degrees(math.asin(max(-1, min(1, (base - cy) / r))))
        while a_to < a_from:
            a_to += 360
        p.arc(cx, cy, r, r, a_from, a_to)
        if i + 1 < len(circles):
            nx, ny, nr = circles[i + 1]
            a_from = math.degrees(math.atan2(py - ny, px - nx))
            while a_from > 180:
                a_from -= 360
            if a_from > 0:
                a_from -= 360
    return p


def front_arc(cx, cy, rx, ry, n=48):
    """Points of the front (lower) half of an ellipse, left to right."""
    return [(cx - rx * math.cos(math.pi * i / n), cy + ry * math.sin(math.pi * i / n)) for i in range(n + 1)]


def strip(upper, lower):
    """The closed shape between two curves given left to right."""
    return polygon(upper + list(reversed(lower)))


# ---- the picture --------------------------------------------------------------------------------

def guitar():
    """The guitar's regions (name, path), bottom first, and its strings, frets and pegs."""
    scale, gx, gy, turn = 0.78, 352, 262, 16
    body = [(0, -112), (30, -108), (45, -90), (42, -66), (38, -48), (52, -24), (62, 10), (56, 48), (32, 74),
            (0, 80), (-32, 74), (-56, 48), (-62, 10), (-52, -24), (-38, -48), (-42, -66), (-45, -90), (-30, -108)]
    neck = [(-14, -100), (-14, -262), (14, -262), (14, -100)]
    head = [(-16, -258), (-21, -300), (-14, -318), (14, -318), (21, -300), (16, -258)]
    bridge = [(-32, 24), (32, 24), (32, 48), (-32, 48)]
    at = lambda pts: placed(pts, gx, gy, scale, turn)  # noqa: E731
    (hx, hy), = at([(0, -50)])
    regions = [
        ("guitar_neck", polygon(at(neck))),
        ("guitar_head", smooth(at(head))),
        ("guitar_body", smooth(at(body))),
        ("guitar_hole", ellipse(hx, hy, 14, 14)),
        ("guitar_bridge", polygon(at(bridge))),
    ]
    strings = [at([(x, 36), (x, -262)]) for x in (-9, -3, 3, 9)]
    frets = [at([(-14, y), (14, y)]) for y in (-124, -152, -178, -202, -224, -244)]
    pegs = [at([(x, y)])[0] for x in (-25, 25) for y in (-272, -288, -304)]
    return regions, strings + frets, pegs


def bear_and_drum():
    regions = [
        ("bear_body", ellipse(150, 236, 56, 58)),
        ("bear_belly", ellipse(150, 240, 32, 34)),
        ("bear_ear_left", ellipse(110, 102, 20, 20)),
        ("bear_ear_right", ellipse(190, 102, 20, 20)),
        ("bear_head", ellipse(150, 142, 47, 44)),
        ("bear_muzzle", ellipse(150, 163, 23, 17)),
    ]
    cx, rx, ry = 150, 78, 20
    skin_y, bottom_y, rim = 282, 352, 20
    shell = polygon([(cx - rx, skin_y)] + front_arc(cx, bottom_y, rx, ry) + [(cx + rx, skin_y)])
    regions.append(("drum_shell", shell))
    upper = front_arc(cx, skin_y + rim, rx, ry)
    lower = front_arc(cx, bottom_y - rim, rx, ry)

    def y_on(cy, x):
        u = (x - cx) / rx
        return cy + ry * math.sqrt(max(0.0, 1 - u * u))

    for k, ax in enumerate((102, 150, 198), start=1):
        base = [(x, y_on(bottom_y - rim, x)) for x in [ax - 24 + 4 * i for i in range(13)]]
        regions.append((f"drum_zigzag{k}", polygon(base[::-1] + [(ax, y_on(skin_y + rim, ax))])))
    regions.append(("drum_rim_bottom", strip(lower, front_arc(cx, bottom_y, rx, ry))))
    regions.append(("drum_rim_top", strip(front_arc(cx, skin_y, rx, ry), upper)))
    regions.append(("drum_skin", ellipse(cx, skin_y, rx, ry)))

    def arm(shoulder, paw, width):
        (sx, sy), (px, py) = shoulder, paw
        deg = math.degrees(math.atan2(py - sy, px - sx))
        p = Path().arc(px, py, width / 2 + 3, width / 2 + 3, deg - 90, deg + 90)
        p.arc(sx, sy, width / 2, width / 2, deg + 90, deg + 270)
        return p

    regions.append(("bear_arm_left", arm((116, 206), (94, 252), 28)))
    regions.append(("bear_arm_right", arm((184, 206), (206, 252), 28)))
    return regions


def flower():
    cx, cy = 37, 296
    leaf = [(0, 0), (13, -9), (34, 0), (13, 9)]  # from where it grows on the stem
    regions = [("flower_leaf_left", smooth(placed(leaf, 37, 362, 1, 200))),
               ("flower_leaf_right", smooth(placed(leaf, 38, 346, 1, -20)))]
    for k in range(5):
        a = -90 + 72 * k
        px, py = cx + 18 * math.cos(math.radians(a)), cy + 18 * math.sin(math.radians(a))
        regions.append((f"flower_petal{k + 1}", ellipse(px, py, 16, 12.5, a)))
    regions.append(("flower_centre", ellipse(cx, cy, 11.5, 11.5)))
    return regions


def notes():
    return [("note_single", ellipse(318, 128, 17, 12.5, -20)),
            ("note_left", ellipse(228, 176, 17, 12.5, -20)),
            ("note_right", ellipse(270, 162, 17, 12.5, -20))]


def regions_and_details():
    sky = polygon([(0, 0), (PIC_W, 0), (PIC_W, PIC_H), (0, PIC_H)])
    rays = []
    for i in range(20):
        r = 62 if i % 2 == 0 else 40
        a = math.radians(i * 18 - 90)
        rays.append((76 + r * math.cos(a), 70 + r * math.sin(a)))
    hill = ground([(0, 240), (40, 226), (120, 236), (200, 214), (290, 226), (370, 206), (448, 212)], 340)
    grass = ground([(0, 318), (60, 312), (160, 324), (260, 310), (360, 320), (448, 310)], PIC_H)
    g_regions, g_lines, pegs = guitar()
    regions = [("sky", sky),
               ("sun_rays", polygon(rays)),
               ("sun", ellipse(76, 70, 33, 33)),
               ("cloud_big", cloud([(290, 72, 16), (314, 56, 22), (345, 49, 25), (375, 60, 20), (397, 72, 13)], 84)),
               ("cloud_small", cloud([(176, 44, 12), (195, 33, 17), (216, 42, 13)], 54)),
               ("hill", hill), ("grass", grass)]
    regions += g_regions + flower() + notes() + bear_and_drum()
    # lines drawn over the regions: (points, closed), stroked with the detail width
    fine = [(pts, False) for pts in g_lines]                                                 # strings, frets
    lines = []
    lines += [([(76 - 14, 82), (70, 88), (76, 90), (82, 88), (76 + 14, 82)], False)]          # the sun's smile
    lines += [([(150, 167), (150, 172)], False),
              ([(141, 171), (145.5, 175), (150, 172), (154.5, 175), (159, 171)], False)]       # the bear's mouth
    lines += [([(334, 122), (334, 90)], False), ([(244, 170), (244, 124)], False),
              ([(286, 156), (286, 110)], False)]                                             # note stems
    lines += [([(37, 308), (38, 340), (37, 382)], False)]                                    # the flower's stem
    for x, y in ((250, 350), (300, 368), (420, 350), (398, 374), (236, 377), (96, 378)):     # grass blades
        lines.append(([(x - 6, y - 10), (x, y), (x + 5, y - 12)], False))
    for x0, y0, s in ((62, 258, -1), (238, 258, 1)):                                         # beats
        lines.append(([(x0, y0), (x0 + 8 * s, y0 + 6)], False))
        lines.append(([(x0 - 2 * s, y0 + 14), (x0 + 8 * s, y0 + 16)], False))
    lines += [([(84, 238), (60, 200)], False), ([(216, 238), (240, 200)], False)]            # drumsticks
    fills = [ellipse(133, 134, 5.5, 6.5), ellipse(167, 134, 5.5, 6.5),                       # the bear's eyes
             smooth([(141, 155), (159, 155), (150, 168)]),                                   # its nose
             ellipse(66, 62, 4, 5), ellipse(86, 62, 4, 5),                                    # the sun's eyes
             ellipse(60, 199, 6, 6), ellipse(240, 199, 6, 6),                                 # the sticks' tips
             smooth([(332, 88), (344, 100), (350, 116), (343, 108), (334, 102)]),                # the note's flag
             polygon([(242, 120), (288, 105), (288, 115), (242, 130)])]                       # the beam
    fills += [ellipse(x, y, 3.2, 3.2) for x, y in pegs]
    lines += [([(cx + 10 * math.cos(math.radians(a)), 103 + 10 * math.sin(math.radians(a)))
                for a in range(150, 391, 10)], False) for cx in (110, 190)]                  # inner ears
    return regions, lines, fine, fills


# ---- the line art from the regions --------------------------------------------------------------

def inside(pt, poly, box):
    x, y = pt
    if x < box[0] or x > box[2] or y < box[1] or y > box[3]:
        return False
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def on_border(pt):
    """On the edge of the picture, where its window's frame is drawn instead."""
    return pt[0] < 0.5 or pt[1] < 0.5 or pt[0] > PIC_W - 0.5 or pt[1] > PIC_H - 0.5


def simplify(pts, tol=TOLERANCE):
    """Douglas-Peucker: the fewest points that stay within tol of the samples."""
    if len(pts) < 3:
        return pts
    keep = [False] * len(pts)
    keep[0] = keep[-1] = True
    stack = [(0, len(pts) - 1)]
    while stack:
        a, b = stack.pop()
        (ax, ay), (bx, by) = pts[a], pts[b]
        dx, dy = bx - ax, by - ay
        n = math.hypot(dx, dy)
        best, at = -1.0, -1
        for i in range(a + 1, b):
            px, py = pts[i]
            d = abs(dy * (px - ax) - dx * (py - ay)) / n if n else math.dist((px, py), (ax, ay))
            if d > best:
                best, at = d, i
        if best > tol:
            keep[at] = True
            stack += [(a, at), (at, b)]
    return [p for p, k in zip(pts, keep) if k]


def visible_outlines(regions):
    """Runs of each region's outline that no later region covers: list of (points, closed)."""
    flat = []
    for _, path in regions:
        polys = path.polylines()
        boxes = [(min(x for x, _ in p), min(y for _, y in p), max(x for x, _ in p), max(y for _, y in p))
                 for p in polys]
        flat.append(list(zip(polys, boxes)))
    runs = []
    for i, outlines in enumerate(flat):
        above = [pb for later in flat[i + 1:] for pb in later]
        for poly, _ in outlines:
            shown = [not on_border(pt) and not any(inside(pt, p, b) for p, b in above) for pt in poly[:-1]]
            if all(shown):
                runs.append((poly, True))
                continue
            if not any(shown):
                continue
            # start the walk at a covered point so that every run is whole
            first = shown.index(False)
            order = list(range(first, len(shown))) + list(range(first))
            run = []
            for k in order:
                if shown[k]:
                    run.append(poly[k])
                elif run:
                    runs.append((run, False))
                    run = []
            if run:
                runs.append((run, False))
    return [(pts, closed) for pts, closed in runs if len(pts) > 1]


def path_data(runs):
    out = []
    for pts, closed in runs:
        pts = simplify(pts)
        if closed and len(pts) > 2 and math.dist(pts[0], pts[-1]) < 1e-6:
            pts = pts[:-1]
        out.append(f"M {f(pts[0][0])} {f(pts[0][1])} " + " ".join(f"L {f(x)} {f(y)}" for x, y in pts[1:]) +
                   (" Z" if closed else ""))
    return " ".join(out)


def stroke_shape(path, width):
    return {"shape": {"path": path, "stroke": {"width": width, "color": LINE}}}


# ---- symbols --------------------------------------------------------------------------------------

def region_symbol(name, path):
    return {"name": f"Art_ColouringRegion_{name}", "layers": [{"shape": {"path": path.d(), "fill": "#FFFFFF"}}]}


def picture_symbols():
    regions, lines, fine, fills = regions_and_details()
    out = [region_symbol(n, p) for n, p in regions]
    outlines = path_data(visible_outlines(regions))
    details = path_data(lines)
    out.append({"name": "Art_ColouringLines", "layers": [
        stroke_shape(outlines, OUTLINE_WIDTH),
        stroke_shape(details, DETAIL_WIDTH),
        stroke_shape(path_data(fine), FINE_WIDTH),
        {"shape": {"path": " ".join(p.d() for p in fills), "fill": LINE}},
    ]})
    out.append({"name": "Art_ColouringPicture", "layers":
                [place(f"Art_ColouringRegion_{n}", n) for n, _ in regions] +
                [place("Art_ColouringLines", "lines_movie")]})
    return out


PALETTE_SOUND = "brush_dab"


def palette_button(name, colour):
    c = "#" + colour
    ring = "#8A8A8A" if colour in ("FFFFFF", "FFDDFF", "FFCC99", "CCCCCC", "FFFF00", "BBFF00") else "#FFFFFF"
    r = BUTTON_DIAMETER / 2
    face = [
        {"shape": {"ellipse": [-r, -r + 2, 2 * r, 2 * r], "fill": "#33000000"}},
        {"shape": {"ellipse": [-r, -r, 2 * r, 2 * r], "fill": c, "stroke": {"width": 3, "color": ring}}},
        {"shape": {"ellipse": [-r + 9, -r + 7, 12, 8], "fill": "#66FFFFFF"}},
    ]
    down = [
        {"shape": {"ellipse": [-r - 3, -r - 3, 2 * r + 6, 2 * r + 6], "fill": c, "stroke": {"width": 4, "color": "#333333"}}},
        {"shape": {"ellipse": [-r + 8, -r + 6, 12, 8], "fill": "#66FFFFFF"}},
    ]
    hit = [{"shape": {"rect": [-CELL_X / 2, -CELL_Y / 2, CELL_X, CELL_Y], "fill": "#FFFFFF"}}]
    # a colour taken is heard as the soft dab of a brush, on the press, as the colour is chosen
    return {"name": f"Art_PaletteButton_{name}", "kind": "button", "sound": PALETTE_SOUND, "up": face, "down": down,
            "hit": hit}


def palette_symbols():
    out = [palette_button(n, c) for n, c in PALETTE]
    layers = [{"shape": {"roundRect": [0, 2, 318, 220], "radius": 22, "fill": "#26000000"}},
              {"shape": {"roundRect": [0, 0, 318, 218], "radius": 22, "fill": "#FFFFFF",
                         "stroke": {"width": 4, "color": "#2DB84C"}}}]
    for k, name in enumerate(PALETTE_ORDER):
        col, row = k % 6, k // 6
        layers.append(place(f"Art_PaletteButton_{name}", name, x=27 + CELL_X * col, y=28 + CELL_Y * row))
    out.append({"name": "Art_ColouringPalette", "layers": layers})
    return out


BLOB = [(f((52 + 7 * math.cos(7 * t)) * math.cos(t)), f((44 + 6 * math.cos(7 * t)) * math.sin(t)))
        for t in (2 * math.pi * k / 42 for k in range(42))]  # a splash of paint with seven soft lobes


def tool_tile(w, h):
    return [{"shape": {"roundRect": [0, 3, w, h], "radius": 18, "fill": "#26000000"}},
            {"shape": {"roundRect": [0, 0, w, h], "radius": 18, "fill": "#FFFFFF",
                       "stroke": {"width": 4, "color": "#2DB84C"}}}]


def tool_symbols():
    blob = smooth(BLOB).d()
    swatch = {"name": "Art_ColouringSwatch", "layers": [{"shape": {"path": blob, "fill": "#FFFFFF"}}]}
    card = {"name": "Art_ColouringSwatchCard", "layers": tool_tile(214, 156) + [
        {"shape": {"path": blob, "fill": "#1F000000"}, "x": 96, "y": 82}]}
    ring = {"name": "Art_ColouringSwatchRing", "layers": [
        {"shape": {"path": blob, "stroke": {"width": 4, "color": "#444444"}}},
        icon("paintbrush", [40, -10, 74, 74])]}
    eraser = {"name": "Art_ColouringClear", "layers": tool_tile(92, 74) + [
        {"shape": {"roundRect": [20, 14, 44, 48], "radius": 4, "fill": "#FFFFFF",
                   "stroke": {"width": 3, "color": "#9E9E9E"}}},
        icon("sponge", [34, 24, 50, 50]),
        icon("sparkles", [8, 4, 30, 30])]}

    def magnifier(name, plus):
        sign = [{"shape": {"ellipse": [52, 38, 32, 32], "fill": "#2DB84C", "stroke": {"width": 3, "color": "#FFFFFF"}}},
                {"shape": {"rect": [59, 51.5, 18, 5], "fill": "#FFFFFF"}}]
        if plus:
            sign.append({"shape": {"rect": [65.5, 45, 5, 18], "fill": "#FFFFFF"}})
        face = tool_tile(92, 74) + [icon("magnifying-glass-tilted-left", [10, 6, 60, 60])] + sign
        down = [{**layer, "x": 0, "y": 2} for layer in face]
        return {"name": name, "kind": "button", "up": face, "down": down}

    return [swatch, card, ring, eraser, magnifier("Art_ColouringZoomIn", True),
            magnifier("Art_ColouringZoomOut", False)]


def sparkle_symbol():
    """The fill marker: at rest nothing; from frame 2 a little splash of notes and stars flies out
    of the tapped point and fades, about two thirds of a second."""
    layers = []
    end = 16
    pieces = [("musical-note", 0, 32), ("star", 60, 26), ("musical-note", 120, 30), ("glowing-star", 180, 30),
              ("musical-notes", 240, 32), ("star", 300, 26)]
    for name, angle, size in pieces:
        a = math.radians(angle - 90)
        dx, dy = math.cos(a), math.sin(a)
        layers.append({"frames": [2, end], **icon(name, [-size / 2, -size / 2, size, size]), "keys": [
            {"frame": 2, "x": f(dx * 10), "y": f(dy * 10), "scaleX": 0.5, "scaleY": 0.5, "alpha": 1},
            {"frame": 9, "x": f(dx * 42), "y": f(dy * 42), "scaleX": 1.1, "scaleY": 1.1, "alpha": 1},
            {"frame": end, "x": f(dx * 56), "y": f(dy * 56 - 10), "scaleX": 0.9, "scaleY": 0.9, "alpha": 0}]})
    layers.append({"frames": [2, end], **icon("sparkles", [-28, -28, 56, 56]), "keys": [
        {"frame": 2, "scaleX": 0.3, "scaleY": 0.3, "alpha": 1},
        {"frame": 7, "scaleX": 1.2, "scaleY": 1.2, "alpha": 1},
        {"frame": end, "scaleX": 1.4, "scaleY": 1.4, "alpha": 0}]})
    return {"name": "Art_FillSparkle", "frames": end, "layers": layers}


def colouring_clip():
    window = {"roundRect": [PIC_X, PIC_Y, PIC_W, PIC_H], "radius": 18}
    layers = [
        {"shape": {**window, "fill": "#26000000"}, "y": 4},
        {"shape": {**window, "fill": "#FFFFFF"}},
        place("Art_ColouringPicture", "color_mc", x=PIC_X, y=PIC_Y),
        {"name": "pictureWindow", "shape": {**window, "fill": "#FFFFFF"}, "mask": "color_mc"},
        {"shape": {**window, "stroke": {"width": 5, "color": "#2DB84C"}}},
        place("Art_ColouringSwatchCard", x=PANEL_X, y=PIC_Y),
        place("Art_ColouringSwatch", "currentColor_mc", x=PANEL_X + 96, y=PIC_Y + 80),
        place("Art_ColouringSwatchRing", x=PANEL_X + 96, y=PIC_Y + 80),
        place("Art_ColouringClear", "eraseColore", x=700, y=PIC_Y),
        place("Art_ColouringZoomOut", "BBmm", x=700, y=PIC_Y + 82, visible=False),
        place("Art_ColouringZoomIn", "BBBB", x=700, y=PIC_Y + 82),
        place("Art_ColouringPalette", "pallet_mc", x=PANEL_X, y=PALETTE_TOP),
        place("Art_FillSparkle", "moveMusic"),
    ]
    return {"name": "tt01_805", "layers": layers}


def symbols():
    return (["the picture: one clip per region, white, and the line art on top"] + picture_symbols() +
            ["the palette: 24 round buttons"] + palette_symbols() +
            ["the swatch, the clear button and the zoom buttons"] + tool_symbols() +
            ["the fill marker"] + [sparkle_symbol()] +
            ["the colouring clip"] + [colouring_clip()])


def root_layers(scene):
    if scene != 5:
        return []
    return [on(5, 12, 12, place("tt01_805", "colouring"))]
