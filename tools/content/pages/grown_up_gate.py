"""The grown-up's gate (src/shell/grown_up_gate.cpp): a panel over the whole screen that stands
before every address the app opens outside itself (and, in kiosk mode, before quitting). A written
instruction on one side, which the code fills with the numbers to tap as words, a keypad of the
digits 1 to 9 on the other, whose keys the code shuffles, a close button in the corner and three
dots that fill as the right digits are tapped. In Arabic the panel runs right to left and the keys
show Arabic-Indic digits.

The gate stands, hidden, on the start screen and on the main menu, above everything else there.
Frame 1 is empty (closed); frames 2, 3 and 4 hold the gate in Arabic, English and French; frame 5
holds it before a language is chosen, the instruction in all three."""

from drawing import INVISIBLE, mirrored
from emit import FONT_ARABIC, FONT_LATIN, ellipse, icon, linear, on, place, rect, rrect
from model import SCENES

OUTPUT = "grown_up_gate.yaml"
HEADER = ["The grown-up's gate: a written instruction and a shuffled keypad before anything leaves the app."]

GATE = "GrownUpGate"
INSTANCE = "grownUpGate"
DOTS = "GrownUpGateDots"
CLOSE = "Art_GateClose"

LANGUAGE_FRAMES = {1: 2, 2: 3, 3: 4}  # language -> frame
EVERY_LANGUAGE = 5
LAST = EVERY_LANGUAGE

INK = "#3D2C8D"
CARD = (40, 24, 720, 432)
KEY = 92          # a key's side
KEY_GAP = 12
KEYPAD = (428, 130)  # top-left corner of the keypad (English)
COLUMN = (64, 344)   # the instruction's column: left edge and width (English)
CLOSE_AT = (668, 40)
CLOSE_SIZE = 72
DOTS_Y = 360
DOT = 32
DOT_STEP = 44

ARABIC_DIGITS = "٠١٢٣٤٥٦٧٨٩"


def key_symbol(digit, arabic):
    return f"Art_GateKey{'Ar' if arabic else ''}_{digit}"


def key_button(digit, arabic):
    """A keypad key: a raised square with its digit; pressed, it sinks."""
    label = ARABIC_DIGITS[digit] if arabic else str(digit)
    font = FONT_ARABIC if arabic else FONT_LATIN
    # Noto Sans Arabic sets its digits low in a tall line: the box starts higher to centre them.
    box_y = -12 if arabic else 10

    def face(dy, top, bottom):
        return [rrect(0, 7, KEY, KEY, 22, "#3E2F8F"),
                rrect(0, dy, KEY, KEY, 22, linear(0, dy, 0, dy + KEY, (0, top), (1, bottom)), stroke=(3, "#FFFFFF")),
                {"text": {"string": label, "box": [0, box_y + dy, KEY, KEY - box_y], "font": font, "size": 54,
                          "bold": True, "color": "#FFFFFF", "align": "centre", **({"rtl": True} if arabic else {})}}]
    return {"name": key_symbol(digit, arabic), "kind": "button",
            "up": face(0, "#A594FF", "#6C58E0"),
            "down": face(5, "#8B78F2", "#5743C9"),
            "hit": [rect(-4, -4, KEY + 8, KEY + 11, INVISIBLE)]}


def close_button():
    s = CLOSE_SIZE

    def face(dy):
        return [ellipse(0, 5, s, s, "#B23A3A"),
                ellipse(0, dy, s, s, linear(0, dy, 0, dy + s, (0, "#FF8C8C"), (1, "#E24B4B")), stroke=(3, "#FFFFFF")),
                icon("cross-mark", [16, 16 + dy, s - 32, s - 32])]
    return {"name": CLOSE, "kind": "button", "up": face(0), "down": face(4),
            "hit": [rect(-4, -4, s + 8, s + 13, INVISIBLE)]}


def dots_symbol():
    """Three dots; frame n + 1 shows the first n filled."""
    layers = []
    for n in range(4):
        for k in range(3):
            x = k * DOT_STEP
            filled = k < n
            layers.append({"frames": [n + 1, n + 1],
                           **ellipse(x, 0, DOT, DOT, "#6C58E0" if filled else "#FFFFFF", stroke=(4, "#6C58E0"))})
    return {"name": DOTS, "frames": 4, "layers": layers}


def instruction_field(language, box, size):
    arabic = language == 1
    t = {"string": "", "box": box, "font": FONT_ARABIC if arabic else FONT_LATIN, "size": size, "bold": True,
         "color": INK, "align": "centre"}
    if arabic:
        t["rtl"] = True
    return {"name": f"say{language}", "text": t}


def gate_layers(frame, lang):
    """The layers of one shown frame; lang 0 mirrors the panel for Arabic (ar first in LANGS)."""
    first = last = frame
    at = lambda layer: {"frames": [first, last], **layer}
    col_x, col_w = mirrored(COLUMN[0], COLUMN[1], lang), COLUMN[1]
    out = [at(icon("locked", [col_x + col_w / 2 - 30, 44, 60, 60]))]
    if frame == EVERY_LANGUAGE:
        # Before a language is chosen: Arabic, English and French, one under the other.
        out += [at(instruction_field(1, [col_x, 104, col_w, 88], 21)),
                at(instruction_field(2, [col_x, 200, col_w, 66], 21)),
                at(instruction_field(3, [col_x, 276, col_w, 66], 21))]
    else:
        language = {v: k for k, v in LANGUAGE_FRAMES.items()}[frame]
        box = [col_x, 118 if language == 1 else 138, col_w, 220 if language == 1 else 200]
        out.append(at(instruction_field(language, box, 34)))
    # The dots under the instruction; in Arabic they fill from the right (placed mirrored).
    dots_w = 2 * DOT_STEP + DOT
    dots_x = col_x + (col_w - dots_w) / 2
    if lang == 0:
        out.append(at(place(DOTS, "entered", x=dots_x + dots_w, y=DOTS_Y, scaleX=-1)))
    else:
        out.append(at(place(DOTS, "entered", x=dots_x, y=DOTS_Y)))
    out.append(at(place(CLOSE, "btnClose", x=mirrored(CLOSE_AT[0], CLOSE_SIZE, lang), y=CLOSE_AT[1])))
    # Key d on place d of the keypad, in reading order; the code shuffles them on every showing.
    for d in range(1, 10):
        row, col = divmod(d - 1, 3)
        x = KEYPAD[0] + col * (KEY + KEY_GAP)
        out.append(at(place(key_symbol(d, lang == 0), f"key{d}", x=mirrored(x, KEY, lang),
                            y=KEYPAD[1] + row * (KEY + KEY_GAP))))
    return out


def gate_symbol():
    x, y, w, h = CARD
    shown = [2, LAST]
    layers = [
        "frame 1 is empty: the gate is closed",
        # One translucent layer over the screen and an opaque card of one colour: the gate's
        # opening frame draws the whole stage, and large blends and gradients are what cost there.
        {"frames": shown, **rect(0, 0, 800, 480, "#B81E1436")},
        {"frames": shown, **rrect(x, y, w, h, 34, "#F6F3FF", stroke=(6, "#8C7AE6"))},
    ]
    for language, frame in LANGUAGE_FRAMES.items():
        layers.append(f"language {language}")
        layers += gate_layers(frame, 0 if language == 1 else 1)
    layers.append("no language chosen yet")
    layers += gate_layers(EVERY_LANGUAGE, 1)
    labels = {f"language {k}": f for k, f in LANGUAGE_FRAMES.items()}
    labels["every language"] = EVERY_LANGUAGE
    return {"name": GATE, "frames": LAST, "labels": labels, "layers": layers}


def symbols():
    out = ["the keys: digits 1 to 9, and in Arabic ١ to ٩"]
    out += [key_button(d, arabic) for arabic in (False, True) for d in range(1, 10)]
    out += ["the close button and the dots", close_button(), dots_symbol(), "the gate", gate_symbol()]
    return out


def root_layers(scene):
    """The gate, above everything else, on the screens where something may leave the app."""
    if scene not in (1, 2):
        return []
    menu = SCENES[scene]["menu"]
    return [on(scene, menu, menu, place(GATE, INSTANCE))]
