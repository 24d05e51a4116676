"""Words in three languages: the headings, page titles and menu card labels of every section, the
language clips of the home and back buttons, the reading pages' picture captions and the songs'
titles. A clip whose name starts with LangCaption_ holds Arabic on frame 1, English on frame 2 and
French on frame 3."""

import text_width
from drawing import INVISIBLE, darker, mirrored, mirrored_at
from emit import LANGS, caption_symbol, ellipse, icon, linear, place, rect, rrect, text
from model import (BAR, BOOK_ROOM, SONG_BOOK_PAGES, CARD_W, HOME_AT, HOME_CLASSES, MENU_BUTTON, PAGES, PIECE_NAMES, READ_LABEL_BOX, READ_PAGES,
                   RETURN_AT, SECTIONS, SONG_STAGE_PAGES, SONGS, pages)

OUTPUT = "captions.yaml"
HEADER = ["Words in three languages. A clip whose name starts with LangCaption_ holds Arabic on frame 1,",
          "English on frame 2 and French on frame 3."]


GREETING_X = 70  # the main menu's greeting, 500 wide: in the middle of what the two corner tiles leave


def bar_caption_beside_book(name, texts, fill, stroke, colour, size=30):
    x, y, w, h = BAR
    w -= BOOK_ROOM
    layers = []
    for k, (lang, words) in enumerate(zip(LANGS, texts), start=1):
        bx = x + BOOK_ROOM if lang == "ar" else x
        layers += [{"frames": [k, k], **rrect(bx, y + 4, w, h, h / 2, "#26000000")},
                   {"frames": [k, k], **rrect(bx, y, w, h, h / 2, fill, stroke=(4, stroke))},
                   {"frames": [k, k], **text(words, [bx + 16, y + 8, w - 32, h - 12], lang, size, colour)}]
    return {"name": name, "frames": 3, "layers": layers}


def bar_caption(name, texts, fill, stroke, colour, size=30):
    x, y, w, h = BAR
    under = [rrect(x, y + 4, w, h, h / 2, "#26000000"),
             rrect(x, y, w, h, h / 2, fill, stroke=(4, stroke))]
    return caption_symbol(name, texts, [x + 16, y + 8, w - 32, h - 12], size, colour, under=under)


CARD_LABEL_BOX = [8, 0, CARD_W - 16, 72]
CARD_LABEL_ROOM = 68  # of the box's height, for the lines: the last one's tails keep clear of the card's round bottom
CARD_LABEL_SIZES = (24, 23, 22, 21, 20, 19, 18)  # the sizes a menu's labels may take, largest first


def menu_label_sizes(menu, labels):
    """The size of the labels of one menu in each language (Arabic, English, French): the largest
    at which every label of the menu fits its card, each word whole on a line, in two lines at most
    (one in Arabic). One size for the whole menu, so that no card's label is shrunk alone."""
    w, h = CARD_LABEL_BOX[2], CARD_LABEL_ROOM
    sizes = []
    for k, lang in enumerate(LANGS):
        words = [label[k] for label in labels]
        fit = next((size for size in CARD_LABEL_SIZES
                    if all(text_width.fits(t, lang, size, w, h, 1 if lang == "ar" else 2) for t in words)), None)
        if fit is None:
            worst = next(t for t in words if not text_width.fits(t, lang, CARD_LABEL_SIZES[-1], w, h, 2))
            raise SystemExit(f"tools/content/pages/captions.py: the label \"{worst}\" of {menu} does not fit its card "
                             f"({w} x {h}) even at size {CARD_LABEL_SIZES[-1]}")
        sizes.append(fit)
    return tuple(sizes)


def card_caption(name, label, colour, sizes):
    """A menu card's label under its picture, at its menu's size in each language (sizes)."""
    return {"name": name, "frames": 3, "layers": [
        {"frames": [k, k], **text(words, CARD_LABEL_BOX, lang, size, colour)}
        for k, (lang, words, size) in enumerate(zip(LANGS, label, sizes), start=1)]}


def heading_caption(section):
    s = SECTIONS[section]
    x, y, w, h = BAR
    under = [rrect(x, y + 4, w, h, h / 2, "#33000000"),
             rrect(x, y, w, h, h / 2, linear(0, y, 0, y + h, (0, s["colour"]), (1, s["dark"])),
                   stroke=(4, "#FFFFFF"))]
    return caption_symbol(f"LangCaption_Head_S{section}", s["head"], [x + 16, y + 8, w - 32, h - 12], 32,
                          "#FFFFFF", under=under)


def stage_sign_symbols():
    """The sign over the stage, a painted board on two cords in each language: a tap swings it on
    its cords and sounds a drum roll and a ta-da."""
    out = []
    layers = []
    for k, words in enumerate(("على المسرح!", "On stage!", "En scène !"), start=1):
        board = [
            rect(-52, 0, 3, 22, "#8D6E63"), rect(49, 0, 3, 22, "#8D6E63"),
            rrect(-74, 18, 148, 46, 6, linear(0, 18, 0, 64, (0, "#A1887F"), (1, "#795548"))),
            rrect(-69, 23, 138, 36, 4, "#00FFFFFF", stroke=(2, "#D7CCC8")),
            ellipse(-55, 15, 9, 9, "#5D4037"), ellipse(46, 15, 9, 9, "#5D4037"),
            text(words, [-64, 24, 128, 34], LANGS[k - 1], 20, "#FFF3C4"),
        ]
        art, button = f"Art_StageSignBoard_{LANGS[k - 1]}", f"Art_StageSign_{LANGS[k - 1]}"
        out.append({"name": art, "layers": board})
        out.append({"name": button, "kind": "button", "sound": "stage_tada",
                    "up": [place(art)], "down": [place(art, rotation=6)],
                    "hit": [rect(-76, 0, 152, 66, INVISIBLE)]})
        layers.append({"frames": [k, k], **place(button, x=mirrored(644, 148, k - 1) + 74, y=0)})
    out.append({"name": "LangCaption_StageSign", "frames": 3, "layers": layers})
    return out


def read_label_symbols(p, key, words):
    """The label under a reading page's picture, in each language: a button that says hello in the
    instrument's own voice."""
    s = SECTIONS[7]
    x0, y0, w, h = READ_LABEL_BOX
    out, layers = [], []
    for k, (lang, label) in enumerate(zip(LANGS, words), start=1):
        def face(dy, top, bottom):
            return [rrect(0, dy, w, h, 24, linear(0, dy, 0, dy + h, (0, top), (1, bottom)), stroke=(3, "#FFFFFF")),
                    text(label, [10, 4 + dy, w - 20, h - 8], lang, 28, "#FFFFFF")]
        name = f"Art_ReadLabel_P{p}_{lang}"
        out.append({"name": name, "kind": "button", "sound": f"hello_{key}",
                    "up": face(0, s["colour"], s["dark"]),
                    "down": face(3, darker(s["colour"], 0.12), darker(s["dark"], 0.12)),
                    "hit": [rect(-2, -2, w + 4, h + 6, INVISIBLE)]})
        layers.append({"frames": [k, k], **place(name, x=mirrored(x0, w, k - 1), y=y0)})
    out.append({"name": f"LangCaption_Read_P{p}", "frames": 3, "layers": layers})
    return out


def caption_symbols():
    out = ["main menu: the greeting, between the reading corner and the two tiles of the other one"]
    greeting = []
    for k, (lang, words) in enumerate(zip(LANGS, ("هيا نصنع الموسيقى!", "Let's make music!", "Faisons de la musique !"))):
        x = mirrored(GREETING_X, 500, k)
        greeting += [{"frames": [k + 1, k + 1], **layer} for layer in (
            rrect(x, 12, 500, 64, 32, "#26000000"),
            rrect(x, 8, 500, 64, 32, "#FFFFFF", stroke=(5, "#FFC93C")),
            icon("musical-note", [x + 12, 16, 46, 46]), icon("musical-notes", [x + 442, 16, 46, 46]),
            text(words, [x + 62, 16, 376, 52], lang, 30, "#6A3FD0"))]
    out.append({"name": "LangCaption_MenuGreeting", "frames": 3, "layers": greeting})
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

    for section, section_pages in PAGES.items():
        s = SECTIONS[section]
        out.append(f"Scene {section}: page titles and menu card labels")
        for p, (_, title, label) in zip(pages(section), section_pages):
            make = bar_caption_beside_book if (section, p) in SONG_BOOK_PAGES else bar_caption
            out.append(make(f"LangCaption_Page_S{section}_P{p}", title, "#FFFFFF", s["colour"], s["dark"]))
        sizes = menu_label_sizes(f"Scene {section}'s menu", [label for _, _, label in section_pages])
        for p, (_, title, label) in zip(pages(section), section_pages):
            out.append(card_caption(f"LangCaption_Card_S{section}_P{p}", label, s["dark"], sizes))

    out.append("Scene 3: the sign over the stage, hung on two cords in the corner away from the buttons; a tap")
    out.append("swings it and sounds a ta-da")
    out += stage_sign_symbols()

    out.append("Scene 7: the labels under the pictures, each saying hello in its instrument's voice")
    for p, (key, label) in zip(pages(7), READ_PAGES):
        out += read_label_symbols(p, key, label)

    out.append("Scene 8: menu card labels")
    labels = [SONGS[k][3] if p not in SONG_STAGE_PAGES else SONG_STAGE_PAGES[p][2] for k, p in enumerate(pages(8))]
    sizes = menu_label_sizes("Scene 8's menu", labels)
    for p, label in zip(pages(8), labels):
        out.append(card_caption(f"LangCaption_Card_S8_P{p}", label, SECTIONS[8]["dark"], sizes))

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


def symbols():
    return caption_symbols()
