"""Follow the lights, on the piano, the xylophone and the bells (Scene 4 pages 3 to 5): a song-book
button beside the page's title, by the record and play buttons, opens a shelf of song pictures, the app's own songs whose
tune the keyboard can play (moved into its range where needed, as src/activities/song_book.cpp moves
them), and an ear that asks to hear the song first. While a song is followed the lamp `lamp` stands
on the key to play next: a glow and a small hand bouncing over it; a wrong key makes it pulse once.
At the song's end the success show `hooray` plays, then the keyboard plays the whole tune.
"""

import scores
from drawing import INVISIBLE
from emit import ellipse, icon, on, place, radial, rrect
from model import BAR, BOOK_ROOM, SONG_BOOK_PAGES, SONGS, picture
import tables

OUTPUT = "song_book.yaml"
HEADER = ["Follow the lights on the piano, the xylophone and the bells of the play section (Scene 4",
          "pages 3 to 5): the song-book button, its shelf of songs, the lamp on the next key and the show."]

KEYBOARDS = {row["instrument"]: row for row in tables.read("keyboards")}
BOOKS = ("piano", "xylophone", "bells")  # the keyboards with a song book, by instrument
BOOK_R = 30
BOOK_AT = (BAR[0] + BAR[2] - BOOK_ROOM / 2 + 6, BAR[1] + BAR[3] / 2)  # where the title bar leaves room for it
                      # (English places; mirrored in Arabic)
SHELF = [29, 96, 742, 366]  # the shelf's panel: over the whole keyboard, so that no key shows beside it
SHELF_R = 20                # its corners, which leave no key's corner out
CARD = 112                   # a song's card
LAMP_BOUNCE = (2, 25)        # the hand bounces, looped
LAMP_PULSE = (26, 37)        # the glow flashes once, then the bounce again
LAMP_WAIT = (38, 61)         # nothing shown: the show and the playbacks run, looped
SHOW_FRAMES = 62

NOTE = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


def midi(note):
    return 12 * (int(note[-1]) + 1) + NOTE[note[0]]


def fitting_shift(melody, keys):
    """The interval that moves every note of the tune onto a key: none at all, else the nearest whole
    octaves, else the nearest other interval (the higher first); None when no interval of up to two
    octaves does."""
    for d in sorted(range(-24, 25), key=lambda d: (d % 12 != 0, abs(d), -d)):
        if all(k + d in keys for k in melody):
            return d
    return None


def songs_for(instrument):
    keys = {midi(n) for n in KEYBOARDS[instrument]["notes"]}
    out = []
    for sound, pic, colour, names, _ in SONGS:
        melody = [k for _, k, _ in scores.notes_of(sound, ["melody"])]
        if fitting_shift(melody, keys) is not None:
            out.append((sound, pic, colour))
    return out


def book_face(dy, lit):
    r = BOOK_R
    return [ellipse(-r, -r + 5, 2 * r, 2 * r, "#40000000"),
            ellipse(-r, -r + dy, 2 * r, 2 * r, radial(-8, -10 + dy, 2 * r, (0, "#FFF3C4" if lit else "#FFE08A"),
                                                      (1, "#F5A623")), stroke=(4, "#FFFFFF")),
            icon("open-book", [-22, -22 + dy, 44, 44])]


def card(sound, pic, colour):
    def face(dy, lit):
        return [rrect(0, 6, CARD, CARD, 24, "#30000000"),
                rrect(0, dy, CARD, CARD, 24, "#FFFFFF" if not lit else colour, stroke=(5, colour)),
                {**picture(pic, 12, 12 + dy, CARD - 24)}]
    return {"name": f"Art_SongCard_{sound}", "kind": "button", "up": face(0, False), "down": face(4, True),
            "hit": [rrect(0, 0, CARD, CARD + 6, 24, INVISIBLE)]}


def shelf(instrument):
    """The shelf of one keyboard: a panel that takes every tap on it, the song cards in rows of four,
    and the ear (frame 2 of `listen`: lit, the song is heard first)."""
    songs = songs_for(instrument)
    x, y, w, h = SHELF
    layers = [rrect(x, y, w, h, SHELF_R, radial(x + w / 2, y, w, (0, "#FFFFFF"), (1, "#FFF4D6")),
                    stroke=(6, "#F5A623")),
              icon("open-book", [x + 20, y + 14, 48, 48])]
    per_row, gap = 4, 40
    left = x + (w - per_row * CARD - (per_row - 1) * gap) / 2
    for i, (sound, pic, colour) in enumerate(songs):
        row, col = divmod(i, per_row)
        layers.append(place(f"Art_SongCard_{sound}", sound, x=left + col * (CARD + gap), y=y + 88 + row * (CARD + 20)))
    layers.append(place("Art_ListenFirst", "listen", x=x + w - 60, y=y + 40))
    return {"name": f"Art_SongShelf_{instrument}", "layers": layers}


def listen_first():
    """The ear: frame 1 unlit, frame 2 lit (the song plays once before the child's turn)."""
    def face(lit):
        return [ellipse(-30, -26, 60, 60, "#30000000"),
                ellipse(-30, -30, 60, 60, "#FFD54F" if lit else "#ECEFF1", stroke=(4, "#F5A623" if lit else "#B0BEC5")),
                icon("ear", [-20, -20, 40, 40])]
    button = {"name": "Art_ListenButton", "kind": "button", "up": [ellipse(-34, -34, 68, 68, INVISIBLE)],
              "hit": [ellipse(-34, -34, 68, 68, INVISIBLE)]}
    return [button, {"name": "Art_ListenFirst", "frames": 2, "layers": [
        *[{"frames": [1, 1], **l} for l in face(False)],
        *[{"frames": [2, 2], **l} for l in face(True)],
        place("Art_ListenButton", "a")]}]


def lamp():
    """The light on the next key: a soft glow on it and a hand bouncing over it, pointing down."""
    b0, b1 = LAMP_BOUNCE
    p0, p1 = LAMP_PULSE
    glow = radial(0, 0, 34, (0, "#FFFDE7"), (0.6, "#C0FFEB3B"), (1, "#00FFEB3B"))
    hand_keys = [{"frame": b0, "y": -70}, {"frame": b0 + 6, "y": -56}, {"frame": b0 + 12, "y": -70},
                 {"frame": b0 + 18, "y": -56}, {"frame": b1, "y": -70}]
    return {"name": "Lights_Lamp", "frames": LAMP_WAIT[1],
            "labels": {"bounce": b0, "pulse": p0, "wait": LAMP_WAIT[0]},
            "layers": [
                {"frames": [b0, b1], **ellipse(-34, -34, 68, 68, glow),
                 "keys": [{"frame": b0, "scaleX": 1, "scaleY": 1}, {"frame": b0 + 12, "scaleX": 1.15, "scaleY": 1.15},
                          {"frame": b1, "scaleX": 1, "scaleY": 1}]},
                {"frames": [p0, p1], **ellipse(-34, -34, 68, 68, glow),
                 "keys": [{"frame": p0, "scaleX": 1, "scaleY": 1, "alpha": 1},
                          {"frame": p0 + 5, "scaleX": 1.8, "scaleY": 1.8, "alpha": 0.6},
                          {"frame": p1, "scaleX": 1, "scaleY": 1, "alpha": 1}]},
                {"frames": [b0, p1], **icon("backhand-index-pointing-down", [-22, -22, 44, 44]), "keys": hand_keys},
            ]}


def symbols():
    out = ["the song book: its button, the shelves of songs, the ear, the lamp and the show"]
    out.append({"name": "Art_SongBookButton", "kind": "button", "up": book_face(0, False), "down": book_face(4, True),
                "hit": [ellipse(-BOOK_R, -BOOK_R, 2 * BOOK_R, 2 * BOOK_R, INVISIBLE)]})
    seen = set()
    for instrument in BOOKS:
        for sound, pic, colour in songs_for(instrument):
            if sound not in seen:
                seen.add(sound)
                out.append(card(sound, pic, colour))
    out += listen_first()
    out += [shelf(i) for i in BOOKS]
    out.append(lamp())
    out.append({"name": "Resting_SongShow", "frames": SHOW_FRAMES, "sounds": {2: ["good1"]},
                "layers": [{"frames": [2, SHOW_FRAMES], **place("Art_GoodShow", x=0, y=0)}]})
    return out


def root_layers(scene):
    if scene != 4:
        return []
    out = ["song_book: follow the lights on the piano, the xylophone and the bells"]
    for instrument in BOOKS:
        page = KEYBOARDS[instrument]["page"]
        out.append(on(4, page, page, place("Lights_Lamp", "lamp")))
        out.append(on(4, page, page, place("Resting_SongShow", "hooray", x=400, y=260)))
        out.append(on(4, page, page, {**place(f"Art_SongShelf_{instrument}", "shelf"), "mirror": "picture"}))
    return out


def top_layers(scene):
    if scene != 4:
        return []
    out = ["song_book: the song-book buttons, on the title bars"]
    for instrument in BOOKS:
        page = KEYBOARDS[instrument]["page"]
        out.append(on(4, page, page, {**place("Art_SongBookButton", "book", x=BOOK_AT[0], y=BOOK_AT[1]),
                                      "mirror": "picture"}))
    return out
