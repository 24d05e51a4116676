"""The songs section: the song players of pages 3 to 10 (the m groups of assets/tables/
exclusive_players.txt), a round button with the song's picture that hops while notes float up and
ends with its music; then the choir and the dancers of its last two pages, who each sound a note or
a beat when tapped."""

import scores
from drawing import FPS, INVISIBLE, PRESSED, dimmed
from emit import ellipse, icon, linear, on, place, polygon, radial, rect, rrect
from model import (PLAYER_R, PLAYER_TABLE, SCENE_TABLE, SONG_GROUPS, SONG_STAGE_PAGES, SONGS, picture,
                   picture_symbol_name)

OUTPUT = "songs.yaml"
HEADER = ["The song players of the songs section: a round button with the song's picture; while the",
          "song plays the picture hops and notes float up. Then the choir and the dancers of its last",
          "two pages, who each sound a note or a beat when tapped."]


# ---- song players --------------------------------------------------------------------------------

def lerp(a, b, t):
    return a + (b - a) * t


def player_symbol(cls, end, sound, pic, colour, radius, caption):
    r = radius
    pw = r * 1.3
    layers = [
        {"frames": [2, end], **ellipse(-r - 12, -r - 12, 2 * r + 24, 2 * r + 24, "#66" + colour[1:]),
         "keys": pulse_keys(2, end, 12, ("scaleX", "scaleY"), 1.0, 1.1)},
        {"frames": [1, end], **ellipse(-r, -r + 6, 2 * r, 2 * r, "#33000000")},
        {"frames": [1, end], **ellipse(-r, -r, 2 * r, 2 * r,
                                       radial(-r * 0.3, -r * 0.35, r * 1.4, (0, "#FFFFFF"), (1, colour)),
                                       stroke=(5, "#FFFFFF"))},
        {"frames": [1, 1], **picture(pic, -pw / 2, -pw / 2, pw)},
        {"frames": [2, end], **place(picture_symbol_name(pic)),
         "keys": bounce_keys(2, end, 8, -pw / 2, -pw / 2, pw / 200)},
        {"frames": [1, 1], **ellipse(r * 0.38, r * 0.38, r * 0.62, r * 0.62, "#FFFFFF", stroke=(3, colour))},
        {"frames": [1, 1], **polygon([[r * 0.6, r * 0.52], [r * 0.6, r * 0.86], [r * 0.9, r * 0.69]], colour)},
    ]
    layers += player_notes(end, r)
    layers.append({"frames": [1, end], **place(caption, y=r + 10)})
    layers.append({"frames": [1, end], **place(f"Art_PlayerHit{r}", "a")})
    return {"name": cls, "frames": end, "sounds": {2: [sound]}, "layers": layers}


def pulse_keys(first, last, period, props, lo, hi):
    keys = []
    f, up = first, True
    while f < last:
        keys.append({"frame": f, **{p: (lo if up else hi) for p in props}})
        f += period
        up = not up
    keys.append({"frame": last, **{p: lo for p in props}})
    return keys


def bounce_keys(first, last, period, x, y, scale):
    """Hops of the picture while its song plays: up and a little bigger, then back, about its centre."""
    keys = []
    f, up = first, False
    while f < last:
        s = scale * (1.08 if up else 1.0)
        half = 100 * s
        keys.append({"frame": f, "x": round(x + 100 * scale - half, 2),
                     "y": round(y + 100 * scale - half - (8 if up else 0), 2), "scaleX": round(s, 4),
                     "scaleY": round(s, 4)})
        f += period
        up = not up
    keys.append({"frame": last, "x": x, "y": y, "scaleX": scale, "scaleY": scale})
    return keys


def player_notes(end, r):
    """Notes that float up out of the player while it plays, one every 16 frames, each for 40."""
    out = []
    life, every = 40, 16
    start, i = 2, 0
    while start < end:
        last = min(end, start + life - 1)
        x0 = (-0.45 if i % 2 == 0 else 0.45) * r
        x1 = x0 + (-14 if i % 2 == 0 else 14)
        y0, y1 = -0.3 * r, -r - 44
        t = (last - start) / (life - 1)
        name = "musical-note" if i % 3 != 2 else "musical-notes"
        out.append({"frames": [start, last], **icon(name, [-15, -15, 30, 30]),
                    "keys": [{"frame": start, "x": round(x0, 1), "y": round(y0, 1), "alpha": 1},
                             {"frame": last, "x": round(lerp(x0, x1, t), 1), "y": round(lerp(y0, y1, t), 1),
                              "alpha": round(lerp(1, 0, t), 3)}]})
        start += every
        i += 1
    return out


# Each song page plays its own song: the first player with the whole band, the others each on one
# instrument (its piece in the sound bank is piece_<song>_<instrument>).
# Each song page plays its own song: the first player with the whole band, the others each on one
# instrument (its piece in the sound bank is piece_<song>_<instrument>).
PIECE_SOLOS = ("piano", "xylophone", "flute", "violin", "guitar")


def piece_instrument(group, player):
    """What player `player` (0 for m1) of song page `group` (0 for the first) plays on."""
    return "band" if player == 0 else PIECE_SOLOS[(group + player - 1) % len(PIECE_SOLOS)]


def piece_of(group, player):
    """The sound of player `player` (0 for m1) of song page `group` (0 for the first)."""
    return f"piece_{SONGS[group][0][5:]}_{piece_instrument(group, player)}"


def player_end(sound):
    """The last frame of a player whose music starts on its frame 2: the frame its music ends on."""
    return 2 + round(scores.seconds(sound) * FPS)


def player_layout(count):
    """Centres and radius of the players of one page."""
    if count == 4:
        return PLAYER_R, [(260, 150), (540, 150), (260, 330), (540, 330)]
    if count == 5:
        return PLAYER_R, [(170, 150), (400, 150), (630, 150), (285, 330), (515, 330)]
    if count == 6:
        return PLAYER_R, [(170, 150), (400, 150), (630, 150), (170, 330), (400, 330), (630, 330)]
    raise ValueError(count)


def song_symbols():
    out = ["round hit areas of the players"]
    for r in (PLAYER_R,):
        out.append({"name": f"Art_PlayerHit{r}", "kind": "button",
                    "up": [ellipse(-r, -r, 2 * r, 2 * r, INVISIBLE)],
                    "down": [ellipse(-r, -r, 2 * r, 2 * r, PRESSED)],
                    # the round button and the instrument's name under it
                    "hit": [rect(-r - 4, -r - 4, 2 * r + 8, 2 * r + 12, INVISIBLE),
                            rect(-100, r + 4, 200, 52, INVISIBLE)]})
    _, player_frames = player_pages()
    for g, (p, group) in enumerate(zip(player_frames, SONG_GROUPS)):
        out.append(f"page {p}: group {g + 1}, {SONGS[g][4][1]}")
        r, _ = player_layout(len(group))
        song = SONGS[g]
        for i, cls in enumerate(group):
            inst, sound = piece_instrument(g, i), piece_of(g, i)
            out.append(player_symbol(cls, player_end(sound), sound, inst, song[2], r, f"LangCaption_Piece_{inst}"))
    return out


# ---- the song's own bridge -----------------------------------------------------------------------------

def london_bridge_symbol():
    """The old London Bridge of the song, in a 200 x 200 box: a stone bridge of three round arches
    over the river, lamps on its parapet and a little boat sailing under it."""
    stone = linear(0, 80, 0, 170, (0, "#EBD3A6"), (1, "#C29863"))
    edge = "#7E5F3A"
    spring = 170  # where the arches stand in the water
    arches = [(190, 138, 26, 58), (128, 72, 28, 64), (62, 10, 26, 58)]  # right foot, left foot, radii
    face = f"M 2 92 H 198 V {spring} H 190 " + " ".join(
        f"A {rx} {ry} 0 0 0 {b} {spring} H {nxt}"
        for (a, b, rx, ry), nxt in zip(arches, (128, 62, 2))) + " Z"
    water = linear(0, 146, 0, 196, (0, "#6FD0FA"), (1, "#1E7FD6"))
    layers = [
        {"shape": {"path": "M 0 152 Q 25 144 50 152 T 100 152 T 150 152 T 200 152 V 190 Q 200 196 194 196 H 6 "
                           "Q 0 196 0 190 Z", "fill": water}},
        icon("sailboat", [142, 128, 40, 40]),
        {"shape": {"path": face, "fill": stone, "stroke": {"width": 3, "color": edge}}},
        # the ring of stones round each arch
        *[{"shape": {"path": f"M {a - 1} {spring} A {rx - 1} {ry - 1} 0 0 0 {b + 1} {spring}", "fill": "#00FFFFFF",
                     "stroke": {"width": 7, "color": "#F3DFBB"}}} for a, b, rx, ry in arches],
        # a course of stones along the top, over the arches
        rect(2, 102, 196, 2, "#A88454"),
        *[rect(x, 92, 2, 10, "#A88454") for x in range(16, 190, 24)],
        # the parapet, with its coping and little openings
        rrect(0, 74, 200, 20, 4, linear(0, 74, 0, 94, (0, "#D9B786"), (1, "#B58D59")), stroke=(3, edge)),
        *[rrect(11 + 20 * k, 80, 9, 10, 4, "#8C6B42") for k in range(9)],
        rrect(-2, 70, 204, 7, 3, "#CFAA74", stroke=(2, edge)),
        # two lamps on the parapet
        *[layer for x in (34, 166) for layer in (
            ellipse(x - 15, 31, 30, 30, "#40FFF59D"),
            rect(x - 2, 50, 4, 22, "#37474F"),
            ellipse(x - 8, 38, 16, 16, radial(x, 46, 11, (0, "#FFFDE7"), (1, "#FFCA28")), stroke=(2, "#37474F")))],
        # ripples where the arches meet the water
        *[{"shape": {"path": f"M {x - 12} {y} Q {x} {y - 5} {x + 12} {y}", "fill": "#00FFFFFF",
                     "stroke": {"width": 3, "color": "#C8EEFF"}}} for x, y in ((36, 184), (100, 188), (164, 184))],
    ]
    return {"name": "Art_PicLondonBridge", "layers": layers}


# ---- the stage and the dance floor of the songs section ----------------------------------------------

def at(keys, frame):
    """The values of `keys` (sorted by frame, each with every property) at `frame`, tweened."""
    if frame <= keys[0]["frame"]:
        return {k: v for k, v in keys[0].items() if k != "frame"}
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame <= b["frame"]:
            t = (frame - a["frame"]) / (b["frame"] - a["frame"])
            return {k: round(lerp(a[k], b[k], t), 3) for k in a if k != "frame"}
    return {k: v for k, v in keys[-1].items() if k != "frame"}


def looped(layer, keys, loop):
    """`layer` shown from the first to the last of its `keys` (frames counted on from 1, possibly past
    `loop`) in a clip of `loop` frames that repeats: a run that passes the end goes on from frame 1."""
    first, last = keys[0]["frame"], keys[-1]["frame"]
    if last <= loop:
        return [{"frames": [first, last], **layer, "keys": keys}]
    head = [k for k in keys if k["frame"] < loop] + [{"frame": loop, **at(keys, loop)}]
    tail = [{"frame": loop + 1, **at(keys, loop + 1)}] + [k for k in keys if k["frame"] > loop + 1]
    return [{"frames": [first, loop], **layer, "keys": head},
            {"frames": [1, last - loop], **layer,
             "keys": [{**k, "frame": k["frame"] - loop} for k in tail]}]


def floating_notes(loop, count, life, rise, drift, phase=0, size=30, x=0, y=0):
    """Notes that float up from (x, y) and fade, `count` every `loop` frames."""
    out = []
    for i in range(count):
        start = 1 + (phase + i * loop // count) % loop
        dx = drift if i % 2 == 0 else -drift
        name = "musical-notes" if i % 3 == 1 else "musical-note"
        keys = [{"frame": start, "x": x, "y": y, "alpha": 0, "scaleX": 0.6, "scaleY": 0.6},
                {"frame": start + 6, "x": round(x + dx * 0.2, 1), "y": round(y - rise * 0.15, 1), "alpha": 1,
                 "scaleX": 1, "scaleY": 1},
                {"frame": start + life - 1, "x": x + dx, "y": y - rise, "alpha": 0, "scaleX": 1.1, "scaleY": 1.1}]
        out += looped(icon(name, [-size / 2, -size / 2, size, size]), keys, loop)
    return out


def twinkle(name, box, loop, phase):
    """An icon that glows up and fades once every `loop` frames."""
    mid = loop // 2
    keys = [{"frame": 1 + phase, "alpha": 0.15}, {"frame": 1 + phase + mid, "alpha": 1},
            {"frame": phase + loop, "alpha": 0.15}]
    return looped(icon(name, box), keys, loop)


def sway_keys(loop, lift, turn, flip=False):
    """Up and down with a little turn, once every `loop` frames; `flip` starts at the other end."""
    a, b = ({"y": 0, "rotation": -turn}, {"y": -lift, "rotation": turn})
    if flip:
        a, b = b, a
    return [{"frame": 1, **a}, {"frame": loop // 2 + 1, **b}, {"frame": loop, **a}]


# A choir of four children in robes who sing a note each when tapped, around a microphone that
# twinkles; (x of the feet, face, robe colour, note).
CHOIR = [(118, "child", "#FF7043", "flute_c5"), (236, "girl-medium", "#42A5F5", "flute_e5"),
         (564, "boy-medium-dark", "#66BB6A", "flute_g5"), (682, "girl-light", "#AB47BC", "flute_c6")]
CHOIR_FEET = 404
# Dancers who each play a beat when tapped: (x, y of the feet, picture, height, flipped, sound).
DANCERS = [(124, 402, "woman-dancing", 164, False, "tambourine_shake"),
           (268, 392, "man-dancing-medium", 120, True, "drum_tom_high"),
           (400, 400, "person-with-bunny-ears", 136, False, "drum_bass"),
           (532, 392, "woman-dancing-medium-dark", 120, True, "drum_snare"),
           (676, 402, "man-dancing", 164, False, "drum_tom_low")]
BALL_AT = (400, 160)


def floor_x(y, t):
    """x of the point at `t` (0 left, 1 right) across the dance floor at height y: the floor is a
    trapezoid, 580 wide at its back (y 352) and 700 at its front (y 412)."""
    half = lerp(290, 350, (y - 352) / 60)
    return round(400 - half + 2 * half * t, 1)


def stage_symbols():
    out = ["the stage of the choir (page 11)"]
    for k, (_, face, robe, note) in enumerate(CHOIR, start=1):
        body = [{"shape": {"path": "M -32 0 Q -40 44 -50 84 L 50 84 Q 40 44 32 0 Z",
                           "fill": linear(0, 0, 0, 84, (0, robe), (1, dimmed(robe)))}},
                ellipse(-24, -8, 48, 20, "#FFFFFF"),
                icon(face, [-50, -94, 100, 100])]
        out.append({"name": f"Art_ChoirSingerButton{k}", "kind": "button", "sound": note,
                    "up": body,
                    "down": [{**layer, "y": 4} for layer in body],
                    "hit": [rect(-50, -96, 100, 184, INVISIBLE)]})
        out.append({"name": f"Art_ChoirSinger{k}", "frames": 48, "layers": [
            *floating_notes(48, 2, 40, 70, 30, phase=k * 11, size=28, x=-30 if k <= 2 else 30, y=-92),
            place(f"Art_ChoirSingerButton{k}", keys=sway_keys(48, 8, 5, flip=k % 2 == 0))]})
    mic = [ellipse(-62, -178, 124, 124, "#59FFFFFF"), icon("studio-microphone", [-80, -168, 160, 160])]
    out.append({"name": "Art_StageMicButton", "kind": "button", "sound": "stara2",
                "up": mic, "down": [{**layer, "y": 4} for layer in mic],
                "hit": [rect(-70, -180, 140, 180, INVISIBLE)]})
    out.append({"name": "Art_StageMic", "frames": 48, "layers": [
        ellipse(-90, -188, 180, 180, "#33FFFFFF", keys=[
            {"frame": 1, "scaleX": 1, "scaleY": 1, "x": 0, "y": 0},
            {"frame": 24, "scaleX": 1.12, "scaleY": 1.12, "x": 0, "y": 11},
            {"frame": 48, "scaleX": 1, "scaleY": 1, "x": 0, "y": 0}]),
        place("Art_MicNotes", x=0, y=-150),
        place("Art_StageMicButton")]})
    out.append({"name": "Art_MicNotes", "frames": 60, "layers": floating_notes(60, 3, 54, 150, 70, size=34)})
    out.append({"name": "Art_StageLights", "frames": 72, "layers": [
        *twinkle("sparkles", [70, 140, 40, 40], 72, 0), *twinkle("star", [690, 150, 30, 30], 72, 24),
        *twinkle("sparkles", [640, 220, 34, 34], 72, 48), *twinkle("star", [110, 230, 28, 28], 72, 36)]})

    out.append("the dance floor (page 12)")
    tiles = ("#FF5FA2", "#FFD23F", "#3DDC97", "#4FC3F7", "#B388FF")
    floor = [polygon([[108, 350], [692, 350], [752, 414], [48, 414]], "#2A1660")]
    for step in range(3):  # the colours move one tile on every 12 frames
        for row in range(2):
            y0, y1 = 352 + row * 30, 382 + row * 30
            for col in range(10):
                t0, t1 = col / 10, (col + 1) / 10
                colour = tiles[(col + row * 2 + step) % len(tiles)]
                floor.append({"frames": [1 + step * 12, 12 + step * 12], **polygon(
                    [[floor_x(y0, t0), y0], [floor_x(y0, t1), y0], [floor_x(y1, t1), y1], [floor_x(y1, t0), y1]],
                    colour)})
    out.append({"name": "Art_DanceFloor", "frames": 36, "layers": floor})
    dots = []
    colours = ("#88FF5FA2", "#88FFD23F", "#883DDC97", "#884FC3F7", "#88FFFFFF", "#88B388FF")
    for i in range(8):
        y = 104 + (i * 37) % 200
        x0, x1 = 60 + (i * 83) % 300, 440 + (i * 53) % 280
        a, b = (x0, x1) if i % 2 == 0 else (x1, x0)
        dots.append({**ellipse(-18, -11, 36, 22, colours[i % len(colours)]),
                     "keys": [{"frame": 1, "x": a, "y": y}, {"frame": 48, "x": b, "y": y + 20},
                              {"frame": 96, "x": a, "y": y}]})
    out.append({"name": "Art_DiscoDots", "frames": 96, "layers": dots})
    out.append({"name": "Art_DiscoBeams", "frames": 60, "layers": [
        polygon([[0, 0], [-34, 232], [34, 232]], "#40FFF59D",
                keys=[{"frame": 1, "rotation": -24}, {"frame": 31, "rotation": 24}, {"frame": 60, "rotation": -24}]),
        polygon([[0, 0], [-30, 226], [30, 226]], "#40FF80C0",
                keys=[{"frame": 1, "rotation": 24}, {"frame": 31, "rotation": -24}, {"frame": 60, "rotation": 24}]),
        polygon([[0, 0], [-26, 220], [26, 220]], "#3380D8FF",
                keys=[{"frame": 1, "rotation": 0}, {"frame": 16, "rotation": 16}, {"frame": 46, "rotation": -16},
                      {"frame": 60, "rotation": 0}])]})
    ball = [icon("mirror-ball", [-52, -52, 104, 104])]
    out.append({"name": "Art_MirrorBallButton", "kind": "button", "sound": "stara1",
                "up": ball, "down": [{**layer, "y": 3} for layer in ball],
                "hit": [rect(-56, -56, 112, 112, INVISIBLE)]})
    out.append({"name": "Art_MirrorBall", "frames": 48, "layers": [
        ellipse(-70, -70, 140, 140, "#30FFFFFF"),
        *twinkle("sparkles", [-80, -64, 34, 34], 48, 0), *twinkle("sparkles", [46, -44, 30, 30], 48, 16),
        *twinkle("sparkles", [30, 34, 26, 26], 48, 32),
        place("Art_MirrorBallButton")]})
    for k, (_, _, pic, height, flipped, sound) in enumerate(DANCERS, start=1):
        w = height
        figure = [icon(pic, [-w / 2, -height, w, height], **({"scaleX": -1} if flipped else {}))]
        out.append({"name": f"Art_DancerButton{k}", "kind": "button", "sound": sound,
                    "up": figure, "down": [{**layer, "y": 4} for layer in figure],
                    "hit": [rect(-w / 2 + 12, -height, w - 24, height, INVISIBLE)]})
        period = 24 if k % 2 else 32
        out.append({"name": f"Art_Dancer{k}", "frames": period, "layers": [
            ellipse(-w * 0.36, -10, w * 0.72, 20, "#40000000"),
            place(f"Art_DancerButton{k}", keys=[
                {"frame": 1, "y": 0, "rotation": -6 if k % 2 else 6},
                {"frame": period // 4 + 1, "y": -16, "rotation": 0},
                {"frame": period // 2 + 1, "y": 0, "rotation": 6 if k % 2 else -6},
                {"frame": 3 * period // 4 + 1, "y": -16, "rotation": 0},
                {"frame": period, "y": 0, "rotation": -6 if k % 2 else 6}])]})
    out.append({"name": "Art_PartyCorners", "frames": 48, "layers": [
        icon("party-popper", [48, 96, 70, 70], keys=[{"frame": 1, "rotation": 0}, {"frame": 24, "rotation": -8},
                                                     {"frame": 48, "rotation": 0}]),
        icon("balloon", [690, 100, 56, 56], keys=[{"frame": 1, "y": 0}, {"frame": 24, "y": -10},
                                                   {"frame": 48, "y": 0}])]})
    return out


def sing_along_layers():
    """Page 11: a theatre stage with a red curtain, four children singing around a microphone."""
    curtain = linear(0, 0, 120, 0, (0, "#B71C3C"), (0.5, "#E8455F"), (1, "#B71C3C"))
    return [
        rrect(30, 90, 740, 334, 30, "#30000000"),
        rrect(30, 84, 740, 334, 30, linear(0, 84, 0, 418, (0, "#FFE9A8"), (1, "#FFB562"))),
        polygon([[150, 120], [176, 120], [470, 404], [292, 404]], "#40FFFFFF"),
        polygon([[624, 120], [650, 120], [508, 404], [330, 404]], "#40FFFFFF"),
        {"shape": {"path": "M 30 376 L 770 376 L 770 388 Q 770 418 740 418 L 60 418 Q 30 418 30 388 Z",
                   "fill": linear(0, 376, 0, 418, (0, "#C77A3A"), (1, "#9C5A26"))}},
        ellipse(232, 364, 336, 48, "#66FFF6D0"),
        {"shape": {"path": "M 30 110 L 138 110 Q 98 250 122 376 L 30 376 Z", "fill": curtain}},
        {"shape": {"path": "M 770 110 L 662 110 Q 702 250 678 376 L 770 376 Z", "fill": curtain}},
        {"shape": {"path": "M 60 84 L 740 84 Q 770 84 770 114 L 770 122 L 30 122 L 30 114 Q 30 84 60 84 Z",
                   "fill": "#C62845"}},
        *[ellipse(34 + i * 73, 104, 73, 36, "#C62845") for i in range(10)],
        place("Art_StageLights"),
        # the frame over the curtains, under what takes taps (its inside is drawn, so it takes them too)
        rrect(30, 84, 740, 334, 30, "#00FFFFFF", stroke=(5, "#FFFFFF")),
        place("Art_StageMic", "stageMic", x=400, y=CHOIR_FEET),
        *[place(f"Art_ChoirSinger{k}", f"singer{k}", x=x, y=CHOIR_FEET - 84)
          for k, (x, _, _, _) in enumerate(CHOIR, start=1)],
    ]


def dance_party_layers():
    """Page 12: a dance floor of coloured tiles under a mirror ball, five dancers."""
    return [
        rrect(30, 90, 740, 334, 30, "#30000000"),
        rrect(30, 84, 740, 334, 30, linear(0, 84, 0, 418, (0, "#2B1A70"), (1, "#6A3FD0"))),
        place("Art_DiscoDots"),
        place("Art_DanceFloor"),
        place("Art_PartyCorners"),
        rect(BALL_AT[0] - 1, 84, 2, BALL_AT[1] - 84 - 48, "#E0E0F0"),
        place("Art_DiscoBeams", x=BALL_AT[0], y=BALL_AT[1]),
        rrect(30, 84, 740, 334, 30, "#00FFFFFF", stroke=(5, "#FFFFFF")),
        *[place(f"Art_Dancer{k}", f"dancer{k}", x=x, y=y) for k, (x, y, _, _, _, _) in enumerate(DANCERS, start=1)],
        place("Art_MirrorBall", "mirrorBall", x=BALL_AT[0], y=BALL_AT[1]),
    ]


def player_pages():
    """The song pages, one for each m group, in order: the pages of the songs scene that start their
    first player."""
    row = next(r for r in SCENE_TABLE if r["layout"] == "songs")
    first, last = row["players"]
    if last - first + 1 != len(SONG_GROUPS):
        raise SystemExit(f"{SCENE_TABLE.where(row)}: players {first}-{last} are {last - first + 1} pages, but "
                         f"{PLAYER_TABLE.path} has {len(SONG_GROUPS)} m groups")
    return row["scene"], range(first, last + 1)


def symbols():
    return song_symbols() + ["the picture of London Bridge"] + [london_bridge_symbol()] + stage_symbols()


def root_layers(scene):
    songs, player_frames = player_pages()
    if scene != songs:
        return []
    layers = []
    for p, group in zip(player_frames, SONG_GROUPS):
        r, centres = player_layout(len(group))
        for i, (cls, (cx, cy)) in enumerate(zip(group, centres), start=1):
            layers.append(on(scene, p, p, place(cls, f"m{i}", x=cx, y=cy)))
    sing, dance = SONG_STAGE_PAGES
    layers += [on(scene, sing, sing, layer) for layer in sing_along_layers()]
    layers += [on(scene, dance, dance, layer) for layer in dance_party_layers()]
    return layers
