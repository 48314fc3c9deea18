#!/usr/bin/env python3
"""skipped.py: the closing lines of `make test`, every test one of its passes skipped and why.

usage: skipped.py RESULTS...

Each RESULTS file holds one pass's results: CTest's JUnit file (`ctest --output-junit`) or
the TAP file of a `node --test` run. Prints "no test was skipped", or a count and a line for
each skipped test, "  TEST (RESULTS): WHY". The reason is what the test printed: a gtest
skip's message, a "skipped: WHY" line (tests/CMakeLists.txt), a TAP "# SKIP WHY".
With CI set (not empty), a skip fails: make test installs what every test needs, so a test
skipped there means an install step is missing. A RESULTS file that is not there fails
too, since its pass wrote none.
Depends on: the standard library."""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

TAP_SKIP = re.compile(r"^\s*(?:not )?ok \d+ - (.*?) # SKIP\b\s*(.*)$")


def reasons_in(output):
    """What a skipped test said about why, in order, each once."""
    lines = output.splitlines()
    found = []
    for i, line in enumerate(lines):
        if line.startswith("skipped: "):
            found.append(line[len("skipped: "):].strip())
        elif line.rstrip().endswith(": Skipped") and i + 1 < len(lines) and lines[i + 1].strip() \
                and not lines[i + 1].startswith("["):
            found.append(lines[i + 1].strip())
    return list(dict.fromkeys(found))


def junit_skips(path):
    """(test, why) for each test CTest did not count as run."""
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None:
            continue
        why = reasons_in(case.findtext("system-out") or "")
        yield case.get("name"), "; ".join(why) or skipped.get("message") or "no reason given"


def tap_skips(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = TAP_SKIP.match(line)
            if m:
                yield m.group(1), m.group(2).strip() or "no reason given"


def main(paths):
    skips, missing = [], []
    for path in paths:
        if not os.path.isfile(path):
            missing.append(path)
            continue
        read = tap_skips if path.endswith(".tap") else junit_skips
        skips += [(test, path, why) for test, why in read(path)]
    for path in missing:
        print(f"no results in {path}: its pass wrote none")
    if not skips:
        print("no test was skipped")
    else:
        print(f"skipped: {len(skips)} test{'s' if len(skips) > 1 else ''}")
        for test, path, why in skips:
            print(f"  {test} ({path}): {why}")
    if skips and os.environ.get("CI"):
        print("CI: a test was skipped on a machine make test set up, so an install step is missing")
        return 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
