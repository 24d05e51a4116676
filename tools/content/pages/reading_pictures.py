"""The pictures beside the texts of Scene 7's reading pages 3 to 12: an instrument that plays when
tapped, or a little story that plays by itself."""

from drawing import INVISIBLE, PRESSED
from emit import ellipse, icon, on, place, rect, rrect
from motion import glow, onsets, pulse, rising_notes
from pages.instrument_clips import (drum_layers, guitar_layers, piano_layers, tambourine_layers, trumpet_layers,
                                    violin_layers, xylophone_layers)
from model import READ_PICTURE_MIDDLE
from scores import notes_of, sound_end

OUTPUT = "reading_pictures.yaml"
HEADER = ["The pictures beside the reading pages' texts: each plays its instrument, or its little story,",
          "when tapped; each rests on frame 1 until then."]

PAGES_TAKEN = {(7, p) for p in range(3, 13)}


# ---- Scene 7: the pictures beside the texts ---------------------------------------------------------

READ_BOX = READ_PICTURE_MIDDLE  # centre of the picture box beside the text (English; mirrored in Arabic)


def read_symbols():
    out = ["the button over a reading page's picture"]
    badge = [ellipse(-28, -28, 56, 56, "#F2FFFFFF", stroke=(4, "#14B8A6")),
             icon("backhand-index-pointing-up", [-20, -20, 40, 40])]
    out.append({"name": "Art_ReadPlayButton", "kind": "button",
                "up": [rect(-118, -118, 236, 236, INVISIBLE), *[{**l, "x": 88, "y": 88} for l in badge]],
                "down": [rrect(-118, -118, 236, 236, 22, PRESSED), *[{**l, "x": 88, "y": 91} for l in badge]],
                "hit": [rect(-118, -118, 236, 236, INVISIBLE)]})
    for cls in ("Symbol8_447", "Symbol17_473", "Symbol19_488", "Symbol17778_504", "Symbol44_521"):
        out.append({"name": cls, "layers": [place("Art_ReadPlayButton", "a")]})
    out.append({"name": "Symbol4_1970", "frames": 2, "layers": [
        place("Art_ReadPlayButton", "a"),
        {"frames": [2, 2], **ellipse(60, 60, 56, 56, "#FFFFC93C", stroke=(4, "#FFFFFF"))},
        {"frames": [2, 2], **icon("glowing-star", [66, 66, 44, 44])}]})

    out.append("the pictures that play: instruments, drawn as on the instrument pages")
    for name, sound, draw in (("piano", "story_piano", piano_layers), ("guitar", "story_guitar", guitar_layers),
                              ("violin", "demo_violin", violin_layers), ("drum", "story_drum", drum_layers),
                              ("xylophone", "story_xylophone", xylophone_layers),
                              ("tambourine", "story_tambourine", tambourine_layers),
                              ("trumpet", "story_trumpet", trumpet_layers)):
        end = sound_end(sound) + 10
        out.append({"name": f"Resting_Read_{name}", "frames": end, "sounds": {2: [sound]}, "layers": draw(sound, end)})
    sax = notes_of("story_sax", ["tune"])
    end = sound_end("story_sax") + 10
    out.append({"name": "Resting_Read_saxophone", "frames": end, "sounds": {2: ["story_sax"]}, "layers": [
        glow(onsets(sax), end, 130, "#55FFC93C"),
        icon("saxophone", [-100, -100, 200, 200], keys=pulse(onsets(sax), end, {"rotation": 0, "scaleX": 1, "scaleY": 1},
                                                             {"rotation": 5, "scaleX": 1.05, "scaleY": 1.05}, decay=4)),
        *rising_notes(onsets(sax), 40, 60, end, rise=120)]})

    out.append("the flute page: a hand points at a bird in a tree, who plays the flute")
    out.append({"name": "Art_HandPointer", "frames": 30, "layers": [
        rect(-118, -118, 236, 236, INVISIBLE),
        ellipse(58, 58, 56, 56, "#F2FFFFFF", stroke=(4, "#14B8A6")),
        icon("backhand-index-pointing-up", [64, 64, 44, 44],
             keys=[{"frame": 1, "x": 0, "y": 0}, {"frame": 15, "x": -4, "y": -6}, {"frame": 30, "x": 0, "y": 0}])]})
    out.append({"name": "hand1_449", "layers": [place("Art_HandPointer", "a")]})
    flute = notes_of("demo_flute", ["tune"])
    end = sound_end("demo_flute") + 10
    out.append({"name": "Resting_BirdFlute", "frames": end, "sounds": {2: ["demo_flute"]}, "layers": [
        {"frames": [2, end], **ellipse(-70, -70, 140, 140, "#40FFF59D")},
        icon("flute", [-30, -20, 110, 110], rotation=10,
             keys=pulse(onsets(flute), end, {"y": 0}, {"y": -4}, decay=3)),
        icon("bird", [-60, -70, 90, 90], keys=pulse(onsets(flute), end, {"y": 0, "rotation": 0}, {"y": -6, "rotation": -5}, decay=3)),
        *rising_notes(onsets(flute), 50, -40, end, rise=80, gap=5, size=28)]})
    out.append({"name": "Art_Branch", "layers": [place("Resting_BirdFlute", "a000", x=10, y=-30)]})
    out.append({"name": "Art_BirdTree", "layers": [
        rrect(-100, 60, 34, 70, 8, "#8D6E63"),
        ellipse(-140, -40, 130, 120, "#66BB6A"), ellipse(-124, -85, 116, 100, "#81C784"),
        {"shape": {"path": "M -80 70 Q -10 40 90 50 L 90 62 Q -10 56 -80 86 Z", "fill": "#795548"}},
        icon("cherry-blossom", [-120, -80, 30, 30]), icon("cherry-blossom", [-70, -40, 26, 26]),
        place("Art_Branch", "goodM", x=20, y=40)]})

    out.append("the trumpet page's story: a child walks up, buzzes with her lips, and the trumpet plays")
    walk = [{"frame": 1, "x": 80, "y": 60, "rotation": 0}, {"frame": 2, "x": 80, "y": 60, "rotation": 0}]
    for i, f in enumerate(range(6, 42, 4)):
        walk.append({"frame": f, "x": 80 - 28 * (f - 2) / 40, "y": 60 - (6 if i % 2 == 0 else 0), "rotation": 0})
    walk.append({"frame": 42, "x": 52, "y": 60, "rotation": 0})
    for i, f in enumerate(range(96, 200, 8)):
        walk.append({"frame": f, "x": 52, "y": 60 - (14 if i % 2 == 0 else 0), "rotation": (-8 if i % 2 == 0 else 8)})
    walk += [{"frame": 204, "x": 52, "y": 60, "rotation": 0}, {"frame": 300, "x": 52, "y": 60, "rotation": 0}]
    buzz = {"shape": {"path": "M 0 0 L 8 -8 L 16 0 L 24 -8 L 32 0 L 40 -8", "fill": "#00FFFFFF",
                      "stroke": {"width": 4, "color": "#FF7043"}}}
    out.append({"name": "Symbol680copy_2103", "frames": 300, "sounds": {42: ["lips_buzz"]}, "layers": [
        {"frames": [42, 89], **rrect(-10, -30, 70, 44, 18, "#FFFFFF", stroke=(3, "#FF7043")), "x": -10, "y": -30},
        {"frames": [42, 89], **buzz, "keys": [{"frame": 42, "x": 5, "y": -20}, {"frame": 50, "x": 7, "y": -24},
                                               {"frame": 58, "x": 5, "y": -20}, {"frame": 66, "x": 7, "y": -24},
                                               {"frame": 89, "x": 5, "y": -20}]},
        {**icon("girl", [-40, -80, 80, 80]), "keys": walk},
        {"frames": [200, 300], **icon("sparkles", [10, -40, 36, 36])},
        {"frames": [200, 300], **icon("clapping-hands", [60, -10, 44, 44])}]})
    out.append("the saxophone page's story: a cat tiptoes in, and the saxophone plays its tune")
    cat = [{"frame": 1, "x": 120, "y": 70, "rotation": 0}, {"frame": 2, "x": 120, "y": 70, "rotation": 0}]
    for i, f in enumerate(range(8, 100, 8)):
        cat.append({"frame": f, "x": 120 - 60 * (f - 2) / 98, "y": 70 - (8 if i % 2 == 0 else 0), "rotation": 0})
    cat.append({"frame": 100, "x": 60, "y": 70, "rotation": 0})
    for i, f in enumerate(range(116, 250, 10)):
        cat.append({"frame": f, "x": 60, "y": 70 - (12 if i % 2 == 0 else 0), "rotation": (-10 if i % 2 == 0 else 10)})
    cat += [{"frame": 254, "x": 60, "y": 70, "rotation": 0}, {"frame": 300, "x": 60, "y": 70, "rotation": 0}]
    out.append({"name": "action67copy3_749", "frames": 300, "sounds": {2: ["story_sax_steps"]}, "layers": [
        {**icon("cat", [-36, -70, 72, 72]), "keys": cat},
        {"frames": [254, 300], **icon("sparkles", [30, -30, 34, 34])}]})
    out.append({"name": "Art_StoryStarterTrumpet", "frames": 12})
    out.append({"name": "Art_StoryStarterSaxophone", "frames": 12})

    out.append("the singing page: two singers and a big bear who sing when tapped (the bird is a surprise clip)")
    for name, pic, sound in (("Art_ReadSingerGirl", "woman-singer", "sing_girl"),
                             ("Art_ReadSingerBoy", "man-singer", "sing_boy"),
                             ("Art_ReadBear", "bear", "sing_bear")):
        out.append({"name": name, "kind": "button", "sound": sound,
                    "up": [icon(pic, [-42, -42, 84, 84])],
                    "down": [icon(pic, [-40, -37, 80, 80])],
                    "hit": [rect(-44, -44, 88, 88, INVISIBLE)]})
    return out


def scene7_layers():
    """The pictures are children of the root, which the reading pages' code finds by name: in
    Arabic each stands mirrored across the stage, in the picture box on the left; the stories,
    whose parts stand side by side, are drawn mirrored too; the instruments are drawn as they are
    (the piano's low notes stay on the left)."""
    cx, cy = READ_BOX
    out = []

    def at(p, *layers):
        for layer in layers:  # a clip that draws nothing (a story's starter) stands anywhere
            out.append(on(7, p, p, {**layer, "mirror": layer.pop("mirror", "place")} if "x" in layer else layer))
    for p, name, cls, target in ((3, "piano", "Symbol8_447", "abc1"), (4, "guitar", "Symbol17_473", "abc2"),
                                 (5, "violin", "Symbol19_488", "abc3"), (7, "drum", "Symbol17778_504", "abc4"),
                                 (8, "xylophone", "Symbol44_521", "abc5")):
        at(p, place(f"Resting_Read_{name}", target, x=cx, y=cy + 6, scaleX=0.72, scaleY=0.72),
           place(cls, f"play_{name}", x=cx, y=cy))
    at(6, place("Resting_Read_trumpet", "sa", x=cx - 30, y=cy - 10, scaleX=0.62, scaleY=0.62, mirror="picture"),
       place("Symbol680copy_2103", "story", x=cx, y=cy, mirror="picture"),
       place("Art_StoryStarterTrumpet", "starter"))
    at(9, place("Art_BirdTree", "aaa", x=cx + 22, y=cy - 30, mirror="picture"),
       place("hand1_449", "hand", x=cx, y=cy))
    at(10, place("Resting_Read_tambourine", "ab", x=cx, y=cy, scaleX=0.72, scaleY=0.72),
       place("Symbol4_1970", "latch", x=cx, y=cy))
    at(11, place("Resting_Read_saxophone", "sa", x=cx - 30, y=cy - 10, scaleX=0.8, scaleY=0.8, mirror="picture"),
       place("action67copy3_749", "story", x=cx, y=cy, mirror="picture"),
       place("Art_StoryStarterSaxophone", "starter"))
    at(12, place("Art_ReadSingerGirl", "singGirl", x=cx - 65, y=cy - 66),
       place("Art_ReadSingerBoy", "singBoy", x=cx + 65, y=cy - 66),
       place("Art_ReadBear", "bear", x=cx - 65, y=cy + 62))
    return out


def symbols():
    return read_symbols()


def root_layers(scene):
    if scene == 7:
        return ["reading_pictures: the pictures that play beside the texts"] + scene7_layers()
    return []
