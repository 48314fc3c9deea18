"""snapshot.py: the art of the photo snapshot screen — its retry button.
Depends on: kit (buttons and icons).
"""
import kit


def retry(ctx, w, h):
    kit.button(ctx, w, h, fill="orange", icon="replay")
