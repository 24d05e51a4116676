#!/usr/bin/env python3
"""The sanitizer pass retries a test only for LeakSanitizer's own crash, never for a finding."""
import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.environ.get("TT_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../..")), "scripts"))
import sanitizer_faults  # noqa: E402

PASSED = "[==========] 3 tests from 1 test suite ran. (12 ms total)\n[  PASSED  ] 3 tests.\n"
TRACER = ("Tracer caught signal 11: addr=0x0 pc=0x4f1a2b sp=0x7f00aa000d10\n"
          "==2211==LeakSanitizer has encountered a fatal error.\n"
          "==2211==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1\n"
          "==2211==HINT: LeakSanitizer does not work under ptrace (strace, gdb, etc)\n")
LEAK = ("\n=================================================================\n"
        "==2211==ERROR: LeakSanitizer: detected memory leaks\n\n"
        "Direct leak of 24 byte(s) in 1 object(s) allocated from:\n"
        "    #0 0x7f in operator new(unsigned long)\n\n"
        "SUMMARY: AddressSanitizer: 24 byte(s) leaked in 1 allocation(s).\n")
USE_AFTER_FREE = "==2211==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010\n"
UB = "../src/x.cpp:10:5: runtime error: signed integer overflow\n"
CHECK = "../tests/x_test.cpp:12: Failure\nExpected equality of these values:\n[  FAILED  ] X.Y (1 ms)\n"


def junit(cases):
    rows = []
    for name, status, out in cases:
        failure = '<failure message=""/>' if status == "fail" else ""
        rows.append(f'<testcase name="{escape(name)}" classname="{escape(name)}" time="0.1" status="{status}">'
                    f'{failure}<system-out>{escape(out)}</system-out></testcase>')
    return f'<?xml version="1.0" encoding="UTF-8"?><testsuite name="x" tests="{len(cases)}">{"".join(rows)}</testsuite>'


class Kinds(unittest.TestCase):
    def test_each_output_is_sorted(self):
        cases = [
            (PASSED + TRACER, "tool-fault"),
            (TRACER, "tool-fault"),
            (PASSED + LEAK, "failure"),
            (PASSED + LEAK + TRACER, "failure"),      # a leak report with the crash: the leak counts
            (TRACER + USE_AFTER_FREE, "failure"),
            (UB + TRACER, "failure"),
            (CHECK + TRACER, "failure"),
            ("monkey: FAILED at event 12\n" + TRACER, "failure"),
            ("Segmentation fault\n", "failure"),
            ("", "failure"),
        ]
        for output, expected in cases:
            self.assertEqual(sanitizer_faults.kind(output), expected, output)


class Runs(unittest.TestCase):
    def run_on(self, cases):
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as f:
            f.write(junit(cases))
        try:
            script = os.path.join(os.path.dirname(sanitizer_faults.__file__), "sanitizer_faults.py")
            r = subprocess.run([sys.executable, script, f.name], capture_output=True, text=True)
            return r.returncode, r.stdout.splitlines()
        finally:
            os.unlink(f.name)

    def test_only_tool_faults_are_retried(self):
        code, lines = self.run_on([("A.b", "fail", PASSED + TRACER), ("Roads/C.d", "fail", TRACER), ("E.f", "run", PASSED)])
        self.assertEqual(code, 0)
        self.assertEqual(lines, ["tool-fault A.b", "tool-fault Roads/C.d"])

    def test_one_finding_stops_every_retry(self):
        code, lines = self.run_on([("A.b", "fail", PASSED + TRACER), ("L.k", "fail", PASSED + LEAK)])
        self.assertEqual(code, 1)
        self.assertEqual(lines, ["tool-fault A.b", "failure L.k"])

    def test_no_failure_is_nothing_to_retry(self):
        code, lines = self.run_on([("E.f", "run", PASSED)])
        self.assertEqual(code, 1)
        self.assertEqual(lines, [])


if __name__ == "__main__":
    unittest.main()
