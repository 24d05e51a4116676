#!/usr/bin/env python3
"""Writes the regularly laid-out content of the app:

  assets/content/root.yaml      the root timeline: its eight scenes and every placement on them
  assets/content/captions.yaml  the three-language captions and language clips
  assets/content/cards.yaml     main menu cards, section menu cards, page buttons, page pictures
  assets/content/songs.yaml     the song players, the choir and the dancers of the songs section

Hand-placed art (buttons, start screen, exit panel, curtain, drawn instruments)
lives in the other files of assets/content and is only referred to by name here.

Each module of tools/content/pages/ adds the content of some pages (an activity, a set of clips):
its symbols go to a file of its own, and its root layers into the pages it names (see
pages/__init__.py for what a module offers).

Run from anywhere:  python3 tools/content/generate.py
Check that the files are what the script writes now (exit 1 if not):  generate.py --check
"""

import importlib
import os
import pkgutil
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import emit  # noqa: E402
import tables  # noqa: E402
from emit import (LANGS, caption_symbol, on, ellipse, icon, linear, place, polygon, radial,  # noqa: E402
                  rect, rrect, text, write_file)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "content"))

INVISIBLE = "#01FFFFFF"  # drawn, so it takes taps, but not seen
PRESSED = "#2E000000"

# ---- pictures ----------------------------------------------------------------------------------
# Every picture fills a 200 x 200 box. A string names a hand-drawn symbol; a list composes icons.
PICTURES = {
    "piano": [("musical-keyboard", [0, 0, 200, 200])],
    "guitar": "Art_PicGuitar",
    "eguitar": "Art_PicElectricGuitar",
    "violin": [("violin", [0, 0, 200, 200])],
    "trumpet": [("trumpet", [0, 0, 200, 200])],
    "xylophone": "Art_PicXylophone",
    "tambourine": "Art_PicTambourine",
    "organ": "Art_PicOrgan",
    "drum": [("drum", [0, 0, 200, 200])],
    "drumkit": "Art_PicDrumKit",
    "marimba": "Art_PicMarimba",
    "flute": [("flute", [0, 0, 200, 200])],
    "panflute": "Art_PicPanFlute",
    "triangle": "Art_PicTriangle",
    "saxophone": [("saxophone", [0, 0, 200, 200])],
    "accordion": [("accordion", [0, 0, 200, 200])],
    "bells": [("bell", [58, 0, 110, 110]), ("bell", [0, 84, 100, 100]), ("bell", [104, 92, 96, 96]),
              ("sparkles", [10, 10, 48, 48])],
    "littlepiano": [("musical-keyboard", [0, 46, 150, 150]), ("teddy-bear", [112, 0, 88, 88]),
                    ("musical-note", [150, 110, 46, 46])],
    "band": [("guitar", [0, 0, 104, 104]), ("trumpet", [96, 0, 104, 104]), ("musical-keyboard", [0, 98, 102, 102]),
             ("drum", [104, 104, 96, 96]), ("musical-notes", [76, 70, 52, 52])],
    "singing": [("child", [0, 60, 104, 104]), ("girl", [96, 60, 104, 104]), ("musical-notes", [60, 0, 80, 80]),
                ("musical-note", [8, 10, 40, 40])],
    "instruments": [("violin", [0, 20, 120, 120]), ("trumpet", [80, 0, 120, 120]), ("guitar", [40, 70, 130, 130])],
    "play": [("musical-keyboard", [0, 30, 170, 170]), ("musical-note", [140, 0, 60, 60])],
    "games": [("puzzle-piece", [0, 30, 150, 150]), ("star", [120, 0, 80, 80]), ("glowing-star", [140, 120, 56, 56])],
    "scratch": [("framed-picture", [10, 40, 150, 150]), ("magic-wand", [100, 0, 100, 100]), ("sparkles", [0, 0, 60, 60])],
    "read": [("open-book", [0, 20, 180, 180]), ("musical-note", [140, 0, 60, 60])],
    "songs": [("microphone", [10, 30, 150, 150]), ("musical-notes", [110, 0, 90, 90])],
    "games_p3": [("guitar", [0, 10, 120, 120]), ("cow", [84, 60, 116, 116]), ("puzzle-piece", [10, 120, 70, 70])],
    "games_p4": [("bird", [10, 0, 100, 100]), ("drum", [100, 40, 90, 90]), ("magnifying-glass-tilted-left", [30, 80, 120, 120])],
    "games_p5": [("musical-notes", [0, 0, 100, 100]), ("violin", [80, 40, 120, 120]), ("puzzle-piece", [10, 120, 70, 70])],
    "games_p6": [("guitar", [0, 0, 110, 110]), ("trumpet", [96, 20, 100, 100]), ("magnifying-glass-tilted-left", [40, 80, 120, 120])],
    "games_p7": [("frog", [0, 20, 110, 110]), ("whale", [90, 60, 110, 110]), ("puzzle-piece", [10, 130, 66, 66])],
    "games_p8": [("musical-keyboard", [0, 40, 130, 130]), ("radio", [100, 0, 100, 100]), ("puzzle-piece", [130, 130, 66, 66])],
    "games_p9": [("rooster", [0, 0, 110, 110]), ("cat", [90, 70, 110, 110]), ("musical-notes", [10, 120, 70, 70])],
    "games_p10": [("violin", [0, 0, 100, 100]), ("trumpet", [100, 0, 100, 100]), ("saxophone", [0, 100, 100, 100]),
                  ("drum", [100, 100, 100, 100])],
    "games_p11": [("puzzle-piece", [0, 0, 110, 110]), ("puzzle-piece", [90, 0, 110, 110]),
                  ("puzzle-piece", [0, 90, 110, 110]), ("glowing-star", [94, 94, 106, 106])],
    "colouring": [("artist-palette", [0, 40, 150, 150]), ("crayon", [120, 0, 80, 80]), ("paintbrush", [110, 110, 90, 90])],
    # songs
    "twinkle": [("glowing-star", [0, 0, 200, 200])],
    "frere": [("bell", [0, 0, 200, 200])],
    "macdonald": [("cow", [0, 0, 200, 200])],
    "boat": [("canoe", [0, 0, 200, 200])],
    "lamb": [("ewe", [0, 0, 200, 200])],
    "bridge": [("bridge-at-night", [0, 0, 200, 200])],
    "spider": [("spider", [0, 0, 200, 200])],
    "ode": [("musical-score", [0, 0, 200, 200])],
    # the songs section's stage and dance floor
    "singalong": [("studio-microphone", [0, 16, 124, 124]), ("child", [84, 80, 116, 116]),
                  ("musical-notes", [126, 0, 66, 66])],
    "danceparty": [("woman-dancing", [0, 34, 166, 166]), ("mirror-ball", [122, 0, 78, 78])],
}


def picture_symbol_name(key):
    pic = PICTURES[key]
    return pic if isinstance(pic, str) else f"Art_Pic_{key}"


def picture_symbols():
    out = []
    for key, pic in PICTURES.items():
        if isinstance(pic, str):
            continue
        out.append({"name": f"Art_Pic_{key}", "layers": [icon(n, box) for n, box in pic]})
    return out


def picture(key, x, y, size, **kw):
    """A placement of picture `key` with its top-left corner at x, y, `size` units square."""
    s = size / 200
    d = place(picture_symbol_name(key), x=x, y=y, **kw)
    if s != 1:
        d["scaleX"] = s
        d["scaleY"] = s
    return d


# ---- sections ----------------------------------------------------------------------------------
# colour: main, dark (text on white), light (tints), background gradient top and bottom.
SECTIONS = {
    3: dict(colour="#FF8C42", dark="#A84A00", light="#FFE6D1", bg=("#FFE0C2", "#FFF7EC"), pic="instruments",
            head=("تعرّف على الآلات", "Meet the instruments", "Découvre les instruments"),
            label=("الآلات", "Instruments", "Instruments")),
    4: dict(colour="#3D8BFF", dark="#1A4FA8", light="#DDEBFF", bg=("#CBE6FF", "#F1F8FF"), pic="play",
            head=("هيا نعزف!", "Let's play!", "On joue !"),
            label=("اعزف", "Play", "Jouer")),
    5: dict(colour="#2DB84C", dark="#17702C", light="#DDF7E2", bg=("#D2F5D9", "#F3FFF5"), pic="games",
            head=("الألعاب", "Games", "Jeux"),
            label=("الألعاب", "Games", "Jeux")),
    6: dict(colour="#8E5CF0", dark="#5A2DB3", light="#EFE6FF", bg=("#E4D6FF", "#F8F4FF"), pic="scratch",
            head=("اخدش واكتشف", "Scratch and see", "Gratte et découvre"),
            label=("اخدش", "Scratch", "Gratter")),
    7: dict(colour="#14B8A6", dark="#0B6E63", light="#D5F7F2", bg=("#C9F3EC", "#F0FFFC"), pic="read",
            head=("هيا نقرأ", "Let's read", "On lit ensemble"),
            label=("اقرأ", "Read", "Lire")),
    8: dict(colour="#F0569C", dark="#A3245F", light="#FFE1EE", bg=("#FFD6E7", "#FFF4F8"), pic="songs",
            head=("الأغاني", "Songs", "Chansons"),
            label=("الأغاني", "Songs", "Chansons")),
}

# Pages 3..12 of Scenes 3, 4 and 5: picture, page title (for the title bar), card label (short).
PAGES = {
    3: [
        ("piano", ("البيانو", "The piano", "Le piano"), ("البيانو", "Piano", "Piano")),
        ("guitar", ("الغيتار", "The guitar", "La guitare"), ("الغيتار", "Guitar", "Guitare")),
        ("eguitar", ("الغيتار الكهربائي", "The electric guitar", "La guitare électrique"),
         ("كهربائي", "Electric", "Électrique")),
        ("violin", ("الكمان", "The violin", "Le violon"), ("الكمان", "Violin", "Violon")),
        ("trumpet", ("البوق", "The trumpet", "La trompette"), ("البوق", "Trumpet", "Trompette")),
        ("xylophone", ("الزيلوفون", "The xylophone", "Le xylophone"), ("الزيلوفون", "Xylophone", "Xylophone")),
        ("tambourine", ("الدف", "The tambourine", "Le tambourin"), ("الدف", "Tambourine", "Tambourin")),
        ("organ", ("الأرغن", "The organ", "L'orgue"), ("الأرغن", "Organ", "Orgue")),
        ("drum", ("الطبل", "The drum", "Le tambour"), ("الطبل", "Drum", "Tambour")),
        ("drumkit", ("الطبول وأصدقاؤها", "The drum kit and friends", "La batterie et ses amis"),
         ("الطبول", "Drum kit", "Batterie")),
    ],
    4: [
        ("piano", ("البيانو الكبير", "The big piano", "Le grand piano"), ("بيانو كبير", "Big piano", "Piano")),
        ("xylophone", ("الزيلوفون", "The xylophone", "Le xylophone"), ("الزيلوفون", "Xylophone", "Xylophone")),
        ("bells", ("الأجراس", "The bells", "Les clochettes"), ("الأجراس", "Bells", "Clochettes")),
        ("panflute", ("ناي القصب", "The pan flute", "La flûte de Pan"), ("الناي", "Pan flute", "Flûte")),
        ("marimba", ("الماريمبا", "The marimba", "Le marimba"), ("الماريمبا", "Marimba", "Marimba")),
        ("triangle", ("المثلث", "The triangle", "Le triangle"), ("المثلث", "Triangle", "Triangle")),
        ("drum", ("اضرب الطبل", "Beat the drum", "Tape sur le tambour"), ("الطبل", "Drum", "Tambour")),
        ("tambourine", ("هزّ الدف وغنِّ", "Shake and sing!", "Secoue et chante !"), ("الدف", "Tambourine", "Tambourin")),
        ("drumkit", ("الطبول", "The drum kit", "La batterie"), ("الطبول", "Drum kit", "Batterie")),
        ("band", ("الفرقة الموسيقية", "The band", "L'orchestre"), ("الفرقة", "Band", "Orchestre")),
    ],
    5: [
        ("games_p3", ("الآلات والحيوانات", "Instruments and animals", "Instruments et animaux"),
         ("أحجيات", "Easy puzzles", "Puzzles faciles")),
        ("games_p4", ("من يختبئ هنا؟", "Who is hiding?", "Qui se cache ?"), ("الغميضة", "Hide and seek", "Cherche")),
        ("games_p5", ("النوتات والآلات", "Notes and instruments", "Notes et instruments"),
         ("الموسيقى", "Music", "Musique")),
        ("games_p6", ("ابحث عن الآلات", "Find the instruments", "Trouve les instruments"),
         ("الآلات", "Music room", "Salle de musique")),
        ("games_p7", ("حيوانات تغني", "Animals that sing", "Les animaux qui chantent"),
         ("الحيوانات", "Animals", "Animaux")),
        ("games_p8", ("الفرقة والاستوديو", "The band and the studio", "L'orchestre et le studio"),
         ("الاستوديو", "Studio", "Studio")),
        ("games_p9", ("جوقة الحيوانات", "The animal choir", "La chorale des animaux"), ("الجوقة", "Choir", "Chorale")),
        ("games_p10", ("الأوركسترا الكبيرة", "The big orchestra", "Le grand orchestre"),
         ("الأوركسترا", "Orchestra", "Orchestre")),
        ("games_p11", ("الأحجية العملاقة", "The giant puzzle", "Le puzzle géant"),
         ("أحجية عملاقة", "Giant puzzle", "Puzzle géant")),
        ("colouring", ("لوّن الصورة", "Colour the picture", "Colorie le dessin"), ("التلوين", "Colouring", "Coloriage")),
    ],
}

# What a press on the page's picture plays (Scenes 3 and 4), and where the picture sits.
PAGE_SOUNDS = {
    3: ["demo_piano", "demo_guitar", "demo_eguitar", "demo_violin", "demo_trumpet", "demo_xylophone",
        "demo_tambourine", "demo_organ", "demo_drum", "demo_drum2"],
    4: ["demo_piano", "demo_xylophone", "demo_bells", "demo_flute", "demo_marimba", "demo_piano", "demo_drum",
        "demo_tambourine", "demo_drum2", None],
}
PAGE_PICTURE = {3: (280, 92, 240), 4: (290, 134, 220), 5: (290, 134, 220)}

# ---- navigation buttons -------------------------------------------------------------------------
# Their classes and what they do come from assets/tables/nav_buttons.txt, which the app's build reads too.
NAV_TABLE = tables.read("nav_buttons")
NAV = NAV_TABLE.rows


def nav_group(group, **match):
    """The classes of a group whose columns equal match, in the table's order."""
    return [r for r in NAV if r["group"] == group and all(r[k] == v for k, v in match.items())]


def nav_class(group, **match):
    found = nav_group(group, **match)
    if len(found) != 1:
        raise SystemExit(f"{NAV_TABLE.path}: {len(found)} rows of group {group} with {match}, expected one")
    return found[0]["class"]


LANG_BUTTONS = {lang: nav_class("language", lang=lang) for lang in (1, 2, 3)}
HOME_CLASSES = tuple(nav_class("home", serves=lang) for lang in (1, 2, 3))
START_BUTTON = nav_class("start")
MENU_BUTTON = nav_class("menu")
# Main menu entry classes: [section][language frame - 1]. A section without a class of its own for
# a language (Scene 6 has none for English) takes its Arabic one, whose label follows the language.
ENTRY_CLASSES = {
    section: tuple((nav_group("entry", scene=section, serves=lang) or nav_group("entry", scene=section, serves=1))[0]
                   ["class"] for lang in (1, 2, 3))
    for section in sorted({r["scene"] for r in nav_group("entry")})
}
PAGE_BUTTONS_STOP = tuple(r["class"] for r in sorted(nav_group("page", own="stops"), key=lambda r: r["frame"]))
PAGE_BUTTONS_PLAY = tuple(r["class"] for r in sorted(nav_group("page", own="plays"), key=lambda r: r["frame"]))
SONG_PAGE_BUTTONS = {r["frame"]: r["class"] for r in nav_group("songpage")}
SONG_PAGE_BUTTON_HIT = {r["frame"]: r["hit"] for r in nav_group("songpage")}
READ_PAGE_BUTTONS = tuple(r["class"] for r in sorted(nav_group("readpage"), key=lambda r: r["frame"]))

READ_PAGES = [
    ("piano", ("البيانو", "Piano", "Le piano")),
    ("guitar", ("الغيتار", "Guitar", "La guitare")),
    ("violin", ("الكمان", "Violin", "Le violon")),
    ("trumpet", ("البوق", "Trumpet", "La trompette")),
    ("drum", ("الطبل", "Drum", "Le tambour")),
    ("xylophone", ("الزيلوفون", "Xylophone", "Le xylophone")),
    ("flute", ("الفلوت", "Flute", "La flûte")),
    ("tambourine", ("الدف", "Tambourine", "Le tambourin")),
    ("saxophone", ("الساكسفون", "Saxophone", "Le saxophone")),
    ("singing", ("نغني معًا", "Let's sing!", "On chante !")),
]

# Songs, in the order the pages take them, and the players of each page (class, end frame).
SONGS = [
    ("song_twinkle", "twinkle", "#FFC93C",
     ("نجمة صغيرة", "Twinkle Star", "Petite étoile"),
     ("تلألئي يا نجمة صغيرة", "Twinkle, Twinkle, Little Star", "Brille, brille, petite étoile")),
    ("song_frere_jacques", "frere", "#FF8A5B",
     ("الأخ جاك", "Brother John", "Frère Jacques"),
     ("هل أنت نائم يا أخي جاك؟", "Are You Sleeping?", "Frère Jacques, dormez-vous ?")),
    ("song_old_macdonald", "macdonald", "#7BD389",
     ("المزرعة", "Old MacDonald", "La ferme"),
     ("في المزرعة", "Old MacDonald Had a Farm", "Dans la ferme de Mathurin")),
    ("song_row_your_boat", "boat", "#4FC3F7",
     ("القارب", "Row Your Boat", "Petit bateau"),
     ("جدّف بقاربك", "Row, Row, Row Your Boat", "Rame, rame, petit bateau")),
    ("song_mary_lamb", "lamb", "#F48FB1",
     ("حمل ماري", "Mary's Lamb", "L'agneau de Marie"),
     ("ماري والحمل الصغير", "Mary Had a Little Lamb", "Marie avait un agneau")),
    ("song_london_bridge", "bridge", "#9575CD",
     ("جسر لندن", "London Bridge", "Le pont de Londres"),
     ("جسر لندن", "London Bridge", "Le pont de Londres")),
    ("song_itsy_bitsy", "spider", "#90A4AE",
     ("العنكبوت", "Itsy Bitsy Spider", "L'araignée"),
     ("العنكبوت الصغير", "The Itsy Bitsy Spider", "L'araignée Gipsy")),
    ("song_ode_to_joy", "ode", "#26C6DA",
     ("نشيد الفرح", "Ode to Joy", "Hymne à la joie"),
     ("نشيد الفرح", "Ode to Joy", "L'hymne à la joie")),
]

def exclusive_players():
    """The rows of src/content/exclusive_players.inc, the one home of the players' class names, groups
    and end frames: (kind, group, class, end frame)."""
    path = os.path.join(HERE, "..", "..", "src", "content", "exclusive_players.inc")
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*TT_PLAYER\((\w+),\s*(\d+),\s*"(\w+)",\s*(\d+)\)', line)
            if m:
                rows.append((m.group(1), int(m.group(2)), m.group(3), int(m.group(4))))
    return rows


# The song pages' groups, in page order: (class, end frame) of m1, m2, ...
SONG_GROUPS = [[(cls, end) for kind, g, cls, end in exclusive_players() if kind == "M" and g == group]
               for group in sorted({g for kind, g, _, _ in exclusive_players() if kind == "M"})]
# The band: the players s1 ... s12 and the reset control.
BAND_PLAYERS = [cls for kind, _, cls, _ in exclusive_players() if kind == "S"]
BAND_RESET = next(cls for kind, _, cls, _ in exclusive_players() if kind == "Reset")

SONG_HEADS = ("mma", "mmb", "mmc", "mmd", "mme", "mmf", "mmg", "mmh")

# The songs section's last two pages hold no players: a stage where a choir sings along, and a dance
# floor. Picture, page title (for the title bar), card label (short).
SONG_STAGE_PAGES = {
    11: ("singalong", ("غنِّ معنا!", "Sing along!", "Chante avec nous !"), ("غنِّ معنا", "Sing along", "Chantons !")),
    12: ("danceparty", ("حفلة الرقص!", "Dance party!", "Tout le monde danse !"),
         ("حفلة رقص", "Dance party", "On danse !")),
}

SCENE_FRAMES = [("Scene 1", 8), ("Scene 2", 9), ("Scene 3", 106), ("Scene 4", 106), ("Scene 5", 106),
                ("Scene 6", 106), ("Scene 7", 106), ("Scene 8", 14)]

# The language switch frames (scene-local) of each scene: {scene: {language: frame}}. Each is
# labelled "Scene N language K" on the root; the root timeline finds its switch frames by these
# labels.
SWITCH_FRAMES = {2: {2: 3, 3: 4}, 3: {2: 13, 3: 14}, 4: {2: 13, 3: 14}, 5: {2: 13, 3: 14}, 6: {2: 13, 3: 14},
                 7: {2: 13, 3: 14, 1: 15}, 8: {2: 13, 3: 14}}
MAIN_MENU = (2, 2)  # the main menu's frame, labelled EXitPanel (the Back key knows it by the label)


def absolute_frame(scene, local):
    first = 1 + sum(n for _, n in SCENE_FRAMES[:scene - 1])
    return first + local - 1


def root_labels():
    labels = {"EXitPanel": absolute_frame(*MAIN_MENU)}
    for scene, frames in SWITCH_FRAMES.items():
        for lang, local in frames.items():
            labels[f"Scene {scene} language {lang}"] = absolute_frame(scene, local)
    return labels


def check_entry_jumps():
    """An entry button that jumps past its scene's first frame and pages lands on the switch frame of
    the language it serves (the table's frame numbers and the labels here must agree)."""
    for r in nav_group("entry"):
        frame, switch = r["frame"], SWITCH_FRAMES.get(r["scene"], {}).get(r["serves"])
        if frame != 1 and not 3 <= frame <= 12 and frame != switch:
            raise SystemExit(f"{NAV_TABLE.where(r)}: {r['class']} jumps to Scene {r['scene']} frame {frame}, but the "
                             f"scene's switch frame for language {r['serves']} is {switch}")


check_entry_jumps()


# ---- layout ------------------------------------------------------------------------------------
BAR = [170, 8, 460, 64]          # heading bar and page title bar, top centre
HOME_AT = (44, 42)               # centre of the home tile (top left; top right in Arabic)
RETURN_AT = (118, 42)            # centre of the back-to-menu tile, beside it
MORE_APPS_AT = (756, 42)         # centre of the main menu's more-apps tile, in the other corner
CARD_W, CARD_H = 146, 160        # section menu card
MENU_CARD_W, MENU_CARD_H = 236, 160
PLAYER_R = 56                    # radius of a song player
READ_ROW_X, READ_ROW_Y = 58, 436  # centre of the reading pages' first page button


def mirrored(x, width, lang):
    """x of something `width` wide whose English place is x: in Arabic, rows run right to left."""
    return 800 - x - width if lang == 0 else x


def mirrored_at(at, lang):
    """A centre point, mirrored across the stage in Arabic."""
    return (mirrored(at[0], 0, lang), at[1])


def menu_card_slots(lang):
    """Top-left corners of the section menu cards in language `lang` (0 Arabic): two rows of five,
    the first item at the left (at the right in Arabic), between the home tile and the advert
    strip. A card with its badge and shadow takes 172 units of height, and its hit area keeps 1
    unit from the next card's."""
    xs = [20 + i * (CARD_W + 7) for i in range(5)]
    return [(mirrored(xs[i % 5], CARD_W, lang), 90 if i < 5 else 262) for i in range(10)]


def main_menu_slots(lang):
    xs = (24, 282, 540)
    return [(mirrored(xs[i % 3], MENU_CARD_W, lang), 88 if i < 3 else 256) for i in range(6)]


# ---- captions and language clips --------------------------------------------------------------

def bar_caption(name, texts, fill, stroke, colour, size=30):
    x, y, w, h = BAR
    under = [rrect(x, y + 4, w, h, h / 2, "#26000000"),
             rrect(x, y, w, h, h / 2, fill, stroke=(4, stroke))]
    return caption_symbol(name, texts, [x + 16, y + 8, w - 32, h - 12], size, colour, under=under)


def card_caption(name, label, colour):
    """A menu card's label under its picture. A long label takes a smaller size, so that a word
    keeps clear of the card's edges and two lines keep clear of its bottom."""
    box = [8, 0, CARD_W - 16, 72]
    return {"name": name, "frames": 3, "layers": [
        {"frames": [k, k], **text(words, box, lang, 24 if len(words) <= 9 else 20, colour)}
        for k, (lang, words) in enumerate(zip(LANGS, label), start=1)]}


def heading_caption(section):
    s = SECTIONS[section]
    x, y, w, h = BAR
    under = [rrect(x, y + 4, w, h, h / 2, "#33000000"),
             rrect(x, y, w, h, h / 2, linear(0, y, 0, y + h, (0, s["colour"]), (1, s["dark"])),
                   stroke=(4, "#FFFFFF"))]
    return caption_symbol(f"LangCaption_Head_S{section}", s["head"], [x + 16, y + 8, w - 32, h - 12], 32,
                          "#FFFFFF", under=under)


def stage_sign_symbol():
    layers = []
    for k, words in enumerate(("على المسرح!", "On stage!", "En scène !"), start=1):
        x = mirrored(644, 148, k - 1)
        board = [
            rect(x + 22, 0, 3, 22, "#8D6E63"), rect(x + 123, 0, 3, 22, "#8D6E63"),
            rrect(x, 18, 148, 46, 6, linear(0, 18, 0, 64, (0, "#A1887F"), (1, "#795548"))),
            rrect(x + 5, 23, 138, 36, 4, "#00FFFFFF", stroke=(2, "#D7CCC8")),
            ellipse(x + 19, 15, 9, 9, "#5D4037"), ellipse(x + 120, 15, 9, 9, "#5D4037"),
            text(words, [x + 10, 24, 128, 34], LANGS[k - 1], 20, "#FFF3C4"),
        ]
        layers += [{"frames": [k, k], **layer} for layer in board]
    return {"name": "LangCaption_StageSign", "frames": 3, "layers": layers}


def caption_symbols():
    out = ["main menu"]
    out.append(caption_symbol(
        "LangCaption_MenuGreeting", ("هيا نصنع الموسيقى!", "Let's make music!", "Faisons de la musique !"),
        [212, 16, 376, 52], 30, "#6A3FD0",
        under=[rrect(150, 12, 500, 64, 32, "#26000000"),
               rrect(150, 8, 500, 64, 32, "#FFFFFF", stroke=(5, "#FFC93C")),
               icon("musical-note", [162, 16, 46, 46]), icon("musical-notes", [592, 16, 46, 46])]))
    out.append(caption_symbol("LangCaption_SectionLabel4", SECTIONS[6]["label"], [6, 106, 224, 48], 30, "#FFFFFF"))

    out.append("the home button of each language, top left on every section screen (top right in Arabic)")
    out.append({"name": "LangCaption_HomeButtons", "frames": 3,
                "layers": [{"frames": [k, k], **place(cls, "home", x=mirrored_at(HOME_AT, k - 1)[0], y=HOME_AT[1])}
                           for k, cls in enumerate(HOME_CLASSES, start=1)]})
    out.append("the back-to-menu button beside it: in Arabic mirrored, so that its arrow points right")
    out.append({"name": "LangCaption_BackButtons", "frames": 3,
                "layers": [{"frames": [k, k], **place(MENU_BUTTON, "a", x=mirrored_at(RETURN_AT, k - 1)[0],
                                                      y=RETURN_AT[1], **({"scaleX": -1} if k == 1 else {}))}
                           for k in (1, 2, 3)]})

    out.append("section headings")
    for section in SECTIONS:
        out.append(heading_caption(section))

    for section, pages in PAGES.items():
        s = SECTIONS[section]
        out.append(f"Scene {section}: page titles and menu card labels")
        for p, (_, title, label) in enumerate(pages, start=3):
            out.append(bar_caption(f"LangCaption_Page_S{section}_P{p}", title, "#FFFFFF", s["colour"], s["dark"]))
        for p, (_, title, label) in enumerate(pages, start=3):
            out.append(card_caption(f"LangCaption_Card_S{section}_P{p}", label, s["dark"]))

    out.append("Scene 3: the sign over the stage, hung on two cords in the corner away from the buttons: a")
    out.append("flat painted board, not a raised button")
    out.append(stage_sign_symbol())

    out.append("Scene 7: picture captions")
    s = SECTIONS[7]
    for p, (_, label) in enumerate(READ_PAGES, start=3):
        out.append(caption_symbol(
            f"LangCaption_Read_P{p}", label, [540, 348, 230, 46], 28, "#FFFFFF",
            under=[rrect(530, 342, 250, 56, 24, linear(0, 342, 0, 398, (0, s["colour"]), (1, s["dark"])),
                         stroke=(3, "#FFFFFF"))]))

    out.append("Scene 8: menu card labels")
    for p in range(3, 13):
        label = SONGS[p - 3][3] if p < 11 else SONG_STAGE_PAGES[p][2]
        out.append(card_caption(f"LangCaption_Card_S8_P{p}", label, SECTIONS[8]["dark"]))

    out.append("Scene 8: instrument names under the players, page headings (the song of the page)")
    for inst, names in PIECE_NAMES.items():
        out.append(caption_symbol(f"LangCaption_Piece_{inst}", names, [-114, 0, 228, 44], 24, SECTIONS[8]["dark"]))
    for i, (_, _, _, _, long_) in enumerate(SONGS, start=1):
        out.append(bar_caption(f"LangCaption_SongHead{i}", long_, "#FFFFFF", SECTIONS[8]["colour"],
                               SECTIONS[8]["dark"], size=28))
    out.append("Scene 8: titles of the stage and the dance floor")
    for p, (_, title, _) in SONG_STAGE_PAGES.items():
        out.append(bar_caption(f"LangCaption_Page_S8_P{p}", title, "#FFFFFF", SECTIONS[8]["colour"],
                               SECTIONS[8]["dark"], size=28))
    return out


# ---- cards and buttons --------------------------------------------------------------------------

def main_menu_symbols():
    out = ["main menu: the six section cards of each language"]
    for section, s in SECTIONS.items():
        out.append({"name": f"Art_MenuCard_S{section}", "layers": [
            rrect(0, 7, MENU_CARD_W, MENU_CARD_H, 28, s["dark"]),
            rrect(0, 0, MENU_CARD_W, MENU_CARD_H, 28,
                  linear(0, 0, 0, MENU_CARD_H, (0, s["colour"]), (1, s["dark"])), stroke=(4, "#FFFFFF")),
            ellipse(66, 4, 104, 104, "#FFFFFF"),
            picture(s["pic"], 76, 12, 84),
        ]})
    out.append({"name": "Art_MenuCardHit", "kind": "button",
                "up": [rect(0, 0, MENU_CARD_W, MENU_CARD_H, INVISIBLE)],
                "down": [rrect(0, 0, MENU_CARD_W, MENU_CARD_H, 28, PRESSED)],
                "hit": [rect(0, 0, MENU_CARD_W, MENU_CARD_H + 7, INVISIBLE)]})
    done = set()
    for section, classes in ENTRY_CLASSES.items():
        for k, cls in enumerate(classes):
            if cls in done:
                continue
            done.add(cls)
            if classes.count(cls) > 1:
                label = place("LangCaption_SectionLabel4")
            else:
                label = text(SECTIONS[section]["label"][k], [6, 106, 224, 48], LANGS[k], 30, "#FFFFFF")
            out.append({"name": cls, "layers": [place(f"Art_MenuCard_S{section}"), label,
                                                place("Art_MenuCardHit", "a")]})
    out.append("main menu: back to the languages in the reading corner (top left, top right in Arabic), more apps in the other")
    out.append({"name": "LangCaption_MenuCorners", "frames": 3, "layers": [
        layer for k in range(3) for layer in (
            {"frames": [k + 1, k + 1], **place(START_BUTTON, "backToStart", x=mirrored_at(HOME_AT, k)[0], y=HOME_AT[1])},
            {"frames": [k + 1, k + 1], **place("SymbolSFA_109", "moreApps", x=mirrored_at(MORE_APPS_AT, k)[0],
                                               y=MORE_APPS_AT[1])})]})
    out.append({"name": "LangCaption_MenuSections", "frames": 3, "layers": [
        {"frames": [k + 1, k + 1], **place(ENTRY_CLASSES[section][k], f"section{i}", x=x, y=y)}
        for k in range(3)
        for i, (section, (x, y)) in enumerate(zip(ENTRY_CLASSES, main_menu_slots(k)), start=1)]})
    return out


def page_card_symbol(name, section, pic, caption):
    s = SECTIONS[section]
    return {"name": name, "layers": [
        rrect(0, 6, CARD_W, CARD_H, 22, "#30000000"),
        rrect(0, 0, CARD_W, CARD_H, 22, "#FFFFFF", stroke=(4, s["colour"])),
        rrect(8, 8, CARD_W - 16, 76, 16, s["light"]),
        picture(pic, 37, 10, 72),
        place(caption, y=84),
    ]}


def badge_layers(n, x):
    """A round number badge over a top corner of the card, its left edge at x, reaching 6 units
    above the card."""
    return [ellipse(x, -2, 42, 42, "#E0A000"),
            ellipse(x, -4, 42, 42, radial(x + 12, 4, 30, (0, "#FFE9A0"), (1, "#FFC23C")), stroke=(3, "#FFFFFF")),
            text(str(n), [x, 0, 42, 32] if n < 10 else [x, 2, 42, 32], "en", 22 if n < 10 else 17, "#5A3A00")]


# The badge's left edge in each language: over the card's top right corner in Arabic (where its
# reading starts), top left in English and French; 1.5 units past the card's side at most.
BADGE_X = (CARD_W - 41, -1, -1)


def page_button_symbols():
    out = ["page buttons: a numbered badge over the card that the menu draws beneath"]
    for n in range(1, 11):
        out.append({"name": f"LangCaption_PageBadge{n}", "frames": 3,
                    "layers": [{"frames": [k + 1, k + 1], **layer} for k in range(3) for layer in badge_layers(n, BADGE_X[k])]})
    # The card, its badge and its shadow.
    out.append({"name": "Art_PageHit", "kind": "button",
                "up": [rect(0, 0, CARD_W, CARD_H, INVISIBLE)],
                "down": [rrect(0, 0, CARD_W, CARD_H, 22, PRESSED)],
                "hit": [rect(-3, -6, CARD_W + 6, CARD_H + 12, INVISIBLE)]})
    out.append({"name": "Art_PageHitClip", "layers": [rect(-3, -6, CARD_W + 6, CARD_H + 12, INVISIBLE)]})
    for n, cls in enumerate(PAGE_BUTTONS_STOP, start=1):
        out.append({"name": cls, "layers": [place(f"LangCaption_PageBadge{n}"), place("Art_PageHit", "a")]})
    for n, cls in enumerate(PAGE_BUTTONS_PLAY, start=1):
        out.append({"name": cls, "frames": 24, "layers": [
            place(f"LangCaption_PageBadge{n}", x=0, y=0,
                  keys=[{"frame": 1, "y": 0}, {"frame": 12, "y": -6}, {"frame": 24, "y": 0}]),
            place("Art_PageHit", "a")]})
    for frame, cls in SONG_PAGE_BUTTONS.items():
        hit = "Art_PageHitClip" if SONG_PAGE_BUTTON_HIT[frame] == "clip" else "Art_PageHit"
        out.append({"name": cls, "layers": [place(f"LangCaption_PageBadge{frame - 2}"), place(hit, "a")]})

    out.append("reading pages: a row of numbered round buttons")
    s = SECTIONS[7]
    out.append({"name": "Art_RoundHit", "kind": "button",
                "up": [ellipse(-34, -34, 68, 68, INVISIBLE)],
                "down": [ellipse(-34, -34, 68, 68, PRESSED)],
                "hit": [rect(-36, -36, 72, 76, INVISIBLE)]})
    for n in range(1, 11):
        out.append({"name": f"Art_ReadBubble{n}", "layers": [
            ellipse(-34, -29, 68, 68, s["dark"]),
            ellipse(-34, -34, 68, 68, radial(-8, -12, 48, (0, "#7FF0E0"), (1, s["colour"])), stroke=(4, "#FFFFFF")),
            text(str(n), [-34, -22, 68, 40], "en", 30, "#FFFFFF")]})
    for n, cls in enumerate(READ_PAGE_BUTTONS, start=1):
        out.append({"name": cls, "frames": 36, "layers": [
            place(f"Art_ReadBubble{n}",
                  keys=[{"frame": 1, "scaleX": 1, "scaleY": 1}, {"frame": 18, "scaleX": 1.06, "scaleY": 1.06},
                        {"frame": 36, "scaleX": 1, "scaleY": 1}]),
            place("Art_RoundHit", "a")]})
    out.append("reading pages: the row of page buttons, 1 at the left (at the right in Arabic)")
    out.append({"name": "LangCaption_ReadRow", "frames": 3, "layers": [
        {"frames": [k + 1, k + 1], **place(cls, f"page{n + 2}", x=mirrored(READ_ROW_X + (n - 1) * 76, 0, k), y=READ_ROW_Y)}
        for k in range(3) for n, cls in enumerate(READ_PAGE_BUTTONS, start=1)]})
    return out


def section_backdrops():
    out = ["backdrops of the main menu and the sections"]
    out.append({"name": "Art_BgMenu", "layers": [
        rect(0, 0, 800, 480, linear(0, 0, 0, 480, (0, "#FFF0C7"), (1, "#FFDDEB"))),
        ellipse(-160, 300, 520, 360, "#26FFFFFF"),
        ellipse(520, -180, 460, 360, "#30FFFFFF"),
        icon("musical-note", [96, 14, 40, 40], alpha=0.45),
        icon("star", [664, 16, 34, 34], alpha=0.5),
        icon("musical-notes", [10, 424, 46, 46], alpha=0.35),
        icon("sparkles", [744, 424, 44, 44], alpha=0.4),
    ]})
    deco = {3: ["musical-note", "musical-notes"], 4: ["musical-note", "musical-notes"],
            5: ["star", "sparkles"], 6: ["sparkles", "star"], 7: ["closed-book", "musical-note"],
            8: ["musical-notes", "musical-note"]}
    for section, s in SECTIONS.items():
        a, b = deco[section]
        out.append({"name": f"Art_BgSection{section}", "layers": [
            rect(0, 0, 800, 480, linear(0, 0, 0, 480, (0, s["bg"][0]), (1, s["bg"][1]))),
            ellipse(-120, 330, 420, 300, "#22FFFFFF"),
            ellipse(560, -140, 380, 300, "#2EFFFFFF"),
            icon(a, [684, 96, 44, 44], alpha=0.35),
            icon(b, [40, 110, 40, 40], alpha=0.3),
            icon(a, [22, 416, 44, 44], alpha=0.3),
            icon(b, [736, 412, 44, 44], alpha=0.35),
        ]})
    return out


def menu_pages_symbol(scene):
    """The cards and page buttons of a section menu, in each language's order."""
    def button(p):
        if scene == 8:
            return SONG_PAGE_BUTTONS.get(p, PAGE_BUTTONS_STOP[p - 3])
        return (PAGE_BUTTONS_PLAY if scene == 4 else PAGE_BUTTONS_STOP)[p - 3]
    layers = []
    for k in range(3):
        slots = menu_card_slots(k)
        layers += [{"frames": [k + 1, k + 1], **place(f"Art_Card_S{scene}_P{i + 3}", x=x, y=y)}
                   for i, (x, y) in enumerate(slots)]
        layers += [{"frames": [k + 1, k + 1], **place(button(i + 3), f"page{i + 3}", x=x, y=y)}
                   for i, (x, y) in enumerate(slots)]
    return {"name": f"LangCaption_MenuPages_S{scene}", "frames": 3, "layers": layers}


def card_symbols():
    out = ["pictures made of icons"] + picture_symbols()
    out += main_menu_symbols()
    out += page_button_symbols()
    out += section_backdrops()
    out += sound_picture_symbols()
    for section, pages in PAGES.items():
        out.append(f"Scene {section}: menu cards")
        for p, (pic, _, _) in enumerate(pages, start=3):
            out.append(page_card_symbol(f"Art_Card_S{section}_P{p}", section, pic, f"LangCaption_Card_S{section}_P{p}"))
    out.append("Scene 8: menu cards")
    for p in range(3, 13):
        pic = SONGS[p - 3][1] if p < 11 else SONG_STAGE_PAGES[p][0]
        out.append(page_card_symbol(f"Art_Card_S8_P{p}", 8, pic, f"LangCaption_Card_S8_P{p}"))
    out.append("section menus: the cards in reading order, 1 at the top left (top right in Arabic)")
    for scene in (3, 4, 5, 8):
        out.append(menu_pages_symbol(scene))
    out.append("Scene 7: the text selector, which has nothing to draw")
    out.append({"name": "Symbol9_1952", "frames": 4})
    return out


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
    layers += rising_notes(end, r)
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


def rising_notes(end, r):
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
PIECE_SOLOS = ("piano", "xylophone", "flute", "violin", "guitar")
PIECE_NAMES = {
    "band": ("الجميع معًا", "Everyone", "Tous ensemble"),
    "piano": ("البيانو", "Piano", "Piano"),
    "xylophone": ("الزيلوفون", "Xylophone", "Xylophone"),
    "flute": ("الفلوت", "Flute", "Flûte"),
    "violin": ("الكمان", "Violin", "Violon"),
    "guitar": ("الغيتار", "Guitar", "Guitare"),
}


def piece_instrument(group, player):
    """What player `player` (0 for m1) of song page `group` (0 for the first) plays on."""
    return "band" if player == 0 else PIECE_SOLOS[(group + player - 1) % len(PIECE_SOLOS)]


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
    for g, group in enumerate(SONG_GROUPS):
        out.append(f"page {g + 3}: group {g + 1}, {SONGS[g][4][1]}")
        r, _ = player_layout(len(group))
        song = SONGS[g]
        for i, (cls, end) in enumerate(group):
            inst = piece_instrument(g, i)
            out.append(player_symbol(cls, end, f"piece_{song[0][5:]}_{inst}", inst, song[2], r,
                                     f"LangCaption_Piece_{inst}"))
    out += stage_symbols()
    return out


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
# Dancers who each play a beat when tapped: (x, y of the feet, picture, height, mirrored, sound).
DANCERS = [(138, 402, "woman-dancing", 164, False, "tambourine_shake"),
           (268, 392, "man-dancing-medium", 120, True, "drum_tom_high"),
           (400, 400, "person-with-bunny-ears", 136, False, "drum_bass"),
           (532, 392, "woman-dancing-medium-dark", 120, True, "drum_snare"),
           (662, 402, "man-dancing", 164, False, "drum_tom_low")]
BALL_AT = (400, 160)


def darker(colour, by=48):
    """#RRGGBB with each channel `by` lower."""
    return "#" + "".join(f"{max(0, int(colour[i:i + 2], 16) - by):02X}" for i in (1, 3, 5))


def floor_x(y, t):
    """x of the point at `t` (0 left, 1 right) across the dance floor at height y: the floor is a
    trapezoid, 580 wide at its back (y 352) and 700 at its front (y 412)."""
    half = lerp(290, 350, (y - 352) / 60)
    return round(400 - half + 2 * half * t, 1)


def stage_symbols():
    out = ["the stage of the choir (page 11)"]
    for k, (_, face, robe, note) in enumerate(CHOIR, start=1):
        body = [{"shape": {"path": "M -32 0 Q -40 44 -50 84 L 50 84 Q 40 44 32 0 Z",
                           "fill": linear(0, 0, 0, 84, (0, robe), (1, darker(robe)))}},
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
    for k, (_, _, pic, height, mirrored, sound) in enumerate(DANCERS, start=1):
        w = height
        figure = [icon(pic, [-w / 2, -height, w, height], **({"scaleX": -1} if mirrored else {}))]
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


# ---- the root timeline --------------------------------------------------------------------------

POSE_FLOOR = [0.87973, 0, 0, 0, 0, 0.859042, -0.613574, 0, 0, 0.581221, 0.813746, 0,
              402.950012, 220.362213, 1.598352, 1]
POSE_CURTAIN = [0.926041, 0, 0, 0, 0, 0.723625, -0.516852, 0, 0, 0.581221, 0.813746, 0,
                398.850006, 216.822418, 4.126672, 1]
FILTERS_FLOOR = [
    {"bevel": {"angle": 45, "blurX": 25, "blurY": 25, "distance": 5, "highlight": "#FFFFFF", "highlightAlpha": 1,
               "shadow": "#000000", "shadowAlpha": 1, "strength": 1.5, "quality": 3, "inner": True}},
    {"dropShadow": {"color": "#000000", "alpha": 1, "angle": 45, "blurX": 10, "blurY": 10, "distance": 5,
                    "strength": 0.25, "quality": 3}},
]
FILTERS_CURTAIN = [
    {"dropShadow": {"color": "#000000", "alpha": 1, "angle": 45, "blurX": 5, "blurY": 5, "distance": 5,
                    "strength": 0.5, "quality": 3}},
]


def scene1():
    return ["Scene 1: start-up and the start screen",
            on(1, 1, 8, place("Art_BgStart")),
            on(1, 1, 8, place("Art_StartTitle")),
            on(1, 3, 3, place(LANG_BUTTONS[1], "langAr", x=55, y=222)),
            on(1, 3, 3, place(LANG_BUTTONS[2], "langEn", x=290, y=222)),
            on(1, 3, 3, place(LANG_BUTTONS[3], "langFr", x=525, y=222)),
            on(1, 3, 3, place("Art_ExitButton", "exit_btns2", x=52, y=430)),
            on(1, 3, 3, place("Art_MoreAppsButton", "p1_Button", x=748, y=430))]


def scene2():
    return ["Scene 2: the main menu (frame 2) and its language switch frames (3, 4)",
            on(2, 1, 9, place("Art_BgMenu")),
            on(2, 1, 4, place("LangCaption_MenuGreeting", "nott")),
            on(2, 1, 4, place("LangCaption_MenuSections", "act")),
            on(2, 1, 4, place("LangCaption_MenuCorners", "corners")),
            on(2, 2, 2, place("Symbol3copy27_117", "ExitClipe"))]


def sound_picture_symbols():
    """The pictures of the instrument pages are buttons: a press plays the instrument."""
    out = ["instrument pictures that sound when pressed"]
    taken = pages_taken()
    for scene, sounds in PAGE_SOUNDS.items():
        for i, sound in enumerate(sounds):
            if not sound or (scene, i + 3) in taken:  # a page module draws that page
                continue
            pic, size = PAGES[scene][i][0], PAGE_PICTURE[scene][2]
            badge = size - 46
            out.append({"name": f"Art_SoundPicture_S{scene}_P{i + 3}", "kind": "button", "sound": sound,
                        "up": [picture(pic, 0, 0, size),
                               ellipse(badge - 4, badge - 4, 52, 52, "#E6FFFFFF", stroke=(3, SECTIONS[scene]["colour"])),
                               icon("speaker-high-volume", [badge + 4, badge + 4, 36, 36])],
                        "down": [picture(pic, size * 0.04, size * 0.06, size * 0.92),
                                 ellipse(badge - 4, badge, 52, 52, "#FFFFFFFF", stroke=(3, SECTIONS[scene]["colour"])),
                                 icon("speaker-high-volume", [badge + 4, badge + 8, 36, 36])],
                        "hit": [rect(0, 0, size, size, INVISIBLE)]})
    return out


# ---- page modules ------------------------------------------------------------------------------

def page_modules():
    """The modules of tools/content/pages/, in name order."""
    import pages
    return [importlib.import_module(f"pages.{m.name}") for m in sorted(pkgutil.iter_modules(pages.__path__),
                                                                         key=lambda m: m.name)]


def pages_taken():
    """(scene, page) pairs whose default picture a page module replaces."""
    taken = set()
    for m in page_modules():
        taken |= set(getattr(m, "PAGES_TAKEN", ()))
    return taken


def module_root_layers(scene):
    """Root layers that the page modules put into a scene, above its backdrop and page art."""
    out = []
    for m in page_modules():
        if hasattr(m, "root_layers"):
            out += m.root_layers(scene)
    return out


def page_picture(scene, p, pic):
    x, y, size = PAGE_PICTURE[scene]
    sound = PAGE_SOUNDS.get(scene, [None] * 10)[p - 3]
    shown = place(f"Art_SoundPicture_S{scene}_P{p}", x=x, y=y) if sound else picture(pic, x, y, size)
    if scene == 3:  # standing on the stage, in a pool of light
        return [on(3, p, p, ellipse(250, 300, 300, 70, "#40FFF3C0")),
                on(3, p, p, shown)]
    s = SECTIONS[scene]
    return [on(scene, p, p, ellipse(244, 94, 312, 312, "#30000000")),
            on(scene, p, p, ellipse(244, 88, 312, 312, radial(360, 180, 220, (0, "#FFFFFF"), (1, s["light"])),
                                    stroke=(6, s["colour"]))),
            on(scene, p, p, shown)]


def section_scene(scene):
    layers = [f"Scene {scene}"]
    last = 14
    layers.append(on(scene, 1, last, place(f"Art_BgSection{scene}")))
    if scene == 3:
        layers.append(on(3, 1, last, place("Art_StageCurtain", "__id1_", pose=POSE_CURTAIN, filters=FILTERS_CURTAIN)))
        layers.append(on(3, 1, last, place("Art_StageFloor", "__id0_", pose=POSE_FLOOR, filters=FILTERS_FLOOR)))
        layers.append(on(3, 1, last, place("LangCaption_StageSign", "nott")))
    # the section menu
    layers.append(on(scene, 2, 2, place(f"LangCaption_MenuPages_S{scene}", "menu")))
    # the pages
    if scene == 8:
        for g, group in enumerate(SONG_GROUPS):
            p = g + 3
            r, centres = player_layout(len(group))
            for i, ((cls, _), (cx, cy)) in enumerate(zip(group, centres), start=1):
                layers.append(on(8, p, p, place(cls, f"m{i}", x=cx, y=cy)))
        layers += [on(8, 11, 11, layer) for layer in sing_along_layers()]
        layers += [on(8, 12, 12, layer) for layer in dance_party_layers()]
    else:
        taken = pages_taken()
        for i, (pic, _, _) in enumerate(PAGES[scene]):
            if (scene, i + 3) not in taken:
                layers += page_picture(scene, i + 3, pic)
    layers += module_root_layers(scene)
    layers.append(on(scene, 1, last, place(f"LangCaption_Head_S{scene}", "sss")))
    if scene == 8:
        for g, name in enumerate(SONG_HEADS):
            p = g + 3
            layers.append(on(8, 1, last, place(f"LangCaption_SongHead{g + 1}", name, keys=[
                {"frame": 1, "visible": False, "tween": False},
                {"frame": p, "visible": True, "tween": False},
                {"frame": p + 1, "visible": False, "tween": False}])))
        for p in SONG_STAGE_PAGES:
            layers.append(on(8, p, p, place(f"LangCaption_Page_S8_P{p}")))
    else:
        for p in range(3, 13):
            layers.append(on(scene, p, p, place(f"LangCaption_Page_S{scene}_P{p}")))
    layers.append(on(scene, 1, last, place("LangCaption_HomeButtons", "xxx")))
    layers.append(on(scene, 3, 12, place("LangCaption_BackButtons", "back")))
    layers.append(on(scene, 1, last, place("SymbolWiteP_277", "waitPanelS")))
    return layers


def scene6():
    # The book's pages (frames 5 to 12) come from pages/scratch.py.
    return ["Scene 6: the scratch-off book, pages on frames 5 to 12",
            on(6, 1, 14, place("Art_BgSection6")),
            *module_root_layers(6),
            on(6, 1, 14, place("LangCaption_Head_S6", "sss")),
            on(6, 1, 14, place("LangCaption_HomeButtons", "xxx"))]


def scene7():
    s = SECTIONS[7]
    layers = ["Scene 7: reading pages on frames 3 to 12",
              on(7, 1, 15, place("Art_BgSection7")),
              on(7, 3, 12, rrect(20, 92, 494, 312, 26, "#26000000")),
              on(7, 3, 12, rrect(20, 86, 494, 312, 26, "#FFFFFF", stroke=(4, s["colour"]))),
              on(7, 3, 12, rrect(530, 86, 250, 250, 26, "#FFFFFF", stroke=(4, s["colour"]))),
              on(7, 1, 15, place("TextPagesEn", "en")),
              on(7, 1, 15, place("TextPagesFr", "fr")),
              on(7, 1, 15, place("TextPagesAr", "ar"))]
    taken = pages_taken()
    for p, (pic, _) in enumerate(READ_PAGES, start=3):
        if (7, p) not in taken:
            layers.append(on(7, p, p, picture(pic, 560, 102, 190)))
        layers.append(on(7, p, p, place(f"LangCaption_Read_P{p}")))
    layers += module_root_layers(7)
    layers.append(on(7, 1, 15, place("LangCaption_Head_S7", "sss")))
    layers.append(on(7, 1, 15, place("LangCaption_HomeButtons", "xxx")))
    layers.append(on(7, 1, 15, place("Symbol9_1952", "actionn")))
    layers.append(on(7, 3, 12, place("LangCaption_ReadRow", "row")))
    return layers


def root_symbol():
    total = sum(n for _, n in SCENE_FRAMES)
    layers = scene1() + scene2() + section_scene(3) + section_scene(4) + section_scene(5) + scene6() + scene7() \
        + section_scene(8)
    return {"name": "RootTimeline", "frames": total, "labels": root_labels(),
            "scenes": [{"name": n, "frames": f} for n, f in SCENE_FRAMES], "layers": layers}


def main():
    emit.CHECK["on"] = "--check" in sys.argv[1:]
    write_file(os.path.join(OUT, "root.yaml"),
               ["The root timeline: every screen of the app is one of its frames. Scenes 3 to 8 are the six",
                "sections; their language clips (sss, xxx, ...) span the frames that their scene replays."],
               [root_symbol()], root="RootTimeline")
    write_file(os.path.join(OUT, "captions.yaml"),
               ["Words in three languages. A clip whose name starts with LangCaption_ holds Arabic on frame 1,",
                "English on frame 2 and French on frame 3."],
               caption_symbols())
    write_file(os.path.join(OUT, "cards.yaml"),
               ["Menu cards, page buttons, section backdrops and the pictures of the pages."],
               card_symbols())
    write_file(os.path.join(OUT, "songs.yaml"),
               ["The song players of the songs section: a round button with the song's picture; while the",
                "song plays the picture hops and notes float up. Then the choir and the dancers of its last",
                "two pages, who each sound a note or a beat when tapped."],
               song_symbols())
    for m in page_modules():
        if hasattr(m, "symbols"):
            write_file(os.path.join(OUT, m.OUTPUT), m.HEADER, m.symbols())
    if emit.CHECK["on"]:
        for path in emit.CHECK["stale"]:
            print(f"{os.path.relpath(path)}: not what tools/content/generate.py writes now; run it again")
        sys.exit(1 if emit.CHECK["stale"] else 0)


if __name__ == "__main__":
    main()
