"""The content generator's table reader (tools/content/tables.py) refuses each malformed table of the
fixtures with the fault the build's reader names, and reads the good table's cells as values."""

import glob
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "fixtures", "tables")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "content"))
sys.dont_write_bytecode = True
import tables  # noqa: E402


class MalformedTables(unittest.TestCase):
    def test_each_fault_names_its_file_and_line(self):
        paths = sorted(glob.glob(os.path.join(FIXTURES, "bad_*.txt")))
        self.assertTrue(paths)
        for path in paths:
            with self.subTest(os.path.basename(path)):
                with open(path, encoding="utf-8") as f:
                    expected = f.readline().rstrip("\n").removeprefix("# expect: ")
                with self.assertRaises(tables.TableError) as caught:
                    tables.read_file(path)
                self.assertEqual(str(caught.exception), f"{path}:{expected}")


class GoodTable(unittest.TestCase):
    def test_cells_are_read_as_their_types(self):
        t = tables.read_file(os.path.join(FIXTURES, "good.txt"))
        self.assertEqual([r.line for r in t], [14, 15])
        self.assertEqual(dict(t.rows[0]), {"key": "Sym_1", "hit": "button", "lang": None, "frame": 1, "ad": False,
                                           "half": "L", "notes": ["c4", "d4", "e4"], "more": None,
                                           "pages": (3, 12)})
        self.assertEqual(dict(t.rows[1]), {"key": "Sym2", "hit": "clip", "lang": 3, "frame": 240, "ad": True,
                                           "half": None, "notes": ["ting"], "more": ["a", "b"], "pages": None})
        self.assertEqual(t.where(t.rows[1]), os.path.join(FIXTURES, "good.txt") + ":15")


if __name__ == "__main__":
    unittest.main()
