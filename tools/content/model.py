"""The facts that more than one page module needs: the shared tables of assets/tables/ (read through
tables.py; the app's build reads the same files), and the generator's own tables of the sections,
their pages, pictures and songs, with the layout that their screens share."""

from emit import place
import tables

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
    "bridge": "Art_PicLondonBridge",  # the song's own bridge: stone arches over the river (songs.py)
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


def sound_picture_symbol(scene, page):
    """The button that shows a page's picture and plays its instrument (cards.py draws it)."""
    return f"Art_SoundPicture_S{scene}_P{page}"


# ---- the scenes ----------------------------------------------------------------------------------
# From assets/tables/scenes.txt, which the app's root timeline reads too.
SCENE_TABLE = tables.read("scenes")
SCENES = {r["scene"]: r for r in SCENE_TABLE}
SCENE_FRAMES = [(f"Scene {r['scene']}", r["frames"]) for r in SCENE_TABLE]


def switch_frames(scene):
    """{language: scene-local frame} of the scene's language switch frames, in frame order."""
    r = SCENES[scene]
    found = [(r[f"switch{k}"], k) for k in (1, 2, 3) if r[f"switch{k}"]]
    return {k: frame for frame, k in sorted(found)}


def last_switch(scene):
    """The scene's last switch frame: its language clips span the frames up to it."""
    return max(switch_frames(scene).values())


def pages(scene):
    """The scene's pages (scene-local frames), first to last; none for a scene without pages."""
    first, last = SCENES[scene]["pages"] or (1, 0)
    return range(first, last + 1)


# The main menu's frame, labelled EXitPanel (the Back key knows it by the label).
MAIN_MENU = next((r["scene"], r["menu"]) for r in SCENE_TABLE if r["layout"] == "mainMenu")


def absolute_frame(scene, local):
    first = 1 + sum(n for _, n in SCENE_FRAMES[:scene - 1])
    return first + local - 1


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


def check_entry_jumps():
    """An entry button that jumps past its scene's first frame and pages lands on the switch frame of
    the language it serves (the table's frame numbers and the labels here must agree)."""
    for r in nav_group("entry"):
        frame, switch = r["frame"], switch_frames(r["scene"]).get(r["serves"])
        if frame != 1 and frame not in pages(r["scene"]) and frame != switch:
            raise SystemExit(f"{NAV_TABLE.where(r)}: {r['class']} jumps to Scene {r['scene']} frame {frame}, but the "
                             f"scene's switch frame for language {r['serves']} is {switch}")


check_entry_jumps()

# ---- reading pages and songs ----------------------------------------------------------------------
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

# The exclusive players, from assets/tables/exclusive_players.txt, which the app's build reads too.
PLAYER_TABLE = tables.read("exclusive_players")
for _r in PLAYER_TABLE:
    if (_r["kind"] == "M") != (_r["group"] is not None):
        raise SystemExit(f"{PLAYER_TABLE.where(_r)}: {_r['class']}: an M player names its group, and only an M "
                         f"player does")
# The song pages' groups, in page order: the classes of m1, m2, ...
SONG_GROUPS = [[r["class"] for r in PLAYER_TABLE if r["group"] == group]
               for group in sorted({r["group"] for r in PLAYER_TABLE if r["kind"] == "M"})]
# The band: the players s1 ... s12 and the reset control.
BAND_PLAYERS = [r["class"] for r in PLAYER_TABLE if r["kind"] == "S"]
BAND_RESET = next(r["class"] for r in PLAYER_TABLE if r["kind"] == "Reset")

SONG_HEADS = ("mma", "mmb", "mmc", "mmd", "mme", "mmf", "mmg", "mmh")

# The songs section's last two pages hold no players: a stage where a choir sings along, and a dance
# floor. Picture, page title (for the title bar), card label (short).
SONG_STAGE_PAGES = {
    11: ("singalong", ("غنِّ معنا!", "Sing along!", "Chante avec nous !"), ("غنِّ معنا", "Sing along", "Chantons !")),
    12: ("danceparty", ("حفلة الرقص!", "Dance party!", "Tout le monde danse !"),
         ("حفلة رقص", "Dance party", "On danse !")),
}

PIECE_NAMES = {
    "band": ("الجميع معًا", "Everyone", "Tous ensemble"),
    "piano": ("البيانو", "Piano", "Piano"),
    "xylophone": ("الزيلوفون", "Xylophone", "Xylophone"),
    "flute": ("الفلوت", "Flute", "Flûte"),
    "violin": ("الكمان", "Violin", "Violon"),
    "guitar": ("الغيتار", "Guitar", "Guitare"),
}

# ---- layout ------------------------------------------------------------------------------------
BAR = [170, 8, 460, 64]          # heading bar and page title bar, top centre
# The pages whose keyboard has a song book (pages/song_book.py): their title bar is BOOK_ROOM
# shorter, at its right end (its left end in Arabic), where the book's button stands, and the
# section's heading is hidden under them.
SONG_BOOK_PAGES = {(4, 3), (4, 4), (4, 5)}
BOOK_ROOM = 80
HOME_AT = (44, 42)               # centre of the home tile (top left; top right in Arabic)
RETURN_AT = (118, 42)            # centre of the back-to-menu tile, beside it
MORE_APPS_AT = (756, 42)         # centre of the main menu's more-apps tile, in the other corner
START_AT = (676, 42)             # the main menu's globe back to the start, beside more apps: never
                                 # where home sits on the other screens (nor the start screen's door)
CARD_W, CARD_H = 146, 160        # section menu card
MENU_CARD_W, MENU_CARD_H = 236, 160
PLAYER_R = 56                    # radius of a song player
READ_ROW_X, READ_ROW_Y = 58, 436  # centre of the reading pages' first page button
# The reading pages' panels (English places; mirrored in Arabic): the text, the picture beside it
# and its label under it, all ending 8 units above the row of page buttons (whose circles swell
# to 38 units and must show nothing beside them).
READ_TEXT_BOX = (20, 86, 494, 300)
READ_PICTURE_BOX = (530, 86, 250, 240)
READ_LABEL_BOX = (530, 332, 250, 52)
READ_PICTURE_MIDDLE = (READ_PICTURE_BOX[0] + READ_PICTURE_BOX[2] / 2, READ_PICTURE_BOX[1] + READ_PICTURE_BOX[3] / 2)
GAME_TOP = 80                    # stage y of a game's frame on its page: under the title bar and the home tiles
