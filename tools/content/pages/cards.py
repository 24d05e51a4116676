"""Menu cards, page buttons, section backdrops and the pictures of the pages: the main menu's six
section cards in each language, every section menu's cards in reading order, the numbered page
buttons, the pictures made of icons, and the instrument pictures that sound when pressed."""

import pages
import text_width
from drawing import INVISIBLE, PRESSED, mirrored, mirrored_at, numeral
from emit import LANGS, ellipse, icon, linear, place, radial, rect, rrect, text
from model import (CARD_H, CARD_W, ENTRY_CLASSES, MENU_CARD_H, MENU_CARD_W, MORE_APPS_AT, PAGE_BUTTONS_PLAY,
                   PAGE_BUTTONS_STOP, PAGE_PICTURE, PAGE_SOUNDS, PAGES, PICTURES, READ_PAGE_BUTTONS, READ_ROW_X,
                   READ_ROW_Y, SECTIONS, SONG_PAGE_BUTTON_HIT, SONG_PAGE_BUTTONS, SONG_STAGE_PAGES, SONGS,
                   START_AT, START_BUTTON, pages as scene_pages, picture, sound_picture_symbol)

OUTPUT = "cards.yaml"
HEADER = ["Menu cards, page buttons, section backdrops and the pictures of the pages."]


def picture_symbols():
    out = []
    for key, pic in PICTURES.items():
        if isinstance(pic, str):
            continue
        out.append({"name": f"Art_Pic_{key}", "layers": [icon(n, box) for n, box in pic]})
    return out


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
    out.append("main menu: more apps in the corner where reading ends (top right, top left in Arabic), back to the")
    out.append("languages beside it, never where home sits on the other screens")
    out.append({"name": "LangCaption_MenuCorners", "frames": 3, "layers": [
        layer for k in range(3) for layer in (
            {"frames": [k + 1, k + 1], **place(START_BUTTON, "backToStart", x=mirrored_at(START_AT, k)[0], y=START_AT[1])},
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


BADGE_R = 21           # the badge's radius
BADGE_CLEAR = 1.5 + 4  # half its ring, and the room a number keeps from it
DIGIT_INK = 0.8        # the height of a number's ink, in em of its size
DIGIT_MIDDLE = 0.86    # how far the middle of that ink lies below the top of its line, in em
BADGE_MIDDLE = 17      # y of the badge's middle


def badge_size(numbers, lang):
    """One size for the numbers of all the badges: the largest at which the widest, its ink a box
    in the middle of the badge, keeps clear of the ring."""
    def fits(n, size):
        half_w = text_width.width(n, lang, size) / 2 + BADGE_CLEAR + 1  # and where its glyphs sit in their line
        half_h = DIGIT_INK * size / 2 + BADGE_CLEAR
        return half_w * half_w + half_h * half_h <= BADGE_R * BADGE_R
    return next(size for size in (22, 21, 20, 19, 18, 17, 16) if all(fits(n, size) for n in numbers))


def badge_layers(n, x, lang):
    """A round number badge over a top corner of the card, its left edge at x, reaching 6 units
    above the card; its number in the language's digits, at the size of every badge's of that
    language, in its middle."""
    size = badge_size([numeral(k, lang) for k in range(1, 11)], lang)
    return [ellipse(x, -2, 42, 42, "#E0A000"),
            ellipse(x, -4, 42, 42, radial(x + 12, 4, 30, (0, "#FFE9A0"), (1, "#FFC23C")), stroke=(3, "#FFFFFF")),
            text(numeral(n, lang), badge_text_box(x, size, lang), lang, size, "#5A3A00")]


def badge_text_box(x, size, lang):
    """The box of a badge's number: a Latin line placed so that its ink's middle is the badge's; an
    Arabic line is centred on its ink by the text itself, in a box about the badge's middle."""
    if lang == "ar":
        return [x, BADGE_MIDDLE - 18, 42, 36]
    return [x, round(BADGE_MIDDLE - DIGIT_MIDDLE * size, 1), 42, 32]


# The badge's left edge in each language: over the card's top right corner in Arabic (where its
# reading starts), top left in English and French; 1.5 units past the card's side at most.
BADGE_X = (CARD_W - 41, -1, -1)


def page_button_symbols():
    out = ["page buttons: a numbered badge over the card that the menu draws beneath"]
    for n in range(1, 11):
        out.append({"name": f"LangCaption_PageBadge{n}", "frames": 3,
                    "layers": [{"frames": [k + 1, k + 1], **layer} for k in range(3)
                               for layer in badge_layers(n, BADGE_X[k], LANGS[k])]})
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

    out.append("reading pages: a row of numbered round buttons; the lamp in each is lit (gold) on its own page")
    s = SECTIONS[7]
    out.append({"name": "Art_RoundHit", "kind": "button",
                "up": [ellipse(-34, -34, 68, 68, INVISIBLE)],
                "down": [ellipse(-34, -34, 68, 68, PRESSED)],
                "hit": [rect(-36, -36, 72, 76, INVISIBLE)]})
    for n in range(1, 11):
        for name, colour in ((f"LangCaption_ReadNumber{n}", "#FFFFFF"), (f"LangCaption_ReadNumberLit{n}", "#5A3A00")):
            out.append({"name": name, "frames": 3, "layers": [
                {"frames": [k + 1, k + 1],
                 **text(numeral(n, lang), [-34, -24, 68, 46] if lang == "ar" else [-34, -22, 68, 40], lang,
                        30, colour)}
                for k, lang in enumerate(LANGS)]})
        out.append({"name": f"PageLamp_Read{n}", "frames": 2, "layers": [
            {"frames": [1, 1], **ellipse(-34, -29, 68, 68, s["dark"])},
            {"frames": [1, 1], **ellipse(-34, -34, 68, 68, radial(-8, -12, 48, (0, "#7FF0E0"), (1, s["colour"])),
                                         stroke=(4, "#FFFFFF"))},
            {"frames": [1, 1], **place(f"LangCaption_ReadNumber{n}")},
            {"frames": [2, 2], **ellipse(-34, -29, 68, 68, "#C98A00")},
            {"frames": [2, 2], **ellipse(-34, -34, 68, 68, radial(-8, -12, 48, (0, "#FFF6C8"), (1, "#FFC23C")),
                                         stroke=(4, "#FFFFFF"))},
            {"frames": [2, 2], **place(f"LangCaption_ReadNumberLit{n}")}]})
    for n, cls in enumerate(READ_PAGE_BUTTONS, start=1):
        out.append({"name": cls, "frames": 36, "layers": [
            place(f"PageLamp_Read{n}",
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
        icon("musical-notes", [10, 424, 46, 46], alpha=0.35),
        icon("sparkles", [744, 424, 44, 44], alpha=0.4),
    ]})
    deco = {3: ["musical-note", "musical-notes"], 4: ["musical-note", "musical-notes"],
            5: ["star", "sparkles"], 6: ["sparkles", "star"], 7: ["closed-book", "musical-note"],
            8: ["musical-notes", "musical-note"]}
    # The bottom corners of the scratch book and of the reading pages hold buttons (the surprises,
    # the page row): no decoration there, whose edges would show beside them.
    corners_taken = {6, 7}
    for section, s in SECTIONS.items():
        a, b = deco[section]
        out.append({"name": f"Art_BgSection{section}", "layers": [
            rect(0, 0, 800, 480, linear(0, 0, 0, 480, (0, s["bg"][0]), (1, s["bg"][1]))),
            ellipse(-120, 330, 420, 300, "#22FFFFFF"),
            ellipse(560, -140, 380, 300, "#2EFFFFFF"),
            icon(a, [684, 96, 44, 44], alpha=0.35),
            icon(b, [40, 110, 40, 40], alpha=0.3),
            *([] if section in corners_taken else [icon(a, [22, 416, 44, 44], alpha=0.3),
                                                   icon(b, [736, 412, 44, 44], alpha=0.35)]),
        ]})
    return out


def sound_picture_symbols():
    """The pictures of the instrument pages are buttons: a press plays the instrument."""
    out = ["instrument pictures that sound when pressed"]
    taken = pages.taken()
    for scene, sounds in PAGE_SOUNDS.items():
        for i, (p, sound) in enumerate(zip(scene_pages(scene), sounds)):
            if not sound or (scene, p) in taken:  # a page module draws that page
                continue
            pic, size = PAGES[scene][i][0], PAGE_PICTURE[scene][2]
            badge = size - 46
            out.append({"name": sound_picture_symbol(scene, p), "kind": "button", "sound": sound,
                        "up": [picture(pic, 0, 0, size),
                               ellipse(badge - 4, badge - 4, 52, 52, "#E6FFFFFF", stroke=(3, SECTIONS[scene]["colour"])),
                               icon("speaker-high-volume", [badge + 4, badge + 4, 36, 36])],
                        "down": [picture(pic, size * 0.04, size * 0.06, size * 0.92),
                                 ellipse(badge - 4, badge, 52, 52, "#FFFFFFFF", stroke=(3, SECTIONS[scene]["colour"])),
                                 icon("speaker-high-volume", [badge + 4, badge + 8, 36, 36])],
                        "hit": [rect(0, 0, size, size, INVISIBLE)]})
    return out


def menu_pages_symbol(scene):
    """The cards and page buttons of a section menu, in each language's order."""
    first = scene_pages(scene)[0]

    def button(p):
        if scene == 8:
            return SONG_PAGE_BUTTONS.get(p, PAGE_BUTTONS_STOP[p - first])
        return (PAGE_BUTTONS_PLAY if scene == 4 else PAGE_BUTTONS_STOP)[p - first]
    layers = []
    for k in range(3):
        slots = menu_card_slots(k)
        layers += [{"frames": [k + 1, k + 1], **place(f"Art_Card_S{scene}_P{i + first}", x=x, y=y)}
                   for i, (x, y) in enumerate(slots)]
        layers += [{"frames": [k + 1, k + 1], **place(button(i + first), f"page{i + first}", x=x, y=y)}
                   for i, (x, y) in enumerate(slots)]
    return {"name": f"LangCaption_MenuPages_S{scene}", "frames": 3, "layers": layers}


def card_symbols():
    out = ["pictures made of icons"] + picture_symbols()
    out += main_menu_symbols()
    out += page_button_symbols()
    out += section_backdrops()
    out += sound_picture_symbols()
    for section, section_pages in PAGES.items():
        out.append(f"Scene {section}: menu cards")
        for p, (pic, _, _) in zip(scene_pages(section), section_pages):
            out.append(page_card_symbol(f"Art_Card_S{section}_P{p}", section, pic, f"LangCaption_Card_S{section}_P{p}"))
    out.append("Scene 8: menu cards")
    for k, p in enumerate(scene_pages(8)):
        pic = SONGS[k][1] if p not in SONG_STAGE_PAGES else SONG_STAGE_PAGES[p][0]
        out.append(page_card_symbol(f"Art_Card_S8_P{p}", 8, pic, f"LangCaption_Card_S8_P{p}"))
    out.append("section menus: the cards in reading order, 1 at the top left (top right in Arabic)")
    for scene in (3, 4, 5, 8):
        out.append(menu_pages_symbol(scene))
    out.append("Scene 7: the text selector, which has nothing to draw")
    out.append({"name": "Symbol9_1952", "frames": 4})
    return out


def symbols():
    return card_symbols()
