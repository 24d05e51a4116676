"""The root timeline: its eight scenes (assets/tables/scenes.txt), their labels and every placement on
them that no other page module makes. The other modules' root layers go in above each scene's
backdrop and page art (pages.root_layers)."""

import pages
from emit import ellipse, on, place, radial, rrect
from model import (SONG_BOOK_PAGES, LANG_BUTTONS, MAIN_MENU, PAGE_PICTURE, PAGE_SOUNDS, PAGES, READ_PAGES, READ_PICTURE_BOX,
                   READ_TEXT_BOX, SCENE_FRAMES, SCENES,
                   SECTIONS, SONG_HEADS, SONG_STAGE_PAGES, absolute_frame, last_switch, pages as scene_pages, picture,
                   sound_picture_symbol, switch_frames)

OUTPUT = "root.yaml"
HEADER = ["The root timeline: every screen of the app is one of its frames. Scenes 3 to 8 are the six",
          "sections; their language clips (sss, xxx, ...) span the frames that their scene replays."]
ROOT = "RootTimeline"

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


def root_labels():
    labels = {"EXitPanel": absolute_frame(*MAIN_MENU)}
    for scene in SCENES:
        for lang, local in switch_frames(scene).items():
            labels[f"Scene {scene} language {lang}"] = absolute_frame(scene, local)
    return labels


def scene1():
    frames, menu = SCENES[1]["frames"], SCENES[1]["menu"]
    return ["Scene 1: start-up and the start screen",
            on(1, 1, frames, place("Art_BgStart")),
            on(1, 1, frames, place("Art_StartTitle")),
            on(1, menu, menu, place(LANG_BUTTONS[1], "langAr", x=55, y=222)),
            on(1, menu, menu, place(LANG_BUTTONS[2], "langEn", x=290, y=222)),
            on(1, menu, menu, place(LANG_BUTTONS[3], "langFr", x=525, y=222)),
            on(1, menu, menu, place("Art_ExitButton", "exit_btns2", x=52, y=430)),
            on(1, menu, menu, place("Art_MoreAppsButton", "p1_Button", x=748, y=430)),
            *pages.root_layers(1)]


def scene2():
    frames, menu, last = SCENES[2]["frames"], SCENES[2]["menu"], last_switch(2)
    switches = ", ".join(str(f) for f in switch_frames(2).values())
    return [f"Scene 2: the main menu (frame {menu}) and its language switch frames ({switches})",
            on(2, 1, frames, place("Art_BgMenu")),
            on(2, 1, last, place("LangCaption_MenuGreeting", "nott")),
            on(2, 1, last, place("LangCaption_MenuSections", "act")),
            on(2, 1, last, place("LangCaption_MenuCorners", "corners")),
            on(2, menu, menu, place("Symbol3copy27_117", "ExitClipe")),
            *pages.root_layers(2)]


def page_picture(scene, p, pic):
    x, y, size = PAGE_PICTURE[scene]
    sound = PAGE_SOUNDS.get(scene, [None] * 10)[p - scene_pages(scene)[0]]
    shown = place(sound_picture_symbol(scene, p), x=x, y=y) if sound else picture(pic, x, y, size)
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
    last, menu, page_frames = last_switch(scene), SCENES[scene]["menu"], scene_pages(scene)
    layers.append(on(scene, 1, last, place(f"Art_BgSection{scene}")))
    if SCENES[scene]["poses"]:
        layers.append(on(scene, 1, last, place("Art_StageCurtain", "__id1_", pose=POSE_CURTAIN,
                                               filters=FILTERS_CURTAIN)))
        layers.append(on(scene, 1, last, place("Art_StageFloor", "__id0_", pose=POSE_FLOOR, filters=FILTERS_FLOOR)))
        layers.append(on(scene, 1, last, place("LangCaption_StageSign", "nott")))
    # the section menu
    layers.append(on(scene, menu, menu, place(f"LangCaption_MenuPages_S{scene}", "menu")))
    # the pages: their pictures, where no page module draws the page
    if scene in PAGES:
        taken = pages.taken()
        for p, (pic, _, _) in zip(page_frames, PAGES[scene]):
            if (scene, p) not in taken:
                layers += page_picture(scene, p, pic)
    layers += pages.root_layers(scene)
    # The heading stands under the page titles; where a page's title leaves room for a song book,
    # the heading is hidden there, so that none of it shows beside the title.
    hidden = sorted(p for s, p in SONG_BOOK_PAGES if s == scene)
    keys = []
    for p in hidden:
        if p - 1 not in hidden:
            keys.append({"frame": p, "visible": False, "tween": False})
        if p + 1 not in hidden:
            keys.append({"frame": p + 1, "visible": True, "tween": False})
    layers.append(on(scene, 1, last, place(f"LangCaption_Head_S{scene}", "sss",
                                           **({"keys": [{"frame": 1, "visible": True, "tween": False}] + keys}
                                              if keys else {}))))
    if SCENES[scene]["layout"] == "songs":
        first = SCENES[scene]["players"][0]
        for g, name in enumerate(SONG_HEADS):
            p = first + g
            layers.append(on(scene, 1, last, place(f"LangCaption_SongHead{g + 1}", name, keys=[
                {"frame": 1, "visible": False, "tween": False},
                {"frame": p, "visible": True, "tween": False},
                {"frame": p + 1, "visible": False, "tween": False}])))
        for p in SONG_STAGE_PAGES:
            layers.append(on(scene, p, p, place(f"LangCaption_Page_S{scene}_P{p}")))
    else:
        for p in page_frames:
            layers.append(on(scene, p, p, place(f"LangCaption_Page_S{scene}_P{p}")))
    layers.append(on(scene, 1, last, place("LangCaption_HomeButtons", "xxx")))
    layers.append(on(scene, page_frames[0], page_frames[-1], place("LangCaption_BackButtons", "back")))
    layers += pages.top_layers(scene)
    layers.append(on(scene, 1, last, place("SymbolWiteP_277", "waitPanelS")))
    return layers


def scene6():
    # The book's pages come from pages/scratch_reveal.py.
    last, page_frames = last_switch(6), scene_pages(6)
    return [f"Scene 6: the scratch-off book, pages on frames {page_frames[0]} to {page_frames[-1]}",
            on(6, 1, last, place("Art_BgSection6")),
            *pages.root_layers(6),
            on(6, 1, last, place("LangCaption_Head_S6", "sss")),
            on(6, 1, last, place("LangCaption_HomeButtons", "xxx"))]


def read_panels(first, last):
    """The reading pages' panels, the text beside its picture, drawn round their middles so that
    in Arabic, where reading starts at the right, they stand mirrored (the picture on the left)."""
    s = SECTIONS[7]

    def panel(box, shadow):
        x, y, w, h = box
        layers = ([rrect(-w / 2, -h / 2 + 6, w, h, 26, "#26000000")] if shadow else []) + \
            [rrect(-w / 2, -h / 2, w, h, 26, "#FFFFFF", stroke=(4, s["colour"]))]
        return [on(7, first, last, {**layer, "x": x + w / 2, "y": y + h / 2, "mirror": "place"}) for layer in layers]
    return panel(READ_TEXT_BOX, True) + panel(READ_PICTURE_BOX, False)


def scene7():
    last, page_frames = last_switch(7), scene_pages(7)
    first_page, last_page = page_frames[0], page_frames[-1]
    layers = [f"Scene 7: reading pages on frames {first_page} to {last_page}",
              on(7, 1, last, place("Art_BgSection7")),
              *read_panels(first_page, last_page),
              on(7, 1, last, place("TextPagesEn", "en")),
              on(7, 1, last, place("TextPagesFr", "fr")),
              on(7, 1, last, place("TextPagesAr", "ar"))]
    taken = pages.taken()
    for p, (pic, _) in zip(page_frames, READ_PAGES):
        if (7, p) not in taken:
            layers.append(on(7, p, p, picture(pic, 560, 102, 190)))
        layers.append(on(7, p, p, place(f"LangCaption_Read_P{p}")))
    layers += pages.root_layers(7)
    layers.append(on(7, 1, last, place("LangCaption_Head_S7", "sss")))
    layers.append(on(7, 1, last, place("LangCaption_HomeButtons", "xxx")))
    layers.append(on(7, 1, last, place("Symbol9_1952", "actionn")))
    # A row of its own on each page, so that the lamp of the page's own number lights as it comes.
    for p in page_frames:
        layers.append(on(7, p, p, place("LangCaption_ReadRow", "row")))
    return layers


def page_turn_sounds():
    """A reading page's frame sounds a page turn as the page comes (after the button's stop of all
    sounds)."""
    return {absolute_frame(7, p): ["page_swish"] for p in scene_pages(7)}


def symbols():
    total = sum(n for _, n in SCENE_FRAMES)
    layers = scene1() + scene2() + section_scene(3) + section_scene(4) + section_scene(5) + scene6() + scene7() \
        + section_scene(8)
    return [{"name": ROOT, "frames": total, "labels": root_labels(), "sounds": page_turn_sounds(),
             "scenes": [{"name": n, "frames": f} for n, f in SCENE_FRAMES], "layers": layers}]
