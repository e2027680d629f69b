"""Award and weapon icons: a round badge per family with one flat glyph, in the art's style
(one dark outline colour, light from the top left). Writes assets-src/art/icons/*.svg; the
atlases AwardIcon and BulletIcon in atlases.json pack them."""

import os

OUTLINE = "#241a33"
SIZE = 96

# Badge colours: general awards, own-weapon awards, weapons.
BADGES = {"stat": ("#2f8f83", "#54c7b5"), "own": ("#c4641c", "#ff9c3d"), "weapon": ("#5a3d9e", "#8f6ae0")}


def badge(family):
    dark, light = BADGES[family]
    return (f'<circle cx="48" cy="51" r="42" fill="#0d0f21" fill-opacity="0.35"/>'
            f'<circle cx="48" cy="47" r="42" fill="{dark}" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<circle cx="48" cy="44" r="35" fill="{light}"/>'
            f'<ellipse cx="36" cy="28" rx="16" ry="8" fill="#ffffff" fill-opacity="0.35"/>')


def stroke(extra=""):
    return f'stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round" {extra}'


HEART = f'<path d="M48 72 C30 58 22 50 22 40 C22 31 29 26 36 26 C42 26 46 30 48 34 C50 30 54 26 60 26 C67 26 74 31 74 40 C74 50 66 58 48 72 Z" fill="#ff4d5e" {stroke()}/>'
PLUS = f'<path d="M62 56 h8 v-8 h8 v8 h8 v8 h-8 v8 h-8 v-8 h-8 Z" fill="#fff1a8" {stroke()}/>'
UP = f'<path d="M66 62 l10 -12 l10 12 h-6 v10 h-8 v-10 Z" fill="#fff1a8" {stroke()}/>'
SWORD = (f'<path d="M62 20 l12 2 l2 12 l-30 30 l-14 -14 Z" fill="#e8eef8" {stroke()}/>'
         f'<path d="M28 56 l12 12 l-4 4 l-4 -2 l-8 8 l-6 -6 l8 -8 l-2 -4 Z" fill="#b5651d" {stroke()}/>')
CHEVRONS = (f'<path d="M24 28 l18 18 l-18 18 h12 l18 -18 l-18 -18 Z" fill="#fff6dc" {stroke()}/>'
            f'<path d="M46 28 l18 18 l-18 18 h12 l18 -18 l-18 -18 Z" fill="#fff6dc" {stroke()}/>')
CLOCK = (f'<circle cx="48" cy="46" r="24" fill="#fff6dc" {stroke()}/>'
         f'<path d="M48 30 v16 l11 8" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
COIN = (f'<circle cx="48" cy="46" r="24" fill="#ffc53d" {stroke()}/>'
        f'<circle cx="48" cy="46" r="15" fill="none" stroke="#c46a12" stroke-width="4"/>'
        f'<rect x="44" y="36" width="8" height="20" rx="3" fill="#c46a12"/>')
GEM = (f'<path d="M48 20 l22 20 l-22 30 l-22 -30 Z" fill="#4fd06b" {stroke()}/>'
       f'<path d="M48 20 l-8 20 h16 Z" fill="#b8ffc8"/>')
MAGNET = (f'<path d="M26 26 h14 v22 a8 8 0 0 0 16 0 v-22 h14 v22 a22 22 0 0 1 -44 0 Z" fill="#e84a4a" {stroke()}/>'
          f'<rect x="26" y="26" width="14" height="9" fill="#e8eef8" {stroke()}/>'
          f'<rect x="56" y="26" width="14" height="9" fill="#e8eef8" {stroke()}/>')
RINGS = (f'<circle cx="48" cy="46" r="26" fill="none" stroke="{OUTLINE}" stroke-width="7"/>'
         f'<circle cx="48" cy="46" r="26" fill="none" stroke="#fff6dc" stroke-width="3"/>'
         f'<circle cx="48" cy="46" r="14" fill="none" stroke="{OUTLINE}" stroke-width="7"/>'
         f'<circle cx="48" cy="46" r="14" fill="none" stroke="#fff6dc" stroke-width="3"/>'
         f'<circle cx="48" cy="46" r="5" fill="#ff4d5e" {stroke()}/>')
ARROW = f'<path d="M22 70 l34 -34 l-8 -4 l24 -8 l-8 24 l-4 -8 l-34 34 Z" fill="#fff6dc" {stroke()}/>'
TRACKS = "".join(f'<g transform="translate({dx} 0)">{ARROW}</g>' for dx in (-10, 10))
HOURGLASS = (f'<path d="M30 22 h36 v6 l-14 18 l14 18 v6 h-36 v-6 l14 -18 l-14 -18 Z" fill="#fff6dc" {stroke()}/>'
             f'<path d="M38 62 l10 -10 l10 10 Z" fill="#ffc53d"/>')
BULLET = (f'<path d="M40 34 h20 a12 12 0 0 1 0 24 h-20 Z" fill="#ffc53d" {stroke()}/>'
          f'<path d="M16 38 h16 M12 46 h20 M16 54 h16" stroke="{OUTLINE}" stroke-width="4" stroke-linecap="round"/>')
STAR = f'<path d="M74 14 l4 9 l10 1 l-7 7 l2 10 l-9 -5 l-9 5 l2 -10 l-7 -7 l10 -1 Z" fill="#fff1a8" {stroke()}/>'
FIREBALL = (f'<path d="M62 24 C58 34 74 36 70 52 C67 66 56 72 46 72 C32 72 24 62 24 50 C24 36 36 30 40 20 C44 30 52 28 62 24 Z" fill="#ff7a1f" {stroke()}/>'
            f'<circle cx="46" cy="54" r="11" fill="#ffd23d"/>')
DEVILFIRE = FIREBALL.replace("#ff7a1f", "#b43cff").replace("#ffd23d", "#f0b8ff")
SHADOW = (f'<path d="M24 64 C24 40 36 24 48 24 C60 24 72 40 72 64 l-8 -6 l-8 6 l-8 -6 l-8 6 l-8 -6 Z" fill="#2b2347" {stroke()}/>'
          f'<circle cx="40" cy="44" r="4" fill="#ff4d5e"/><circle cx="56" cy="44" r="4" fill="#ff4d5e"/>')
EDDY = (f'<path d="M48 46 m-4 0 a4 4 0 1 1 8 0 a10 10 0 1 1 -20 0 a16 16 0 1 1 32 0 a22 22 0 1 1 -44 0" '
        f'fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
        f'<path d="M48 46 m-4 0 a4 4 0 1 1 8 0 a10 10 0 1 1 -20 0 a16 16 0 1 1 32 0 a22 22 0 1 1 -44 0" '
        f'fill="none" stroke="#9ef0ff" stroke-width="3" stroke-linecap="round"/>')
CHAIN = f'<path d="M54 18 l-22 30 h14 l-8 28 l26 -34 h-14 l8 -24 Z" fill="#fff36b" {stroke()}/>'
FROST = (f'<path d="M48 20 v52 M26 33 l44 26 M26 59 l44 -26" stroke="{OUTLINE}" stroke-width="8" stroke-linecap="round"/>'
         f'<path d="M48 20 v52 M26 33 l44 26 M26 59 l44 -26" stroke="#bdf4ff" stroke-width="4" stroke-linecap="round"/>')
POISON = (f'<path d="M40 20 h16 v14 l14 24 a10 10 0 0 1 -8 14 h-28 a10 10 0 0 1 -8 -14 l14 -24 Z" fill="#e8eef8" {stroke()}/>'
          f'<path d="M31 56 h34 l3 6 a6 6 0 0 1 -5 7 h-30 a6 6 0 0 1 -5 -7 Z" fill="#7ae34a"/>')
SHELL = (f'<circle cx="48" cy="50" r="20" fill="#5b5f73" {stroke()}/>'
         f'<path d="M60 30 l8 -10 l6 6 l-10 8" fill="#ffc53d" {stroke()}/>'
         f'<path d="M20 30 l8 6 M18 50 h10 M24 68 l8 -6" stroke="#ff7a1f" stroke-width="4" stroke-linecap="round"/>')
SLASH = (f'<path d="M20 70 C40 62 62 44 74 20 C70 46 50 66 22 74 Z" fill="#e8eef8" {stroke()}/>'
         f'<path d="M30 70 C46 62 60 50 68 34" fill="none" stroke="#9ec7ff" stroke-width="3"/>')

AWARDS = {
    "HP": ("stat", HEART), "HPBig": ("stat", HEART + PLUS), "HPMax": ("stat", HEART + UP),
    "Attack": ("stat", SWORD), "Speed": ("stat", CHEVRONS), "CD": ("stat", CLOCK),
    "Recover": ("stat", HEART.replace("#ff4d5e", "#ff8fa0") + PLUS), "Coin": ("stat", COIN),
    "Exp": ("stat", GEM), "Magnet": ("stat", MAGNET), "Range": ("stat", RINGS), "Track": ("stat", TRACKS),
    "Duration": ("stat", HOURGLASS), "BulletSpeed": ("stat", BULLET),
    "OwnAttack": ("own", SWORD + STAR), "OwnCD": ("own", CLOCK + STAR), "OwnDuration": ("own", HOURGLASS + STAR),
    "OwnRange": ("own", RINGS + STAR), "OwnSpeed": ("own", BULLET + STAR), "OwnTrack": ("own", TRACKS + STAR),
}
WEAPONS = {
    "Arrow": ARROW, "BlackShadow": SHADOW, "DevilFire": DEVILFIRE, "FearEddy": EDDY, "Fireball": FIREBALL,
    "FlashChain": CHAIN, "FrostRay": FROST, "Poison": POISON, "ShellBlast": SHELL, "SwordSlash": SLASH,
}


def svg(family, glyph, title):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">\n'
            f'  <!-- {title}: made by tools/assetgen/icons.py -->\n  {badge(family)}\n  {glyph}\n</svg>\n')


def build(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, (family, glyph) in AWARDS.items():
        with open(os.path.join(out_dir, f"award_{name}.svg"), "w") as f:
            f.write(svg(family, glyph, f"Award icon {name}"))
    for name, glyph in WEAPONS.items():
        with open(os.path.join(out_dir, f"weapon_{name}.svg"), "w") as f:
            f.write(svg("weapon", glyph, f"Weapon icon {name}"))


def frames():
    """The atlas frames, in the order atlases.json lists them."""
    return ([{"name": n, "svg": f"icons/award_{n}.svg"} for n in AWARDS],
            [{"name": n, "svg": f"icons/weapon_{n}.svg"} for n in WEAPONS])
