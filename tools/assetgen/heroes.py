"""Writes the SVG frames of the hero kinds (assets-src/art/hero/<kind>_idle.svg, _walk_0..3.svg).

Every hero stands on the rig of the hand-drawn Warrior (96 x 96, facing right, feet on y = 85):
a ground shadow, back leg and arm, body, front leg, head, face and front arm with the hero's
prop, in that order. Each kind brings its own silhouette (headgear, body shape, cape or robe,
prop) and palette. The walk cycle is the Warrior's: legs and arms swing in frames 0 and 2, the
body bobs 2 px up in the passing frames 1 and 3, where the lifted leg is shorter.

The Warrior's own frames are drawn by hand and are not written here.
Usage: python3 -m assetgen heroes (from tools/), then tools/make-assets art.
"""

import os

OUTLINE = "#241a33"
SW = 'stroke="#241a33" stroke-width="2.5"'
JOIN = 'stroke-linejoin="round"'

# (back leg, back arm, front leg, front arm, bob, lifted leg) per frame; "idle" stands still.
POSES = {
    "idle": (0, 0, 0, 0, 0, None),
    "walk_0": (22, 14, -24, -14, 0, None),
    "walk_1": (4, 2, -2, -2, -2, "back"),
    "walk_2": (-24, -12, 22, 12, 0, None),
    "walk_3": (-2, -2, 4, 2, -2, "front"),
}


def leg(x, angle, pants, boot, lifted):
    h = 11 if lifted else 14
    return (f'<g transform="rotate({angle} {x + 4.5} 66)">'
            f'<rect x="{x}" y="64" width="9" height="{h}" rx="3.5" fill="{pants}" {SW}/>'
            f'<path d="M{x - 1} {62 + h} h10 a3 3 0 0 1 3 3 v3.5 a2.5 2.5 0 0 1 -2.5 2.5 h-11 '
            f'a2.5 2.5 0 0 1 -2.5 -2.5 v-3 a3.5 3.5 0 0 1 3 -3.5 z" fill="{boot}" {SW} {JOIN}/></g>')


def eyes(color=OUTLINE, glow=None):
    if glow:
        return (f'<ellipse cx="54.5" cy="37" rx="2.8" ry="2" fill="{glow}" {SW.replace("2.5", "1.5")}/>'
                f'<ellipse cx="63" cy="37" rx="2.6" ry="1.9" fill="{glow}" {SW.replace("2.5", "1.5")}/>')
    return (f'<ellipse cx="54.5" cy="37" rx="2.6" ry="3.6" fill="{color}"/>'
            f'<ellipse cx="63" cy="37" rx="2.4" ry="3.4" fill="{color}"/>'
            '<circle cx="55.4" cy="35.8" r="1.1" fill="#ffffff"/><circle cx="63.8" cy="35.8" r="1"'
            ' fill="#ffffff"/>')


def face(blush=True, mouth=True):
    out = eyes()
    if blush:
        out += '<ellipse cx="50" cy="43" rx="3.2" ry="1.8" fill="#ff8f8f" fill-opacity="0.7"/>'
    if mouth:
        out += (f'<path d="M58 44 q2.5 2 5 0" fill="none" stroke="{OUTLINE}" stroke-width="2"'
                f' stroke-linecap="round"/>')
    return out


class Hero:
    """One kind: palette and the parts that make its silhouette."""

    skin = "#ffd2a6"
    sleeve_back = "#2a62c9"
    sleeve = "#3d8bff"
    pants = ("#2c3766", "#3a4784")
    boots = ("#55301c", "#734127")
    hand_back = "#f0a878"
    legs_hidden = False

    def back(self, pose):  # behind everything but the shadow (capes, quivers)
        return ""

    def body(self, pose):
        return ""

    def head(self, pose):
        return f'<circle cx="49" cy="31" r="18.5" fill="{self.skin}" {SW}/>'

    def headgear(self, pose):
        return ""

    def face(self, pose):
        return face()

    def prop(self, pose):  # held in the front hand, drawn behind the front arm
        return ""

    def frame(self, name, pose_name):
        back_leg, back_arm, front_leg, front_arm, bob, lifted = POSES[pose_name]
        parts = [self.back(pose_name)]
        parts.append(leg(39.5, back_leg, self.pants[0], self.boots[0], lifted == "back"))
        parts.append(f'<g transform="rotate({back_arm} 40 50)"><rect x="35.5" y="48" width="8" height="15"'
                     f' rx="4" '
                     f'fill="{self.sleeve_back}" {SW}/><circle cx="39.5" cy="64" r="3.8"'
                     f' fill="{self.hand_back}" {SW}/></g>')
        if not self.legs_hidden:
            parts.append(self.body(pose_name))
            parts.append(leg(47.5, front_leg, self.pants[1], self.boots[1], lifted == "front"))
        else:
            parts.append(leg(47.5, front_leg, self.pants[1], self.boots[1], lifted == "front"))
            parts.append(self.body(pose_name))
        parts.append(self.head(pose_name))
        parts.append(self.face(pose_name))
        parts.append(self.headgear(pose_name))
        parts.append(f'<g transform="rotate({front_arm} 56 50)">{self.prop(pose_name)}'
                     f'<rect x="52" y="48" width="8" height="14" rx="4" fill="{self.sleeve}" {SW}/>'
                     f'<circle cx="58.5" cy="61" r="4.2" fill="{self.skin}" {SW}/></g>')
        body = "\n    ".join(p for p in parts if p)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">\n'
                f'  <!-- {name}, facing right. {name.lower()}_{pose_name} -->\n'
                f'  <ellipse cx="48" cy="89" rx="19" ry="4.5" fill="#000000" fill-opacity="0.22"/>\n'
                f'  <g transform="translate(0 {bob})">\n    {body}\n  </g>\n</svg>\n')


def tunic(fill, shine, belt="#6b3a22", buckle="#ffc53d"):
    return (f'<rect x="34" y="44" width="28" height="25" rx="8" fill="{fill}" {SW}/>'
            f'<path d="M38 48 h13 a6 6 0 0 1 6 6 v2" fill="none" stroke="{shine}" stroke-width="3"'
            f' stroke-linecap="round"/>'
            f'<rect x="34" y="61" width="28" height="5.5" fill="{belt}" stroke="{OUTLINE}" stroke-width="2"/>'
            f'<rect x="49" y="60" width="7" height="7.5" rx="1.5" fill="{buckle}" stroke="{OUTLINE}"'
            f' stroke-width="2"/>')


def robe(fill, shine, trim, pose, flare=0):
    sway = {"walk_0": 2, "walk_2": -2}.get(pose, 0)
    return (f'<path d="M36 44 h24 a4 4 0 0 1 4 4 L{68 + flare + sway} 75 q-17 5 -{36 + 2 * flare} 0 L32 48 '
            f'a4 4 0 0 1 4 -4 z" fill="{fill}" {SW} {JOIN}/>'
            f'<path d="M{33 - flare + sway} 74.5 q{17 + flare} 5 {34 + 2 * flare} 0" fill="none"'
            f' stroke="{trim}" '
            f'stroke-width="3" stroke-linecap="round"/>'
            f'<path d="M39 49 h12 a5 5 0 0 1 5 5" fill="none" stroke="{shine}" stroke-width="3"'
            f' stroke-linecap="round"/>'
            f'<path d="M48 45 v31" stroke="{trim}" stroke-width="2.5" stroke-linecap="round"/>')


def cape(fill, shade, pose):
    swing = {"walk_0": -1, "walk_1": -3, "walk_2": -1, "walk_3": -3}.get(pose, 0)
    return (f'<path d="M38 46 C30 56 {24 + swing} 70 {22 + swing} 80 L{34 + swing} 77 L42 79 L50 68 Z" '
            f'fill="{fill}" {SW} {JOIN}/>'
            f'<path d="M36 52 C31 60 {28 + swing} 70 {26 + swing} 77" fill="none" stroke="{shade}" '
            f'stroke-width="2.5" stroke-linecap="round"/>')


class Mage(Hero):
    """Tall pointed hat, long violet robe, staff with a fire orb."""
    sleeve_back, sleeve = "#5b2a9e", "#7b3fd1"
    legs_hidden = True
    pants = ("#3b1f66", "#4a2880")
    boots = ("#3b1f66", "#4a2880")

    def body(self, pose):
        return robe("#7b3fd1", "#b58cff", "#ffc53d", pose)

    def headgear(self, pose):
        return (f'<path d="M28 27 q21 -8 44 0 q-4 5 -22 5 q-18 0 -22 -5 z" fill="#5b2a9e" {SW} {JOIN}/>'
                f'<path d="M36 24 C40 14 46 5 57 1.5 C55 9 60 16 63 24 z" fill="#7b3fd1" {SW} {JOIN}/>'
                f'<path d="M37 23 q13 -4 25 0" fill="none" stroke="#ffc53d" stroke-width="3"'
                f' stroke-linecap="round"/>'
                '<circle cx="50" cy="12" r="2.2" fill="#ffe27a"/>')

    def face(self, pose):
        return face() + (f'<path d="M44 43 q5 10 12 10 q6 0 9 -8" fill="#eeeeee" {SW} {JOIN}/>')

    def prop(self, pose):
        return (f'<rect x="56" y="20" width="5" height="58" rx="2" fill="#8a5a2b" {SW}/>'
                f'<circle cx="58.5" cy="18" r="7" fill="#ff7a2f" {SW}/>'
                '<circle cx="56.5" cy="16" r="2.5" fill="#ffe27a"/>')


class FrostKing(Hero):
    """Ice crown, broad ice armour with a white fur cape, crystal sceptre."""
    skin = "#dff1ff"
    sleeve_back, sleeve = "#4f9fd6", "#7cc8f2"
    pants = ("#2e5d8a", "#3b75a8")
    boots = ("#e6eef7", "#ffffff")
    hand_back = "#c4e2f5"

    def back(self, pose):
        return cape("#f4f8ff", "#b9cde0", pose)

    def body(self, pose):
        return (f'<path d="M31 46 q0 -3 4 -3 h26 q4 0 4 3 l1 18 q-18 5 -36 0 z" fill="#7cc8f2" {SW} {JOIN}/>'
                f'<path d="M30 44 q-4 2 -3 8 l9 -2 z M66 44 q4 2 3 8 l-9 -2 z" fill="#e6f6ff" {SW} {JOIN}/>'
                f'<path d="M48 46 l5 7 l-5 7 l-5 -7 z" fill="#b8f0ff" {SW} {JOIN}/>'
                f'<rect x="33" y="61" width="30" height="5" fill="#2e5d8a" stroke="{OUTLINE}"'
                f' stroke-width="2"/>')

    def headgear(self, pose):
        return (f'<path d="M33 22 l2 -14 l6 8 l4 -13 l5 12 l5 -12 l4 13 l6 -8 l2 14 q-17 5 -34 0 z" '
                f'fill="#9fe6ff" {SW} {JOIN}/>'
                '<path d="M40 19 l1 -5 M50 17 v-6 M59 19 l1 -5" stroke="#ffffff" stroke-width="2"'
                ' stroke-linecap="round"/>')

    def face(self, pose):
        return eyes() + (f'<path d="M43 42 q6 12 13 14 q7 -2 11 -12 q-12 4 -24 -2 z" fill="#ffffff" {SW}'
                         f' {JOIN}/>')

    def prop(self, pose):
        return (f'<rect x="56.5" y="24" width="4.5" height="50" rx="2" fill="#c0d8ee" {SW}/>'
                f'<path d="M58.8 8 l6 10 l-6 10 l-6 -10 z" fill="#7fe3ff" {SW} {JOIN}/>'
                '<path d="M58.8 12 v10" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>')


class Alchemist(Hero):
    """Round brass goggles on a leather cap, green coat, brown satchel, bubbling flask."""
    sleeve_back, sleeve = "#2f8a4f", "#3fb868"
    pants = ("#5a4632", "#6e563c")
    boots = ("#3a2a1c", "#4a3624")

    def back(self, pose):
        return (f'<rect x="24" y="46" width="14" height="18" rx="4" fill="#8a5a2b" {SW}/><path d="M27 50 h8"'
                f' stroke="#ffc53d" stroke-width="2"/>')

    def body(self, pose):
        return (f'<path d="M34 48 a5 5 0 0 1 5 -5 h18 a5 5 0 0 1 5 5 l2 22 h-32 z" fill="#3fb868" {SW}'
                f' {JOIN}/>'
                f'<path d="M48 44 v26" stroke="{OUTLINE}" stroke-width="2"/>'
                f'<path d="M38 48 h8" stroke="#9df0b8" stroke-width="3" stroke-linecap="round"/>'
                f'<path d="M40 44 L58 66" stroke="#8a5a2b" stroke-width="4" stroke-linecap="round"/>')

    def headgear(self, pose):
        return (f'<path d="M30.5 30 a18.5 18.5 0 0 1 37 0 q-18 -5 -37 0 z" fill="#6e4a2a" {SW} {JOIN}/>'
                f'<rect x="34" y="19" width="32" height="5" rx="2.5" fill="#4a3624" {SW}/>'
                f'<circle cx="45" cy="21" r="5" fill="#ffc53d" {SW}/><circle cx="45" cy="21" r="2.6"'
                f' fill="#8ef0ff"/>'
                f'<circle cx="57" cy="21" r="5" fill="#ffc53d" {SW}/><circle cx="57" cy="21" r="2.6"'
                f' fill="#8ef0ff"/>')

    def prop(self, pose):
        return (f'<path d="M59 50 v6 q-8 3 -8 11 a8 8 0 0 0 16 0 q0 -8 -8 -11 v-6 z" fill="#b6ff5c" {SW}'
                f' {JOIN}/>'
                f'<rect x="56" y="46" width="6" height="4" rx="1" fill="#8a5a2b" {SW}/>'
                '<circle cx="56" cy="66" r="1.6" fill="#ffffff"/><circle cx="62" cy="63" r="1.2"'
                ' fill="#ffffff"/>')


class Captain(Hero):
    """Black tricorne with gold trim, red long coat with gold buttons, spyglass."""
    sleeve_back, sleeve = "#a8242f", "#d8343f"
    pants = ("#e6e0cc", "#f4efdc")
    boots = ("#1e1a22", "#2c2630")

    def back(self, pose):
        swing = {"walk_0": -2, "walk_1": -3, "walk_2": -2, "walk_3": -3}.get(pose, 0)
        return f'<path d="M34 58 L{27 + swing} 78 h12 l3 -14 z" fill="#a8242f" {SW} {JOIN}/>'

    def body(self, pose):
        return (f'<rect x="34" y="44" width="28" height="25" rx="7" fill="#d8343f" {SW}/>'
                f'<path d="M48 44 l6 10 l-6 4 l-6 -4 z" fill="#ffffff" {SW} {JOIN}/>'
                '<circle cx="52" cy="60" r="1.8" fill="#ffc53d"/><circle cx="52" cy="66" r="1.8"'
                ' fill="#ffc53d"/>'
                f'<path d="M38 48 h6" stroke="#ff8a8a" stroke-width="3" stroke-linecap="round"/>'
                f'<rect x="34" y="62" width="28" height="4" fill="#1e1a22" stroke="{OUTLINE}"'
                f' stroke-width="1.5"/>')

    def headgear(self, pose):
        return (f'<path d="M31 28 C31 16 40 10 49 10 C58 10 67 16 67 28 z" fill="#1e1a22" {SW} {JOIN}/>'
                f'<path d="M24 24 q10 6 25 -10 q15 16 27 10 q-4 9 -26 9 q-22 0 -26 -9 z" fill="#1e1a22"'
                f' {SW} {JOIN}/>'
                f'<path d="M27 25 q10 5 22 -7 q12 12 24 7" fill="none" stroke="#ffc53d" stroke-width="2.5"'
                f' stroke-linecap="round"/>'
                '<circle cx="49" cy="22" r="2.6" fill="#ffffff"/>')

    def face(self, pose):
        return (f'<ellipse cx="54.5" cy="37" rx="2.6" ry="3.6" fill="{OUTLINE}"/><circle cx="55.4"'
                f' cy="35.8" r="1.1" fill="#ffffff"/>'
                f'<ellipse cx="63" cy="37" rx="4" ry="4.2" fill="{OUTLINE}"/>'
                f'<path d="M59 35 L44 28" stroke="{OUTLINE}" stroke-width="1.8"/>'
                f'<path d="M52 46 q6 -3 12 0 q-6 2 -12 0 z" fill="#6b3a22" stroke="{OUTLINE}"'
                f' stroke-width="1.5"/>'
                '<ellipse cx="50" cy="43" rx="3.2" ry="1.8" fill="#ff8f8f" fill-opacity="0.7"/>')

    def prop(self, pose):
        return (f'<g transform="rotate(75 59 61)"><rect x="56" y="36" width="6" height="24" rx="1.5"'
                f' fill="#ffc53d" {SW}/>'
                f'<rect x="55" y="33" width="8" height="6" rx="1.5" fill="#8a5a2b" {SW}/></g>')


class Archer(Hero):
    """Pointed green hood with a short leaf cloak, quiver on the back, a tall bow in front."""
    sleeve_back, sleeve = "#4a7a2a", "#6aa63a"
    pants = ("#5a4632", "#6e563c")
    boots = ("#4a3624", "#5e4530")

    def back(self, pose):
        return (f'<g transform="rotate(-20 34 52)"><rect x="28" y="38" width="10" height="26" rx="3"'
                f' fill="#8a5a2b" {SW}/>'
                '<path d="M30 38 l-1 -6 M33 38 v-7 M36 38 l1 -6" stroke="#ff4d5e" stroke-width="2.5"'
                ' stroke-linecap="round"/></g>')

    def body(self, pose):
        return (tunic("#6aa63a", "#b4e07a", "#5a4632", "#d6d6d6")
                + f'<path d="M32 44 q16 8 32 0 l-3 10 q-13 4 -26 0 z" fill="#3f6e22" {SW} {JOIN}/>')

    def headgear(self, pose):
        return (f'<path d="M29 36 C27 20 36 9 49 11 C58 3 70 2 77 5 C70 8 67 13 67 22 C67 28 68 32 68 36 '
                f'C64 26 56 22 49 22 C40 22 33 28 29 36 z" fill="#4a7a2a" {SW} {JOIN}/>'
                '<path d="M36 22 q8 -8 18 -8" fill="none" stroke="#8cc45a" stroke-width="3"'
                ' stroke-linecap="round"/>')

    def prop(self, pose):
        return (f'<path d="M62 34 Q77 59 62 84" fill="none" stroke="#8a5a2b" stroke-width="4.5"'
                f' stroke-linecap="round"/>'
                '<path d="M62 34 L62 84" stroke="#f4efdc" stroke-width="1.4"/>')


class BlackWizard(Hero):
    """Deep hood whose shadow hides the face but the violet eyes, black robe, skull-orb staff."""
    skin = "#3a2f4a"
    sleeve_back, sleeve = "#1e1826", "#3a2f4d"
    legs_hidden = True
    pants = ("#14101a", "#1e1826")
    boots = ("#14101a", "#1e1826")
    hand_back = "#8b7aa8"

    def body(self, pose):
        return robe("#3a2f4d", "#5c4d78", "#b04dff", pose, flare=2)

    def head(self, pose):
        return (f'<path d="M27 44 C24 20 36 6 52 8 C62 9 70 16 72 26 C74 34 71 42 68 46 C60 50 36 50 27 44'
                f' z" '
                f'fill="#3a2f4d" {SW} {JOIN}/>'
                f'<path d="M36 44 C34 28 42 20 53 20 C63 20 68 28 68 36 C68 40 67 43 65 45 C56 48 44 48 36'
                f' 44 z" fill="#0f0b14"/>')

    def face(self, pose):
        return eyes(glow="#d48cff")

    def headgear(self, pose):
        return ('<path d="M38 14 q10 -6 22 -2" fill="none" stroke="#5c4d78" stroke-width="3"'
                ' stroke-linecap="round"/>')

    def prop(self, pose):
        return (f'<rect x="56.5" y="22" width="4.5" height="58" rx="2" fill="#4a3a5e" {SW}/>'
                f'<circle cx="58.8" cy="17" r="7.5" fill="#7a2fd1" {SW}/>'
                '<circle cx="58.8" cy="17" r="3.5" fill="#d48cff"/>'
                f'<path d="M51 22 l-4 4 M66.5 22 l4 4" stroke="{OUTLINE}" stroke-width="2.5"'
                f' stroke-linecap="round"/>')


class FearLord(Hero):
    """Horned full helm, heavy crimson-black plate with spiked pauldrons, a ragged cloak."""
    skin = "#6d2a2a"
    sleeve_back, sleeve = "#532a3a", "#6a3246"
    pants = ("#2a1620", "#532a3a")
    boots = ("#1c0e14", "#2a1620")
    hand_back = "#6a3246"

    def back(self, pose):
        swing = {"walk_0": -1, "walk_1": -3, "walk_2": -1, "walk_3": -3}.get(pose, 0)
        return (f'<path d="M38 44 C28 56 {20 + swing} 70 {18 + swing} 84 l6 -3 l4 4 l5 -4 l5 4 l6 -5 L52 66'
                f' Z" '
                f'fill="#5a0f1e" {SW} {JOIN}/>')

    def body(self, pose):
        return (f'<path d="M31 46 q0 -4 5 -4 h24 q5 0 5 4 v20 h-34 z" fill="#6a3246" {SW} {JOIN}/>'
                f'<path d="M28 44 q-6 -6 -2 -12 l8 8 q6 -2 6 4 z M68 44 q6 -6 2 -12 l-8 8 q-6 -2 -6 4 z"'
                f' fill="#8a1a2c" {SW} {JOIN}/>'
                f'<path d="M40 50 h16 l-3 10 h-10 z" fill="#8a1a2c" {SW} {JOIN}/>'
                f'<rect x="31" y="62" width="34" height="5" fill="#1c0e14" stroke="{OUTLINE}"'
                f' stroke-width="2"/>'
                '<circle cx="48" cy="64.5" r="2.5" fill="#ff3b3b"/>')

    def head(self, pose):
        return (f'<path d="M31 34 C31 20 40 12 50 12 C60 12 68 20 68 34 L66 46 q-17 5 -33 0 z"'
                f' fill="#532a3a" {SW} {JOIN}/>'
                f'<path d="M44 32 h24 v6 h-24 z" fill="#0f060a"/>')

    def face(self, pose):
        return eyes(glow="#ff3b3b")

    def headgear(self, pose):
        return (f'<path d="M36 18 C28 14 25 7 27 1.5 C32 7 37 9 42 13 z" fill="#e6dcc8" {SW} {JOIN}/>'
                f'<path d="M62 17 C70 13 74 7 73 1.5 C68 7 63 9 58 12 z" fill="#e6dcc8" {SW} {JOIN}/>'
                '<path d="M50 14 v16" stroke="#8a1a2c" stroke-width="3" stroke-linecap="round"/>')

    def prop(self, pose):
        return (f'<rect x="56.5" y="14" width="4.5" height="66" rx="2" fill="#2a1620" {SW}/>'
                f'<path d="M58 16 C66 8 80 10 86 22 C78 18 70 18 61 22 z" fill="#c9c2d6" {SW} {JOIN}/>')


class Raymen(Hero):
    """Spiky yellow hair like lightning, teal jacket with a bolt, lightning rod crackling."""
    sleeve_back, sleeve = "#1f8a8a", "#2bbdbd"
    pants = ("#20304a", "#2a3e60")
    boots = ("#ffc53d", "#ffd666")

    def body(self, pose):
        return (tunic("#2bbdbd", "#8ff0f0", "#20304a", "#ffe13d")
                + f'<path d="M46 46 l-4 8 h5 l-3 7 l8 -10 h-5 l3 -5 z" fill="#ffe13d"'
                  f' {SW.replace("2.5", "1.5")} {JOIN}/>')

    def headgear(self, pose):
        return (f'<path d="M30 30 L26 22 L34 21 L30 11 L40 16 L42 4 L49 14 L56 3 L58 15 L68 9 L64 20 L72 22 '
                f'L66 28 q-10 -8 -18 -8 q-10 0 -18 10 z" fill="#ffe13d" {SW} {JOIN}/>'
                f'<rect x="40" y="22" width="26" height="5" rx="2.5" fill="#20304a" {SW}/>')

    def prop(self, pose):
        return (f'<rect x="56.5" y="30" width="4.5" height="46" rx="2" fill="#5e6a80" {SW}/>'
                f'<path d="M60 6 l-7 13 h6 l-4 11 l11 -15 h-6 l5 -9 z" fill="#ffe13d" {SW} {JOIN}/>'
                '<path d="M52 10 l-4 -3 M68 22 l4 2 M66 8 l3 -4" stroke="#8ff0ff" stroke-width="2"'
                ' stroke-linecap="round"/>')


class DevilMask(Hero):
    """White horned mask with a red grin over a dark face, black and red suit, hand flame."""
    skin = "#2b1a24"
    sleeve_back, sleeve = "#1e1a22", "#2c2630"
    pants = ("#1e1a22", "#2c2630")
    boots = ("#8a1a2c", "#a8242f")
    hand_back = "#3a2630"

    def back(self, pose):
        swing = {"walk_0": 2, "walk_1": 4, "walk_2": 2, "walk_3": 4}.get(pose, 0)
        return (f'<path d="M34 66 C28 72 {22 - swing} 74 {18 - swing} 70 C22 76 28 78 36 72" fill="none" '
                f'stroke="#a8242f" stroke-width="3" stroke-linecap="round"/>'
                f'<path d="M{18 - swing} 70 l-5 -2 l2 5 z" fill="#a8242f" {SW.replace("2.5", "1.5")}/>')

    def body(self, pose):
        return (f'<rect x="34" y="44" width="28" height="25" rx="8" fill="#2c2630" {SW}/>'
                f'<path d="M44 44 l4 14 l4 -14 z" fill="#d8343f" {SW.replace("2.5", "1.5")} {JOIN}/>'
                f'<path d="M38 48 h5" stroke="#5a5064" stroke-width="3" stroke-linecap="round"/>'
                f'<rect x="34" y="61" width="28" height="5.5" fill="#8a1a2c" stroke="{OUTLINE}"'
                f' stroke-width="2"/>')

    def face(self, pose):
        return (f'<path d="M42 24 q14 -6 27 2 q4 12 -2 20 q-8 6 -17 4 q-9 -4 -8 -26 z" fill="#f4efe6" {SW}'
                f' {JOIN}/>'
                f'<path d="M51 33 l6 3 l-6 2 z M60 33 l6 3 l-6 2 z" fill="{OUTLINE}"/>'
                f'<path d="M50 42 q8 6 16 -1 l-3 3 l-2 -2 l-2 3 l-2 -3 l-2 3 l-2 -3 z" fill="#d8343f" '
                f'stroke="{OUTLINE}" stroke-width="1.5" {JOIN}/>')

    def headgear(self, pose):
        return (f'<path d="M44 22 C40 14 40 8 44 2 C46 10 50 14 52 18 z" fill="#d8343f" {SW} {JOIN}/>'
                f'<path d="M62 20 C66 12 70 9 76 8 C72 13 70 18 68 24 z" fill="#d8343f" {SW} {JOIN}/>')

    def prop(self, pose):
        lick = {"walk_0": 1, "walk_2": -1}.get(pose, 0)
        return (f'<g transform="translate(66 60) scale(0.72) translate(-58.5 -56)">'
                f'<path d="M58.5 56 C50 52 52 44 56 40 C56 44 58 45 59 42 C60 36 {64 + lick} 34 {66 + lick}'
                f' 30 '
                f'C66 38 70 42 67 50 C65 54 62 56 58.5 56 z" fill="#ff7a2f" {SW} {JOIN}/>'
                f'<path d="M58.5 54 C55 52 55 48 58 45 C59 48 61 47 62 45 C64 49 63 53 58.5 54 z"'
                f' fill="#ffe27a"/></g>')


KINDS = {
    "Mage": Mage(),
    "FrostKing": FrostKing(),
    "Alchemist": Alchemist(),
    "Captain": Captain(),
    "Archer": Archer(),
    "BlackWizard": BlackWizard(),
    "FearLord": FearLord(),
    "Raymen": Raymen(),
    "DevilMask": DevilMask(),
}


def file_stem(kind):
    out = ""
    for i, ch in enumerate(kind):
        if ch.isupper() and i:
            out += "_"
        out += ch.lower()
    return out


def build(out_dir):
    for kind, hero in KINDS.items():
        for pose in POSES:
            path = os.path.join(out_dir, f"{file_stem(kind)}_{pose}.svg")
            text = hero.frame(kind, pose)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
