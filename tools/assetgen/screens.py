"""Writes the front end's screen templates (assets/UI/*.prefab.json) and their animation.

The screens are laid out here in code, on the 720 x 1280 portrait reference, so that every
template shares the same sizes, fonts and colours and a layout change is one edit. Art comes from
the Front atlas (assets-src/art/front), the switches from the UI atlas and the portraits from
Role_ShowA. Texts carry their Chinese wording and the text-table id that gives the English one
(OstraLocalText); tools/gen_tables.py holds both.
"""

import json
import os

GOLD = [1, 0.83, 0.25, 1]
CREAM = [1, 0.96, 0.85, 1]
INK = [0.14, 0.1, 0.2, 1]
WHITE = [1, 1, 1, 1]
MIDDLE, LEFT = 4, 3  # TextAnchor MiddleCenter, MiddleLeft


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [-2 * inset, -2 * inset]}


def image(sprite=None, color=None, raycast=False, aspect=False):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if aspect:
        c["preserveAspect"] = True
    return c


def text(s, size, color=CREAM, align=MIDDLE, best=None):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}
    if best:
        c.update({"resizeTextForBestFit": True, "resizeTextMinSize": best, "resizeTextMaxSize": size})
    return c


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def label(name, s, tid, size, r, color=CREAM, align=MIDDLE, best=None):
    comps = [r, text(s, size, color, align, best or max(14, size * 3 // 5))]
    if tid:
        comps.append({"type": "OstraLocalText", "textId": tid})
    return node(name, comps)


def button(name, r, sprite, caption=None, tid=0, size=40, color=INK, back=False, extra_children=None):
    comps = [r, image(sprite, raycast=True), {"type": "Button"}]
    if back:
        comps.append({"type": "UIBackButton"})
    children = []
    if caption is not None:
        children.append(label("Label", caption, tid, size, stretch(14), color))
    return node(name, comps, children + (extra_children or []))


def screen(name, component, children, fields=None):
    comp = {"type": component, **(fields or {})}
    return {"name": name,
            "components": [stretch(), {"type": "Canvas"}, {"type": "CanvasGroup"}, comp,
                           {"type": "Animator", "runtimeAnimatorController": "UI/ScreenPop"}],
            "children": children}


def backdrop(color, raycast=True):
    return node("Backdrop", [stretch(), image(color=color, raycast=raycast)])


def switch(name, pos):
    return node(name, [rect((0.5, 1), pos, (128, 64)), image("Textures/UI/SwitchOff", raycast=True),
                       {"type": "Switch", "OpenBG": f"{{P}}/{name}/OpenBG",
                               "ClosePos": f"{{P}}/{name}/ClosePos",
                        "OpenPos": f"{{P}}/{name}/OpenPos", "IconObj": f"{{P}}/{name}/Knob"}],
                [node("OpenBG", [stretch(), image("Textures/UI/SwitchOn")]),
                 node("ClosePos", [rect((0, 0), (12, 4), (56, 56), (0, 0))]),
                 node("OpenPos", [rect((0, 0), (60, 4), (56, 56), (0, 0))]),
                 node("Knob", [rect((0, 0), (12, 4), (56, 56), (0, 0)), image("Textures/UI/SwitchKnob")])])


def resolve(tree, prefix):
    """Fills the {P} placeholder of nested references with the path of their parent."""
    s = json.dumps(tree, ensure_ascii=False)
    return json.loads(s.replace("{P}", prefix))


def money(pos):
    return node("Money", [rect((1, 1), pos, (220, 64)), image("Textures/Front/MoneyPlate")],
                [label("Num", "0", 0, 34, rect((0, 0.5), (128, 0), (140, 52)), GOLD)])


def main_menu():
    wide, blue = "Textures/Front/ButtonWide", "Textures/Front/ButtonBlue"
    panel = node("MainUIPanel", [stretch()], [
        node("Sky", [stretch(), image(color=[0.16, 0.11, 0.31, 1], raycast=True)]),
        node("Background", [rect((0.5, 0.5), (0, 0), (720, 1280)),
                            image("Textures/Front/MenuBackground")]),
        node("Portal", [rect((0.5, 0.5), (0, 60), (300, 300))],
             [node("Hero", [stretch(), image("Textures/Role_ShowA/Warrior", aspect=True)])]),
        node("Title", [rect((0.5, 1), (0, -200), (600, 220)), image("Textures/Front/Title")]),
        money((-130, -56)),
        button("StartBtn", rect((0.5, 0), (0, 420), (420, 110)), wide, "开始游戏", 3001, 46),
        button("StageBtn", rect((0.5, 0), (-158, 292), (300, 100)), blue, "关卡", 3004, 40, CREAM),
        button("ShopBtn", rect((0.5, 0), (158, 292), (300, 100)), blue, "英雄", 3003, 40, CREAM),
        button("EndlessBtn", rect((0.5, 0), (0, 168), (420, 100)), blue, "无尽模式", 3002, 40, CREAM,
               extra_children=[node("Lock", [rect((0, 0.5), (52, 4), (50, 56)), image("Textures/Front/Lock")])]),
        node("LanguageBtn", [rect((0, 1), (110, -56), (190, 72)), image(blue, raycast=True),
                             {"type": "Button"}],
             [node("Icon", [rect((0, 0.5), (36, 2), (48, 48)), image("Textures/Front/IconLanguage")]),
              label("Label", "中文", 3029, 30, rect((0, 0.5), (116, 2), (120, 56)), CREAM)]),
    ])
    return screen("OstraMainUI", "OstraMainUI", [panel], {
        "MainUIPanel": "MainUIPanel", "stageBtn": "MainUIPanel/StageBtn",
        "portalParticle": "MainUIPanel/Portal", "startBtn": "MainUIPanel/StartBtn",
        "endlessBtn": "MainUIPanel/EndlessBtn", "shopBtn": "MainUIPanel/ShopBtn",
        "languageBtn": "MainUIPanel/LanguageBtn", "moneyText": "MainUIPanel/Money/Num",
        "heroImage": "MainUIPanel/Portal/Hero", "endlessLock": "MainUIPanel/EndlessBtn/Lock"})


def stage_item(component):
    return node("StageGo", [rect((0.5, 0.5), (0, 0), (132, 132)), image("Textures/Front/StageTile",
            raycast=True),
                            {"type": "Button"},
                            {"type": component, "btn": "StageGo", "levelText": "StageGo/Num",
                             "starGroup": "StageGo/Stars", "lockNode": "StageGo/Lock"}],
                [label("Num", "1", 0, 60, rect((0.5, 0.5), (0, 4), (110, 90)), WHITE),
                 node("Stars", [rect((0.5, 0), (0, 14), (100, 26))],
                      [node(f"Star{i}", [rect((0.5, 0.5), (-34 + 34 * i, 0), (26, 26)),
                              image("Textures/Front/Star")])
                       for i in range(3)], active=False),
                 node("Lock", [stretch(), image("Textures/Front/StageTileLocked")])],
                active=False)


def header(title, tid, back_name, x=0, width=440):
    return [label("Title", title, tid, 52, rect((0.5, 1), (x, -84), (width, 84)), GOLD, best=30),
            button(back_name, rect((0, 1), (74, -84), (96, 96)), "Textures/Front/ButtonBack", back=True)]


def stage_list():
    root = stage_item("OstraStageItem")
    # The item template's references name it from the screen's root.
    root = resolve(root, "")
    children = [backdrop([0.09, 0.08, 0.18, 0.96])] + header("选择关卡", 3006, "ReturnBtn") + [
        node("StageRoot", [rect((0.5, 0.5), (0, -50), (600, 756)),
                           {"type": "GridLayoutGroup", "cellSize": [132, 132], "spacing": [24, 24],
                            "constraint": 1, "constraintCount": 4, "childAlignment": 1}]),
        root]
    return screen("OstraStageUI", "OstraStageUI", children,
                  {"returnBtn": "ReturnBtn", "stageRoot": "StageRoot", "stageGo": "StageGo"})


def stage_land():
    # Twenty slots along a path that winds up the map, bottom to top.
    slots = []
    for i in range(20):
        row, col = divmod(i, 4)
        x = (-225 + 150 * col) if row % 2 == 0 else (225 - 150 * col)
        slots.append(node(f"Pos{i + 1}", [rect((0.5, 0), (x, 150 + 200 * row), (132, 132))]))
    item = stage_item("OstraStageLandItem")
    children = [node("Sky", [stretch(), image(color=[0.16, 0.11, 0.31, 1], raycast=True)]),
                node("Background", [rect((0.5, 0.5), (0, 0), (720, 1280)),
                        image("Textures/Front/MenuBackground")])]
    children += header("选择关卡", 3006, "ReturnBtn")
    children += [node("PosRoot", [stretch()], slots), item]
    return screen("OstraStageLandUI", "OstraStageLandUI", children,
                  {"returnBtn": "ReturnBtn", "posRoot": "PosRoot", "stageGo": "StageGo"})


def role_item():
    stars = []
    for i in range(5):
        x = 190 + 27 * i
        stars.append(node(f"Empty{i}", [rect((0, 0), (x, 32), (26, 26)), image("Textures/Front/StarEmpty")]))
    for i in range(5):
        x = 190 + 27 * i
        stars.append(node(f"Star{i}", [rect((0, 0), (x, 32), (26, 26)), image("Textures/Front/Star")]))
    card = {"name": "OstraRoleItem",
            "components": [rect((0.5, 0.5), (0, 0), (330, 180)), image("Textures/Front/HeroCard",
                    raycast=True),
                           {"type": "Button"},
                           {"type": "OstraRoleItem", "charImage": "Portrait", "selectImage": "Select",
                            "animImage": "Anim", "charText": "Desc", "nameText": "Name",
                            "starImage": [f"Star{i}" for i in range(5)], "lockPanel": "LockPanel",
                            "selectButton": "."}],
            "children": [
                node("Portrait", [rect((0, 0), (88, 90), (144, 144)),
                        image("Textures/Role_ShowA/Warrior", aspect=True)]),
                label("Name", "", 0, 28, rect((0, 0), (245, 146), (146, 38)), GOLD, best=16),
                label("Desc", "", 0, 16, rect((0, 0), (245, 90), (150, 74)), CREAM, best=8),
                *stars,
                node("LockPanel", [stretch(), image(color=[0.05, 0.04, 0.1, 0.62])],
                     [node("Lock", [rect((0, 0), (88, 90), (72, 80)), image("Textures/Front/Lock")])]),
                node("Select", [stretch(), image("Textures/Front/CardSelect")], active=False),
                node("Anim", [stretch(), image("Textures/Front/CardHighlight")], active=False),
            ]}
    return card


def role_shop():
    children = [backdrop([0.1, 0.09, 0.2, 1])] + header("英雄商店", 3007, "CloseBtn", -50, 300) + [
        money((-130, -84)),
        node("RoleList", [rect((0.5, 1), (0, -140), (676, 948), (0.5, 1)),
                          {"type": "GridLayoutGroup", "cellSize": [330, 180], "spacing": [16, 12],
                           "constraint": 1, "constraintCount": 2, "childAlignment": 1}]),
        button("RollRoleBtn", rect((0.5, 0), (0, 96), (420, 110)), "Textures/Front/ButtonWide", "抽取英雄 500",
               3008, 42),
    ]
    return screen("OstraRoleShop", "OstraRoleShop", children,
                  {"closeBtn": "CloseBtn", "roleList": "RoleList", "RollRoleBtn": "RollRoleBtn",
                   "moneyText": "Money/Num"})


def settings():
    rows = []
    for i, (key, zh, tid, icon) in enumerate([("Sound", "音效", 3010, "IconSound"), ("Music", "音乐",
            3011, "IconMusic"),
                                              ("Vibration", "震动", 3012, "IconVibration"),
                                              ("Language", "语言", 3013, "IconLanguage")]):
        y = -180 - 118 * i
        rows.append(node(f"{key}Icon", [rect((0.5, 1), (-220, y), (64, 64)),
                image(f"Textures/Front/{icon}")]))
        rows.append(label(f"{key}Label", zh, tid, 38, rect((0.5, 1), (-50, y), (220, 64)), CREAM, LEFT))
        if key != "Language":
            rows.append(switch(f"{key}Switch", (180, y)))
    rows.append(node("LanguageBtn", [rect((0.5, 1), (180, -180 - 118 * 3), (200, 80)),
                                     image("Textures/Front/ButtonBlue", raycast=True), {"type": "Button"}],
                     [label("Label", "中文", 3029, 34, stretch(10), CREAM)]))
    panel = node("Panel", [rect((0.5, 0.5), (0, 0), (620, 860)), image("Textures/Front/BigPanel",
            raycast=True)],
                 [label("Title", "设置", 3009, 46, rect((0.5, 1), (0, -42), (280, 70)), INK)] + rows + [
                     button("ReturnBtn", rect((0.5, 0), (0, 190), (420, 110)),
                             "Textures/Front/ButtonWide", "继续游戏",
                            3014, 44, back=True),
                     button("QuitBtn", rect((0.5, 0), (0, 68), (300, 100)),
                             "Textures/Front/ButtonBlue", "退出战斗",
                            3015, 38, CREAM)])
    panel = resolve(panel, "Panel")
    return screen("OstraSettingsUI", "OstraSettingsUI", [backdrop([0, 0, 0, 0.62]), panel],
                  {"returnBtn": "Panel/ReturnBtn", "quitBtn": "Panel/QuitBtn",
                          "soundSwitch": "Panel/SoundSwitch",
                   "musicSwitch": "Panel/MusicSwitch", "vibrationSwitch": "Panel/VibrationSwitch",
                   "languageBtn": "Panel/LanguageBtn"})


def result(name, won):
    art = "WinPanel" if won else "FailPanel"
    title, title_id = ("胜利", 3016) if won else ("失败", 3017)
    play, play_id = ("下一关", 3018) if won else ("再来一次", 3019)
    panel = node("Panel", [rect((0.5, 0.5), (0, 40), (620, 720)), image(f"Textures/Front/{art}",
            raycast=True)], [
        label("Title", title, title_id, 60, rect((0.5, 1), (0, -70), (380, 90)), INK if won else WHITE),
        label("TimeLabel", "存活时间", 3022, 36, rect((0.5, 1), (-120, -250), (250, 64)), CREAM, LEFT),
        label("RecordTime", "0秒", 0, 42, rect((0.5, 1), (140, -250), (220, 64)), GOLD),
        label("KillLabel", "击杀", 3021, 36, rect((0.5, 1), (-120, -350), (250, 64)), CREAM, LEFT),
        label("RecordMonster", "0", 0, 42, rect((0.5, 1), (140, -350), (220, 64)), GOLD),
        button("PlayOnBtn", rect((0.5, 0), (0, 190), (420, 110)), "Textures/Front/ButtonWide", play,
                play_id, 44),
        button("ReturnBtn", rect((0.5, 0), (0, 66), (300, 100)), "Textures/Front/ButtonBlue", "主菜单", 3020, 38,
               CREAM, back=True),
    ])
    return screen(name, name, [backdrop([0, 0, 0, 0.62]), panel],
                  {"RecordMonster": "Panel/RecordMonster", "RecordTime": "Panel/RecordTime",
                   "playOnBtn": "Panel/PlayOnBtn", "returnBtn": "Panel/ReturnBtn"})


ANIMATION = {"defaultState": "Idle", "states": [
    {"name": "Idle", "loop": True, "length": 1.0, "scale": [[0, 1], [1, 1]], "alpha": [[0, 1], [1, 1]]},
    {"name": "Open", "length": 0.2, "scale": [[0, 0.92], [0.2, 1]], "alpha": [[0, 0], [0.2, 1]]},
    {"name": "Close", "length": 0.15, "scale": [[0, 1], [0.15, 0.92]], "alpha": [[0, 1], [0.15, 0]]}]}


def write(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(obj, ensure_ascii=False, indent=1) + "\n")


def build(root, log=print):
    out = os.path.join(root, "assets", "UI")
    templates = {"OstraMainUI": main_menu(), "OstraStageUI": stage_list(), "OstraStageLandUI": stage_land(),
                 "OstraRoleItem": role_item(), "OstraRoleShop": role_shop(), "OstraSettingsUI": settings(),
                 "OstraLevelSuccessUI": result("OstraLevelSuccessUI", True),
                 "OstraLevelFailUI": result("OstraLevelFailUI", False)}
    for name, tree in templates.items():
        write(os.path.join(out, name + ".prefab.json"), tree)
    write(os.path.join(out, "ScreenPop.controller.json"), ANIMATION)
    log(f"screens: {len(templates)} templates in assets/UI")
