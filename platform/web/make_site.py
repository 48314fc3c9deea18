#!/usr/bin/env python3
"""make_site.py: the web edition's one packaging step; writes a whole site folder.

Holds: the packages (packages.txt says which asset goes in which; "unread" ones are not
shipped; a file it does not list goes in "start" with one line), each written as
pkg/NAME.HASH.pack (HASH from its bytes); kestrawin-packages.json (the order, names and
sizes the loader reads); the page files with index.html's Content-Security-Policy written
from kestrawin-config.json; the generator's page pictures (assets/web/: icons, the loading
picture) in icons/; the web app manifest; the service worker with the build's hash
and every file to cache; and .gz (and .br where Debian's brotli is installed) beside each file.
With --scenarios it makes the test site: the scenarios' package, the page's test script.
Depends on: python3 alone (brotli, the command, when present).

    make_site.py --host DIR --assets DIR --packages FILE --page DIR --out DIR [--scenarios DIR]

A package is "KWPK", a 4-byte little-endian header length, the header (JSON: [[path, size],
...], paths in the page's file system) and the files' bytes one after another.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys

HOST_FILES = ["kestrawin.js", "kestrawin.wasm"]
TEST_ONLY = ["kestrawin-test.js"]
# The address a test's own promotion server listens on (the test build's ?promotion=).
TEST_CONNECTIONS = "http://127.0.0.1:* http://localhost:*"
# The generator's pictures for the page (icons, the loading picture): icons/ of the site.
PAGE_ART = "web" + os.sep
MANIFEST = {
    "name": "Kestrawin", "short_name": "Kestrawin", "start_url": "./", "scope": "./",
    "display": "fullscreen", "orientation": "landscape",
    "theme_color": "#2b2540", "background_color": "#2b2540",
    "icons": [
        {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
        {"src": "icons/icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
    ],
}
NOT_COMPRESSED = {".png", ".mp3", ".gz", ".br", ".made"}


def read_assignment(path):
    """{asset path: package name} from packages.txt."""
    assignment = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if line.strip() and not line.startswith("#"):
                name, file = line.rstrip("\n").split("\t")[:2]
                assignment[file] = name
    return assignment


def package_order(name):
    """start first, the menus and what the mini-games share, the mini-games in the order of the
    day, the rest."""
    if name in ("start", "menus", "shared"):
        return (0, ("start", "menus", "shared").index(name))
    match = re.fullmatch(r"scene(\d+)", name)
    return (1, int(match.group(1))) if match else (2, name)


def collect(assets, assignment, scenarios):
    """{package: [(path in the page's file system, file on disk)]}."""
    packages = {}
    for folder, _, files in os.walk(assets):
        for file in sorted(files):
            disk = os.path.join(folder, file)
            rel = os.path.relpath(disk, assets)
            if rel.startswith(PAGE_ART):
                continue  # the page's own pictures, not the game's
            name = assignment.get(rel)
            if name is None:
                print(f"make_site: {rel} is not in packages.txt: it goes in the start package "
                      "(tools/web_packages.py writes the list again)")
                name = "start"
            if name != "unread":
                packages.setdefault(name, []).append(("/assets/" + rel, disk))
    if scenarios:
        for file in sorted(os.listdir(scenarios)):
            if file.endswith(".scn"):
                packages.setdefault("scenarios", []).append(("/scenarios/" + file, os.path.join(scenarios, file)))
    return packages


def write_package(out, name, files):
    """Writes pkg/NAME.HASH.pack; its entry for kestrawin-packages.json."""
    header, body = [], []
    for path, disk in sorted(files):
        with open(disk, "rb") as f:
            data = f.read()
        header.append([path, len(data)])
        body.append(data)
    head = json.dumps(header, separators=(",", ":")).encode()
    blob = b"KWPK" + struct.pack("<I", len(head)) + head + b"".join(body)
    digest = hashlib.sha256(blob).hexdigest()[:16]
    url = f"pkg/{name}.{digest}.pack"
    with open(os.path.join(out, url), "wb") as f:
        f.write(blob)
    return {"name": name, "url": url, "bytes": len(blob), "files": len(header)}


def csp(config, test):
    """The page's Content-Security-Policy: its own origin, the promotion server's origin."""
    connect = ["'self'"]
    promotion = config.get("promotion", "")
    match = re.match(r"^(https?://[^/?#]+)", promotion if isinstance(promotion, str) else "")
    if match:
        connect.append(match.group(1))
    if test:
        connect.append(TEST_CONNECTIONS)
    return ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
            "img-src 'self' data: blob:; media-src 'self' data: blob:; "
            f"connect-src {' '.join(connect)}; worker-src 'self'; manifest-src 'self'; "
            "object-src 'none'; base-uri 'none'; form-action 'none'")


def write_page(page, out, test):
    config_path = os.path.join(page, "kestrawin-config.json")
    with open(config_path, encoding="utf-8") as f:
        config = json.load(f)
    for file in sorted(os.listdir(page)):
        source = os.path.join(page, file)
        if file in TEST_ONLY and not test or os.path.isdir(source) or file == "kestrawin-sw.js":
            continue
        if file.endswith(".html"):
            with open(source, encoding="utf-8") as f:
                text = f.read()
            meta = f'<meta http-equiv="Content-Security-Policy" content="{csp(config, test)}">'
            text = text.replace("<!-- site: csp -->", meta)
            text = text.replace("<!-- site: test -->",
                                '<script src="kestrawin-test.js"></script>' if test else "")
            with open(os.path.join(out, file), "w", encoding="utf-8") as f:
                f.write(text)
        else:
            shutil.copyfile(source, os.path.join(out, file))


def write_service_worker(page, out):
    """kestrawin-sw.js: the build's hash and every file of the site, then the worker's code."""
    files, digest = [], hashlib.sha256()
    for folder, _, names in os.walk(out):
        for name in sorted(names):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, out).replace(os.sep, "/")
            if os.path.splitext(name)[1] in {".gz", ".br", ".made"}:
                continue
            files.append(rel)
    for rel in sorted(files):
        with open(os.path.join(out, rel), "rb") as f:
            digest.update(rel.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    build = digest.hexdigest()[:16]
    with open(os.path.join(page, "kestrawin-sw.js"), encoding="utf-8") as f:
        code = f.read()
    head = (f"// Written by make_site.py: this build and the files it caches.\n"
            f"var KESTRAWIN_BUILD = {json.dumps(build)};\n"
            f"var KESTRAWIN_FILES = {json.dumps(['./'] + sorted(files))};\n")
    with open(os.path.join(out, "kestrawin-sw.js"), "w", encoding="utf-8") as f:
        f.write(head + code)
    return build


def precompress(out):
    """FILE.gz (and FILE.br with Debian's brotli) beside each file that compresses."""
    brotli = shutil.which("brotli")
    for folder, _, names in os.walk(out):
        for name in names:
            if os.path.splitext(name)[1] in NOT_COMPRESSED:
                continue
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            with open(path + ".gz", "wb") as f:
                f.write(gzip.compress(data, 9, mtime=0))
            if brotli:
                subprocess.run([brotli, "-f", "-q", "11", "-o", path + ".br", path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("--host", "--assets", "--packages", "--page", "--out"):
        parser.add_argument(option, required=True)
    parser.add_argument("--scenarios")
    args = parser.parse_args()
    test = bool(args.scenarios)
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(os.path.join(args.out, "pkg"))
    for file in HOST_FILES:
        shutil.copyfile(os.path.join(args.host, file), os.path.join(args.out, file))
    packages = collect(args.assets, read_assignment(args.packages), args.scenarios)
    entries = [write_package(args.out, name, packages[name]) for name in sorted(packages, key=package_order)]
    with open(os.path.join(args.out, "kestrawin-packages.json"), "w", encoding="utf-8") as f:
        json.dump({"packages": entries}, f, indent=1)
    write_page(args.page, args.out, test)
    shutil.copytree(os.path.join(args.assets, PAGE_ART), os.path.join(args.out, "icons"))
    with open(os.path.join(args.out, "kestrawin.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(MANIFEST, f, indent=1)
    build = write_service_worker(args.page, args.out)
    precompress(args.out)
    total = sum(e["bytes"] for e in entries)
    print(f"make_site: {args.out}: build {build}, {len(entries)} packages, {total / 1e6:.2f} MB"
          f" (start {entries[0]['bytes'] / 1e6:.2f} MB)")


if __name__ == "__main__":
    sys.exit(main())
