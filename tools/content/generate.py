#!/usr/bin/env python3
"""Writes the regularly laid-out content of the app: each module of tools/content/pages/ writes the
content of some pages (the root timeline, the captions, the cards, an activity, a set of clips) to
a file of its own under assets/content/, and puts its root layers into the pages it names (see
pages/__init__.py). The facts that several modules share are in model.py; those that the app's code
shares too are the tables of assets/tables/ (tables.py reads them). Hand-placed art (buttons, start
screen, exit panel, curtain, drawn instruments) lives in the other files of assets/content and is
only referred to by name.

Build first: the notes of the sound bank come from the app's own parser, through the file that the
build writes (build/score_times.txt; another with --scores FILE), and the widths of the labels
from the app's own fonts, which the build copies (build/assets/fonts; another with --fonts DIR).
Then, from anywhere:

  python3 tools/content/generate.py            write the files (or: cmake --build build --target content)
  python3 tools/content/generate.py --check    exit 1, naming them, if the files are not what it writes now

It uses Python's standard library only.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import emit  # noqa: E402
import scores  # noqa: E402
import tables  # noqa: E402
import text_width  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "content"))
SCORES = os.path.normpath(os.path.join(HERE, "..", "..", "build", "score_times.txt"))


def main(args):
    emit.CHECK["on"] = "--check" in args
    try:
        scores.load(args[args.index("--scores") + 1] if "--scores" in args else SCORES)
        if "--fonts" in args:
            text_width.FONTS["dir"] = args[args.index("--fonts") + 1]
        import pages
        modules = pages.modules()
        files = [(m, m.symbols()) for m in modules if hasattr(m, "symbols")]
    except (tables.TableError, scores.ScoresError, text_width.FontError) as e:
        sys.exit(str(e))
    written = set()
    for m, symbols in files:
        written.add(m.OUTPUT)
        emit.write_file(os.path.join(OUT, m.OUTPUT), m.HEADER, symbols, root=getattr(m, "ROOT", None))
    # A file that the generator wrote once and that no page module writes now goes.
    for name in sorted(set(os.listdir(OUT)) - written):
        path = os.path.join(OUT, name)
        with open(path, encoding="utf-8") as f:
            if emit.WRITTEN_BY not in f.read():
                continue
        if emit.CHECK["on"]:
            emit.CHECK["stale"].append(path)
        else:
            os.remove(path)
    if emit.CHECK["on"]:
        for path in emit.CHECK["stale"]:
            print(f"{os.path.relpath(path)}: not what tools/content/generate.py writes now; write it again with "
                  f"cmake --build build --target content")
        sys.exit(1 if emit.CHECK["stale"] else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
