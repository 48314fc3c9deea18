#!/usr/bin/env python3
"""web_packages.py: which web package each asset file goes in, from what the scenarios open.

Holds: the run of every tests/scenarios/*.scn on the native host under strace (the files it
opens below assets/; with a photo folder, since the web host always has a photo album), the
rule that turns those runs into packages, and the list it writes, platform/web/packages.txt
("PACKAGE<TAB>PATH", PATH relative to assets/).
Depends on: python3, strace, a native build (build/platform/desktop/kestrawin).

    python3 tools/web_packages.py [--build build] [--out platform/web/packages.txt]

The rule, per file:
- opened by a scenario that never leaves the start-up chain (it names no level map,
  GamePlaySceneSelection, and taps no parentsBtn: the main menu shows that button once the
  gate and album behind it have come with "menus"): "start" (the policy, splash and main
  menu);
- else opened by a scenario that plays no mini-game: "menus" (the level map, the exit menu,
  the parents' gate and side);
- opened only by scenarios that play mini-game N (they tap the level map's btns/N once):
  "sceneN";
- opened by two mini-games' scenarios, or only by one playing several (the whole day):
  "shared" (the frame, the popups, common sounds), which every mini-game needs too;
- opened by none: the package of the opened files in the nearest folder above it that has
  some ("shared" when they go in several: a choice the scenarios did not make opens it),
  else "unread" (nothing below that area is read; not shipped).
- the web edition's own copy of a file ("NAME-web.EXT", which the web host opens in place
  of "NAME.EXT"): the package of that file, since no native run opens it.
A scenario is only attributed where it taps one level; its start screens are opened by the
start scenarios too, so they stay in "start".
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVEL_TAP = re.compile(r"^\s*tap\s+btns/(\d+)\s*$", re.M)
PARENTS_TAP = re.compile(r"^\s*tap\s+parentsBtn\s*$", re.M)
OPENED = re.compile(r'open(?:at)?\((?:AT_FDCWD, )?"([^"]+)".*\)\s*=\s*\d+')


def opened_files(host, scenario, assets):
    """The asset files (relative to assets/) that one scenario run opens."""
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "trace")
        run = ["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", trace, host, "--headless",
               "--script", scenario, "--assets", assets, "--data", os.path.join(tmp, "data"),
               "--shots", os.path.join(tmp, "shots"), "--photos", os.path.join(tmp, "photos"), "--log", "error"]
        result = subprocess.run(run, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            sys.exit(f"web_packages: {os.path.basename(scenario)} failed on the native host: {result.stderr[-500:]}")
        found = set()
        prefix = os.path.realpath(assets) + os.sep
        with open(trace, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                match = OPENED.search(line)
                if match:
                    path = os.path.realpath(match.group(1))
                    if path.startswith(prefix) and os.path.isfile(path):
                        found.add(os.path.relpath(path, assets))
        return found


def levels_played(name, steps):
    """What a scenario's run stands for in assign(): "start", set() (menus alone), or its levels."""
    played = {int(n) for n in LEVEL_TAP.findall(steps)}
    if not played and "GamePlaySceneSelection" not in steps and not PARENTS_TAP.search(steps):
        return "start"  # the start-up chain alone
    if "whole_day" in name or len(played) > 1:
        return {0, -1}  # several mini-games: attributes nothing, keeps what it opens
    return played


def assign(all_files, runs):
    """{path: package} from [(levels played or "start", files opened)] for every scenario run."""
    start, menus, levels, seen = set(), set(), {}, set()
    for played, files in runs:
        seen |= files
        if played == "start":
            start |= files
        elif not played:
            menus |= files
        elif len(played) == 1:
            level = next(iter(played))
            for f in files:
                levels.setdefault(f, set()).add(level)
    package = {}
    for f in seen:
        owners = levels.get(f, set())
        if f in start:
            package[f] = "start"
        elif f in menus:
            package[f] = "menus"
        else:
            package[f] = f"scene{next(iter(owners))}" if len(owners) == 1 else "shared"
    under = {}  # folder -> the packages of the opened files anywhere below it
    for f, name in package.items():
        folder = os.path.dirname(f)
        while os.sep in folder:
            under.setdefault(folder, set()).add(name)
            folder = os.path.dirname(folder)
    for f in all_files:
        if f not in package:
            package[f] = "unread"
            folder = os.path.dirname(f)
            while os.sep in folder:
                if folder in under:
                    names = under[folder]
                    package[f] = next(iter(names)) if len(names) == 1 else "shared"
                    break
                folder = os.path.dirname(folder)
    for f in all_files:
        stem, ext = os.path.splitext(f)
        twin = stem[:-len("-web")] + ext if stem.endswith("-web") else None
        if twin in package and f not in seen:
            package[f] = package[twin]
    return package


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", default=os.path.join(ROOT, "platform", "web", "packages.txt"))
    parser.add_argument("--runs", type=int, default=2,
                        help="runs of each scenario, their files put together (a picture dropped before its "
                             "decoding is never opened, so one run may miss one)")
    args = parser.parse_args()
    host = os.path.join(args.build, "platform", "desktop", "kestrawin")
    assets = os.path.join(ROOT, "assets")
    scenarios = os.path.join(ROOT, "tests", "scenarios")
    runs = []
    for name in sorted(os.listdir(scenarios)):
        if name.endswith(".scn"):
            path = os.path.join(scenarios, name)
            with open(path, encoding="utf-8") as text:
                steps = text.read()
            played = levels_played(name, steps)
            files = set()
            for _ in range(args.runs):
                files |= opened_files(host, path, assets)
            runs.append((played, files))
            print(f"web_packages: {name}: {len(runs[-1][1])} files", flush=True)
    # assets/web/ holds the page's own pictures (make_site.py puts them in icons/), no package's.
    all_files = sorted(rel for rel in (os.path.relpath(os.path.join(d, f), assets)
                                       for d, _, fs in os.walk(assets) for f in fs)
                       if not rel.startswith("web" + os.sep))
    package = assign(all_files, runs)
    opened = set().union(*(files for _, files in runs))
    with open(args.out, "w", encoding="utf-8") as out:
        out.write("# Which web package each asset file goes in: written by tools/web_packages.py\n"
                  "# from the files the scenarios open (see there); \"unread\" is not shipped.\n")
        for f in all_files:
            out.write(f"{package[f]}\t{f}\t{'opened' if f in opened else 'beside'}\n")
    counts = {}
    for f in all_files:
        counts[package[f]] = counts.get(package[f], 0) + os.path.getsize(os.path.join(assets, f))
    for name in sorted(counts):
        print(f"web_packages: {name}: {counts[name] / 1e6:.2f} MB")


if __name__ == "__main__":
    main()
