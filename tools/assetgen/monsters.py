"""Writes the monster, boss, freeze and ground art (SVG sources under assets-src/art/) and the
templates that use them (assets/Prefab/Monsters, Prefab/Buff, Prefab/Map, UI/Damage), from the
monster table: python3 -m assetgen monsters (from tools/), then `art` to pack the atlases.

Each kind has its own silhouette and a four-frame walk; tier 2 wears darker colours and a pair
of stripes, tier 3 a hot palette, golden spikes and glowing eyes; bosses are their kind drawn
at twice the size with a crown."""

import json
import os

OUT = "#241a33"  # the one outline colour
SW = 2.5

# Kind -> (drawing, palettes per tier: (main, light, dark)).
PALETTES = {
    1: ("#5ec26a", "#a7f0a0", "#3b8a47"),
    2: ("#4a78d0", "#9cc0ff", "#2f4f96"),
    3: ("#e0523c", "#ffb27a", "#9c2e22"),
}
KIND_HUES = {
    "Slime": {1: ("#5ec26a", "#a7f0a0", "#3b8a47"), 2: ("#3fa0c8", "#9fe3ff", "#276c8a"), 3: ("#d9485a", "#ff9fb0", "#962838")},
    "Bat": {1: ("#9b5de5", "#c9a0ff", "#6d3fc0"), 2: ("#5a4fcf", "#a9a3ff", "#3a3096"), 3: ("#d04a8c", "#ff9ccc", "#8f2a5e")},
    "Skeleton": {1: ("#ece6d6", "#ffffff", "#b9b09a"), 2: ("#c9d6e8", "#f2f7ff", "#8a9bb5"), 3: ("#f0c65a", "#fff0b0", "#b58a2a")},
    "Goblin": {1: ("#7cc74d", "#c3f09a", "#4f8f2c"), 2: ("#4fa98a", "#a3e6cf", "#2f7560"), 3: ("#c98a2e", "#ffd08a", "#8a5a16")},
    "Golem": {1: ("#9a8f84", "#cfc6bb", "#6b625a"), 2: ("#6f8fa6", "#b4cfe2", "#4a6477"), 3: ("#b4553a", "#f0a080", "#7a3522")},
    "Imp": {1: ("#e0663c", "#ffb08a", "#a3411f"), 2: ("#c23c6a", "#ff92b6", "#85224a"), 3: ("#7a2ad0", "#c69cff", "#4e1794")},
    "Mushroom": {1: ("#e04848", "#ffffff", "#a02a2a"), 2: ("#9a5ad6", "#f4e9ff", "#6a3a9a"), 3: ("#e0a020", "#fff6c8", "#a06c0c")},
    "Orc": {1: ("#6f9a3f", "#b4d98a", "#4a6b24"), 2: ("#4f7a6a", "#9cc7b6", "#33554a"), 3: ("#9a3f3f", "#e08a8a", "#6a2424")},
    "Wolf": {1: ("#8a8f9a", "#d0d4dc", "#5c616b"), 2: ("#6a5a4a", "#c0aa90", "#463a2e"), 3: ("#3a3a52", "#9a9ac0", "#22223a")},
    "Ghost": {1: ("#dfe9ff", "#ffffff", "#9fb0d6"), 2: ("#b0f0e0", "#f0fffa", "#6fb8a6"), 3: ("#ffb0d8", "#fff0f8", "#c66f9e")},
    "Wraith": {1: ("#4a4a6a", "#8a8ab0", "#2e2e46"), 2: ("#2f5a5a", "#70a8a8", "#1c3a3a"), 3: ("#5a1f3f", "#a85a80", "#3a0f26")},
    "Demon": {1: ("#c03a3a", "#ff8a6a", "#7f2020"), 2: ("#8a2ab0", "#d28aff", "#5a1a76"), 3: ("#2a2a2a", "#ff6a3a", "#111111")},
    "SlimeMini": {1: ("#8ad66a", "#d0ffb0", "#5a9a40")},
    "BatNest": {1: ("#8a6a4a", "#c8a880", "#5a422c")},
    "GhostUrn": {1: ("#4a7ab0", "#a0c8f0", "#2e4e76")},
    "DemonEgg": {1: ("#6a2a4a", "#e06a8a", "#421a2e")},
    "DarkPriest": {1: ("#3a2a5a", "#a08ad0", "#22183a")},
}
GOLD = "#ffd23f"
BOSSES = {  # boss template name -> drawn kind, palette tier
    "GiantBat": ("Bat", 3), "SlimeKing": ("Slime", 1), "BoneLord": ("Skeleton", 2),
    "Banshee": ("Ghost", 3), "GoblinChief": ("Goblin", 3), "MushroomQueen": ("Mushroom", 2),
    "Alpha": ("Wolf", 3), "Warlord": ("Orc", 3), "ImpMaster": ("Imp", 3), "Colossus": ("Golem", 3),
}
# Collider radius (world units) and the height of the effect visual per kind.
SIZES = {"Slime": 0.4, "Bat": 0.4, "Skeleton": 0.4, "Goblin": 0.38, "Golem": 0.5, "Imp": 0.36,
         "Mushroom": 0.4, "Orc": 0.48, "Wolf": 0.45, "Ghost": 0.42, "Wraith": 0.45, "Demon": 0.5,
         "SlimeMini": 0.25, "BatNest": 0.5, "GhostUrn": 0.45, "DemonEgg": 0.45, "DarkPriest": 0.42}
SPLITTERS = {"Slime_2": "SplitMonster", "Slime_3": "SplitMonster", "BatNest": "TransferMonster",
             "GhostUrn": "TransferMonster", "DemonEgg": "TransferMonster"}


def el(tag, **a):
    attrs = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in a.items())
    return f"<{tag} {attrs}/>"


def o(**a):
    a.setdefault("stroke", OUT)
    a.setdefault("stroke_width", SW)
    a.setdefault("stroke_linejoin", "round")
    return a


def eyes(x1, x2, y, r=3.6, color="#ffe14d", glow=False):
    s = []
    for x in (x1, x2):
        if glow:
            s.append(el("circle", cx=x, cy=y, r=r + 2.5, fill=color, fill_opacity=0.35))
        s.append(el("ellipse", cx=x, cy=y, rx=r, ry=r * 1.1, **o(fill=color, stroke_width=2)))
        s.append(el("ellipse", cx=x + 0.8, cy=y + 0.4, rx=r * 0.45, ry=r * 0.65, fill=OUT))
    return s


def legs(x1, x2, y, phase, length=9, color=OUT, width=5):
    swing = [-3, 0, 3, 0][phase]
    return [el("path", d=f"M{x1} {y} l{swing} {length}", stroke=color, stroke_width=width, stroke_linecap="round", fill="none"),
            el("path", d=f"M{x2} {y} l{-swing} {length}", stroke=color, stroke_width=width, stroke_linecap="round", fill="none")]


def draw(kind, pal, tier, phase):
    m, l, d = pal
    bob = [0, -2, 0, -2][phase]
    s = []
    if kind in ("Slime", "SlimeMini"):
        sq = [1.0, 0.88, 1.0, 1.1][phase]
        k = 0.6 if kind == "SlimeMini" else 1.0
        w, h = 22 * k / sq ** 0.5, 20 * k * sq
        s.append(el("path", d=f"M{40 - w} 70 Q{40 - w} {70 - 2 * h} 40 {70 - 2 * h} Q{40 + w} {70 - 2 * h} {40 + w} 70 Z", **o(fill=m)))
        s.append(el("ellipse", cx=40 - w * 0.4, cy=70 - h * 1.4, rx=w * 0.25, ry=h * 0.2, fill=l))
        s += eyes(40 - w * 0.3, 40 + w * 0.35, 70 - h * 0.95, 3.2 * k + 0.6)
    elif kind == "Bat":
        flap = [-38, -8, 20, -8][phase]
        for sx, tx in ((1, 50), (-1, 30)):
            s.append(f'<g transform="translate({tx} {40 + bob}) scale({sx} 1) rotate({flap})">'
                     + el("path", d="M0 0 C6 -6 14 -12 24 -15 C27 -8 28 0 27 7 C23 4 19 5 17 10 C14 6 10 6 7 10 C5 6 3 5 0 6 Z", **o(fill=d))
                     + "</g>")
        s.append(el("path", d=f"M29 {32 + bob} L27 {17 + bob} L36 {27 + bob} Z", **o(fill=m)))
        s.append(el("path", d=f"M51 {32 + bob} L53 {17 + bob} L44 {27 + bob} Z", **o(fill=m)))
        s.append(el("ellipse", cx=40, cy=42 + bob, rx=15, ry=14, **o(fill=m)))
        s.append(el("ellipse", cx=40, cy=47 + bob, rx=8.5, ry=7, fill=l))
        s += eyes(34.5, 45.5, 40 + bob, 4)
    elif kind == "Skeleton":
        s += legs(35, 45, 56 + bob, phase, 13, "#ffffff", 4)
        s += legs(35, 45, 56 + bob, phase, 13, OUT, 1.2)
        s.append(el("rect", x=31, y=38 + bob, width=18, height=19, rx=4, **o(fill=m)))
        for yy in (43, 48, 53):
            s.append(el("path", d=f"M33 {yy + bob} h14", stroke=d, stroke_width=2, stroke_linecap="round"))
        s.append(el("circle", cx=40, cy=28 + bob, r=12, **o(fill=m)))
        s.append(el("rect", x=35, y=34 + bob, width=10, height=6, rx=2, **o(fill=l, stroke_width=1.5)))
        s += eyes(35.5, 45, 27 + bob, 3.2, "#241a33")
    elif kind == "Goblin":
        s += legs(35, 45, 58 + bob, phase, 10, d, 5)
        s.append(el("path", d=f"M26 {32 + bob} L10 {22 + bob} L27 {40 + bob} Z", **o(fill=m)))
        s.append(el("path", d=f"M54 {32 + bob} L70 {22 + bob} L53 {40 + bob} Z", **o(fill=m)))
        s.append(el("ellipse", cx=40, cy=51 + bob, rx=11, ry=10, **o(fill=d)))
        s.append(el("circle", cx=40, cy=34 + bob, r=14, **o(fill=m)))
        s.append(el("path", d=f"M34 {41 + bob} q6 4 12 0", fill="none", stroke=OUT, stroke_width=2))
        s += eyes(35, 46, 32 + bob, 3.6, "#ff5a3c")
    elif kind == "Golem":
        s.append(el("rect", x=24 + [0, 1, 0, -1][phase], y=58 + bob, width=11, height=12, rx=2, **o(fill=d)))
        s.append(el("rect", x=45 - [0, 1, 0, -1][phase], y=58 + bob, width=11, height=12, rx=2, **o(fill=d)))
        s.append(el("rect", x=18, y=30 + bob, width=44, height=30, rx=5, **o(fill=m)))
        s.append(el("rect", x=10, y=34 + bob + [0, 2, 0, -2][phase], width=10, height=22, rx=3, **o(fill=d)))
        s.append(el("rect", x=60, y=34 + bob - [0, 2, 0, -2][phase], width=10, height=22, rx=3, **o(fill=d)))
        s.append(el("rect", x=28, y=14 + bob, width=24, height=18, rx=4, **o(fill=m)))
        s.append(el("path", d=f"M24 {44 + bob} l10 6 l8 -4", fill="none", stroke=l, stroke_width=2.5))
        s += eyes(35, 45, 23 + bob, 2.8, "#7affff", glow=True)
    elif kind == "Imp":
        s.append(el("path", d=f"M48 {52 + bob} q14 4 12 -10 l4 -2 l-2 6", fill="none", stroke=OUT, stroke_width=3))
        flap = [0, 8, 0, -8][phase]
        s.append(el("path", d=f"M30 {40 + bob} L14 {28 + bob + flap} L20 {46 + bob} Z", **o(fill=d)))
        s.append(el("path", d=f"M50 {40 + bob} L66 {28 + bob + flap} L60 {46 + bob} Z", **o(fill=d)))
        s.append(el("ellipse", cx=40, cy=46 + bob, rx=12, ry=14, **o(fill=m)))
        s.append(el("path", d=f"M31 {36 + bob} L28 {22 + bob} L36 {32 + bob} Z M49 {36 + bob} L52 {22 + bob} L44 {32 + bob} Z", **o(fill=l)))
        s += eyes(35, 45, 42 + bob, 3.2)
    elif kind == "Mushroom":
        s += legs(36, 44, 60 + bob, phase, 8, OUT, 4)
        s.append(el("rect", x=31, y=40 + bob, width=18, height=22, rx=7, **o(fill="#f6ead2")))
        s.append(el("path", d=f"M12 {42 + bob} Q14 {14 + bob} 40 {14 + bob} Q66 {14 + bob} 68 {42 + bob} Z", **o(fill=m)))
        for cx, cy, r in ((28, 28, 4), (44, 22, 3.5), (56, 32, 3)):
            s.append(el("circle", cx=cx, cy=cy + bob, r=r, fill=l))
        s += eyes(36, 45, 50 + bob, 2.8, OUT)
    elif kind == "Orc":
        s += legs(33, 47, 58 + bob, phase, 11, d, 7)
        s.append(el("path", d=f"M18 {60 + bob} Q16 {30 + bob} 40 {30 + bob} Q64 {30 + bob} 62 {60 + bob} Z", **o(fill=m)))
        s.append(el("circle", cx=40, cy=28 + bob, r=13, **o(fill=m)))
        s.append(el("path", d=f"M33 {35 + bob} l1 -6 l3 5 Z M47 {35 + bob} l-1 -6 l-3 5 Z", **o(fill="#fff8e0", stroke_width=1.5)))
        s.append(el("rect", x=20, y=46 + bob, width=40, height=5, fill=d))
        s += eyes(35, 45, 25 + bob, 3, "#ffe14d")
    elif kind == "Wolf":
        st = [-4, 0, 4, 0][phase]
        for x, sgn in ((22, 1), (30, -1), (50, 1), (58, -1)):
            s.append(el("path", d=f"M{x} 52 l{sgn * st} 14", stroke=d, stroke_width=5, stroke_linecap="round"))
        s.append(el("path", d=f"M16 {44 + bob} q-8 -6 -6 -14", fill="none", stroke=OUT, stroke_width=5, stroke_linecap="round"))
        s.append(el("ellipse", cx=38, cy=46 + bob, rx=24, ry=10, **o(fill=m)))
        s.append(el("path", d=f"M52 {40 + bob} L58 {22 + bob} L62 {32 + bob} L68 {24 + bob} L68 {38 + bob} L76 {44 + bob} L62 {50 + bob} Z", **o(fill=m)))
        s.append(el("path", d=f"M26 {42 + bob} h20", stroke=l, stroke_width=3, stroke_linecap="round"))
        s += eyes(63, 63, 36 + bob, 2.4, "#ffe14d")[:2]
    elif kind == "Ghost":
        w = [0, 2, 0, -2][phase]
        s.append(el("path", d=f"M22 {66 + bob} Q20 {20 + bob} 40 {18 + bob} Q60 {20 + bob} 58 {66 + bob} "
                    f"q-4 {-6 + w} -6 0 q-3 {-6 - w} -6 0 q-3 {-6 + w} -6 0 q-3 {-6 - w} -6 0 q-3 {-6 + w} -6 0 Z", **o(fill=m)))
        s.append(el("ellipse", cx=32, cy=28 + bob, rx=4, ry=3, fill=l))
        s += eyes(34, 46, 36 + bob, 3.4, OUT)
        s.append(el("ellipse", cx=40, cy=46 + bob, rx=3, ry=4, fill=OUT))
    elif kind == "Wraith":
        w = [0, 3, 0, -3][phase]
        s.append(el("path", d=f"M18 {68 + bob} L24 {30 + bob} Q40 {8 + bob} 56 {30 + bob} L62 {68 + bob} "
                    f"l-6 {-8 + w} l-5 8 l-5 {-8 - w} l-6 8 l-5 {-8 + w} l-6 8 l-5 {-8 - w} Z", **o(fill=m)))
        s.append(el("path", d=f"M28 {40 + bob} Q40 {22 + bob} 52 {40 + bob} Q40 {48 + bob} 28 {40 + bob} Z", fill=OUT))
        s += eyes(35, 45, 37 + bob, 2.4, "#7affc8", glow=True)
    elif kind == "Demon":
        s += legs(34, 46, 58 + bob, phase, 11, d, 6)
        flap = [0, -10, 0, 10][phase]
        s.append(el("path", d=f"M28 {38 + bob} L4 {18 + bob + flap} L10 {40 + bob} L6 {52 + bob} L28 {50 + bob} Z", **o(fill=d)))
        s.append(el("path", d=f"M52 {38 + bob} L76 {18 + bob + flap} L70 {40 + bob} L74 {52 + bob} L52 {50 + bob} Z", **o(fill=d)))
        s.append(el("ellipse", cx=40, cy=46 + bob, rx=14, ry=15, **o(fill=m)))
        s.append(el("circle", cx=40, cy=28 + bob, r=11, **o(fill=m)))
        s.append(el("path", d=f"M32 {22 + bob} Q26 {10 + bob} 30 {6 + bob} Q32 {14 + bob} 36 {19 + bob} Z "
                    f"M48 {22 + bob} Q54 {10 + bob} 50 {6 + bob} Q48 {14 + bob} 44 {19 + bob} Z", **o(fill="#f6ead2")))
        s += eyes(35.5, 44.5, 28 + bob, 2.8, "#ffe14d", glow=True)
    elif kind == "BatNest":
        p = [1.0, 1.04, 1.0, 0.97][phase]
        s.append(el("path", d=f"M10 70 Q{40 - 30 * p} {70 - 40 * p} 40 {70 - 44 * p} Q{40 + 30 * p} {70 - 40 * p} 70 70 Z", **o(fill=m)))
        for yy in (58, 48, 38):
            s.append(el("path", d=f"M18 {yy} q22 -6 44 0", fill="none", stroke=d, stroke_width=3))
        s.append(el("ellipse", cx=40, cy=56, rx=9, ry=7, fill=OUT))
        s += eyes(37, 43, 56, 1.6, "#ffe14d")
    elif kind == "GhostUrn":
        tilt = [0, 4, 0, -4][phase]
        s.append(f'<g transform="rotate({tilt} 40 68)">')
        s.append(el("path", d="M26 34 Q16 52 28 68 H52 Q64 52 54 34 Z", **o(fill=m)))
        s.append(el("rect", x=28, y=26, width=24, height=9, rx=3, **o(fill=d)))
        s.append(el("path", d="M24 50 h32", stroke=l, stroke_width=3))
        s.append("</g>")
        s.append(el("path", d=f"M40 24 q{-8 + tilt} -8 0 -14 q{6 + tilt} -4 2 -10", fill="none", stroke="#dfe9ff", stroke_width=4, stroke_linecap="round"))
    elif kind == "DemonEgg":
        tilt = [0, 6, 0, -6][phase]
        s.append(f'<g transform="rotate({tilt} 40 68)">')
        s.append(el("ellipse", cx=40, cy=46, rx=18, ry=23, **o(fill=m)))
        s.append(el("path", d="M28 40 l6 6 l-3 6 l8 4 M50 34 l-5 7 l5 5", fill="none", stroke=l, stroke_width=2.5))
        s.append(el("circle", cx=34, cy=58, r=3, fill=d))
        s.append("</g>")
    elif kind == "DarkPriest":
        s.append(el("path", d=f"M20 {68} L28 {30 + bob} Q40 {12 + bob} 52 {30 + bob} L60 68 Z", **o(fill=m)))
        s.append(el("path", d=f"M30 {36 + bob} Q40 {24 + bob} 50 {36 + bob} Q40 {42 + bob} 30 {36 + bob} Z", fill=OUT))
        s += eyes(36, 44, 34 + bob, 1.8, "#c69cff", glow=True)
        s.append(el("path", d=f"M62 {70} L62 {22 + bob}", stroke="#8a5a2c", stroke_width=4, stroke_linecap="round"))
        s.append(el("circle", cx=62, cy=18 + bob, r=5, **o(fill=l, stroke_width=2)))
        s.append(el("path", d=f"M40 {50 + bob} v12 M34 {56 + bob} h12", stroke=l, stroke_width=2.5))
    if tier == 2:
        s.append(el("path", d=f"M33 {60 + bob} l4 -5 l4 5 M39 {60 + bob} l4 -5 l4 5", fill="none", stroke=GOLD, stroke_width=2.5, stroke_linecap="round"))
    if tier == 3:
        s.insert(0, el("ellipse", cx=40, cy=44, rx=30, ry=30, fill="#ff6a3a", fill_opacity=0.18))
        s.append(el("path", d=f"M30 {14 + bob} l3 -8 l3 8 Z M37 {12 + bob} l3 -9 l3 9 Z M44 {14 + bob} l3 -8 l3 8 Z", **o(fill=GOLD, stroke_width=1.5)))
    return s


def svg(kind, pal, tier, phase, title, crown=False):
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80" viewBox="0 0 80 80">',
             f"  <!-- {title}, facing right. -->",
             "  " + el("ellipse", cx=40, cy=72, rx=15, ry=3.5, fill="#000000", fill_opacity=0.2)]
    parts += ["  " + p for p in draw(kind, pal, tier, phase)]
    if crown:
        parts.append("  " + el("path", d="M28 12 L30 2 L35 8 L40 0 L45 8 L50 2 L52 12 Z", **o(fill=GOLD, stroke_width=2)))
        parts.append("  " + el("circle", cx=40, cy=8, r=2, fill="#e0523c"))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def frozen_svg():
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80" viewBox="0 0 80 80">',
         "  <!-- The freeze: an ice shell with crystals. -->",
         "  " + el("path", d="M14 70 L10 40 L22 18 L40 8 L58 18 L70 40 L66 70 Z", fill="#9fe3ff", fill_opacity=0.45,
                   stroke="#e6f8ff", stroke_width=2.5, stroke_linejoin="round"),
         "  " + el("path", d="M22 18 L30 40 L14 70 M58 18 L50 40 L66 70 M40 8 L40 30", fill="none", stroke="#ffffff",
                   stroke_width=2, stroke_opacity=0.8)]
    for x, y in ((20, 24), (62, 30), (40, 6)):
        s.append("  " + el("path", d=f"M{x} {y - 6} L{x + 3} {y} L{x} {y + 6} L{x - 3} {y} Z", fill="#ffffff", stroke="#7ac8f0", stroke_width=1))
    s.append("</svg>")
    return "\n".join(s) + "\n"


def monster_point_svg():
    # The monsters' shot: a dark-violet orb with a hot core and a short trail to its left (the
    # track turns nothing, so the trail is a glow all round, brighter behind).
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
         "  <!-- Monster projectile: a violet orb with a glowing core. -->",
         "  " + el("circle", cx=16, cy=16, r=14, fill="#b04ae0", fill_opacity=0.28),
         "  " + el("circle", cx=16, cy=16, r=9.5, **o(fill="#8a2ab0", stroke_width=2)),
         "  " + el("circle", cx=16, cy=16, r=5.5, fill="#ff6adf"),
         "  " + el("circle", cx=16, cy=16, r=2.6, fill="#fff0fb"),
         "  " + el("circle", cx=12.5, cy=12, r=1.6, fill="#ffffff", fill_opacity=0.9)]
    s.append("</svg>")
    return "\n".join(s) + "\n"


def ground_svg():
    # 256 px = 4 world units; everything that crosses an edge is drawn again on the other side,
    # so the tile repeats without a seam.
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
         "  <!-- Battle ground: grass with tufts, pebbles and flowers, seamless. -->",
         "  " + el("rect", x=0, y=0, width=256, height=256, fill="#6fae4f")]
    import random
    rnd = random.Random(7)
    items = []
    for _ in range(14):
        items.append(("patch", rnd.uniform(0, 256), rnd.uniform(0, 256), rnd.uniform(18, 34)))
    for _ in range(30):
        items.append(("tuft", rnd.uniform(0, 256), rnd.uniform(0, 256), 0))
    for _ in range(8):
        items.append(("pebble", rnd.uniform(0, 256), rnd.uniform(0, 256), rnd.uniform(3, 5)))
    for _ in range(6):
        items.append(("flower", rnd.uniform(0, 256), rnd.uniform(0, 256), 0))
    for kind, x, y, r in items:
        for dx in (-256, 0, 256):
            for dy in (-256, 0, 256):
                X, Y = round(x + dx, 1), round(y + dy, 1)
                if not (-40 < X < 296 and -40 < Y < 296):
                    continue
                if kind == "patch":
                    s.append("  " + el("ellipse", cx=X, cy=Y, rx=r, ry=r * 0.6, fill="#7fbf5c", fill_opacity=0.7))
                elif kind == "tuft":
                    s.append("  " + el("path", d=f"M{X} {Y} l-3 -7 M{X} {Y} l0 -9 M{X} {Y} l3 -7", stroke="#4f8a3a", stroke_width=2, stroke_linecap="round", fill="none"))
                elif kind == "pebble":
                    s.append("  " + el("ellipse", cx=X, cy=Y, rx=r, ry=r * 0.7, fill="#b8b0a0", stroke="#7a7266", stroke_width=1.2))
                else:
                    s.append("  " + el("circle", cx=X, cy=Y, r=3, fill="#ffe14d", stroke="#ffffff", stroke_width=2))
    s.append("</svg>")
    return "\n".join(s) + "\n"


def prefab_monster(name, kind, cls, frames_prefix, boss=False):
    r = SIZES[kind] * (2 if boss else 1)
    return {
        "name": name, "tag": "monster", "layer": 9,
        "components": [{"type": cls}, {"type": "CircleCollider2D", "radius": r, "isTrigger": True}],
        "children": [
            {"name": "Body", "transform": {"position": [0, 0.1 if not boss else 0.2, 0]},
             "components": [{"type": "SpriteRenderer", "sprite": f"Textures/Monsters/{frames_prefix}0"},
                            {"type": "SpriteAnimator", "atlas": "Textures/Monsters", "prefix": frames_prefix, "fps": 8}]},
            {"name": "BuffRoot", "transform": {"position": [0, 0.1 if not boss else 0.2, 0],
                                                "scale": [2, 2, 1] if boss else [1, 1, 1]}},
        ],
    }


def build(root, log=print):
    art = os.path.join(root, "assets-src/art")
    monsters = json.load(open(os.path.join(root, "assets/Data/MonsterTemplate.json")))["records"]
    manifest_path = os.path.join(art, "atlases.json")
    manifest = json.load(open(manifest_path))
    frames = []
    os.makedirs(os.path.join(art, "monsters"), exist_ok=True)

    def write(path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def add_walk(frame_base, kind, pal, tier, crown=False, scale=1.0):
        for ph in range(4):
            fname = f"monsters/{frame_base.lower()}_walk_{ph}.svg"
            write(os.path.join(art, fname), svg(kind, pal, tier, ph, f"{frame_base} walk {ph}", crown))
            entry = {"name": f"{frame_base}_walk_{ph}", "svg": fname, "pivot": [0.5, 0.1]}
            if scale != 1.0:
                entry["scale"] = scale
            frames.append(entry)

    prefab_dir = os.path.join(root, "assets/Prefab")
    done = set()
    for rec in monsters:
        path = rec["prefabPath"]
        if path in done:
            continue
        done.add(path)
        if path.startswith("Prefab/Monsters/Boss/"):
            name = path.rsplit("/", 1)[1]
            kind, tier = BOSSES[name]
            base = f"Boss{name}"
            add_walk(base, kind, KIND_HUES[kind][tier], 0, crown=True, scale=2.0)
            write(os.path.join(root, "assets", path + ".prefab.json"),
                  json.dumps(prefab_monster(name, kind, "NormalMonster", f"{base}_walk_", boss=True), indent=2) + "\n")
            continue
        if "_" in path:
            kind, tier = path.split("_")[0], int(path.split("_")[1])
        else:
            kind, tier = path, 1
        base = path.replace("_", "")
        add_walk(base, kind, KIND_HUES[kind][tier], tier if "_" in path else 0)
        cls = SPLITTERS.get(path, "NormalMonster")
        write(os.path.join(prefab_dir, "Monsters", path + ".prefab.json"),
              json.dumps(prefab_monster(path, kind, cls, f"{base}_walk_"), indent=2) + "\n")

    write(os.path.join(art, "monsters/frozen.svg"), frozen_svg())
    frames.append({"name": "Frozen", "svg": "monsters/frozen.svg", "pivot": [0.5, 0.1]})
    write(os.path.join(art, "monsters/monster_point.svg"), monster_point_svg())
    frames.append({"name": "MonsterPoint", "svg": "monsters/monster_point.svg"})
    manifest["atlases"]["Monsters"]["frames"] = frames
    write(os.path.join(art, "ground/grass.svg"), ground_svg())
    # The tile is laid edge to edge: its edges are repeated into its gutter.
    grass = {"name": "Grass", "svg": "ground/grass.svg", "extrude": True}
    manifest["atlases"]["Ground"] = {"pixelsPerUnit": 64, "frames": [grass]}
    write(manifest_path, json.dumps(manifest, indent=2, ensure_ascii=False) + "\n")

    write(os.path.join(prefab_dir, "Buff/Frozen.prefab.json"), json.dumps({
        "name": "Frozen", "components": [{"type": "SpriteRenderer", "sprite": "Textures/Monsters/Frozen",
                                          "color": [1, 1, 1, 0.85]}]}, indent=2) + "\n")
    # The monsters' projectile: trigger on its own layer (it meets only the hero), drawn above
    # the crowd and below the hero.
    write(os.path.join(prefab_dir, "Bullet/MonsterPoint.prefab.json"), json.dumps({
        "name": "MonsterPoint", "layer": 11,
        "components": [{"type": "MBulletController", "bulletType": 1000}, {"type": "MPointTrack"},
                       {"type": "CircleCollider2D", "radius": 0.18, "isTrigger": True}],
        "children": [{"name": "Body", "components": [
            {"type": "SpriteRenderer", "sprite": "Textures/Monsters/MonsterPoint", "sortingOrder": 50}]}]},
        indent=2) + "\n")
    # One cell of the ground: 5 x 5 tiles of 4 units, 20 units a side.
    tiles = [{"name": f"Tile{r}{c}", "transform": {"position": [-8 + 4 * c, -8 + 4 * r, 0]},
              "components": [{"type": "SpriteRenderer", "sprite": "Textures/Ground/Grass"}]}
             for r in range(5) for c in range(5)]
    cells = []
    for i in range(9):
        rr, cc = i // 3 + 1, i % 3 + 1
        x = {1: 20, 2: 0, 3: -20}[cc]
        y = {1: -20, 2: 0, 3: 20}[rr]
        cells.append({"name": f"MapCell{i}", "transform": {"position": [x, y, 1]}, "children": tiles})
    write(os.path.join(prefab_dir, "Map/BattleMap.prefab.json"), json.dumps({
        "name": "BattleMap",
        "components": [{"type": "MapManager", "MapHeight": 60, "MapWidth": 60, "MapShowWidth": 11.25,
                        "MapShowHeight": 20, "MapCenterPos": [0, 0],
                        "MapChilds": [f"MapCell{i}" for i in range(9)]}],
        "children": cells}, indent=1) + "\n")
    write(os.path.join(root, "assets/UI/Damage.prefab.json"), json.dumps({
        "name": "Damage", "active": False,
        "components": [{"type": "TextMesh", "text": "0", "size": 4}, {"type": "DamageText", "ShowText": {"path": "", "type": "TextMesh"}}]},
        indent=2) + "\n")
    log(f"monsters: {len(done)} templates, {len(frames)} frames")
