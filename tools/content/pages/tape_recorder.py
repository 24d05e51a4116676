"""The record and play buttons of the play section's keyboard and pad pages (Scene 4 pages 3 to 11):
a round red record button and a round green play button side by side in the top corner that the
home and back tiles leave free (the top right; the top left in Arabic, where the pair moves across
but is not turned over: a play triangle points right in every language, as on any player). The clip `tape`
rests on frame 1; while it records it loops its frames labelled "recording", where a ring pulses out
of the record button, and while it plays back those labelled "playing", where the ring pulses out of
the play button. The recorder of the play section (src/activities/tape_recorder.cpp) drives it.
"""

from drawing import INVISIBLE
from emit import ellipse, on, place, polygon, radial

OUTPUT = "tape_recorder.yaml"
HEADER = ["The record and play buttons of the keyboard and pad pages of the play section (Scene 4",
          "pages 3 to 11)."]

PAGES = (3, 11)
AT = (716, 44)        # centre of the pair (English places; moved across in Arabic)
R = 34                # radius of each button: 68 units across
GAP = 80              # between the two centres
RECORDING = (2, 25)   # one second of pulse, looped
PLAYING = (26, 49)


def disc(cx, top, colour, dark, light, dy=0):
    """A round tile: its shadow, a rim and a domed face."""
    return [ellipse(cx - R, top - R + 6, 2 * R, 2 * R, "#40000000"),
            ellipse(cx - R, top - R + dy, 2 * R, 2 * R,
                    radial(cx - 10, top - 12 + dy, 2 * R, (0, light), (0.55, colour), (1, dark)),
                    stroke=(4, "#FFFFFF"))]


def record_face(dy, lit):
    face = disc(0, 0, "#E53935" if not lit else "#FF5A52", "#B71C1C", "#FF8A80", dy)
    # the dot of a recorder, and a shine on it
    return face + [ellipse(-14, -14 + dy, 28, 28, "#FFFFFF" if lit else "#FFEBEE", stroke=(3, "#C62828")),
                   ellipse(-8, -9 + dy, 9, 6, "#B0FFFFFF")]


def play_face(dy, lit):
    face = disc(0, 0, "#43A047" if not lit else "#5CC460", "#1B5E20", "#A5D6A7", dy)
    return face + [polygon([[-10, -16 + dy], [18, dy], [-10, 16 + dy]], "#FFFFFF" if not lit else "#FFFDE7")]


def button(name, face):
    return {"name": name, "kind": "button", "up": face(0, False), "down": face(4, True),
            "hit": [ellipse(-R - 4, -R - 4, 2 * R + 8, 2 * R + 10, INVISIBLE)]}


def pulse(cx, frames, colour):
    """A ring that grows out of a button and fades, once over the run of frames."""
    first, last = frames
    return {"frames": [first, last], **ellipse(-R, -R, 2 * R, 2 * R, "#00FFFFFF", stroke=(6, colour)),
            "keys": [{"frame": first, "x": cx, "y": 0, "scaleX": 1, "scaleY": 1, "alpha": 0.9},
                     {"frame": last, "x": cx, "y": 0, "scaleX": 1.45, "scaleY": 1.45, "alpha": 0}]}


def symbols():
    rec_x, play_x = -GAP / 2, GAP / 2
    return [
        "record and play: two round buttons, a ring pulsing out of the one that runs",
        button("Art_TapeRecordButton", record_face),
        button("Art_TapePlayButton", play_face),
        {"name": "Tape_Recorder", "frames": PLAYING[1], "labels": {"recording": RECORDING[0], "playing": PLAYING[0]},
         "layers": [
             pulse(rec_x, RECORDING, "#FF5252"),
             {"frames": [RECORDING[0], RECORDING[1]], **ellipse(rec_x - R - 6, -R - 6, 2 * R + 12, 2 * R + 12,
                                                                "#00FFFFFF", stroke=(4, "#FFCDD2"))},
             pulse(play_x, PLAYING, "#69F0AE"),
             place("Art_TapeRecordButton", "rec", x=rec_x, y=0),
             place("Art_TapePlayButton", "play", x=play_x, y=0),
         ]},
    ]


def root_layers(scene):
    if scene != 4:
        return []
    return ["tape_recorder: record and play on the keyboard and pad pages",
            on(4, PAGES[0], PAGES[1], {**place("Tape_Recorder", "tape", x=AT[0], y=AT[1]), "mirror": "place"})]
