"""The content generator's reader of the shared tables under assets/tables/: the facts that the app's
code and the content both need (cmake/table_rows.cmake is the build's reader; the two check the same
things and word their faults alike).

A table is plain text: `#` starts a comment line; `column NAME TYPE description` lines declare the
columns, in order, before the first row; every other line is a row of cells separated by spaces. The
first column is the row's key and is unique. TYPE is

  name           a name (letters, digits, _): a str
  names          names separated by commas: a list of str
  range          FIRST-LAST, two whole numbers, FIRST <= LAST: a (first, last) tuple
  a|b|1..3|5..   one of these: a word (a str), a whole number in a range (an int), or - (None);
                 exactly no|yes gives False or True

and name, names and range may be preceded by -| to allow none (None).
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "tables"))

_NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
_NAMES = re.compile(r"^[A-Za-z0-9_]+(,[A-Za-z0-9_]+)*$")
_RANGE = re.compile(r"^([0-9]+)-([0-9]+)$")
_KEYWORD = re.compile(r"^(-\|)?(name|names|range)$")
_ALTERNATIVE = re.compile(r"^(-|[A-Za-z][A-Za-z0-9_]*|[0-9]+\.\.([0-9]+)?|[0-9]+)$")
_NUMBER = re.compile(r"^(0|[1-9][0-9]*)$")
_COLUMN = re.compile(r"^[a-z][a-z0-9_]*$")


class TableError(Exception):
    """A fault of a table, worded "path:line: what is wrong"."""


class Row(dict):
    """The cells of one row by column name; `line` is where it stands in its table."""

    def __init__(self, cells, line):
        super().__init__(cells)
        self.line = line


class Table:
    def __init__(self, path, columns, rows):
        self.path = path
        self.columns = columns  # [(name, type)]
        self.rows = rows

    def where(self, row=None):
        """"path:line" of a row, or the table's path, for messages."""
        return f"{self.path}:{row.line}" if row is not None else self.path

    def __iter__(self):
        return iter(self.rows)


def describe(kind):
    m = _KEYWORD.match(kind)
    if m:
        words = {"name": "a name (letters, digits, _)", "names": "names separated by commas",
                 "range": "a range FIRST-LAST"}[m.group(2)]
        return words + (", or -" if m.group(1) else "")
    m = re.match(r"^([0-9]+)\.\.([0-9]*)$", kind)
    if m:
        return f"a number from {m.group(1)}" + (f" to {m.group(2)}" if m.group(2) else "")
    return "one of: " + ", ".join(kind.split("|"))


def _type_ok(kind):
    if _KEYWORD.match(kind):
        return True
    return all(_ALTERNATIVE.match(a) for a in kind.split("|"))


_BAD = object()


def cell(kind, value):
    """The value of a cell of a type, or _BAD."""
    m = _KEYWORD.match(kind)
    if m:
        if value == "-" and m.group(1):
            return None
        if m.group(2) == "name":
            return value if _NAME.match(value) else _BAD
        if m.group(2) == "names":
            return value.split(",") if _NAMES.match(value) else _BAD
        r = _RANGE.match(value)
        if r and int(r.group(1)) <= int(r.group(2)):
            return int(r.group(1)), int(r.group(2))
        return _BAD
    for a in kind.split("|"):
        n = re.match(r"^([0-9]+)(\.\.([0-9]*))?$", a)
        if not n:
            if a == value:
                if kind == "no|yes":
                    return value == "yes"
                return None if value == "-" else value
        elif _NUMBER.match(value):
            lo = int(n.group(1))
            hi = lo if n.group(2) is None else (int(n.group(3)) if n.group(3) else None)
            if int(value) >= lo and (hi is None or int(value) <= hi):
                return int(value)
    return _BAD


def read_file(path):
    """The table at `path`; raises TableError on a fault."""
    columns, rows, keys = [], [], {}
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for n, line in enumerate(lines, start=1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        cells = line.split()
        if cells[0] == "column" and not rows:
            if len(cells) < 3:
                raise TableError(f"{path}:{n}: a column line is: column NAME TYPE description")
            name, kind = cells[1], cells[2]
            if not _COLUMN.match(name):
                raise TableError(f"{path}:{n}: '{name}' is not a column name (small letters, digits, _)")
            if any(name == c for c, _ in columns):
                raise TableError(f"{path}:{n}: column {name} is declared twice")
            if not _type_ok(kind):
                raise TableError(f"{path}:{n}: '{kind}' is not a type: name, names, range, or words and numbers "
                                 f"(1..3, 5..) separated by |")
            columns.append((name, kind))
            continue
        if not columns:
            raise TableError(f"{path}:{n}: a row before the column lines")
        if len(cells) != len(columns):
            raise TableError(f"{path}:{n}: {len(cells)} cells, expected {len(columns)} "
                             f"({' '.join(c for c, _ in columns)})")
        values = {}
        for (name, kind), value in zip(columns, cells):
            v = cell(kind, value)
            if v is _BAD:
                raise TableError(f"{path}:{n}: {name} is '{value}', expected {describe(kind)}")
            values[name] = v
        if cells[0] in keys:
            raise TableError(f"{path}:{n}: {cells[0]} is listed twice (first on line {keys[cells[0]]})")
        keys[cells[0]] = n
        rows.append(Row(values, n))
    if not columns:
        raise TableError(f"{path}: no column lines")
    if not rows:
        raise TableError(f"{path}: no rows")
    return Table(path, columns, rows)


_READ = {}


def read(name):
    """assets/tables/NAME.txt, read once."""
    if name not in _READ:
        _READ[name] = read_file(os.path.join(TABLES, name + ".txt"))
    return _READ[name]
