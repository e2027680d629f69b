#!/usr/bin/env python3
"""Writes the ten read-only data tables under assets/Data/ from the balance formulas below.

The committed JSON files are what the game reads; this script is only the designer's way of
keeping thousands of numbers consistent with a few knobs. Run it after changing a knob:

    python3 tools/gen_tables.py            # rewrite assets/Data/*.json
    python3 tools/gen_tables.py --report   # also print the expected per-stage numbers

Every knob is an upper-case constant near the top of its section; assets-src/balance.md explains
what each one does to the game. Python 3 standard library only.
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA_DIR = os.path.join(ROOT, "assets", "Data")

# Ids the program uses directly. Kept here so that a table and the code agree by construction.
ROLE_TYPES = ["Warrior", "Mage", "FrostKing", "Alchemist", "Captain",
              "Archer", "BlackWizard", "FearLord", "Raymen", "DevilMask"]
BULLET_TYPES = {1: "Point", 2: "ForwardPoint", 3: "Spiral", 4: "SwordSlash", 5: "Fireball",
                6: "FrostRay", 7: "Poison", 8: "ShellBlast", 9: "Arrow", 10: "BlackShadow",
                11: "FearEddy", 12: "FlashChain", 13: "DevilFire", 1000: "MonsterPoint"}
MONSTER_POINT = 1000
ONCE, INTERVAL = 1, 2
BUFF_NONE, BUFF_FROZEN = 0, 1
ENDLESS_MONSTERS = [3, 8, 13, 18, 23, 28, 33, 38, 43, 48, 53, 58, 101]
ENDLESS_BOSSES = [2003, 2008]
STAGE_COUNT = 20

# Text ids fixed by the code.
TXT_STAT_LINES = range(1, 10)
TXT_DRAW_WON = 1001

texts = {}


def text(tid, zh, en):
    if tid in texts and texts[tid] != (zh, en):
        raise SystemExit(f"text id {tid} defined twice with different content")
    texts[tid] = (zh, en)
    return tid


# ---------------------------------------------------------------------------------------------
# Texts named by the code
# ---------------------------------------------------------------------------------------------
STAT_LINES = [
    ("生命：{0}", "HP: {0}"),
    ("伤害加成：{0}", "Damage bonus: {0}"),
    ("持续时间加成：{0}", "Duration bonus: {0}"),
    ("移速加成：{0}", "Move speed bonus: {0}"),
    ("弹速加成：{0}", "Projectile speed bonus: {0}"),
    ("额外弹道：{0}", "Extra projectiles: {0}"),
    ("冷却缩减：{0}", "Cooldown reduction: {0}"),
    ("范围加成：{0}", "Area bonus: {0}"),
    ("吸附范围：{0}", "Attraction range: {0}"),
]
for i, (zh, en) in enumerate(STAT_LINES, start=1):
    text(i, zh, en)
text(TXT_DRAW_WON, "恭喜获得英雄：{0}！", "New hero: {0}!")

# The front end's labels and tips (the screens name these ids; the Chinese column is also the
# text their templates carry). Ids 3001 and up.
FRONT_TEXTS = {
    3001: ("开始游戏", "Start"),
    3002: ("无尽模式", "Endless"),
    3003: ("英雄", "Heroes"),
    3004: ("关卡", "Stages"),
    3006: ("选择关卡", "Stages"),
    3007: ("英雄商店", "Hero Shop"),
    3008: ("抽取英雄 500", "Draw hero 500"),
    3009: ("设置", "Settings"),
    3010: ("音效", "Sound"),
    3011: ("音乐", "Music"),
    3012: ("震动", "Vibration"),
    3013: ("语言", "Language"),
    3014: ("继续游戏", "Resume"),
    3015: ("退出战斗", "Quit battle"),
    3016: ("胜利", "Victory"),
    3017: ("失败", "Defeat"),
    3018: ("下一关", "Next stage"),
    3019: ("再来一次", "Try again"),
    3020: ("主菜单", "Main menu"),
    3021: ("击杀", "Kills"),
    3022: ("存活时间", "Time"),
    3023: ("{0}分{1}秒", "{0}m {1}s"),
    3024: ("{1}秒", "{1}s"),
    3025: ("金币不足", "Not enough coins"),
    3026: ("已经没有可以抽的了", "Nothing left to draw"),
    3027: ("请先通过之前的关卡", "Clear the stages before it first"),
    3028: ("通关第十关解锁无尽模式！", "Clear stage 10 to unlock endless mode!"),
    3029: ("中文", "English"),
    3030: ("第{0}关", "Stage {0}"),
    3031: ("第{0}波", "Wave {0}"),
    3032: ("升级！选择一项奖励", "Level up! Choose an award"),
    3033: ("点击卡片，或按 1 2 3 选择", "Tap a card, or press 1, 2 or 3"),
}
for tid, (zh, en) in FRONT_TEXTS.items():
    text(tid, zh, en)

# ---------------------------------------------------------------------------------------------
# Weapons (BulletTemplate). Knobs: every number in the rows below.
# name text id = 100 + weapon id (1100 for the monster projectile).
# ---------------------------------------------------------------------------------------------
WEAPON_NAME_TXT = 100
# id: (zh name, en name, tips, spawnCd, speed, duration, scale, trackCount, spawnOnceTime,
#      hurtType, hurtCd, hurtCount, damage, buffType, buffValue)
WEAPONS = {
    1: ("散射弹", "Scatter Shot", "从战场中心向随机方向飞散", 1.0, 1.0, 6.0, 1, 2, 0.3, ONCE, 0.0, 1, 10.0, BUFF_NONE, 0.0),
    2: ("直射弹", "Straight Shot", "从战场中心沿朝向飞出", 0.8, 1.0, 6.0, 1, 1, 0.0, ONCE, 0.0, 1, 12.0, BUFF_NONE, 0.0),
    3: ("螺旋弹", "Spiral Shot", "从战场中心螺旋扩散", 1.6, 2.0, 6.0, 1, 2, 0.5, INTERVAL, 0.5, 0, 8.0, BUFF_NONE, 0.0),
    4: ("斩击", "Sword Slash", "在身前挥出一道剑气", 1.0, 0.0, 0.3, 2, 1, 0.0, ONCE, 0.0, 0, 32.0, BUFF_NONE, 0.0),
    5: ("火球", "Fireball", "飞向附近敌人的火球", 1.1, 8.0, 3.0, 1, 1, 0.2, ONCE, 0.0, 1, 24.0, BUFF_NONE, 0.0),
    6: ("冰霜射线", "Frost Ray", "沿朝向射出的冰冻射线", 2.2, 0.0, 0.8, 1, 1, 0.0, INTERVAL, 1.0, 0, 26.0, BUFF_FROZEN, 1.0),
    7: ("毒雾", "Poison Cloud", "在身边留下持续伤害的毒雾", 2.0, 0.0, 3.0, 2, 1, 0.3, INTERVAL, 0.5, 0, 7.0, BUFF_NONE, 0.0),
    8: ("炮弹轰炸", "Shell Blast", "在身边炸开的炮弹", 1.5, 0.0, 0.5, 2, 2, 0.4, ONCE, 0.0, 0, 26.0, BUFF_NONE, 0.0),
    9: ("箭矢", "Arrow", "沿朝向射出的扇形箭雨", 0.7, 2.0, 2.0, 1, 2, 0.1, ONCE, 0.0, 1, 24.0, BUFF_NONE, 0.0),
    10: ("暗影", "Black Shadow", "向敌人伸展的暗影", 1.2, 3.0, 1.0, 1, 2, 0.2, INTERVAL, 0.3, 0, 9.0, BUFF_NONE, 0.0),
    11: ("恐惧漩涡", "Fear Eddy", "环绕自身的恐惧漩涡", 0.0, 0.0, 0.0, 2, 1, 0.0, INTERVAL, 0.5, 0, 10.0, BUFF_NONE, 0.0),
    12: ("闪电链", "Flash Chain", "在敌人之间跳跃的闪电", 1.5, 0.0, 2.0, 1, 1, 0.0, ONCE, 0.0, 4, 20.0, BUFF_NONE, 0.0),
    13: ("恶魔之火", "Devil Fire", "绕身螺旋扩散的火焰", 1.8, 1.5, 4.0, 1, 2, 0.3, INTERVAL, 0.5, 3, 12.0, BUFF_NONE, 0.0),
    MONSTER_POINT: ("怪物飞弹", "Monster Shot", "怪物射向英雄的飞弹", 3.0, 1.0, 10.0, 1, 3, 0.0, ONCE, 1.0, 1, 3.0, BUFF_NONE, 0.0),
}


def weapon_name_txt(wid):
    return WEAPON_NAME_TXT + wid


def build_bullets():
    rows = []
    for wid in sorted(WEAPONS):
        (zh, en, tips, cd, speed, dur, scale, track, once_time, hurt_type, hurt_cd, hurt_count,
         damage, buff_type, buff_value) = WEAPONS[wid]
        name_id = text(weapon_name_txt(wid), zh, en)
        rows.append({
            "id": wid, "tips": tips, "name": name_id, "desc": en,
            "icon": "BulletIcon/" + BULLET_TYPES[wid],
            "spawnCd": float(cd), "speed": float(speed), "duration": float(dur),
            "scale": int(scale), "trackCount": int(track), "spawnOnceTime": float(once_time),
            "hurtType": hurt_type, "hurtCd": float(hurt_cd), "hurtCount": int(hurt_count),
            "damage": float(damage), "buffType": buff_type, "buffValue": float(buff_value),
        })
    return rows


# ---------------------------------------------------------------------------------------------
# Heroes (RoleTemplate) and stars (RoleStarTemplate)
# ---------------------------------------------------------------------------------------------
# kind: (zh name, description, baseHp, baseDef, baseSpeed, recover, pickRadius, weapon, emphasis)
# pickRadius takes a drop at once from that far (beyond the attraction radius of 2, which pulls
# it in): the hero keeps its distance from the crowd, and the gems lie where the crowd was.
HEROES = {
    1: ("战士", "久经沙场的战士，挥剑斩开身前的敌群。天赋：经验获取+25%。", 200, 5, 100, 1, 3.1, 4, "hpRate"),
    2: ("法师", "操控火球的法师，出手较慢但威力巨大。天赋：伤害+50%，范围+50%，冷却延长20%。", 140, 2, 100, 0, 3.1, 5, "attackRate"),
    3: ("冰霜之王", "射出冰霜射线冻结敌人。天赋：冰冻效果+50%。", 170, 4, 95, 1, 3.0, 6, "hpRate"),
    4: ("炼金术士", "在身边撒下毒雾。天赋：毒雾范围+20%。", 150, 3, 105, 1, 3.2, 7, "recoverRate"),
    5: ("船长", "召唤炮弹轰炸四周。天赋：金币获取+50%。", 180, 4, 100, 1, 3.3, 8, "hpRate"),
    6: ("弓箭手", "灵活的射手，箭雨覆盖前方。天赋：箭矢速度+20%，冷却延长20%。", 130, 2, 115, 0, 3.1, 9, "speedRate"),
    7: ("黑巫师", "暗影瞬间伸向敌人。天赋：暗影伸展速度大幅提升。", 140, 2, 100, 0, 3.1, 10, "attackRate"),
    8: ("恐惧领主", "身披恐惧漩涡，靠近者皆受折磨。天赋：漩涡范围+50%。", 190, 6, 90, 2, 3.0, 11, "hpRate"),
    9: ("雷霆使者", "闪电在敌群间跳跃。天赋：闪电伤害+50%，冷却延长20%。", 150, 3, 105, 1, 3.1, 12, "cdRate"),
    10: ("恶魔面具", "恶魔之火环绕周身。天赋：火焰旋转速度+50%。", 160, 3, 100, 1, 3.1, 13, "attackRate"),
}

# Star bonuses shared by all heroes; the hero's emphasised column gets STAR_EMPHASIS times more.
# star: (hpRate, attackRate, cdRate, speedRate, recoverRate). cdRate < 0 shortens intervals.
STAR_BONUS = {
    1: (0.0, 0.0, 0.0, 0.0, 0.0),
    2: (0.10, 0.10, -0.03, 0.02, 0.0),
    3: (0.20, 0.20, -0.06, 0.04, 1.0),
    4: (0.30, 0.30, -0.09, 0.06, 1.0),
    5: (0.40, 0.50, -0.12, 0.08, 2.0),
}
STAR_EMPHASIS = 1.5


# English hero names and descriptions for the shop (text ids 2000 + kind and 2100 + kind; the
# Chinese column repeats the hero record's name and desc).
HERO_ENGLISH = {
    1: ("Warrior", "A battle-hardened warrior whose sword cuts through the crowd. Talent: +25% experience."),
    2: ("Mage", "Hurls fireballs: slow to cast but devastating. "
                "Talent: +50% damage, +50% area, 20% longer cooldown."),
    3: ("Frost King", "Shoots frost rays that freeze enemies. Talent: +50% freeze effect."),
    4: ("Alchemist", "Spreads poison clouds around himself. Talent: +20% poison area."),
    5: ("Captain", "Calls shell blasts all around. Talent: +50% coins."),
    6: ("Archer", "A nimble shooter raining arrows ahead. Talent: +20% arrow speed, 20% longer cooldown."),
    7: ("Black Wizard", "Shadows lash out at enemies in an instant. Talent: much faster shadows."),
    8: ("Fear Lord", "Wrapped in a vortex of fear that torments all who come near. "
                     "Talent: +50% vortex area."),
    9: ("Thunder Envoy", "Lightning leaps from enemy to enemy. "
                         "Talent: +50% lightning damage, 20% longer cooldown."),
    10: ("Devil Mask", "Devil fire circles around him. Talent: +50% fire spin speed."),
}
TXT_HERO_NAME = 2000
TXT_HERO_DESC = 2100


def build_roles():
    for kind, (en_name, en_desc) in HERO_ENGLISH.items():
        text(TXT_HERO_NAME + kind, HEROES[kind][0], en_name)
        text(TXT_HERO_DESC + kind, HEROES[kind][1], en_desc)
    rows = []
    for kind in sorted(HEROES):
        zh, desc, hp, df, speed, rec, pick, weapon, _ = HEROES[kind]
        rows.append({
            "id": kind, "name": zh, "desc": desc, "icon": "Role_ShowA/" + ROLE_TYPES[kind - 1],
            "scale": 1, "baseHp": hp, "baseDef": df, "baseSpeed": speed, "recover": rec,
            "pickRadius": float(pick), "bulletType": weapon,
        })
    return rows


def build_stars():
    cols = ["hpRate", "attackRate", "cdRate", "speedRate", "recoverRate"]
    rows = []
    for kind in sorted(HEROES):
        emphasis = HEROES[kind][8]
        for star in range(1, 6):
            vals = dict(zip(cols, STAR_BONUS[star]))
            vals[emphasis] = vals[emphasis] * STAR_EMPHASIS
            if emphasis == "recoverRate":
                vals[emphasis] = float(math.floor(vals[emphasis]))
            rows.append({
                "id": kind * 10 + star, "roleType": kind, "starNum": star,
                "hpRate": round(vals["hpRate"], 4), "attackRate": round(vals["attackRate"], 4),
                "cdRate": round(vals["cdRate"], 4), "speedRate": round(vals["speedRate"], 4),
                "recoverRate": round(vals["recoverRate"], 4),
            })
    return rows


# ---------------------------------------------------------------------------------------------
# Experience curve (RoleLevelUpTemplate). Knobs: EXP_BASE, EXP_LINEAR, EXP_SQUARE, MAX_LEVEL.
# exp to leave level L = EXP_BASE + EXP_LINEAR * L + EXP_SQUARE * L^2; needExp is cumulative.
# ---------------------------------------------------------------------------------------------
EXP_BASE = 2.0
EXP_LINEAR = 1.5
EXP_SQUARE = 0.15
MAX_LEVEL = 100


def exp_step(level):
    return int(round(EXP_BASE + EXP_LINEAR * level + EXP_SQUARE * level * level))


def build_levelups():
    # Record 0 exists only so that the experience bar has a start at level 1.
    rows = [{"id": 0, "needExp": 0, "hp": 0, "attack": 0, "def": 0, "level": 1,
             "cd": 0.0, "speed": 0.0, "bulletSpeed": 0.0, "recover": 0}]
    total = 0
    for level in range(1, MAX_LEVEL):
        total += exp_step(level)
        rows.append({"id": level, "needExp": total, "hp": 0, "attack": 0, "def": 0,
                     "level": level + 1, "cd": 0.0, "speed": 0.0, "bulletSpeed": 0.0, "recover": 0})
    return rows


def level_for_exp(exp, curve):
    level = 1
    for row in curve[1:]:
        if exp >= row["needExp"]:
            level = row["level"]
        else:
            break
    return level


# ---------------------------------------------------------------------------------------------
# Awards (AwardTemplate). Knobs: value and maxGetNum of each row, own-weapon rates.
# An award can be taken maxGetNum + 1 times per battle.
# ---------------------------------------------------------------------------------------------
AT = {name: i for i, name in enumerate([
    "AT_HP", "AT_HPMax", "AT_Attack", "AT_Speed", "AT_CD", "AT_Recover", "AT_PickRate",
    "AT_ExpRate", "AT_AppealRange", "AT_BulletRange", "AT_BulletTrackCount",
    "AT_BulletDuration", "AT_BulletSpeed", "AT_BulletObtain", "AT_OwnBulletCD",
    "AT_OwnBulletRange", "AT_OwnBulletTrackCount", "AT_OwnBulletDuration",
    "AT_OwnBulletSpeed", "AT_OwnBulletAttack"])}
UNLIMITED = 999

# id: (type, value, maxGetNum, image, zh desc, en desc). Plain descriptions are shown unformatted.
GENERAL_AWARDS = {
    1: ("AT_HP", 50.0, UNLIMITED, "HP", "恢复50点生命", "Restore 50 HP"),
    2: ("AT_HP", 120.0, UNLIMITED, "HPBig", "恢复120点生命", "Restore 120 HP"),
    3: ("AT_HPMax", 0.1, 9, "HPMax", "生命上限+10%", "Max HP +10%"),
    4: ("AT_Attack", 0.1, 9, "Attack", "所有武器伤害+10%", "All weapon damage +10%"),
    5: ("AT_Speed", 0.08, 4, "Speed", "移动速度+8%", "Move speed +8%"),
    6: ("AT_CD", 0.05, 3, "CD", "所有武器冷却-5%", "All weapon cooldowns -5%"),
    7: ("AT_Recover", 1.0, 4, "Recover", "每秒恢复1点生命", "Regenerate 1 HP per second"),
    8: ("AT_PickRate", 0.1, 9, "Coin", "金币获取+10%", "Coin gain +10%"),
    9: ("AT_ExpRate", 0.1, 4, "Exp", "经验获取+10%", "Experience gain +10%"),
    10: ("AT_AppealRange", 0.5, UNLIMITED, "Magnet", "吸附范围+0.5", "Attraction range +0.5"),
    11: ("AT_BulletRange", 0.1, 4, "Range", "所有武器范围+10%", "All weapon area +10%"),
    12: ("AT_BulletTrackCount", 1.0, 2, "Track", "所有武器弹道+1", "All weapons +1 projectile"),
    13: ("AT_BulletDuration", 0.15, 4, "Duration", "所有武器持续时间+15%", "All weapon duration +15%"),
    14: ("AT_BulletSpeed", 0.1, 4, "BulletSpeed", "所有武器弹速+10%", "All projectile speed +10%"),
}
OBTAIN_AWARD_BASE = 100       # id = 100 + weapon id
OBTAIN_AWARD_WEAPONS = range(4, 14)
TXT_GENERAL_AWARD = 200       # text id = 200 + award id
TXT_OBTAIN_AWARD = 300
TXT_OWN_AWARD = 400           # text id = 400 + (award id - 1000)

ALL_HERO_WEAPONS = list(range(1, 14))
# Weapons whose speed columns move their projectiles with bonuses (Point, ForwardPoint move at a
# fixed pace and Spiral reads its base speed only).
SPEED_WEAPONS = [5, 9, 10, 13]
# FearEddy never fires again after its first eddy and never expires: cd, count and duration do
# nothing for it. FlashChain's lifetime only ends a chain that found no target.
VOLLEY_WEAPONS = [w for w in ALL_HERO_WEAPONS if w != 11]
DURATION_WEAPONS = [w for w in ALL_HERO_WEAPONS if w not in (11, 12)]

# id: (type, marker value, maxGetNum, image, weapons, rate per weapon, zh desc, en desc)
OWN_AWARDS = {
    1001: ("AT_OwnBulletCD", 0.5, 3, "OwnCD", VOLLEY_WEAPONS, 8, "{0}冷却-{1}%", "{0} cooldown -{1}%"),
    1002: ("AT_OwnBulletRange", 0.5, 4, "OwnRange", ALL_HERO_WEAPONS, 15, "{0}范围+{1}%", "{0} area +{1}%"),
    1003: ("AT_OwnBulletTrackCount", 1.0, 3, "OwnTrack", VOLLEY_WEAPONS, 1, "{0}数量+{1}", "{0} count +{1}"),
    1004: ("AT_OwnBulletDuration", 0.5, 3, "OwnDuration", DURATION_WEAPONS, 20, "{0}持续时间+{1}%", "{0} duration +{1}%"),
    1005: ("AT_OwnBulletSpeed", 0.5, 3, "OwnSpeed", SPEED_WEAPONS, 15, "{0}速度+{1}%", "{0} speed +{1}%"),
    1006: ("AT_OwnBulletAttack", 0.5, 4, "OwnAttack", ALL_HERO_WEAPONS, 20, "{0}伤害+{1}%", "{0} damage +{1}%"),
}


def build_awards():
    rows = []
    for aid in sorted(GENERAL_AWARDS):
        typ, value, max_get, image, zh, en = GENERAL_AWARDS[aid]
        rows.append({"id": aid, "type": AT[typ], "value": float(value), "image": "AwardIcon/" + image,
                     "maxGetNum": max_get, "tips": en, "desc": text(TXT_GENERAL_AWARD + aid, zh, en),
                     "allowedBullet": [], "bulletRate": []})
    obtain_txt = text(TXT_OBTAIN_AWARD, "获得新武器：{0}", "New weapon: {0}")
    for wid in OBTAIN_AWARD_WEAPONS:
        rows.append({"id": OBTAIN_AWARD_BASE + wid, "type": AT["AT_BulletObtain"], "value": float(wid),
                     "image": "BulletIcon/" + BULLET_TYPES[wid], "maxGetNum": 0,
                     "tips": "obtain " + BULLET_TYPES[wid], "desc": obtain_txt,
                     "allowedBullet": [], "bulletRate": []})
    for aid in sorted(OWN_AWARDS):
        typ, marker, max_get, image, weapons, rate, zh, en = OWN_AWARDS[aid]
        rows.append({"id": aid, "type": AT[typ], "value": float(marker), "image": "AwardIcon/" + image,
                     "maxGetNum": max_get, "tips": typ, "desc": text(TXT_OWN_AWARD + aid - 1000, zh, en),
                     "allowedBullet": list(weapons), "bulletRate": [rate] * len(weapons)})
    rows.sort(key=lambda r: r["id"])
    return rows


# ---------------------------------------------------------------------------------------------
# Drops (FallItemTemplate). Knobs: values.
# ---------------------------------------------------------------------------------------------
EXP, MONEY = 1, 2
DROPS = {
    1: ("Prefab/FallItem/ExpGemSmall", EXP, 1, 0),
    2: ("Prefab/FallItem/ExpGemMedium", EXP, 5, 0),
    3: ("Prefab/FallItem/ExpGemLarge", EXP, 20, 0),
    4: ("Prefab/FallItem/Coin", MONEY, 5, 0),
    5: ("Prefab/FallItem/CoinPile", MONEY, 25, 1),
}
GEM_S, GEM_M, GEM_L, COIN, COIN_PILE = 1, 2, 3, 4, 5


def build_drops():
    return [{"id": i, "prefabPath": p, "type": t, "value": v, "nearGet": n}
            for i, (p, t, v, n) in sorted(DROPS.items())]


# ---------------------------------------------------------------------------------------------
# Monsters (MonsterTemplate). Knobs: MONSTER_HP0, MONSTER_ATK0, FAMILY_GROWTH_*, TIER_*,
# family rows, drop tables, boss constants.
# Ordinary family f owns ids 5f+1 (weak), 5f+3 (standard, used by endless) and 5f+5 (elite).
# ---------------------------------------------------------------------------------------------
NORMAL, SPLIT, TRANSFER, BOSS = 0, 1, 2, 3
MONSTER_HP0 = 20.0
MONSTER_ATK0 = 5.0
FAMILY_GROWTH_HP = 1.10
FAMILY_GROWTH_ATK = 1.08
TIER_OFFSET = [1, 3, 5]
TIER_NAME = ["", "", "精英"]
TIER_HP = [1.0, 2.0, 4.0]
TIER_ATK = [1.0, 1.4, 2.0]
TIER_SPEED = [1.0, 0.95, 0.9]
# Tiers of a shooting family that fire: the weak tier comes in the main node's numbers, and a
# crowd of shooters there would fill the screen with shots from the stage's first seconds.
SHOOTING_TIERS = (2,)
TIER_DROPS = [
    ([GEM_S, COIN], [1.0, 0.1]),
    ([GEM_S, GEM_M, COIN], [0.6, 0.4, 0.15]),
    ([GEM_M, GEM_L, COIN, COIN_PILE], [1.0, 0.2, 0.4, 0.1]),
]
# f: (prefab, zh, speed, hp weight, atk weight, trait). Trait "shoot" fires the monster
# projectile; "split" makes the standard and elite split into small slimes.
FAMILIES = [
    ("Bat", "蝙蝠", 1.5, 0.6, 0.8, None),
    ("Slime", "史莱姆", 0.9, 1.15, 0.9, "split"),
    ("Skeleton", "骷髅兵", 1.1, 1.0, 1.0, None),
    ("Ghost", "幽灵", 1.4, 0.85, 1.0, None),
    ("Goblin", "哥布林", 1.25, 1.0, 1.1, None),
    ("Mushroom", "毒蘑菇", 0.8, 0.9, 0.8, "shoot"),
    ("Wolf", "恶狼", 1.6, 0.9, 1.0, None),
    ("Orc", "兽人", 1.0, 1.2, 1.3, None),
    ("Imp", "小恶魔", 1.2, 0.9, 1.0, "shoot"),
    ("Golem", "岩石巨人", 0.75, 1.25, 1.4, None),
    ("Wraith", "怨灵", 1.55, 1.3, 1.5, None),
    ("Demon", "恶魔", 1.15, 1.4, 1.7, None),
]
# Small slimes that split monsters leave: child id -> (parent id, hp, atk, speed)
SPLIT_CHILDREN = {71: (8, 20, 4, 1.2), 72: (10, 40, 6, 1.2)}
SPLIT_COUNT = {8: 2, 10: 3}
# Nests that burst into a swarm: id -> (prefab, zh, hp, atk, speed, child id, count)
TRANSFERS = {
    81: ("BatNest", "蝙蝠巢穴", 60, 3, 0.5, 1, 4),
    82: ("GhostUrn", "幽灵之瓮", 160, 6, 0.45, 16, 3),
    83: ("DemonEgg", "恶魔卵", 420, 10, 0.4, 56, 3),
}
DARK_PRIEST = 101
BOSS_HP0 = 400.0
BOSS_HP_GROWTH = 1.225
BOSS_ATK0 = 15.0
BOSS_ATK_GROWTH = 1.07
BOSS_SPEED0 = 0.9
BOSS_SPEED_STEP = 0.02
BOSS_KINDS = [
    ("GiantBat", "巨型蝙蝠"), ("SlimeKing", "史莱姆王"), ("BoneLord", "骸骨领主"),
    ("Banshee", "女妖"), ("GoblinChief", "哥布林酋长"), ("MushroomQueen", "蘑菇女王"),
    ("Alpha", "狼王"), ("Warlord", "兽人督军"), ("ImpMaster", "恶魔术士"), ("Colossus", "巨像"),
]


def family_of(mid):
    return (mid - 1) // 5 if mid <= 60 else None


def ordinary_id(family, tier):
    return 5 * family + TIER_OFFSET[tier]


def boss_id(stage):
    return 2001 + stage


def build_monsters():
    rows = []
    for f, (prefab, zh, speed, hpw, atkw, trait) in enumerate(FAMILIES):
        for tier in range(3):
            mid = ordinary_id(f, tier)
            items, probs = TIER_DROPS[tier]
            split_num, split_id, kind = 0, 0, NORMAL
            if trait == "split" and mid in SPLIT_COUNT:
                split_num = SPLIT_COUNT[mid]
                split_id = next(c for c, v in SPLIT_CHILDREN.items() if v[0] == mid)
                kind = SPLIT
            rows.append({
                "id": mid, "name": TIER_NAME[tier] + zh, "desc": f"{prefab} tier {tier + 1}", "type": kind,
                "hp": int(round(MONSTER_HP0 * FAMILY_GROWTH_HP ** f * hpw * TIER_HP[tier])),
                "speed": round(speed * TIER_SPEED[tier], 3),
                "attack": int(round(MONSTER_ATK0 * FAMILY_GROWTH_ATK ** f * atkw * TIER_ATK[tier])),
                "prefabPath": f"{prefab}_{tier + 1}",
                "fallItem": list(items), "fallProbablity": list(probs),
                "splitNum": split_num, "splitMonsterId": split_id,
                "bulletType": MONSTER_POINT if trait == "shoot" and tier in SHOOTING_TIERS else 0,
            })
    for cid, (parent, hp, atk, speed) in SPLIT_CHILDREN.items():
        rows.append({"id": cid, "name": "小史莱姆", "desc": f"split from {parent}", "type": NORMAL,
                     "hp": hp, "speed": speed, "attack": atk, "prefabPath": "SlimeMini",
                     "fallItem": [GEM_S], "fallProbablity": [0.5],
                     "splitNum": 0, "splitMonsterId": 0, "bulletType": 0})
    for tid, (prefab, zh, hp, atk, speed, child, count) in TRANSFERS.items():
        rows.append({"id": tid, "name": zh, "desc": f"bursts into {count} x {child}", "type": TRANSFER,
                     "hp": hp, "speed": speed, "attack": atk, "prefabPath": prefab,
                     "fallItem": [GEM_M, COIN], "fallProbablity": [1.0, 0.5],
                     "splitNum": count, "splitMonsterId": child, "bulletType": 0})
    rows.append({"id": DARK_PRIEST, "name": "暗影祭司", "desc": "endless caster", "type": NORMAL,
                 "hp": 160, "speed": 1.0, "attack": 14, "prefabPath": "DarkPriest",
                 "fallItem": [GEM_M, GEM_L, COIN, COIN_PILE], "fallProbablity": [1.0, 0.5, 0.3, 0.1],
                 "splitNum": 0, "splitMonsterId": 0, "bulletType": MONSTER_POINT})
    for s in range(STAGE_COUNT):
        prefab, zh = BOSS_KINDS[s % len(BOSS_KINDS)]
        name = zh if s < len(BOSS_KINDS) else "暴怒的" + zh
        rows.append({
            "id": boss_id(s), "name": name, "desc": f"boss of stage {s + 1}", "type": BOSS,
            "hp": int(round(BOSS_HP0 * BOSS_HP_GROWTH ** s)),
            "speed": round(BOSS_SPEED0 + BOSS_SPEED_STEP * s, 3),
            "attack": int(round(BOSS_ATK0 * BOSS_ATK_GROWTH ** s)),
            "prefabPath": "Prefab/Monsters/Boss/" + prefab,
            "fallItem": [], "fallProbablity": [], "splitNum": 0, "splitMonsterId": 0,
            "bulletType": MONSTER_POINT if s % 2 == 1 else 0,
        })
    rows.sort(key=lambda r: r["id"])
    return rows


# ---------------------------------------------------------------------------------------------
# Stages (OstraLevelTemplate) and creation nodes (MonsterCreateNodeTemplate).
# Knobs: LEVEL_TIME0/STEP, BOSS_TAIL, the node recipe and its rate growth per stage.
# Stage id s (0..19) is stage s + 1 on screen; its nodes are s*100+101, s*100+102, ...
# ---------------------------------------------------------------------------------------------
LEVEL_TIME0 = 120
LEVEL_TIME_STEP = 10
BOSS_TAIL = 60          # nodes keep feeding monsters this long after the boss appears
RATE_BASE = 0.75
RATE_GROWTH = 0.05      # per stage, added as a fraction to every node's rates


def stage_families(s):
    main = min(len(FAMILIES) - 2, round(s * 10 / (STAGE_COUNT - 1)))
    return main, main + 1


def stage_special(s):
    """The stage's extra monster: a nest, a split slime or a shooter, in turn, skipping a kind
    that the stage's other nodes already bring."""
    main, nxt = stage_families(s)
    taken = {ordinary_id(main, t) for t in range(3)} | {ordinary_id(nxt, t) for t in range(2)}
    options = [81 if s < 7 else (82 if s < 14 else 83),                 # nests
               ordinary_id(1, 1) if s < 10 else ordinary_id(1, 2),       # slimes
               ordinary_id(5, 1) if s < 10 else ordinary_id(8, 1)]       # shooters
    for k in range(len(options)):
        pick = options[(s + k) % len(options)]
        if pick not in taken:
            return pick
    raise SystemExit(f"stage {s}: no special monster left")


def level_time(s):
    return LEVEL_TIME0 + LEVEL_TIME_STEP * s


def stage_nodes(s):
    """(start, end, minSpeed, maxSpeed, monsterId) rows of stage s, in id order."""
    L = level_time(s)
    end = L + BOSS_TAIL
    main, nxt = stage_families(s)
    g = RATE_BASE + RATE_GROWTH * s
    r = lambda v: round(v * g, 3)
    return [
        (0, end, r(0.8), r(1.6), ordinary_id(main, 0)),
        (int(L * 0.2), end, r(0.2), r(0.8), ordinary_id(main, 1)),
        (int(L * 0.35), int(L * 0.7), r(0.5), r(1.5), ordinary_id(nxt, 0)),
        (int(L * 0.4), end, r(0.08), r(0.3), stage_special(s)),
        (int(L * 0.6), end, r(0.1), r(0.4), ordinary_id(main, 2)),
        (int(L * 0.75), end, r(0.3), r(1.0), ordinary_id(nxt, 1)),
    ]


def build_stages():
    levels, nodes = [], []
    for s in range(STAGE_COUNT):
        levels.append({"id": s, "mapPath": "Prefab/Map/BattleMap", "levelTime": level_time(s),
                       "bossId": boss_id(s)})
        for n, (start, end, lo, hi, mid) in enumerate(stage_nodes(s)):
            nodes.append({"id": s * 100 + 101 + n, "startTime": start, "endTime": end,
                          "minSpeed": float(lo), "maxSpeed": float(hi), "monsterId": mid})
    return levels, nodes


# ---------------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------------
def dump_table(name, rows):
    ids = [r["id"] for r in rows]
    if ids != sorted(set(ids)):
        raise SystemExit(f"{name}: ids must be unique and ascending")
    path = os.path.join(DATA_DIR, name + ".json")
    lines = [json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in rows]
    body = "{\"records\": [\n  " + ",\n  ".join(lines) + "\n]}\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(body)


def expected_stage(s, monsters, curve):
    """Expected monster count, experience and coins of a stage that lasts until the boss dies
    about 30 s after it appears (rates integrated over the nodes, drops at their mean)."""
    by_id = {m["id"]: m for m in monsters}
    drops = {d["id"]: d for d in build_drops()}
    horizon = level_time(s) + 30
    count, exp, coins = 0.0, 0.0, 0.0

    def add(mid, n):
        nonlocal count, exp, coins
        m = by_id[mid]
        count += n
        for item, p in zip(m["fallItem"], m["fallProbablity"]):
            d = drops[item]
            if d["type"] == EXP:
                exp += n * p * d["value"]
            else:
                coins += n * p * d["value"]
        if m["splitNum"] > 0:
            add(m["splitMonsterId"], n * m["splitNum"])

    for start, end, lo, hi, mid in stage_nodes(s):
        t1 = min(end, horizon)
        if t1 <= start:
            continue
        rate_at = lambda t: lo + (hi - lo) / (end - start) * (t - start)
        add(mid, (rate_at(start) + rate_at(t1)) / 2 * (t1 - start))
    return count, exp, coins, level_for_exp(int(exp), curve)


def main():
    os.makedirs(DATA_DIR, exist_ok=True)
    bullets = build_bullets()
    roles = build_roles()
    stars = build_stars()
    curve = build_levelups()
    awards = build_awards()
    drops = build_drops()
    monsters = build_monsters()
    levels, nodes = build_stages()
    dump_table("BulletTemplate", bullets)
    dump_table("RoleTemplate", roles)
    dump_table("RoleStarTemplate", stars)
    dump_table("RoleLevelUpTemplate", curve)
    dump_table("AwardTemplate", awards)
    dump_table("FallItemTemplate", drops)
    dump_table("MonsterTemplate", monsters)
    dump_table("OstraLevelTemplate", levels)
    dump_table("MonsterCreateNodeTemplate", nodes)
    dump_table("OstraStringTemplate",
               [{"id": i, "strchinese": zh, "strenglish": en} for i, (zh, en) in sorted(texts.items())])
    if "--report" in sys.argv:
        by_id = {m["id"]: m for m in monsters}
        print("stage  time  monsters  exp    coins  level  first-hp  late-elite-hp  boss-hp")
        for s in range(STAGE_COUNT):
            count, exp, coins, level = expected_stage(s, monsters, curve)
            main_f, _ = stage_families(s)
            print(f"{s + 1:5d} {level_time(s):5d} {count:9.0f} {exp:6.0f} {coins:6.0f} {level:6d}"
                  f" {by_id[ordinary_id(main_f, 0)]['hp']:9d} {by_id[ordinary_id(main_f, 2)]['hp']:14d}"
                  f" {by_id[boss_id(s)]['hp']:8d}")
        print("level  needExp")
        for row in curve:
            if row["id"] in (1, 5, 10, 15, 20, 25, 30, 40, 50, 60, 80, 99):
                print(f"{row['id']:5d} {row['needExp']:8d}")


if __name__ == "__main__":
    main()
