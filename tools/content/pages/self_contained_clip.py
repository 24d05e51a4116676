"""The surprises spread over the instrument, play and reading pages: little clips that rest on frame
1 until tapped and then move only themselves (a lamp, a music box, a turtle, a flower, a rocket, a
gift, a balloon, an owl, a bird)."""

import math

from drawing import INVISIBLE
from emit import ellipse, icon, linear, on, place, polygon, radial, rect, rrect
from motion import onsets, pulse, rising_notes
from scores import notes_of, sound_end


# ---- the surprises: clips that move only themselves -----------------------------------------------

def surprise_symbols():
    out = ["a stage lamp that lights and stays lit (Scene 3, the piano)"]
    lamp = [rect(-2, -138, 4, 58, "#5D4037"),
            {"shape": {"path": "M -34 -40 L 34 -40 L 22 -84 L -22 -84 Z",
                       "fill": linear(-34, 0, 34, 0, (0, "#455A64"), (0.5, "#78909C"), (1, "#455A64"))}}]
    out.append({"name": "Art_LampHit", "layers": [rect(-50, -140, 100, 140, INVISIBLE)]})
    out.append({"name": "Symbol101_571", "frames": 2, "sounds": {2: ["lamp_on"]}, "layers": [
        {"frames": [2, 2], **polygon([[-30, -30], [30, -30], [90, 200], [-90, 200]], "#55FFF59D")},
        {"frames": [2, 2], **ellipse(-60, -70, 120, 80, "#80FFF176")},
        *lamp,
        {"frames": [1, 1], **ellipse(-16, -52, 32, 30, "#B0BEC5", stroke=(2, "#78909C"))},
        {"frames": [2, 2], **ellipse(-16, -52, 32, 30, radial(0, -40, 20, (0, "#FFFFFF"), (1, "#FFEB3B")),
                                     stroke=(2, "#FBC02D"))},
        {"frames": [2, 2], **icon("sparkles", [30, -80, 40, 40])},
        {"frames": [2, 2], **icon("sparkles", [-70, -30, 34, 34])},
        place("Art_LampHit", "a")]})

    out.append("a music box that opens and plays (Scene 3, the guitar)")
    box = [rrect(-50, -10, 100, 56, 8, linear(0, -10, 0, 46, (0, "#AB47BC"), (1, "#6A1B9A")), stroke=(3, "#4A148C")),
           rrect(-40, 8, 80, 8, 4, "#FFD54F"), ellipse(-6, 22, 12, 12, "#FFD54F")]
    spin = [{"frame": 3, "scaleX": 1}, {"frame": 8, "scaleX": -1}, {"frame": 13, "scaleX": 1}, {"frame": 18, "scaleX": -1},
            {"frame": 23, "scaleX": 1}, {"frame": 30, "scaleX": 1}]
    out.append({"name": "Art_MusicBoxHit", "layers": [rect(-60, -110, 120, 160, INVISIBLE)]})
    out.append({"name": "Symbolb4copy_2021", "frames": 30, "sounds": {2: ["music_box_open"]}, "layers": [
        ellipse(-56, 36, 112, 20, "#30000000"),
        *box,
        {"frames": [1, 1], **rrect(-54, -24, 108, 18, 6, "#8E24AA", stroke=(3, "#4A148C"))},
        {"frames": [2, 30], **rrect(-54, -24, 108, 18, 6, "#8E24AA", stroke=(3, "#4A148C")), "x": -30, "y": -40,
         "rotation": -40},
        {"frames": [2, 2], **icon("woman-dancing", [-30, -90, 60, 80])},
        {"frames": [3, 30], **icon("woman-dancing", [-30, -90, 60, 80]), "keys": spin},
        {"frames": [2, 30], **icon("musical-notes", [20, -100, 36, 36])},
        {"frames": [2, 30], **icon("musical-note", [-60, -80, 30, 30])},
        place("Art_MusicBoxHit", "a")]})

    out.append("a turtle that walks slowly across the bottom of the page (Scene 3, the electric guitar), head first")
    start, end, y = 110, 690, 432

    def along(f):
        return round(start + (end - start) * (f - 2) / 284, 2)
    walk = [{"frame": 1, "x": start, "y": y}, {"frame": 2, "x": start, "y": y}, {"frame": 286, "x": end, "y": y}]
    # the turtle rocks from foot to foot as it goes
    steps = [{"frame": 1, "x": start, "y": y, "rotation": 0}, {"frame": 2, "x": start, "y": y, "rotation": 0}]
    for i, f in enumerate(range(14, 286, 12)):
        steps.append({"frame": f, "x": along(f), "y": y - (3 if i % 2 == 0 else 0), "rotation": 4 if i % 2 == 0 else -3})
    steps.append({"frame": 286, "x": end, "y": y, "rotation": 0})
    out.append({"name": "Art_TurtleHit", "layers": [rect(-50, -40, 100, 72, INVISIBLE)]})
    turtle_notes = []
    for i, f in enumerate(range(6, 270, 40)):
        x = along(f) + 30  # over its head
        turtle_notes.append({"frames": [f, f + 30], **icon("musical-note", [-14, -14, 28, 28]),
                             "keys": [{"frame": f, "x": x, "y": y - 40, "alpha": 1},
                                      {"frame": f + 30, "x": x + 10, "y": y - 90, "alpha": 0}]})
    out.append({"name": "Symbol17_1988", "frames": 290, "sounds": {2: ["story_turtle_walk"]}, "layers": [
        *turtle_notes,
        {"symbol": "Art_TurtleStill", "keys": steps},
        {"name": "a", "symbol": "Art_TurtleHit", "keys": walk}]})
    # The turtle of the picture set looks left; it walks right, so it is drawn turned round.
    out.append({"name": "Art_TurtleStill", "layers": [ellipse(-40, 18, 80, 14, "#30000000"),
                                                      icon("turtle", [-44, -44, 88, 88], scaleX=-1)]})

    out.append("a flower that grows and opens, and stays (Scene 3, the tambourine)")
    out.append({"name": "Art_FlowerHit", "layers": [rect(-50, -170, 100, 210, INVISIBLE)]})
    grow = [{"frame": 1, "scaleX": 0.2, "scaleY": 0.2, "y": -40}, {"frame": 2, "scaleX": 0.2, "scaleY": 0.2, "y": -40},
            {"frame": 30, "scaleX": 1.05, "scaleY": 1.05, "y": -150}, {"frame": 34, "scaleX": 1, "scaleY": 1, "y": -146},
            {"frame": 40, "scaleX": 1, "scaleY": 1, "y": -146}]
    stem = [{"frame": 2, "scaleY": 0.05}, {"frame": 30, "scaleY": 1}, {"frame": 40, "scaleY": 1}]
    out.append({"name": "Symbol42_2041", "frames": 40, "sounds": {2: ["flower_grow"]}, "layers": [
        {"frames": [2, 40], **rect(-3, -120, 6, 120, "#43A047"), "keys": stem},
        {"frames": [1, 1], **icon("seedling", [-24, -56, 48, 48])},
        {"frames": [2, 40], **icon("sunflower", [-40, -40, 80, 80]), "keys": grow[1:]},
        {"frames": [24, 40], **icon("sparkles", [30, -190, 36, 36])},
        rrect(-34, -20, 68, 54, 10, linear(0, -20, 0, 34, (0, "#E57373"), (1, "#C62828")), stroke=(3, "#8E2424")),
        rrect(-40, -26, 80, 14, 6, "#D84343"),
        place("Art_FlowerHit", "a")]})

    out.append("a rocket of notes that flies up and bursts into coloured sparks (Scene 4, the drum), in the open")
    # From its pad at the bottom left it flies up into the open left of the drum, clear of the
    # buttons at the top, and bursts there.
    bx, by = 40, -200
    fly = [{"frame": 1, "x": 0, "y": 0, "rotation": -45}, {"frame": 2, "x": 0, "y": 6, "rotation": -45},
           {"frame": 6, "x": 0, "y": 0, "rotation": -45}, {"frame": 26, "x": bx, "y": by, "rotation": -38}]

    def on_path(f):
        t = (f - 6) / 20
        return round(bx * t, 1), round(by * t, 1)
    trail = []
    for i, f in enumerate(range(8, 26, 3)):
        x, y = on_path(f)
        trail.append({"frames": [f, f + 14], **icon("musical-note" if i % 2 else "musical-notes", [-14, -14, 28, 28]),
                      "keys": [{"frame": f, "x": x, "y": y + 40, "alpha": 1},
                               {"frame": f + 14, "x": x + (12 if i % 2 else -12), "y": y + 70, "alpha": 0}]})
    burst = [{"frames": [26, 34], **ellipse(-30, -30, 60, 60, radial(0, 0, 30, (0, "#FFFFFFFF"), (1, "#00FFF59D"))),
              "keys": [{"frame": 26, "x": bx, "y": by, "scaleX": 0.3, "scaleY": 0.3, "alpha": 1},
                       {"frame": 34, "x": bx, "y": by, "scaleX": 2.2, "scaleY": 2.2, "alpha": 0}]}]
    spark_colours = ["#FF5C8A", "#FFC83D", "#3D8BFF", "#2DB84C", "#8E5CF0", "#FF8C42"]
    for k in range(12):
        angle = k * 30
        ray = {"shape": {"path": "M 16 0 L 46 0", "stroke": {"width": 6, "color": spark_colours[k % 6]}}}
        burst.append({"frames": [26, 44], **ray,
                      "keys": [{"frame": 26, "x": bx, "y": by, "rotation": angle, "scaleX": 0.3, "scaleY": 0.3,
                                "alpha": 1},
                               {"frame": 36, "x": bx, "y": by, "rotation": angle, "scaleX": 1.2, "scaleY": 1.2,
                                "alpha": 1},
                               {"frame": 44, "x": bx, "y": by, "rotation": angle, "scaleX": 1.5, "scaleY": 1.5,
                                "alpha": 0}]})
    for k in range(6):
        a = math.radians(k * 60 + 30)
        dx, dy = round(80 * math.cos(a), 1), round(80 * math.sin(a), 1)
        burst.append({"frames": [28, 48], **icon("star" if k % 2 else "sparkles", [-14, -14, 28, 28]),
                      "keys": [{"frame": 28, "x": bx, "y": by, "alpha": 1, "rotation": 0},
                               {"frame": 48, "x": bx + dx, "y": by + dy + 20, "alpha": 0, "rotation": 90}]})
    out.append({"name": "Art_RocketHit", "layers": [rect(-60, -72, 120, 124, INVISIBLE)]})
    out.append({"name": "Symbol11_219", "frames": 60, "sounds": {2: ["rocket_notes"]}, "layers": [
        ellipse(-40, 30, 80, 18, "#30000000"),
        rrect(-36, 30, 72, 12, 6, "#78909C"),
        *trail,
        {"frames": [1, 26], **icon("rocket", [-40, -60, 80, 80]), "keys": fly},
        {"frames": [27, 60], **icon("rocket", [-40, -60, 80, 80]), "rotation": -45,
         "keys": [{"frame": 27, "y": 40, "alpha": 0}, {"frame": 40, "y": 40, "alpha": 0}, {"frame": 60, "y": 0, "alpha": 1}]},
        *burst,
        place("Art_RocketHit", "a")]})

    out.append("a present that opens and stays open (Scene 4, the drum)")
    out.append({"name": "Art_GiftHit", "layers": [rect(-56, -80, 112, 130, INVISIBLE)]})
    out.append({"name": "Symbolb4copy3_2099", "frames": 2, "sounds": {2: ["gift_open"]}, "layers": [
        ellipse(-50, 36, 100, 18, "#30000000"),
        {"frames": [1, 1], **icon("wrapped-gift", [-50, -60, 100, 100])},
        {"frames": [2, 2], **icon("teddy-bear", [-40, -86, 80, 80])},
        {"frames": [2, 2], **rrect(-44, -6, 88, 52, 6, "#E53935", stroke=(3, "#B71C1C"))},
        {"frames": [2, 2], **rect(-8, -6, 16, 52, "#FFD54F")},
        {"frames": [2, 2], **rrect(-50, -20, 100, 20, 6, "#EF5350", stroke=(3, "#B71C1C")), "x": 46, "y": -40,
         "rotation": 30},
        {"frames": [2, 2], **icon("sparkles", [-70, -90, 40, 40])},
        {"frames": [2, 2], **icon("party-popper", [30, -100, 44, 44])},
        place("Art_GiftHit", "a")]})

    out.append("a balloon that blows up and floats, and stays up (Scene 4, the tambourine)")
    up = [{"frame": 1, "x": 0, "y": 0, "scaleX": 0.8, "scaleY": 0.72}, {"frame": 2, "x": 0, "y": 0, "scaleX": 0.8, "scaleY": 0.72},
          {"frame": 40, "x": 0, "y": -10, "scaleX": 1.2, "scaleY": 1.2}, {"frame": 71, "x": 14, "y": -150, "scaleX": 1.2, "scaleY": 1.2},
          {"frame": 80, "x": 14, "y": -150, "scaleX": 1.2, "scaleY": 1.2}]
    # the hit area grows with the balloon, so that the little one keeps clear of the tambourine
    hit = [{k: v for k, v in key.items()} for key in up]
    out.append({"name": "Art_BalloonHit", "layers": [rect(-45, -100, 90, 172, INVISIBLE)]})  # its string too
    out.append({"name": "Art_Balloon", "layers": [
        {"shape": {"path": "M 0 -4 Q 8 20 -4 40 Q -12 56 4 70", "fill": "#00FFFFFF", "stroke": {"width": 2, "color": "#8D6E63"}}},
        icon("balloon", [-44, -96, 88, 100])]})
    out.append({"name": "Symbol25copy_2071", "frames": 80, "sounds": {2: ["balloon_up"]}, "layers": [
        place("Art_Balloon", keys=up),
        {"frames": [2, 40], **icon("dashing-away", [-20, -20, 40, 40]),
         "keys": [{"frame": 2, "x": -50, "y": 10, "alpha": 1}, {"frame": 40, "x": -70, "y": 0, "alpha": 0}]},
        {"frames": [60, 80], **icon("sparkles", [30, -190, 34, 34])},
        {"name": "a", "symbol": "Art_BalloonHit", "keys": hit}]})

    out.append("an owl that hushes every sound, then hoots (Scene 4, the drum kit)")
    out.append({"name": "Art_OwlHit", "layers": [rect(-62, -60, 124, 104, INVISIBLE)]})
    owl = [{"frame": 1, "y": 0, "rotation": 0}, {"frame": 2, "y": 0, "rotation": 0}, {"frame": 14, "y": -8, "rotation": -8},
           {"frame": 26, "y": 0, "rotation": 8}, {"frame": 38, "y": -8, "rotation": -8}, {"frame": 50, "y": 0, "rotation": 8},
           {"frame": 62, "y": -6, "rotation": 0}, {"frame": 72, "y": 0, "rotation": 0}]
    out.append({"name": "sprite45_136", "frames": 72, "sounds": {2: ["owl_hoot"]}, "layers": [
        rrect(-60, 36, 120, 10, 5, "#8D6E63"),
        icon("owl", [-48, -60, 96, 96], keys=owl),
        {"frames": [2, 20], **icon("shushing-face", [-20, -20, 40, 40]),
         "keys": [{"frame": 2, "x": 54, "y": -60, "alpha": 1}, {"frame": 20, "x": 64, "y": -80, "alpha": 0}]},
        *rising_notes([24, 40, 56], -40, -50, 72, spread=20, rise=60, size=28),
        place("Art_OwlHit", "a")]})

    out.append("a little bird that sings high (Scene 7, singing together)")
    bird = [icon("bird", [-46, -46, 92, 92])]
    out.append({"name": "Art_BirdButton", "kind": "button", "up": bird, "down": [{**bird[0], "y": 3}],
                "hit": [rect(-50, -50, 100, 100, INVISIBLE)]})
    song = notes_of("bird_song", ["tweet"])
    end = sound_end("bird_song") + 6
    out.append({"name": "Symbol68_1968", "frames": end, "sounds": {2: ["bird_song"]}, "layers": [
        rrect(-70, 44, 140, 12, 6, "#8D6E63"),
        icon("cherry-blossom", [50, 20, 34, 34]),
        place("Art_BirdButton", "a", keys=pulse(onsets(song), end, {"y": 0, "rotation": 0}, {"y": -6, "rotation": -6}, decay=2)),
        *rising_notes(onsets(song), 30, -40, end, spread=30, rise=70, gap=8, size=26)]})
    return out


def surprise_layers(scene):
    places = {3: [(3, "Symbol101_571", "lamp", 690, 230), (4, "Symbolb4copy_2021", "musicBox", 160, 330),
                  (5, "Symbol17_1988", "turtle", 0, 0), (9, "Symbol42_2041", "flower", 670, 330)],
              4: [(9, "Symbol11_219", "rocket", 110, 380), (9, "Symbolb4copy3_2099", "gift", 690, 380),
                  (10, "Symbol25copy_2071", "balloon", 66, 356), (11, "sprite45_136", "owl", 720, 146)],
              7: [(12, "Symbol68_1968", "bird", 690, 250)]}
    # The reading pages' pictures stand mirrored in Arabic, in the picture box on the left.
    mirror = {"mirror": "picture"} if scene == 7 else {}
    return [on(scene, p, p, place(cls, name, x=x, y=y, **mirror)) for p, cls, name, x, y in places.get(scene, [])]


OUTPUT = "self_contained_clip.yaml"
HEADER = ["The little surprise clips of the instrument, play and reading pages: each one rests on frame 1",
          "until tapped, then moves only itself."]


def symbols():
    return surprise_symbols()


def root_layers(scene):
    return surprise_layers(scene)
