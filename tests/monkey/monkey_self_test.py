#!/usr/bin/env python3
"""The monkey stops on each kind of fault, names it with its seed and event, and a saved run
replays to the same event. Run against tests/monkey/fake_driver.py."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

MONKEY = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "monkey.py"))
FAKE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_driver.py")


class Faults(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.app = os.path.join(self.dir.name, "fake-tunetoy")
        with open(self.app, "w") as f:
            f.write(f'#!/bin/sh\nexec "{sys.executable}" "{FAKE}" "$@"\n')
        os.chmod(self.app, 0o755)

    def tearDown(self):
        self.dir.cleanup()

    def monkey(self, fault, *extra, events=400):
        env = dict(os.environ, FAKE_FAULT=fault)
        r = subprocess.run([sys.executable, MONKEY, "--app", self.app, "--events", str(events), "--seed", "3",
                            "--steer", "0", "--answer-timeout", "2", *extra],
                           capture_output=True, text=True, env=env, cwd=self.dir.name, timeout=120)
        return r.returncode, r.stdout + r.stderr

    def test_each_fault_stops_the_run_with_its_seed_and_event(self):
        cases = [
            ("crash@40", "crash: the app ended (exit -11, SIGSEGV)"),
            ("hang@40", "hang: no answer to"),
            ("refuse@40", "answered ok:false: something broke"),
            ("sanitizer@40", "sanitizer report: ==4242==ERROR: AddressSanitizer"),
            ("banners@40", "2 banners exist"),
            ("frame@40", "the root rests on Scene 3 frame 40"),
            ("pending@1", "downloads still in flight after 'net wait"),
            ("exit@0", "sanitizer report: ==4242==ERROR: LeakSanitizer"),
            ("open@40", "https://example.org/app opened, and not right after the digits the grown-up's gate asked for"),
            ("gate@40", "the gate counts 1 right digits, the monkey tapped 0"),
        ]
        for fault, reason in cases:
            with self.subTest(fault=fault):
                code, out = self.monkey(fault)
                self.assertEqual(code, 1, out)
                self.assertRegex(out, r"monkey: FAILED at event \d+ \(seed 3\): ")
                self.assertIn(reason, out)

    def test_a_clean_run_passes_and_a_saved_failure_replays_to_the_same_event(self):
        code, out = self.monkey("none@0")
        self.assertEqual(code, 0, out)
        self.assertIn("monkey: passed", out)

        code, out = self.monkey("crash@150", "--save", "run.jsonl")
        self.assertEqual(code, 1, out)
        event = re.search(r"FAILED at event (\d+)", out).group(1)
        code, again = self.monkey("crash@150", "--replay", "run.jsonl")
        self.assertEqual(code, 1, again)
        self.assertIn(f"FAILED at event {event} (seed 3)", again)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
