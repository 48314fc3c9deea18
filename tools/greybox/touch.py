"""touch.py: the on-screen size of the nodes a game hit-tests, read from the scene files.

Holds: a walk of a scene file's node tree (into embedded scene files too), the content size
of a node (a sprite's image size from its PNG header, a scene's or plain node's "size"),
the scale it is drawn at (the product of the scales on its path), and the check that each
node a manifest lists under "touchable" is at least MIN_POINTS x MIN_POINTS on screen.
Depends on: python3's standard library only (runs where the drawing libraries are absent).

The scales are the files' own; timelines that scale a node while it plays are not applied.
"""
import json
import os
import struct

MIN_POINTS = 64


def png_size(path):
    """(w, h) from a PNG's header, or None when the file is no PNG."""
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def scale_of(node):
    s = node.get("scale", 1)
    if isinstance(s, (int, float)):
        return float(s), float(s)
    if isinstance(s, list) and len(s) == 2 and all(isinstance(v, (int, float)) for v in s):
        return float(s[0]), float(s[1])
    return 1.0, 1.0


class SceneFiles:
    """Scene files loaded by name through the package's name resolution (resolve(name) -> path)."""

    def __init__(self, resolve):
        self.resolve = resolve
        self.cache = {}

    def load(self, name):
        if name not in self.cache:
            path = self.resolve(name)
            data = None
            if path:
                try:
                    with open(path, encoding="utf-8") as f:
                        data = json.load(f)
                except (OSError, json.JSONDecodeError):
                    data = None
            self.cache[name] = data if isinstance(data, dict) else None
        return self.cache[name]

    def content_size(self, node):
        kind = node.get("type")
        if kind == "sprite" and isinstance(node.get("image"), str):
            path = self.resolve(node["image"])
            size = png_size(path) if path else None
            if size:
                return size
        if kind == "scene" and "size" not in node:
            inner = self.load(node.get("file", "")) or {}
            if isinstance(inner.get("size"), list):
                return tuple(inner["size"])
        size = node.get("size")
        return tuple(size) if isinstance(size, list) and len(size) == 2 else (0, 0)

    def children(self, node):
        if node.get("type") == "scene":
            inner = self.load(node.get("file", "")) or {}
            return inner.get("nodes") or []
        return node.get("children") or []

    def find(self, scene_name, node_path):
        """(the node entry, its scale (sx, sy) on screen), or None when the path names no node."""
        data = self.load(scene_name)
        if data is None:
            return None
        nodes, sx, sy, found = data.get("nodes") or [], 1.0, 1.0, None
        for part in node_path.split("/"):
            found = next((n for n in reversed(nodes) if isinstance(n, dict) and n.get("name") == part), None)
            if found is None:
                return None
            fx, fy = scale_of(found)
            sx, sy = sx * fx, sy * fy
            nodes = self.children(found)
        return found, (sx, sy)

    def screen_size(self, scene_name, node_path):
        hit = self.find(scene_name, node_path)
        if hit is None:
            return None
        node, (sx, sy) = hit
        w, h = self.content_size(node)
        return abs(w * sx), abs(h * sy)


def touch_faults(manifest_name, touchable, scenes):
    """One line for each listed node that is missing or smaller than a fingertip."""
    faults = []
    if not isinstance(touchable, dict):
        return [f"{manifest_name}: \"touchable\" must map scene files to lists of node paths"]
    for scene_name, paths in sorted(touchable.items()):
        if scene_name.endswith(".png"):  # a sprite the code makes from this image, at scale 1
            path = scenes.resolve(scene_name)
            size = png_size(path) if path else None
            if size is None:
                faults.append(f"{manifest_name}: touchable image {scene_name} is missing or no PNG")
            elif min(size) < MIN_POINTS:
                faults.append(f"{manifest_name}: {scene_name} is {size[0]} x {size[1]} points, under {MIN_POINTS} x {MIN_POINTS}")
            continue
        if scenes.load(scene_name) is None:
            faults.append(f"{manifest_name}: touchable scene file {scene_name} is missing or unreadable")
            continue
        for node_path in paths if isinstance(paths, list) else []:
            size = scenes.screen_size(scene_name, node_path)
            if size is None:
                faults.append(f"{manifest_name}: {scene_name} has no node {node_path}")
            elif min(size) < MIN_POINTS:
                faults.append(f"{manifest_name}: {scene_name} {node_path} is {size[0]:g} x {size[1]:g} points on screen, "
                              f"under {MIN_POINTS} x {MIN_POINTS}")
    return faults
