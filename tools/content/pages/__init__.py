"""Page modules: each file here writes the content of some pages to a file of its own. An activity's
module has the base name of its code in src/activities/ and its tests in tests/activities/. A module
may define

  OUTPUT, HEADER    its content file under assets/content/ and the comment lines at its top
  ROOT              the name of the root symbol, when the file holds it
  symbols()         the symbols written to OUTPUT (strings in the list become section comments)
  PAGES_TAKEN       (scene, page) pairs whose default page picture it replaces
  root_layers(s)    root layers for scene s (build them with emit.on(scene, first, last, layer))
  top_layers(s)     root layers for scene s above its headings, titles and navigation buttons

Modules are read in name order; generate.py is the one entry point, and the shared facts are in
model.py.
"""

import importlib
import pkgutil


def modules():
    """The page modules, in name order."""
    return [importlib.import_module(f"{__name__}.{m.name}")
            for m in sorted(pkgutil.iter_modules(__path__), key=lambda m: m.name)]


def taken():
    """(scene, page) pairs whose default picture a page module replaces."""
    out = set()
    for m in modules():
        out |= set(getattr(m, "PAGES_TAKEN", ()))
    return out


def root_layers(scene):
    """Root layers that the page modules put into a scene, above its backdrop and page art."""
    out = []
    for m in modules():
        if hasattr(m, "root_layers"):
            out += m.root_layers(scene)
    return out


def top_layers(scene):
    """Root layers that the page modules put into a scene above its headings, titles and buttons."""
    out = []
    for m in modules():
        if hasattr(m, "top_layers"):
            out += m.top_layers(scene)
    return out
