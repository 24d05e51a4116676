"""The band of the play section's page 12: twelve animal musicians, the s players s1 ... s12 of
assets/tables/exclusive_players.txt, each playing the same little tune on its own instrument, and
a "shh" button beside them, the set's reset control, that silences the band."""

from drawing import INVISIBLE, mirrored
from emit import ellipse, icon, on, place, polygon, radial, rect, rrect
from model import BAND_PLAYERS, BAND_RESET

OUTPUT = "band.yaml"
HEADER = ["The band of the play section's page 12: twelve musicians that take the tune from one another,",
          "and the shh button that silences them."]

PAGES_TAKEN = {(4, 12)}


# ---- the band ------------------------------------------------------------------------------------------
# Twelve animal musicians, each the same tune on its own instrument: (animal, picture of the
# instrument (an icon, or a drawn symbol), sound, card colour).
BAND = [
    ("bear", "musical-keyboard", "band_piano", "#FFCDD2"),
    ("cat-face", "violin", "band_violin", "#FFE0B2"),
    ("fox", "trumpet", "band_trumpet", "#FFF9C4"),
    ("frog", "banjo", "band_banjo", "#DCEDC8"),
    ("koala", "accordion", "band_accordion", "#B2EBF2"),
    ("lion", "saxophone", "band_saxophone", "#BBDEFB"),
    ("monkey-face", "Art_PicXylophone", "band_xylophone", "#D1C4E9"),
    ("owl", "flute", "band_flute", "#F8BBD0"),
    ("panda", "guitar", "band_guitar", "#C8E6C9"),
    ("penguin", "bell", "band_glockenspiel", "#B3E5FC"),
    ("rabbit-face", "Art_PicMarimba", "band_marimba", "#FFECB3"),
    ("tiger-face", "long-drum", "band_steel_drums", "#E1BEE7"),
]
CELL_W, CELL_H = 108, 164
RESET_R = 36


def band_cells():
    """Middles of the twelve musicians' cards: two rows of six, s1 at the top left. A player is
    drawn centred on its origin, so that in Arabic it can stand mirrored across the stage
    (src/content/exclusive_player.cpp): the rows then run from the right."""
    return [(18 + (i % 6) * 114 + CELL_W / 2, 98 + (i // 6) * 178 + CELL_H / 2) for i in range(12)]


def instrument_picture(name, box):
    x, y, size = box
    if name.startswith("Art_"):
        return place(name, x=x, y=y, scaleX=size / 200, scaleY=size / 200)
    return icon(name, [x, y, size, size])


def band_symbols(band_players, band_reset):
    out = ["the band: twelve musicians that take the tune from one another, and the shh button"]
    out.append({"name": "Art_BandHit", "layers": [rect(0, 0, CELL_W, CELL_H, INVISIBLE)]})
    for k, ((animal, inst, sound, colour), cls) in enumerate(zip(BAND, band_players), start=1):
        loop = 24
        bob = [{"frame": 1, "y": 0, "rotation": 0}, {"frame": 6, "y": -8, "rotation": -5},
               {"frame": 12, "y": 0, "rotation": 0}, {"frame": 18, "y": -8, "rotation": 5},
               {"frame": 24, "y": 0, "rotation": 0}]
        sway = [{"frame": 1, "rotation": 0}, {"frame": 12, "rotation": 8}, {"frame": 24, "rotation": 0}]
        notes = []
        for j, start in enumerate((1, 13)):
            x0 = 20 if j == 0 else 74
            notes.append({"frames": [start, start + 11], **icon("musical-note" if j == 0 else "musical-notes",
                                                                 [-13, -13, 26, 26]),
                          "keys": [{"frame": start, "x": x0, "y": 70, "alpha": 1},
                                   {"frame": start + 11, "x": x0 + (8 if j == 0 else -8), "y": 10, "alpha": 0}]})
        out.append({"name": f"Art_BandPlaying{k}", "frames": loop, "layers": [
            {**place(f"Art_BandAnimal{k}"), "keys": bob},
            {**place(f"Art_BandInstrument{k}"), "keys": sway},
            *notes,
        ]})
        out.append({"name": f"Art_BandAnimal{k}", "layers": [icon(animal, [14, 14, 80, 80])]})
        out.append({"name": f"Art_BandInstrument{k}", "layers": [instrument_picture(inst, (30, 92, 62))]})
        out.append({"name": cls, "frames": 3, "sounds": {3: [sound]}, "layers": [
            # the card, drawn with its middle on the player's origin
            {**layer, "x": -CELL_W / 2, "y": -CELL_H / 2} for layer in [
            {"frames": [1, 2], **rrect(0, 5, CELL_W, CELL_H, 20, "#30000000")},
            {"frames": [1, 2], **rrect(0, 0, CELL_W, CELL_H, 20, colour, stroke=(4, "#FFFFFF"))},
            {"frames": [3, 3], **ellipse(-5, -12, CELL_W + 10, CELL_H + 26, "#50FFF176")},
            {"frames": [3, 3], **rrect(0, 5, CELL_W, CELL_H, 20, "#30000000")},
            {"frames": [3, 3], **rrect(0, 0, CELL_W, CELL_H, 20,
                                        radial(CELL_W / 2, 40, 130, (0, "#FFFFFF"), (1, colour)),
                                        stroke=(5, "#FFB300"))},
            {"frames": [1, 2], **place(f"Art_BandAnimal{k}")},
            {"frames": [1, 2], **place(f"Art_BandInstrument{k}")},
            {"frames": [1, 2], **ellipse(CELL_W - 34, CELL_H - 34, 28, 28, "#FFFFFF", stroke=(2, "#FFB300"))},
            {"frames": [1, 2], **polygon([[CELL_W - 25, CELL_H - 27], [CELL_W - 25, CELL_H - 13],
                                          [CELL_W - 13, CELL_H - 20]], "#FFB300")},
            {"frames": [3, 3], **place(f"Art_BandPlaying{k}")},
            {"frames": [3, 3], **ellipse(CELL_W - 38, CELL_H - 38, 34, 34, "#FFFFFF", stroke=(2, "#FFB300"))},
            {"frames": [3, 3], **icon("speaker-high-volume", [CELL_W - 34, CELL_H - 34, 26, 26])},
            place("Art_BandHit", "a"),
        ]]})
    # the shh button: at rest a finger on the lips; pressed, rings of quiet spread and fade
    r = RESET_R
    out.append({"name": "Art_ResetHit", "layers": [ellipse(-r - 8, -r - 8, 2 * r + 16, 2 * r + 16, INVISIBLE)]})
    rings = []
    for j, start in enumerate((2, 10)):
        rings.append({"frames": [start, start + 18], **ellipse(-r, -r, 2 * r, 2 * r, "#00FFFFFF",
                                                                stroke=(5, "#7E57C2")),
                      "keys": [{"frame": start, "scaleX": 1, "scaleY": 1, "alpha": 0.9},
                               {"frame": start + 18, "scaleX": 1.7, "scaleY": 1.7, "alpha": 0}]})
    out.append({"name": band_reset, "frames": 30, "layers": [
        *rings,
        ellipse(-r, -r + 6, 2 * r, 2 * r, "#40000000"),
        {**ellipse(-r, -r, 2 * r, 2 * r, radial(-12, -16, 70, (0, "#EDE7F6"), (1, "#9575CD")), stroke=(5, "#FFFFFF")),
         "keys": [{"frame": 1, "scaleX": 1, "scaleY": 1}, {"frame": 6, "scaleX": 0.9, "scaleY": 0.9},
                  {"frame": 14, "scaleX": 1.05, "scaleY": 1.05}, {"frame": 30, "scaleX": 1, "scaleY": 1}]},
        {"frames": [1, 1], **icon("shushing-face", [-34, -34, 68, 68])},
        {"frames": [2, 30], **icon("shushing-face", [-34, -34, 68, 68]),
         "keys": [{"frame": 2, "rotation": 0}, {"frame": 8, "rotation": -10}, {"frame": 16, "rotation": 10},
                  {"frame": 24, "rotation": 0}]},
        {"frames": [6, 28], **icon("zzz", [20, -70, 40, 40]),
         "keys": [{"frame": 6, "y": 0, "alpha": 1}, {"frame": 28, "y": -24, "alpha": 0}]},
        place("Art_ResetHit", "a"),
    ]})
    return out


def band_panels_symbol():
    """The panels behind the musicians and the shh button, in each language: in Arabic the shh
    button's panel is at the left, where the mirrored rows end."""
    return {"name": "LangCaption_BandPanels", "frames": 3, "layers": [
        {"frames": [k + 1, k + 1], **panel} for k in range(3) for panel in (
            rrect(mirrored(10, 690, k), 92, 690, 364, 26, "#20FFFFFF", stroke=(3, "#FFFFFF")),
            rrect(mirrored(708, 84, k), 92, 84, 364, 26, "#20FFFFFF", stroke=(3, "#FFFFFF")))]}


def band_layers(band_players, band_reset):
    layers = [place("LangCaption_BandPanels")]
    for k, ((x, y), cls) in enumerate(zip(band_cells(), band_players), start=1):
        layers.append(place(cls, f"s{k}", x=x, y=y))
    layers.append(place(band_reset, "reset", x=750, y=274))
    return layers


def symbols():
    return band_symbols(BAND_PLAYERS, BAND_RESET) + [band_panels_symbol()]


def root_layers(scene):
    if scene != 4:
        return []
    return [on(4, 12, 12, layer) for layer in band_layers(BAND_PLAYERS, BAND_RESET)]
