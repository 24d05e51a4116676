"""Page modules: each file here adds the content of some pages. A module may define

  OUTPUT, HEADER    its content file under assets/content/ and the comment lines at its top
  symbols()         the symbols written to OUTPUT (strings in the list become section comments)
  PAGES_TAKEN       (scene, page) pairs whose default page picture it replaces
  root_layers(s)    root layers for scene s (build them with emit.on(scene, first, last, layer))

Modules are read in name order; generate.py stays the one entry point.
"""
