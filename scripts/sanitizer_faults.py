#!/usr/bin/env python3
"""Sorts the failures of a sanitizer test run (ctest --output-junit FILE) into two kinds.

LeakSanitizer's leak check can die at exit by itself ("Tracer caught signal 11 ...
LeakSanitizer has encountered a fatal error"), more often under load: a fault of the tool, not a
leak report. A failed test whose output shows that fault and nothing else wrong (no leak report,
no other sanitizer report, no failed check) may be run again; any other failure stands.

Prints one line per failed test, its kind first ("tool-fault" or "failure"), and exits 0 when
there is at least one failure and every failure is a tool fault, 1 otherwise.
"""
import sys
import xml.etree.ElementTree as ET

TOOL_FAULT = "LeakSanitizer has encountered a fatal error"
# Anything of these in the output is a finding, never to be retried away.
FINDINGS = (
    "ERROR: LeakSanitizer: detected memory leaks",
    "ERROR: AddressSanitizer",
    "ERROR: UndefinedBehaviorSanitizer",
    "runtime error:",
    "[  FAILED  ]",
    ": Failure",
    "monkey: FAILED",
)


def kind(output):
    """'tool-fault' when the output shows the leak checker's own crash and no finding, else 'failure'."""
    if TOOL_FAULT not in output:
        return "failure"
    if any(f in output for f in FINDINGS):
        return "failure"
    return "tool-fault"


def failures(junit_path):
    """(name, output) of every failed test of a ctest JUnit file."""
    out = []
    for case in ET.parse(junit_path).getroot().iter("testcase"):
        if case.get("status") == "fail" or case.find("failure") is not None:
            text = case.findtext("system-out") or ""
            out.append((case.get("name"), text))
    return out


def main(argv):
    if len(argv) != 2:
        print("usage: sanitizer_faults.py JUNIT_FILE", file=sys.stderr)
        return 2
    found = failures(argv[1])
    kinds = [(kind(text), name) for name, text in found]
    for k, name in kinds:
        print(f"{k} {name}")
    return 0 if kinds and all(k == "tool-fault" for k, _ in kinds) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
