"""Writes the award and weapon icon sources (assets-src/art/icons): one 96 x 96 badge per award
image and per weapon kind an award can give, in the art's flat style (one dark outline colour,
light from the top left). Badges are coloured by family: hero values green, healing red, weapon
gifts orange, improvements of a carried weapon violet with a small star.

Run by `tools/make-assets icons` (before `art`, which packs them into the AwardIcon and
BulletIcon atlases).
"""

import os

OUTLINE = "#241a33"

BADGES = {
    "hero": ("#3e9b5a", "#5cc27a"),
    "heal": ("#b53a4a", "#e0586a"),
    "weapon": ("#c8701e", "#f0972f"),
    "own": ("#6a3fa8", "#8d5fd0"),
}

# Symbols, drawn on a 96 x 96 canvas around (48, 50).
HEART = "M48 74 C22 56 18 40 26 32 C33 25 43 27 48 36 C53 27 63 25 70 32 C78 40 74 56 48 74 Z"


def heart(fill="#ff6b7d", scale=1.0):
    return (f'<g transform="translate(48 50) scale({scale}) translate(-48 -50)">'
            f'<path d="{HEART}" fill="{fill}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M31 38 C33 33 38 32 41 35" fill="none" stroke="#ffffff" stroke-width="3" '
            'stroke-linecap="round"/></g>')


def plus(cx, cy, r, fill="#ffffff"):
    w = r / 2.6
    return (f'<path d="M{cx - w} {cy - r} h{2 * w} v{r - w} h{r - w} v{2 * w} h{-(r - w)} v{r - w} h{-2 * w} '
            f'v{-(r - w)} h{-(r - w)} v{-2 * w} h{r - w} z" fill="{fill}" stroke="{OUTLINE}" '
            f'stroke-width="2.5" '
            'stroke-linejoin="round"/>')


def arrow_up(cx, cy, fill="#fff1a8"):
    return (f'<path d="M{cx} {cy - 12} l10 11 h-6 v11 h-8 v-11 h-6 z" fill="{fill}" stroke="{OUTLINE}" '
            'stroke-width="2.5" stroke-linejoin="round"/>')


def sword():
    return ('<g transform="rotate(45 48 50)">'
            '<path d="M44 18 L48 12 L52 18 L52 60 L44 60 Z" fill="#e8eef7" stroke="#241a33" stroke-width="3" '
            'stroke-linejoin="round"/>'
            '<path d="M48 16 L48 58" stroke="#b4c2d6" stroke-width="2"/>'
            '<rect x="34" y="60" width="28" height="7" rx="3" fill="#ffc53d" stroke="#241a33" '
            'stroke-width="3"/>'
            '<rect x="44" y="67" width="8" height="14" rx="2" fill="#8a5a2b" stroke="#241a33" '
            'stroke-width="3"/>'
            '<circle cx="48" cy="84" r="4" fill="#ffc53d" stroke="#241a33" stroke-width="2.5"/></g>')


def chevrons():
    one = 'l12 14 l-12 14'
    return (f'<path d="M30 36 {one} M46 36 {one} M62 36 {one}" fill="none" stroke="{OUTLINE}" '
            f'stroke-width="11" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M30 36 {one} M46 36 {one} M62 36 {one}" fill="none" stroke="#ffffff" stroke-width="5" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def clock():
    return ('<circle cx="48" cy="50" r="24" fill="#f4f0e6" stroke="#241a33" stroke-width="3.5"/>'
            '<path d="M48 34 V50 L59 57" fill="none" stroke="#241a33" stroke-width="4" '
            'stroke-linecap="round" '
            'stroke-linejoin="round"/>'
            '<path d="M48 28 v4 M48 68 v4 M26 50 h4 M66 50 h4" stroke="#241a33" stroke-width="3"/>'
            '<path d="M30 38 a22 22 0 0 1 10 -10" fill="none" stroke="#ffffff" stroke-width="3" '
            'stroke-linecap="round"/>')


def coin():
    return ('<circle cx="48" cy="50" r="23" fill="#e0951a" stroke="#241a33" stroke-width="3.5"/>'
            '<circle cx="46" cy="48" r="18" fill="#ffc53d"/>'
            '<path d="M46 36 l3.6 7.4 l8.2 1.2 l-5.9 5.7 l1.4 8.1 l-7.3 -3.8 l-7.3 3.8 l1.4 -8.1 l-5.9 -5.7 '
            'l8.2 -1.2 z" fill="#fff1a8" stroke="#e0951a" stroke-width="2" stroke-linejoin="round"/>')


def gem():
    return ('<path d="M48 22 L68 40 L48 78 L28 40 Z" fill="#3fd6ff" stroke="#241a33" stroke-width="3.5" '
            'stroke-linejoin="round"/>'
            '<path d="M28 40 H68 M48 22 L40 40 L48 78 L56 40 Z" fill="none" stroke="#1a8fc2" '
            'stroke-width="2"/>'
            '<path d="M36 36 L44 28" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>')


def magnet():
    return ('<path d="M28 30 V52 A20 20 0 0 0 68 52 V30 H56 V52 A8 8 0 0 1 40 52 V30 Z" fill="#e0455a" '
            'stroke="#241a33" stroke-width="3.5" stroke-linejoin="round"/>'
            '<rect x="28" y="24" width="12" height="10" fill="#e8eef7" stroke="#241a33" stroke-width="3"/>'
            '<rect x="56" y="24" width="12" height="10" fill="#e8eef7" stroke="#241a33" stroke-width="3"/>'
            '<path d="M32 44 V54" stroke="#ff9aa6" stroke-width="3" stroke-linecap="round"/>')


def rings():
    return ('<circle cx="48" cy="50" r="26" fill="none" stroke="#241a33" stroke-width="7"/>'
            '<circle cx="48" cy="50" r="26" fill="none" stroke="#bfe9ff" stroke-width="3"/>'
            '<circle cx="48" cy="50" r="15" fill="none" stroke="#241a33" stroke-width="7"/>'
            '<circle cx="48" cy="50" r="15" fill="none" stroke="#ffffff" stroke-width="3"/>'
            '<circle cx="48" cy="50" r="5" fill="#ffffff" stroke="#241a33" stroke-width="3"/>')


def triple():
    dot = ('<circle cx="{x}" cy="{y}" r="8" fill="#ffe27a" stroke="#241a33" stroke-width="3"/>'
           '<path d="M{tx} {y} h-16" stroke="#241a33" stroke-width="7" stroke-linecap="round"/>'
           '<path d="M{tx} {y} h-16" stroke="#fff6c8" stroke-width="3" stroke-linecap="round"/>')
    return "".join(dot.format(x=x, y=y, tx=x - 10) for x, y in ((60, 30), (66, 50), (60, 70)))


def hourglass():
    return ('<path d="M32 24 H64 M32 76 H64" stroke="#8a5a2b" stroke-width="7" stroke-linecap="round"/>'
            '<path d="M36 27 H60 C60 42 50 46 50 50 C50 54 60 58 60 73 H36 C36 58 46 54 46 50 C46 '
            '46 36 42 36 27 Z" '
            'fill="#f4f0e6" stroke="#241a33" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M41 70 C42 62 46 60 48 56 C50 60 54 62 55 70 Z" fill="#ffc53d"/>'
            '<path d="M42 33 H54 C52 38 50 40 48 42 C46 40 44 38 42 33 Z" fill="#ffc53d"/>')


def bolt_lines():
    return ('<path d="M20 40 H40 M16 52 H36 M22 64 H42" stroke="#ffffff" stroke-width="4" '
            'stroke-linecap="round"/>'
            '<circle cx="58" cy="52" r="14" fill="#ffe27a" stroke="#241a33" stroke-width="3.5"/>'
            '<path d="M52 46 a8 8 0 0 1 6 -3" fill="none" stroke="#ffffff" stroke-width="3" '
            'stroke-linecap="round"/>')


def star_corner():
    return ('<path d="M76 10 l3.2 6.6 l7.3 1 l-5.3 5.1 l1.3 7.2 l-6.5 -3.4 l-6.5 3.4 l1.3 -7.2 l-5.3 -5.1 '
            'l7.3 -1 z" fill="#ffe27a" stroke="#241a33" stroke-width="2.5" stroke-linejoin="round"/>')


# Weapon symbols.
def slash():
    return ('<path d="M22 70 C40 66 62 50 70 22 C72 46 56 70 28 76 Z" fill="#e8eef7" stroke="#241a33" '
            'stroke-width="3.5" stroke-linejoin="round"/>'
            '<path d="M34 68 C50 62 62 48 66 34" fill="none" stroke="#8fd3ff" stroke-width="3" '
            'stroke-linecap="round"/>')


def flame(outer, inner):
    return (f'<path d="M48 18 C58 32 70 40 68 58 C66 72 56 80 48 80 C38 80 28 72 28 58 C28 46 36 42 38 30 '
            f'C42 38 44 40 46 42 C46 34 46 26 48 18 Z" fill="{outer}" stroke="#241a33" stroke-width="3.5" '
            'stroke-linejoin="round"/>'
            f'<path d="M48 46 C54 54 58 58 56 66 C54 72 50 74 48 74 C44 74 40 70 40 64 C40 58 44 56 48 46 Z" '
            f'fill="{inner}"/>')


def snowflake():
    arms = "".join(f'<g transform="rotate({a} 48 50)"><path d="M48 22 V50 M40 28 L48 34 L56 28" fill="none" '
                   'stroke="#241a33" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
                   '<path d="M48 22 V50 M40 28 L48 34 L56 28" fill="none" stroke="#d8f4ff" stroke-width="3" '
                   'stroke-linecap="round" stroke-linejoin="round"/></g>' for a in range(0, 360, 60))
    return arms + '<circle cx="48" cy="50" r="6" fill="#8fdcff" stroke="#241a33" stroke-width="3"/>'


def flask():
    return ('<path d="M42 20 H54 V38 L68 66 C70 72 66 78 60 78 H36 C30 78 26 72 28 66 L42 38 Z" '
            'fill="#e8f7e8" '
            'stroke="#241a33" stroke-width="3.5" stroke-linejoin="round"/>'
            '<path d="M35 58 H61 L66 68 C67 72 64 75 60 75 H36 C32 75 29 72 30 68 Z" fill="#6fdc4a"/>'
            '<circle cx="46" cy="66" r="3" fill="#c8ff9e"/><circle cx="55" cy="62" r="2" fill="#c8ff9e"/>'
            '<rect x="39" y="16" width="18" height="6" rx="2" fill="#8a5a2b" stroke="#241a33" '
            'stroke-width="3"/>')


def burst():
    pts = []
    import math
    for i in range(16):
        r = 30 if i % 2 == 0 else 16
        a = math.pi * 2 * i / 16 - math.pi / 2
        pts.append(f"{48 + r * math.cos(a):.1f} {50 + r * math.sin(a):.1f}")
    return (f'<path d="M{" L".join(pts)} Z" fill="#ffb13b" stroke="#241a33" stroke-width="3.5" '
            'stroke-linejoin="round"/>'
            '<circle cx="48" cy="50" r="10" fill="#fff1a8" stroke="#241a33" stroke-width="2.5"/>')


def arrow():
    return ('<g transform="rotate(-40 48 50)">'
            '<path d="M16 50 H70" stroke="#241a33" stroke-width="8" stroke-linecap="round"/>'
            '<path d="M16 50 H70" stroke="#c8925a" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M66 40 L84 50 L66 60 Z" fill="#e8eef7" stroke="#241a33" stroke-width="3" '
            'stroke-linejoin="round"/>'
            '<path d="M14 42 L26 50 L14 58 L20 50 Z" fill="#ff6b7d" stroke="#241a33" stroke-width="2.5" '
            'stroke-linejoin="round"/></g>')


def shadow_orb():
    return ('<circle cx="48" cy="50" r="24" fill="#2e2447" stroke="#241a33" stroke-width="3.5"/>'
            '<circle cx="48" cy="50" r="15" fill="#5b3f8f"/>'
            '<circle cx="44" cy="46" r="6" fill="#b89cff"/>'
            '<path d="M26 36 C20 44 22 58 30 64" fill="none" stroke="#8d6fd8" stroke-width="3" '
            'stroke-linecap="round"/>')


def swirl():
    return ('<path d="M48 50 m0 -4 a4 4 0 1 1 -4 4 a8 8 0 1 1 8 8 a14 14 0 1 1 -14 -14 a20 20 0 1 1 20 20" '
            'fill="none" stroke="#241a33" stroke-width="9" stroke-linecap="round"/>'
            '<path d="M48 50 m0 -4 a4 4 0 1 1 -4 4 a8 8 0 1 1 8 8 a14 14 0 1 1 -14 -14 a20 20 0 1 1 20 20" '
            'fill="none" stroke="#c9a8ff" stroke-width="4" stroke-linecap="round"/>')


def lightning():
    return ('<path d="M54 16 L30 54 H46 L40 84 L66 42 H50 Z" fill="#ffe27a" stroke="#241a33" '
            'stroke-width="3.5" '
            'stroke-linejoin="round"/>'
            '<path d="M50 24 L38 46" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>')


AWARDS = {
    "HP": ("heal", heart()),
    "HPBig": ("heal", heart(scale=1.1) + plus(66, 66, 12)),
    "HPMax": ("hero", heart(scale=0.9) + arrow_up(68, 28)),
    "Attack": ("hero", sword()),
    "Speed": ("hero", chevrons()),
    "CD": ("hero", clock()),
    "Recover": ("hero", heart("#ff8a9a", 0.85) + plus(66, 66, 11, "#9dff9d")),
    "Coin": ("hero", coin()),
    "Exp": ("hero", gem()),
    "Magnet": ("hero", magnet()),
    "Range": ("hero", rings()),
    "Track": ("hero", triple()),
    "Duration": ("hero", hourglass()),
    "BulletSpeed": ("hero", bolt_lines()),
    "OwnCD": ("own", clock() + star_corner()),
    "OwnRange": ("own", rings() + star_corner()),
    "OwnTrack": ("own", triple() + star_corner()),
    "OwnDuration": ("own", hourglass() + star_corner()),
    "OwnSpeed": ("own", bolt_lines() + star_corner()),
    "OwnAttack": ("own", sword() + star_corner()),
}

WEAPONS = {
    "SwordSlash": slash(),
    "Fireball": flame("#ff7a2a", "#ffe27a"),
    "FrostRay": snowflake(),
    "Poison": flask(),
    "ShellBlast": burst(),
    "Arrow": arrow(),
    "BlackShadow": shadow_orb(),
    "FearEddy": swirl(),
    "FlashChain": lightning(),
    "DevilFire": flame("#a040e0", "#ff9cf0"),
}


def badge(family, symbol, title):
    dark, light = BADGES[family]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">\n'
            f'  <!-- {title} -->\n'
            f'  <rect x="4" y="4" width="88" height="88" rx="18" fill="{dark}" stroke="{OUTLINE}" '
            f'stroke-width="3"/>\n'
            f'  <rect x="9" y="9" width="78" height="74" rx="14" fill="{light}"/>\n'
            '  <path d="M14 30 C16 18 22 13 34 12" fill="none" stroke="#ffffff" stroke-opacity="0.6" '
            'stroke-width="4" stroke-linecap="round"/>\n'
            f'  {symbol}\n</svg>\n')


def file_name(name):
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i and not name[i - 1].isupper():
            out += "_"
        out += ch.lower()
    return out


def build(icon_dir):
    os.makedirs(icon_dir, exist_ok=True)
    for name, (family, symbol) in AWARDS.items():
        with open(os.path.join(icon_dir, f"award_{file_name(name)}.svg"), "w") as f:
            f.write(badge(family, symbol, f"Award icon {name}"))
    for name, symbol in WEAPONS.items():
        with open(os.path.join(icon_dir, f"bullet_{file_name(name)}.svg"), "w") as f:
            f.write(badge("weapon", symbol, f"Weapon icon {name}"))
