"""Regenerates the committed art and sound: python3 -m assetgen [heroes] [monsters] [icons] [art] [sound]
(from tools/).

"heroes" rewrites the hero SVG sources (assets-src/art/hero) from tools/assetgen/heroes.py;
"monsters" the monster, boss, freeze and ground sources and the templates that use them, from
tools/assetgen/monsters.py; "icons" the award and weapon icons from tools/assetgen/icons.py; "art" packs
every SVG into the atlases; "screens" writes the front end's screen templates; "sound" renders the sound
recipes.
"""

import os
import sys

from . import atlas, heroes, icons, monsters, screens, synth

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def main(argv):
    parts = argv or ["monsters", "art", "sound"]
    for part in parts:
        if part == "heroes":
            heroes.build(os.path.join(ROOT, "assets-src/art/hero"))
        elif part == "icons":
            icons.build(os.path.join(ROOT, "assets-src/art/icons"))
        elif part == "art":
            atlas.build(os.path.join(ROOT, "assets-src/art/atlases.json"), os.path.join(ROOT, "assets-src/art"),
                        os.path.join(ROOT, "assets/Textures"))
        elif part == "monsters":
            monsters.build(ROOT)
        elif part == "screens":
            screens.build(ROOT)
        elif part == "sound":
            synth.build_all(os.path.join(ROOT, "assets-src/sound"), os.path.join(ROOT, "assets/Audio"))
        else:
            print(f"unknown part {part!r}; use heroes, monsters, icons, screens, art and/or sound", file=sys.stderr)
            return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
