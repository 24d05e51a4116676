"""The instruments of the play section that a child plays with the fingers.

Pages 3 to 8 of Scene 4 each hold one instrument keyboard of assets/tables/keyboards.txt: a rainbow
piano of 17 keys, a xylophone of 8 bars, 6 hand bells, a pan flute of 4 pipes, a marimba of 3 bars
and a big triangle. Every key is a plain button that sounds its own note on a press and is drawn
pressed while held; the notes of each instrument (the table's) are chosen so that any run of taps
sounds well (the white keys of the piano and the xylophone, the bells of c5 to a5, on which the
song book's tunes fit, the notes of one chord on the others). Pages 9 to 11 hold the pads: the big drum, the tambourine and the singers,
the drum kit, whose kit is a pad of its own. The note animation `n` stands on every one of these pages.
"""

import math

from drawing import INVISIBLE, darker, dimmed, lighter
from emit import ellipse, icon, linear, on, place, polygon, radial, rect, rrect
from motion import onsets, pulse, rising_notes
import tables
from scores import notes_of, sound_end

OUTPUT = "instrument_keyboard.yaml"
HEADER = ["The instrument keyboards of the play pages 3 to 8 and the pads and singers of its pages 9 to",
          "11, each key or pad sounding when pressed."]

PAGES_TAKEN = {(4, p) for p in (3, 4, 5, 6, 7, 8, 9, 10, 11)}

KEYBOARD_TABLE = tables.read("keyboards")


def keyboard(cls):
    """The row of assets/tables/keyboards.txt of the keyboard `cls`: its page, its instrument and the
    notes of its keys."""
    row = next((r for r in KEYBOARD_TABLE if r["class"] == cls), None)
    if row is None:
        raise SystemExit(f"{KEYBOARD_TABLE.path}: no row for {cls}, which tools/content/pages/"
                         f"instrument_keyboard.py draws")
    return row


def key_sound(row, note):
    """The sound of a key of a keyboard: INSTRUMENT_NOTE."""
    return f"{row['instrument']}_{note}"


RAINBOW = ["#F44336", "#FF9800", "#FFC107", "#4CAF50", "#00BCD4", "#2196F3", "#673AB7", "#E91E63"]
NOTE_COLOUR = {"c": 0, "d": 1, "e": 2, "f": 3, "g": 4, "a": 5, "b": 6}


def keys_of(keyboard, count):
    return [place(f"Art_{keyboard}Key{k}", f"aaa{k:02d}") for k in range(1, count + 1)]


# ---- the rainbow piano: white keys only ------------------------------------------------------------
PIANO = keyboard("Symbol2pi_280")
PIANO_X0, PIANO_STEP, PIANO_W = 27, 44, 42
PIANO_TOP, PIANO_H = 160, 270


def piano_symbols():
    out = ["the rainbow piano: a lacquered case and 17 keys, each with the colour of its note"]
    for k, note in enumerate(PIANO["notes"], start=1):
        x = PIANO_X0 + (k - 1) * PIANO_STEP
        c = RAINBOW[NOTE_COLOUR[note[0]]]
        y, w, h = PIANO_TOP, PIANO_W, PIANO_H

        def face(dy, fill, dot):
            return [rrect(x, y + dy, w, h - dy, 8, fill, stroke=(2, "#9AA3B5")),
                    rect(x + 3, y + dy, w - 6, 14, "#22000000"),
                    ellipse(x + 7, y + h - 50, w - 14, w - 14, dot, stroke=(2, "#FFFFFF"))]
        out.append({"name": f"Art_PianoKey{k}", "kind": "button", "sound": key_sound(PIANO, note),
                    "up": [rrect(x, y + 6, w, h, 8, "#5A6275")] + face(0, linear(0, y, 0, y + h, (0, "#FFFFFF"),
                                                                                    (1, "#EEF1F7")), c),
                    "down": [rrect(x, y + 6, w, h, 8, "#5A6275")] +
                            face(6, linear(0, y, 0, y + h, (0, "#DCE3F0"), (1, lighter(c, 0.6))), lighter(c, 0.2)) +
                            [ellipse(x + 2, y + h - 55, w - 4, w - 4, "#00FFFFFF", stroke=(3, c))],
                    "hit": [rect(x - 1, y, w + 2, h + 6, INVISIBLE)]})
    out.append({"name": PIANO["class"], "layers": [
        rrect(12, 106, 776, 352, 26, "#40000000"),
        rrect(12, 98, 776, 352, 26, linear(0, 98, 0, 450, (0, "#E53950"), (1, "#A3172B")), stroke=(4, "#FFFFFF")),
        rrect(24, 108, 752, 40, 14, "#5C0A18"),
        *[icon("sparkles" if i % 2 else "musical-notes", [64 + i * 166, 112, 32, 32]) for i in range(5)],
        rect(24, 154, 752, 282, "#262B38"),
        *keys_of("Piano", len(PIANO["notes"])),
    ]})
    return out


# ---- the xylophone ---------------------------------------------------------------------------------
XYLO = keyboard("Symbolxylo3_331")
XYLO_X0, XYLO_STEP, XYLO_W = 58, 88, 70
XYLO_MID = 280


def xylophone_symbols():
    out = ["the xylophone: eight rainbow bars on two wooden rails, the longest sounding lowest"]
    for k, note in enumerate(XYLO["notes"], start=1):
        x = XYLO_X0 + (k - 1) * XYLO_STEP
        h = 320 - (k - 1) * 16
        y = XYLO_MID - h / 2
        c = RAINBOW[k - 1]

        def bar(dy, fill):
            return [rrect(x, y + dy, XYLO_W, h, 16, fill, stroke=(3, darker(c, 0.25))),
                    rrect(x + 10, y + dy + 10, 14, h - 20, 7, "#40FFFFFF"),
                    ellipse(x + XYLO_W / 2 - 7, y + dy + 34, 14, 14, "#C0C0C8", stroke=(2, "#808090")),
                    ellipse(x + XYLO_W / 2 - 7, y + dy + h - 48, 14, 14, "#C0C0C8", stroke=(2, "#808090"))]
        out.append({"name": f"Art_XyloKey{k}", "kind": "button", "sound": key_sound(XYLO, note),
                    "up": [rrect(x + 3, y + 8, XYLO_W, h, 16, "#40000000")] +
                          bar(0, linear(x, 0, x + XYLO_W, 0, (0, c), (1, darker(c, 0.12)))),
                    "down": [rrect(x + 3, y + 8, XYLO_W, h, 16, "#30000000")] +
                            bar(5, linear(x, 0, x + XYLO_W, 0, (0, lighter(c, 0.35)), (1, c))) +
                            [rrect(x - 6, y - 1, XYLO_W + 12, h + 12, 20, "#00FFFFFF", stroke=(4, "#FFF59D"))],
                    "hit": [rect(x - 8, y - 4, XYLO_W + 16, h + 14, INVISIBLE)]})
    rail = linear(0, 0, 0, 30, (0, "#C98B4F"), (1, "#8E5A2B"))
    out.append({"name": XYLO["class"], "layers": [
        polygon([[30, 150], [770, 196], [770, 226], [30, 180]], "#30000000"),
        polygon([[30, 144], [770, 188], [770, 216], [30, 172]], rail),
        polygon([[30, 382], [770, 358], [770, 386], [30, 410]], "#30000000"),
        polygon([[30, 376], [770, 350], [770, 378], [30, 404]], rail),
        *keys_of("Xylo", len(XYLO["notes"])),
        # two mallets resting at the front
        {"shape": {"path": "M 612 448 L 744 420", "stroke": {"width": 8, "color": "#B07A45"}}},
        ellipse(736, 404, 30, 30, radial(748, 414, 18, (0, "#FF8A80"), (1, "#D32F2F"))),
        {"shape": {"path": "M 600 462 L 736 448", "stroke": {"width": 8, "color": "#B07A45"}}},
        ellipse(728, 432, 30, 30, radial(740, 442, 18, (0, "#82B1FF"), (1, "#1565C0"))),
    ]})
    return out


# ---- the hand bells --------------------------------------------------------------------------------
BELL = keyboard("Symbol20_358")
BELL_COLOURS = ["#F44336", "#FF9800", "#FFC107", "#4CAF50", "#2196F3", "#9C27B0"]
BELL_STEP = 124


def bell_body(scale, colour):
    """A hand bell hanging from its handle at (0, 0): handle, body, rim, clapper."""
    s = scale
    body = (f"M {-52 * s} {150 * s} Q {-38 * s} {138 * s} {-36 * s} {104 * s} L {-32 * s} {56 * s} "
            f"Q {-28 * s} {22 * s} 0 {20 * s} Q {28 * s} {22 * s} {32 * s} {56 * s} L {36 * s} {104 * s} "
            f"Q {38 * s} {138 * s} {52 * s} {150 * s} Z")
    return [
        {"shape": {"path": f"M {-10 * s} 0 L {10 * s} 0 L {8 * s} {26 * s} L {-8 * s} {26 * s} Z",
                   "fill": "#8D6E63"}},
        ellipse(-13 * s, 18 * s, 26 * s, 20 * s, "#6D4C41"),
        ellipse(-12 * s, 140 * s, 24 * s, 24 * s, "#5D4037"),
        {"shape": {"path": body, "fill": linear(-46 * s, 0, 46 * s, 0, (0, lighter(colour, 0.35)), (0.5, colour),
                                                (1, darker(colour, 0.25))),
                   "stroke": {"width": 3, "color": darker(colour, 0.35)}}},
        rrect(-52 * s, 142 * s, 104 * s, 16 * s, 8 * s, darker(colour, 0.15)),
        ellipse(-24 * s, 56 * s, 12 * s, 40 * s, "#50FFFFFF"),
    ]


def bell_symbols():
    out = ["the hand bells: six bells hanging from a beam; a pressed bell swings and rings"]
    for k, note in enumerate(BELL["notes"], start=1):
        cx = 90 + (k - 1) * BELL_STEP
        top = 156
        c = BELL_COLOURS[k - 1]
        rings = [ellipse(cx - 62, top + 6, 124, 190, "#00FFFFFF", stroke=(4, "#C0FFD54F"))]
        out.append({"name": f"Art_Bell{k}", "layers": bell_body(1.08, c)})
        out.append({"name": f"Art_BellKey{k}", "kind": "button", "sound": key_sound(BELL, note),
                    "up": [place(f"Art_Bell{k}", x=cx, y=top)],
                    "down": rings + [place(f"Art_Bell{k}", x=cx, y=top, rotation=-14)],
                    "hit": [rect(cx - 60, top - 8, 120, 218, INVISIBLE)]})
    out.append({"name": BELL["class"], "layers": [
        rrect(26, 126, 748, 28, 12, "#30000000"),
        rrect(26, 120, 748, 28, 12, linear(0, 120, 0, 148, (0, "#C98B4F"), (1, "#8E5A2B")), stroke=(2, "#6D4321")),
        *[rect(88 + i * BELL_STEP, 146, 4, 8, "#6D4321") for i in range(6)],
        ellipse(150, 390, 500, 60, "#18000000"),
        *keys_of("Bell", len(BELL["notes"])),
    ]})
    return out


# ---- the pan flute ---------------------------------------------------------------------------------
PANFLUTE = keyboard("Symbol19_353")
PIPE_X0, PIPE_STEP, PIPE_W = 214, 96, 84


def pipe_layers(x, top, h, dy, light):
    wood = linear(x, 0, x + PIPE_W, 0, (0, "#E9C27A" if not light else "#F8E2A8"), (0.5, "#D4A24C"),
                  (1, "#A8772C"))
    return [rrect(x, top + dy, PIPE_W, h, 16, wood, stroke=(3, "#7A5217")),
            ellipse(x + 10, top + dy + 4, PIPE_W - 20, 22, "#4E3208", stroke=(2, "#7A5217")),
            rect(x + 2, top + dy + h * 0.55, PIPE_W - 4, 6, "#8A6220"),
            rrect(x + 12, top + dy + 34, 12, h - 60, 6, "#40FFFFFF")]


def panflute_symbols():
    out = ["the pan flute: four bamboo pipes tied together, the longest sounding lowest"]
    for k, note in enumerate(PANFLUTE["notes"], start=1):
        x = PIPE_X0 + (k - 1) * PIPE_STEP
        top = 118
        h = 320 - (k - 1) * 50
        wind = [{"shape": {"path": f"M {x + 20} {top - 4} Q {x + 30} {top - 26} {x + 44} {top - 10} "
                                   f"Q {x + 56} {top + 2} {x + 66} {top - 22}",
                           "stroke": {"width": 4, "color": "#90CAF9"}}}]
        out.append({"name": f"Art_PipeKey{k}", "kind": "button", "sound": key_sound(PANFLUTE, note),
                    "up": pipe_layers(x, top, h, 0, False),
                    "down": wind + pipe_layers(x, top, h, 4, True),
                    "hit": [rect(x - 6, top - 30, PIPE_W + 12, h + 36, INVISIBLE)]})
    out.append({"name": PANFLUTE["class"], "layers": [
        rrect(PIPE_X0 + 8, 128, 4 * PIPE_STEP - 12, 320, 18, "#26000000"),
        # the cord that ties the pipes runs behind them, so that a tap on a pipe is always the pipe's
        rrect(PIPE_X0 - 14, 292, 4 * PIPE_STEP + 16, 34, 10, linear(0, 292, 0, 326, (0, "#E57373"), (1, "#C62828")),
              stroke=(3, "#8E1B1B")),
        *[ellipse(PIPE_X0 + 30 + i * 78, 300, 18, 18, "#FFD54F", stroke=(2, "#FFFFFF")) for i in range(5)],
        *keys_of("Pipe", len(PANFLUTE["notes"])),
        icon("bird", [60, 250, 110, 110]),
        icon("sparkles", [640, 150, 60, 60]),
    ]})
    out.append({"name": "Art_PicPanFlute", "layers": [
        *[rrect(30 + i * 36, 20, 32, 160 - i * 28, 10, "#D4A24C", stroke=(3, "#7A5217")) for i in range(4)],
        rrect(20, 100, 154, 20, 6, "#C62828"),
        icon("musical-note", [150, 10, 48, 48]),
    ]})
    return out


# ---- the marimba -----------------------------------------------------------------------------------
MARIMBA = keyboard("Symbol17_370")
MBAR_X0, MBAR_STEP, MBAR_W = 125, 200, 150


def marimba_symbols():
    out = ["the marimba: three broad rosewood bars over brass tubes"]
    for k, note in enumerate(MARIMBA["notes"], start=1):
        x = MBAR_X0 + (k - 1) * MBAR_STEP
        h = 210 - (k - 1) * 22
        y = 250 - h / 2

        def bar(dy, hi):
            return [rrect(x, y + dy, MBAR_W, h, 18,
                          linear(0, y, 0, y + h, (0, "#B5653A" if not hi else "#D9895A"), (1, "#7A3518")),
                          stroke=(3, "#4E1F0B")),
                    rrect(x + 14, y + dy + 12, MBAR_W - 28, 14, 7, "#30FFFFFF"),
                    ellipse(x + MBAR_W / 2 - 8, y + dy + 30, 16, 16, "#D7CCC8", stroke=(2, "#6D4C41")),
                    ellipse(x + MBAR_W / 2 - 8, y + dy + h - 46, 16, 16, "#D7CCC8", stroke=(2, "#6D4C41"))]
        glow = [rrect(x - 8, y - 4, MBAR_W + 16, h + 16, 24, "#00FFFFFF", stroke=(5, "#FFE082"))]
        out.append({"name": f"Art_MarimbaKey{k}", "kind": "button", "sound": key_sound(MARIMBA, note),
                    "up": [rrect(x + 4, y + 8, MBAR_W, h, 18, "#40000000")] + bar(0, False),
                    "down": [rrect(x + 4, y + 8, MBAR_W, h, 18, "#30000000")] + bar(5, True) + glow,
                    "hit": [rect(x - 10, y - 6, MBAR_W + 20, h + 20, INVISIBLE)]})
    tubes = []
    for k in range(3):
        x = MBAR_X0 + k * MBAR_STEP + MBAR_W / 2
        h = 210 - k * 22
        bottom = 250 + h / 2 - 30
        brass = linear(x - 40, 0, x + 40, 0, (0, "#FFE082"), (0.5, "#FFB300"), (1, "#B07800"))
        tubes.append(rrect(x - 40, bottom, 80, 112 - k * 20, 30, brass, stroke=(3, "#8D6E00")))
        tubes.append(ellipse(x - 40, bottom + 94 - k * 20, 80, 20, "#8D6E00"))
    out.append({"name": MARIMBA["class"], "layers": [
        *tubes,
        rect(70, 330, 660, 14, "#6D4C41"),
        rrect(60, 120, 680, 26, 10, linear(0, 120, 0, 146, (0, "#8D6E63"), (1, "#5D4037"))),
        *keys_of("Marimba", len(MARIMBA["notes"])),
        {"shape": {"path": "M 90 440 L 200 408", "stroke": {"width": 7, "color": "#A1887F"}}},
        ellipse(190, 392, 30, 30, radial(204, 402, 18, (0, "#FFF59D"), (1, "#F9A825"))),
        {"shape": {"path": "M 710 440 L 600 408", "stroke": {"width": 7, "color": "#A1887F"}}},
        ellipse(580, 392, 30, 30, radial(594, 402, 18, (0, "#FFF59D"), (1, "#F9A825"))),
    ]})
    return out


# ---- the triangle: one key ---------------------------------------------------------------------------
TRIANGLE = keyboard("Symbol18_350")
TRI = [[400, 150], [530, 390], [270, 390]]


def triangle_layers(dy, shine):
    x0, y0 = 0, dy
    path = (f"M {TRI[0][0]} {TRI[0][1] + y0} L {TRI[1][0]} {TRI[1][1] + y0} L {TRI[2][0] + 26} {TRI[2][1] + y0} "
            f"M {TRI[2][0]} {TRI[2][1] + y0 - 20} L {TRI[0][0] - 8} {TRI[0][1] + y0 + 16}")
    out = [{"shape": {"path": path, "stroke": {"width": 22, "color": "#7E8A97"}}},
           {"shape": {"path": path, "stroke": {"width": 14, "color": "#CFD8DC" if not shine else "#FFFFFF"}}},
           {"shape": {"path": f"M {TRI[0][0]} {110 + y0} L {TRI[0][0]} {TRI[0][1] + y0}",
                      "stroke": {"width": 4, "color": "#C62828"}}},
           ellipse(TRI[0][0] - 12, 98 + y0, 24, 24, "#C62828")]
    if shine:
        out += [ellipse(246 + i * 10 - 40 * i, 130 - 30 * i, 308 + 60 * i, 300 + 60 * i, "#00FFFFFF",
                        stroke=(4 - i, "#90FFD54F")) for i in range(3)]
        out += [icon("sparkles", [560, 150, 60, 60]), icon("sparkles", [190, 210, 48, 48])]
    x0 = x0  # the triangle stands where it hangs
    return out


def triangle_symbols():
    out = ["the triangle: one big steel triangle hanging from a red cord; a press rings it"]
    out.append({"name": "Art_TriangleKey1", "kind": "button", "sound": key_sound(TRIANGLE, TRIANGLE["notes"][0]),
                "up": triangle_layers(0, False),
                "down": triangle_layers(4, True),
                "hit": [rect(240, 96, 320, 320, INVISIBLE)]})
    out.append({"name": TRIANGLE["class"], "layers": [
        ellipse(240, 96, 320, 330, radial(400, 260, 170, (0, "#FFFFFF"), (1, "#DDEBFF"))),
        ellipse(240, 96, 320, 330, "#00FFFFFF", stroke=(6, "#3D8BFF")),
        *keys_of("Triangle", len(TRIANGLE["notes"])),
        # the beater, held ready beside it
        {"shape": {"path": "M 610 210 L 520 300", "stroke": {"width": 9, "color": "#90A4AE"}}},
        ellipse(600, 190, 34, 34, "#546E7A"),
        icon("sparkles", [120, 150, 64, 64]),
        icon("glowing-star", [630, 330, 60, 60]),
    ]})
    out.append({"name": "Art_PicTriangle", "layers": [
        {"shape": {"path": "M 100 30 L 180 176 L 40 176 M 20 160 L 94 40", "stroke": {"width": 14, "color": "#7E8A97"}}},
        {"shape": {"path": "M 100 30 L 180 176 L 40 176 M 20 160 L 94 40", "stroke": {"width": 8, "color": "#E0E6EA"}}},
        {"shape": {"path": "M 150 40 L 196 4", "stroke": {"width": 8, "color": "#90A4AE"}}},
        icon("sparkles", [140, 90, 50, 50]),
    ]})
    return out


# ---- the pads and the singers of pages 9 to 11 ------------------------------------------------------

def ripples(first, last, r, colour, cx=0, cy=0, count=2):
    out = []
    for i in range(count):
        f = first + i * 4
        if f >= last:
            break
        out.append({"frames": [f, last], **ellipse(-r, -r * 0.4, 2 * r, 0.8 * r, "#00FFFFFF", stroke=(5, colour)),
                    "keys": [{"frame": f, "x": cx, "y": cy, "scaleX": 0.8, "scaleY": 0.8, "alpha": 1},
                             {"frame": last, "x": cx, "y": cy, "scaleX": 1.6, "scaleY": 1.6, "alpha": 0}]})
    return out


def pad_symbols():
    out = ["Scene 4 page 9: the big drum pad"]
    out.append({"name": "Art_PadHitDrum", "layers": [rect(-144, -144, 288, 256, INVISIBLE)]})
    out.append({"name": "Symbol10copy_154", "frames": 16, "sounds": {2: ["drum_tom_low"]}, "layers": [
        ellipse(-120, 80, 240, 36, "#30000000"),
        *ripples(2, 16, 110, "#FFFFFFFF", cy=-40),
        place("Art_DrumBody", keys=[{"frame": 1, "y": 0}, {"frame": 2, "y": 4}, {"frame": 6, "y": 0}, {"frame": 16, "y": 0}]),
        place("Art_DrumSkin", y=-40, keys=[{"frame": 1, "y": -40, "scaleY": 1}, {"frame": 2, "y": -32, "scaleY": 0.7},
                                           {"frame": 5, "y": -44, "scaleY": 1.1}, {"frame": 8, "y": -40, "scaleY": 1},
                                           {"frame": 16, "y": -40, "scaleY": 1}]),
        place("Art_DrumStick", x=-60, y=-70, keys=[{"frame": 1, "rotation": -50}, {"frame": 2, "rotation": -20},
                                                   {"frame": 8, "rotation": -60}, {"frame": 16, "rotation": -50}]),
        place("Art_DrumStick", x=60, y=-70, scaleX=-1, keys=[{"frame": 1, "rotation": 50}, {"frame": 2, "rotation": 20},
                                                             {"frame": 8, "rotation": 60}, {"frame": 16, "rotation": 50}]),
        {"frames": [2, 12], **icon("collision", [-40, -40, 80, 80]),
         "keys": [{"frame": 2, "x": 0, "y": -90, "scaleX": 0.5, "scaleY": 0.5, "alpha": 1},
                  {"frame": 12, "x": 0, "y": -120, "scaleX": 1.3, "scaleY": 1.3, "alpha": 0}]},
        place("Art_PadHitDrum", "a")]})

    out.append("Scene 4 page 10: the tambourine pad and its burst of ribbons")
    tam = [place("Art_PicTambourine", x=-90, y=-90, scaleX=0.9, scaleY=0.9)]
    out.append({"name": "Art_TambourineButton", "kind": "button",
                "up": tam, "down": [{**tam[0], "y": -86}], "hit": [ellipse(-90, -100, 180, 216, INVISIBLE)]})
    shake = [{"frame": 1, "rotation": 0}] + [{"frame": f, "rotation": (12 if i % 2 == 0 else -12)}
                                             for i, f in enumerate(range(2, 14, 2))] + [{"frame": 16, "rotation": 0}]
    out.append({"name": "Symbol4_402", "frames": 16, "sounds": {2: ["tambourine_shake"]}, "layers": [
        ellipse(-90, 100, 180, 28, "#30000000"),
        place("Art_TambourineButton", "a", keys=shake)]})
    ribbons = []
    colours = ["#FF6B9A", "#54A0FF", "#FECA57", "#1DD1A1", "#8E5CF0", "#FF9F43"]
    for i, c in enumerate(colours):
        ang = math.radians(i * 60 + 30)
        dx, dy = math.cos(ang) * 150, math.sin(ang) * 120
        ribbons.append({"frames": [2, 24], **icon("sparkles" if i % 2 else "musical-note", [-18, -18, 36, 36]),
                        "keys": [{"frame": 2, "x": dx * 0.4, "y": dy * 0.4, "alpha": 1, "rotation": 0},
                                 {"frame": 24, "x": dx, "y": dy, "alpha": 0, "rotation": 40 if i % 2 else -40}]})
        ribbons.append({"frames": [2, 24], "shape": {"path": "M 0 0 Q 20 -14 40 0 Q 60 14 80 0", "fill": "#00FFFFFF",
                                                      "stroke": {"width": 6, "color": c}},
                        "keys": [{"frame": 2, "x": 0, "y": 0, "rotation": i * 60 + 30, "scaleX": 0.6, "alpha": 1},
                                 {"frame": 24, "x": 0, "y": 0, "rotation": i * 60 + 60, "scaleX": 1.8, "alpha": 0}]})
    out.append({"name": "Resting_TambourineBurst", "frames": 24, "layers": ribbons})

    out.append("Scene 4 page 10: the microphone that makes the two singers sing")
    mic = [ellipse(-46, -46, 92, 92, radial(-10, -14, 60, (0, "#FFFFFF"), (1, "#FFE1EE")), stroke=(4, "#F0569C")),
           icon("microphone", [-34, -36, 68, 68])]
    out.append({"name": "Art_MicButton", "kind": "button", "up": mic, "down": [{**l, "y": 3} for l in mic],
                "hit": [ellipse(-50, -50, 100, 100, INVISIBLE)]})
    out.append({"name": "sprite10_193", "frames": 24, "sounds": {2: ["stara2"]}, "layers": [
        {"frames": [2, 24], **ellipse(-62, -62, 124, 124, "#66F0569C"),
         "keys": [{"frame": 2, "scaleX": 0.8, "scaleY": 0.8, "alpha": 1}, {"frame": 24, "scaleX": 1.5, "scaleY": 1.5, "alpha": 0}]},
        place("Art_MicButton", "a", keys=[{"frame": 1, "scaleX": 1, "scaleY": 1}, {"frame": 4, "scaleX": 1.15, "scaleY": 1.15},
                                          {"frame": 12, "scaleX": 1, "scaleY": 1}, {"frame": 24, "scaleX": 1, "scaleY": 1}])]})
    for who, face, robe, sound in (("speek1", "woman-singer", "#FF7043", "sing_girl"),
                                   ("speek2", "man-singer", "#42A5F5", "sing_boy")):
        voice = notes_of(sound, ["voice"])
        end = sound_end(sound) + 6
        keys = pulse(onsets(voice), end, {"y": 0, "rotation": 0}, {"y": -8, "rotation": 4 if who == "speek1" else -4},
                     decay=5)
        out.append({"name": f"Resting_Singer_{who}", "frames": end, "sounds": {2: [sound]}, "layers": [
            {"frames": [2, end], **ellipse(-80, -110, 160, 160, "#40FFFFFF")},
            ellipse(-70, 30, 140, 40, dimmed(robe)),
            ellipse(-70, 22, 140, 40, robe, stroke=(3, "#FFFFFF")),
            icon(face, [-70, -110, 140, 140], keys=keys),
            *rising_notes(onsets(voice), 40 if who == "speek1" else -40, -100, end, spread=50, rise=90, gap=4)]})

    out.append("Scene 4 page 11: the drum kit pads and the drummer")
    snare = [rrect(-70, -20, 140, 60, 14, linear(-70, 0, 70, 0, (0, "#90A4AE"), (0.5, "#ECEFF1"), (1, "#90A4AE")),
                   stroke=(3, "#546E7A")),
             ellipse(-72, -44, 144, 48, "#FFFDF5", stroke=(4, "#546E7A")),
             ellipse(-50, -34, 100, 28, "#F3E9D2")]
    out.append({"name": "Art_SnareButton", "kind": "button", "up": snare,
                "down": [{**l, "y": 4} for l in snare], "hit": [rect(-78, -56, 156, 112, INVISIBLE)]})
    out.append({"name": "Symbol4__390", "frames": 14, "sounds": {2: ["drum_snare"]}, "layers": [
        ellipse(-76, 36, 152, 24, "#30000000"),
        *ripples(2, 14, 80, "#FF42A5F5", cy=-22),
        place("Art_SnareButton", "a", keys=[{"frame": 1, "scaleY": 1}, {"frame": 2, "scaleY": 0.9},
                                            {"frame": 6, "scaleY": 1.04}, {"frame": 10, "scaleY": 1}, {"frame": 14, "scaleY": 1}])]})
    out.append({"name": "Art_CymbalHit", "layers": [rect(-90, -60, 180, 170, INVISIBLE)]})
    out.append({"name": "Symbol5d_187", "frames": 20, "sounds": {2: ["drum_cymbal"]}, "layers": [
        rect(-3, 0, 6, 100, "#6B7785"),
        polygon([[-30, 104], [0, 70], [30, 104]], "#6B7785"),
        {"frames": [2, 20], **icon("sparkles", [-30, -30, 60, 60]),
         "keys": [{"frame": 2, "x": 60, "y": -30, "alpha": 1}, {"frame": 20, "x": 90, "y": -60, "alpha": 0}]},
        {"frames": [2, 20], **icon("sparkles", [-24, -24, 48, 48]),
         "keys": [{"frame": 2, "x": -60, "y": -20, "alpha": 1}, {"frame": 20, "x": -90, "y": -50, "alpha": 0}]},
        place("Art_Cymbal", x=0, y=0, scaleX=1.5, scaleY=1.5,
              keys=[{"frame": 1, "rotation": 0}, {"frame": 2, "rotation": -16}, {"frame": 6, "rotation": 10},
                    {"frame": 10, "rotation": -6}, {"frame": 14, "rotation": 3}, {"frame": 20, "rotation": 0}]),
        place("Art_CymbalHit", "a")]})
    bounce = [{"frame": 1, "y": 0, "rotation": 0}, {"frame": 2, "y": -14, "rotation": -6}, {"frame": 6, "y": 0, "rotation": 4},
              {"frame": 10, "y": -8, "rotation": -3}, {"frame": 14, "y": 0, "rotation": 0}, {"frame": 20, "y": 0, "rotation": 0}]
    # The drummer plays along with every pad of the page: the kit itself is the page's biggest pad.
    out.append({"name": "Resting_Drummer", "frames": 20, "layers": [
        ellipse(-110, 70, 220, 30, "#30000000"),
        {"frames": [2, 14], **icon("collision", [-30, -30, 60, 60]),
         "keys": [{"frame": 2, "x": 0, "y": -120, "scaleX": 0.5, "scaleY": 0.5, "alpha": 1},
                  {"frame": 14, "x": 0, "y": -150, "scaleX": 1.4, "scaleY": 1.4, "alpha": 0}]},
        icon("monkey", [-70, -150, 140, 140], keys=bounce),
        place("Art_DrumStick", x=-40, y=-60, scaleX=0.8, scaleY=0.8,
              keys=[{"frame": 1, "rotation": -40}, {"frame": 2, "rotation": -80}, {"frame": 6, "rotation": -30},
                    {"frame": 10, "rotation": -70}, {"frame": 14, "rotation": -40}, {"frame": 20, "rotation": -40}]),
        place("Art_DrumStick", x=40, y=-60, scaleX=-0.8, scaleY=0.8,
              keys=[{"frame": 1, "rotation": 40}, {"frame": 4, "rotation": 80}, {"frame": 8, "rotation": 30},
                    {"frame": 12, "rotation": 70}, {"frame": 16, "rotation": 40}, {"frame": 20, "rotation": 40}])]})
    out += drum_kit_symbols()
    return out


KIT_SOUND = "drum_kit_roll"


def drum_kit_symbols():
    """The drum kit in front of the drummer, a pad of its own: a tap rolls down its toms to a crash
    on the bass drum, each drum jumping on its own beat, and the drummer plays along (`dr`)."""
    notes = notes_of(KIT_SOUND)
    end = max(sound_end(KIT_SOUND), 28)

    def on_beats(*drums):
        return onsets([n for n in notes if n[1] in drums])
    toms = [("tom_high", -60), ("tom_mid", 60)]
    layers = [*ripples(on_beats("bass")[0], end, 70, "#FFFFD54F", cy=40, count=3)]
    for drum, x in toms:
        layers.append(place("Art_Tom", x=x, y=-10, scaleX=0.8, scaleY=0.8,
                            keys=pulse(on_beats(drum, "tom_low") if drum == "tom_mid" else on_beats(drum), end,
                                       {"y": -10}, {"y": -3}, decay=2)))
    layers.append(place("Art_BassDrum", x=0, y=40, scaleX=0.7, scaleY=0.7,
                        keys=pulse(on_beats("bass"), end, {"scaleX": 0.7, "scaleY": 0.7},
                                   {"scaleX": 0.8, "scaleY": 0.8}, decay=5)))
    crash = on_beats("cymbal")[0]
    layers.append({"frames": [crash, end], **icon("sparkles", [-26, -26, 52, 52]),
                   "keys": [{"frame": crash, "x": 0, "y": 20, "scaleX": 0.6, "scaleY": 0.6, "alpha": 1},
                            {"frame": end, "x": 0, "y": -30, "scaleX": 1.4, "scaleY": 1.4, "alpha": 0}]})
    # the kit and the drummer behind it take the tap; the snare and the cymbal keep theirs
    layers.append(place("Art_KitHit", "a"))
    return ["Scene 4 page 11: the drum kit, a pad of its own",
            {"name": "Art_KitHit", "layers": [rect(-112, -160, 224, 256, INVISIBLE)]},
            {"name": "Pad_DrumKit", "frames": end, "sounds": {2: [KIT_SOUND]}, "layers": layers}]


def scene4_layers():
    out = []
    # page 9: the big drum
    out.append(on(4, 9, 9, ellipse(244, 94, 312, 312, "#30000000")))
    out.append(on(4, 9, 9, ellipse(244, 88, 312, 312, radial(360, 180, 220, (0, "#FFFFFF"), (1, "#DDEBFF")),
                                   stroke=(6, "#3D8BFF"))))
    out.append(on(4, 9, 9, place("Art_NoteBurst", "n")))
    out.append(on(4, 9, 9, place("Symbol10copy_154", "bigDrum", x=400, y=260)))
    # page 10: the tambourine, the singers and their microphone
    out.append(on(4, 10, 10, place("Art_NoteBurst", "n")))
    out.append(on(4, 10, 10, rrect(40, 100, 300, 310, 40, "#80FFFFFF", stroke=(5, "#3D8BFF"))))
    out.append(on(4, 10, 10, rrect(380, 100, 380, 310, 40, "#80FFFFFF", stroke=(5, "#F0569C"))))
    out.append(on(4, 10, 10, place("Resting_TambourineBurst", "tam", x=190, y=255)))
    out.append(on(4, 10, 10, place("Symbol4_402", "tambourine", x=190, y=255)))
    out.append(on(4, 10, 10, place("Resting_Singer_speek1", "speek1", x=480, y=330)))
    out.append(on(4, 10, 10, place("Resting_Singer_speek2", "speek2", x=660, y=330)))
    out.append(on(4, 10, 10, place("sprite10_193", "mic", x=570, y=160)))
    # page 11: the drummer between the snare and the cymbal
    out.append(on(4, 11, 11, place("Art_NoteBurst", "n")))
    out.append(on(4, 11, 11, ellipse(250, 110, 300, 280, "#40FFFFFF")))
    out.append(on(4, 11, 11, place("Resting_Drummer", "dr", x=400, y=280)))
    out.append(on(4, 11, 11, place("Pad_DrumKit", "kit", x=400, y=280)))
    out.append(on(4, 11, 11, place("Symbol4__390", "snare", x=160, y=330)))
    out.append(on(4, 11, 11, place("Symbol5d_187", "cymbal", x=640, y=250)))
    return out


def symbols():
    return (piano_symbols() + xylophone_symbols() + bell_symbols() + panflute_symbols() + marimba_symbols()
            + triangle_symbols() + pad_symbols())


def root_layers(scene):
    if scene != 4:
        return []
    out = ["instrument_keyboard: the keyboards, the pads and the singers"]
    for row in KEYBOARD_TABLE:
        out.append(on(4, row["page"], row["page"], place(row["class"], row["instrument"])))
        out.append(on(4, row["page"], row["page"], place("Art_NoteBurst", "n")))
    return out + scene4_layers()
