"""When the notes of the sound bank's scores play, as the app's own note parser reads them: the build
writes them (tools/content/score_times.cpp, into build/score_times.txt) and this module reads that
file, so that the bank's notation has one parser. The generator moves instruments on the notes and
ends players with their music.

Times here are frames of a clip that starts the sound on its frame 2, at drawing.FPS.
"""

from drawing import FPS

_SOUNDS = {}  # name -> (tempo, seconds, [(part, start beats, key, written beats)])
_PATH = {"path": None}


class ScoresError(Exception):
    pass


def load(path):
    """Reads the score times file at `path`."""
    _SOUNDS.clear()
    _PATH["path"] = path
    sound = None
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise ScoresError(f"{path}: {e.strerror}; it is written by the build (cmake --build build)")
    for n, line in enumerate(lines, start=1):
        cells = line.split()
        if not cells or cells[0].startswith("#"):
            continue
        try:
            if cells[0] == "sound" and len(cells) == 4:
                sound = []
                _SOUNDS[cells[1]] = (float(cells[2]), float(cells[3]), sound)
                continue
            if cells[0] == "note" and len(cells) == 5 and sound is not None:
                key = int(cells[3]) if cells[3].isdigit() else cells[3]
                sound.append((cells[1], float(cells[2]), key, float(cells[4])))
                continue
        except ValueError:
            pass
        raise ScoresError(f"{path}:{n}: not a line of the score times file")


def _sound(name):
    if name not in _SOUNDS:
        raise ScoresError(f"{_PATH['path']}: no score named {name} in the sound bank")
    return _SOUNDS[name]


def notes_of(sound, parts=None):
    """Notes of a sound of the bank as (frame, key, frames), the frame counted in the clip that starts
    the sound on its frame 2; only the parts named in `parts` when given and the sound names its
    parts. A key is a MIDI key, or on drums the drum's name."""
    tempo, _, notes = _sound(sound)
    named = any(part != "-" for part, _, _, _ in notes)
    out = []
    for part, start, key, written in notes:
        if parts and named and part not in parts:
            continue
        out.append((2 + round(start * 60 / tempo * FPS), key, max(2, round(written * 60 / tempo * FPS))))
    return sorted(out, key=lambda n: (n[0], str(n[1])))


def sound_end(sound):
    """The frame on which the last note of the sound ends, by the notes' written lengths."""
    return max(f + l for f, _, l in notes_of(sound))


def seconds(sound):
    """How long the sound plays, until its last note stops sounding."""
    return _sound(sound)[1]
