#!/usr/bin/env python3
"""run_benchmarks.py: runs every benchmark of a build and ends with one table of its targets.

Holds: the verdict lines' reading (verdict_of: a line naming a target, "(target <= ...)",
"(goal <= ...)" or "goal: ...:", and a verdict, "met", "MISSED" or "NOT met"), the run of
every bench_* executable in the folder given (then, with --web DIR, every executable
bench*.mjs of the browser tests' folder, run there), and the closing table: benchmark,
figure, target, met/MISSED. Exits 1 when a target is missed, a benchmark fails or one names no
target at all, so `make bench` is a check; 0 otherwise.
Depends on: python3 alone.

    python3 bench/run_benchmarks.py build/bench [--web tests/web] [bench_engine ...]

The benchmarks' own output passes through as it comes. Nothing here knows a benchmark's
lines: whatever a benchmark prints in that form is collected, so benchmarks stay free to
change what they measure.
"""
import os
import re
import subprocess
import sys

TARGET = re.compile(r"\s*\((?:target|goal)\s+([^)]*)\)")
GOAL = re.compile(r"^\s*goal:\s*([^:]*):\s*(.*)$")
VERDICT = re.compile(r"(?:[:,;]\s*)?\b(NOT met|MISSED|met)\b")
COLOUR = re.compile(r"\x1b\[[0-9;]*m")


def verdict_of(line):
    """(figure, target, 'met' or 'MISSED') for a line that names a target and a verdict, else None."""
    line = COLOUR.sub("", line).rstrip()
    target_match = TARGET.search(line)
    if target_match:
        rest = line[target_match.end():]
        verdict = VERDICT.search(rest)
        if not verdict:
            return None
        figure = line[:target_match.start()]
        target = target_match.group(1)
    else:
        goal = GOAL.match(line)
        if not goal:
            return None
        verdict = None
        for verdict in VERDICT.finditer(goal.group(2)):
            pass
        if not verdict:
            return None
        target = goal.group(1)
        figure = goal.group(2)[:verdict.start()]
    figure = " ".join(figure.split()).rstrip(":,; ")
    return figure, " ".join(target.split()), "met" if verdict.group(1) == "met" else "MISSED"


def benchmarks(folder, names, prefix="bench_", suffix=""):
    found = sorted(n for n in os.listdir(folder) if n.startswith(prefix) and n.endswith(suffix)
                   and os.path.isfile(os.path.join(folder, n)) and os.access(os.path.join(folder, n), os.X_OK))
    return [n for n in found if not names or n in names]


def run(folder, name, rows):
    """Runs one benchmark in its folder, its output passing through; adds its rows; its exit status."""
    print(f"== {name}", flush=True)
    process = subprocess.Popen([os.path.join(os.path.abspath(folder), name)], cwd=folder, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace")
    named = 0
    for line in process.stdout:
        sys.stdout.write(COLOUR.sub("", line))
        row = verdict_of(line)
        if row:
            rows.append((name,) + row)
            named += 1
    status = process.wait()
    sys.stdout.flush()
    if status != 0:
        rows.append((name, f"exited with status {status}", "", "MISSED"))
    elif named == 0:
        rows.append((name, "printed no target", "", "MISSED"))
    return status


def table(rows):
    head = ("benchmark", "figure", "target", "met/MISSED")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(4)]
    lines = ["  ".join(cell.ljust(widths[i]) for i, cell in enumerate(r)).rstrip() for r in [head] + rows]
    lines.insert(1, "  ".join("-" * w for w in widths))
    return "\n".join(lines)


def main(argv):
    args = argv[1:]
    web = None
    if "--web" in args:
        at = args.index("--web")
        web = args[at + 1] if at + 1 < len(args) else None
        del args[at:at + 2]
        if not web or not os.path.isdir(web):
            print("run_benchmarks: --web takes the browser tests' folder", file=sys.stderr)
            return 2
    if not args or not os.path.isdir(args[0]):
        print("usage: run_benchmarks.py BENCH_FOLDER [--web DIR] [bench_NAME ...]", file=sys.stderr)
        return 2
    folder, names = args[0], args[1:]
    found = [(folder, n) for n in benchmarks(folder, names)]
    if web:
        found += [(web, n) for n in benchmarks(web, names, "bench", ".mjs")]
    if not found:
        print(f"run_benchmarks: no bench_* executable in {folder}", file=sys.stderr)
        return 2
    rows = []
    for where, name in found:
        run(where, name, rows)
    missed = sum(1 for r in rows if r[3] != "met")
    print()
    print(table(rows))
    print(f"\n{len(rows) - missed} of {len(rows)} targets met" + (f", {missed} MISSED" if missed else ""))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
