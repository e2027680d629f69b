"""Regenerates the committed art and sound: python3 -m assetgen [monsters] [art] [sound] (from tools/)."""

import os
import sys

from . import atlas, monsters, synth

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def main(argv):
    parts = argv or ["monsters", "art", "sound"]
    for part in parts:
        if part == "art":
            atlas.build(os.path.join(ROOT, "assets-src/art/atlases.json"), os.path.join(ROOT, "assets-src/art"),
                        os.path.join(ROOT, "assets/Textures"))
        elif part == "monsters":
            monsters.build(ROOT)
        elif part == "sound":
            synth.build_all(os.path.join(ROOT, "assets-src/sound"), os.path.join(ROOT, "assets/Audio"))
        else:
            print(f"unknown part {part!r}; use art and/or sound", file=sys.stderr)
            return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
