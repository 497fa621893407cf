#!/usr/bin/env python3
"""Writes the window layouts under assets/ui (standard library only).

Canvas: 1080 units wide, y up, at least 1920 tall; on a phone taller than 9:16 it grows
taller (1080 x 2340 at 19.5:9), in a landscape window it stays a centred 1080 x 1920
column. Every window is a full-screen rectangle whose children are laid out by anchors,
and a control keeps its anchored position when the canvas changes shape, so:
  - what belongs to the top edge is anchored to it (anchor=TOP or TOP_LEFT/TOP_RIGHT);
  - what belongs to the bottom edge is anchored to it (anchor=BOTTOM);
  - pop-ups and everything else sit at the centre (the default) and stay centred;
  - backgrounds stretch (stretch=True) and fill any shape.
Positions are measured from the anchor: y = -96 with anchor TOP is 96 units below the
top edge. The control paths the code looks up are the node names below; keep them when
editing. Text in a fixed box uses fit_text() so a long value shrinks onto one line.
Run: python3 scripts/make_layouts.py
"""

import json
import os

import floor_types
import prefab_parts

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")
UI_LAYER = 5
SPRITE = "Atlas/UI/"

WHITE = "#FFFFFF"
DARK = "#1B2033"
GOLD = "#FFD84A"
CREAM = "#FFF6DC"
BROWN = "#5A3A1A"

# Anchors (x, y) in the parent's rectangle; see the module text.
TOP = (0.5, 1.0)
TOP_LEFT = (0.0, 1.0)
TOP_RIGHT = (1.0, 1.0)
BOTTOM = (0.5, 0.0)
CENTRE = (0.5, 0.5)


def rect(size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False, inset=0):
    if stretch:
        return {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "sizeDelta": [-2 * inset, -2 * inset], "anchoredPosition": [0, 0]}
    return {"type": "UIRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(sprite=None, color=WHITE, raycast=True):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = SPRITE + sprite
    return c


def text(value, size=40, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}


def fit_text(value, size=40, color=WHITE, align="MiddleCenter", min_size=None):
    """A text in a fixed box: one line, shrunk from `size` down to `min_size` to fit."""
    t = text(value, size, color, align)
    t.update({"bestFit": True, "minSize": min_size if min_size is not None else max(12, size // 2)})
    return t


def node(name, *components, children=None, active=True, position=None, rotation=None):
    n = {"name": name, "layer": UI_LAYER, "components": list(components)}
    if not active:
        n["active"] = False
    if position is not None:
        n["position"] = list(position)
    if rotation is not None:
        n["rotation"] = list(rotation)
    if children:
        n["children"] = children
    return n


def window_info(**settings):
    info = {"type": "WindowInfo"}
    info.update(settings)
    return info


def window(name, info, children):
    return node(name, rect(stretch=True), info, {"type": name}, children=children)


def finger(name, pos, anchor=(0.5, 0.5), rotation=None, active=False):
    bob = {"type": "Animator", "defaultState": "Tap",
           "states": {"Tap": {"kind": "Bob", "duration": 0.8, "loop": True, "amount": [0, 18, 0]}}}
    # The fade group lets the main screen hide a finger under a window without changing
    # whether it is shown.
    return node(name, rect((110, 138), pos, anchor, (0.3, 0.95)), image("finger", raycast=False), bob, fade(),
                active=active, rotation=rotation)


def fade():
    return {"type": "FadeGroup", "alpha": 1, "blocksRaycasts": False}


def label(name, value, size, pos=(0, 0), box=(400, 80), color=WHITE, anchor=(0.5, 0.5), align="MiddleCenter",
          fit=False):
    return node(name, rect(box, pos, anchor), (fit_text if fit else text)(value, size, color, align))


def caption(name, value, size, pos, box, color):
    """A button's caption outside its picture: a ray target, so a tap on the word is a tap
    on the button."""
    part = label(name, value, size, pos, box, color, fit=True)
    part["components"][1]["raycastTarget"] = True
    return part


# ---------------------------------------------------------------- parts

def mask_part():
    return node("WindowMask", rect(stretch=True), image("white", "#05070DB0"))


def close_part():
    return node("WindowClose", rect(stretch=True), image("white", "#00000000"), {"type": "Button"})


def ui_root():
    layers = [("NormalCanvas", 10), ("ModalCanvas", 20), ("TipCanvas", 30), ("SystemCanvas", 40)]
    children = [node(n, {"type": "UIRoot", "sortOrder": order}) for n, order in layers]
    children.append(node("UICamera", {"type": "Camera", "orthographic": True, "orthographicSize": 960,
                                      "near": 0.3, "far": 3000}, active=False, position=(0, 0, -1000)))
    return node("UIRoot2D", {"type": "UIRootTwoD", "normalCanvas": "NormalCanvas", "modalCanvas": "ModalCanvas",
                             "tipCanvas": "TipCanvas", "systemCanvas": "SystemCanvas"}, children=children)


# ---------------------------------------------------------------- main screen

SLOT_X = [-410, -205, 0, 205, 410]
# Player level each slot opens at; a slot a new player already has shows its add button.
SLOT_UNLOCK_LEVEL = [0, 3, 8, 15, 25]
START_LEVEL = 1


def slot(index):
    unlocked = SLOT_UNLOCK_LEVEL[index] <= START_LEVEL
    return node("Slot%d" % index, rect((190, 236), (SLOT_X[index], 0)), image("slot"), children=[
        node("imgOrder", rect((150, 150), (0, 18)), image("order/Sword-2", raycast=False), active=False),
        node("imgNum", rect((150, 50), (0, -88)), image("num_badge", raycast=False),
             {"type": "Animator", "defaultState": "Idle",
              "states": {"Idle": {"kind": "None"}, "NumAdd": {"kind": "ScalePulse", "duration": 0.3,
                                                              "amount": [0.35, 0.35, 0]}}},
             active=False, children=[label("txtNum", "0/0", 36, box=(140, 50), fit=True)]),
        node("btnAdd", rect((120, 120), (0, 12)), image("btn_add"), {"type": "Button"}, active=unlocked, children=[
            caption("Text", "ORDER", 30, (0, -86), (180, 40), BROWN)]),
        node("btnLock", rect((120, 120), (0, 12)), image("btn_lock"), {"type": "Button"}, active=not unlocked,
             children=[caption("Text", "LV%d" % SLOT_UNLOCK_LEVEL[index], 34, (0, -86), (180, 44), BROWN)]),
        finger("Finger", (40, -30)),
    ])


def order_panel():
    # Anchored to the bottom edge: lowered, its top 310 units above it; raised (the code
    # lifts it by its own height), its lower edge on the bottom edge.
    return node("OrderBG", rect((1080, 1010), (0, 310), BOTTOM, (0.5, 1.0)), image("order_panel"), children=[
        node("imgTray", rect((764, 664), (3, -638), (0.5, 1.0)), image("tray", raycast=False)),
        # Tray weapons: a column's weapon enters at x = WeaponPos, y = -730 (its bottom-left)
        # and falls to the tray floor at y = -1276 (7 rows of 91 units above it).
        node("Weapon", rect((0, 0), (0, 319), (0.5, 1.0))),
        tray_walls(),
        node("imgOrderBG", rect((1050, 276), (0, -20), (0.5, 1.0), (0.5, 1.0)), image("slot_row"),
             children=[slot(i) for i in range(5)]),
        node("btnUP", rect((220, 96), (0, -4), (0.5, 1.0), (0.5, 0.0)), image("tab"), {"type": "Button"}, children=[
            node("UP", rect((64, 64), (0, 6)), image("arrow", raycast=False))]),
        finger("imgUpFinger", (60, 20), (0.5, 1.0)),
        glide_finger("imgFinger", (0, -600), (0.5, 1.0)),
    ])


def glide_finger(name, pos, anchor):
    """A finger the code moves about: the tap animation runs on its picture, so the
    node itself stays where the code puts it."""
    picture = finger("img", (0, 0), active=True)
    return node(name, rect((0, 0), pos, anchor), fade(), children=[picture], active=False)


# ---------------------------------------------------------------- weapon tray

TRAY_CELL = 91.0                 # one grid cell in the tray container's units
TRAY_FLOOR_Y = -1276.0           # top of the tray floor (bottom of row 6)
TRAY_LEFT, TRAY_RIGHT = -361.0, 370.0   # inner faces of the side walls
WEAPON_SCALE = 0.8502502         # local scale every arriving weapon gets
# Per floor type: name, footprint (columns, rows) and where its level images sit.
WEAPON_SHAPES = [(t.name, t.columns, t.rows, t.image_offset) for t in floor_types.TYPES]


def static_body(name, center, size):
    return node(name, rect((0, 0), center), {"type": "Body2D", "bodyType": "static", "size": list(size)})


def tray_walls():
    """The tray's floor and side walls, in the same space as the weapon container."""
    wall_h, wall_y = 1200, TRAY_FLOOR_Y + 500
    return node("TrayWalls", rect((0, 0), (0, 319), (0.5, 1.0)), children=[
        static_body("Floor", (0.5 * (TRAY_LEFT + TRAY_RIGHT), TRAY_FLOOR_Y - 50), (1000, 100)),
        static_body("WallLeft", (TRAY_LEFT - 50, wall_y), (100, wall_h)),
        static_body("WallRight", (TRAY_RIGHT + 50, wall_y), (100, wall_h)),
    ])


def tray_weapon(type_name, columns, rows, offset):
    """Template "UI/img<Type>": one image per level "0".."4", a falling body, a pick box.
    Local units; the arrival scales the object by WEAPON_SCALE, so a cell is 91 / scale."""
    cell = TRAY_CELL / WEAPON_SCALE
    width, height = columns * cell, rows * cell
    # A little narrower than its columns, so neighbouring columns never touch.
    body = {"type": "Body2D", "bodyType": "dynamic", "fixedRotation": True, "friction": 0.2,
            "size": [width - 8 / WEAPON_SCALE, height - 1 / WEAPON_SCALE], "center": [width / 2, height / 2]}
    pick = {"type": "Collider", "shape": "box", "center": [width / 2, height / 2, 0], "size": [width, height, 40]}
    root = {"type": "UIRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0, 0],
            "sizeDelta": [width, height], "anchoredPosition": [0, 0]}
    images = [node(str(level), {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                                "sizeDelta": [2 * offset[0], 2 * offset[1]], "anchoredPosition": list(offset)},
                   image("weapon/%s-%d" % (type_name, level + 1), raycast=False), active=level == 0)
              for level in range(5)]
    return node("img" + type_name, root, body, pick, children=images)


def hud():
    level = node("imgEXP", rect((390, 50), (200, -96), (0.0, 1.0), (0.0, 0.5)), image("bar_bg"), children=[
        node("imgEXP", {"type": "UIRect", "anchorMin": [0.19, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                        "sizeDelta": [-8, -10], "anchoredPosition": [0, 0]},
             {"type": "Image", "sprite": SPRITE + "bar_fill", "raycastTarget": False, "imageType": "filled",
              "fillMethod": "horizontal",
              "fillAmount": 0}),
        node("badge", rect((156, 156), (0, 0), (0.0, 0.5)), image("badge", raycast=False)),
        # Inside the badge's ring: "LV1000" shrinks rather than touch it.
        node("txtLevel", rect((100, 64), (0, 2), (0.0, 0.5)), fit_text("LV1", 44, WHITE, min_size=18)),
        label("txtTitle", "FORGE MASTER", 30, (260, 48), (330, 44), GOLD, (0.0, 0.5), "MiddleLeft"),
        # The one experience bar: its trough says what it measures.
        label("txtTag", "EXP", 26, (-56, 0), (80, 40), CREAM, (1.0, 0.5), "MiddleRight"),
    ])
    # Up to ten digits at full size; longer counts are shortened, fractions shrink to fit.
    money = node("imgMoney", rect((390, 84), (-40, -96), TOP_RIGHT, (1.0, 0.5)), image("money_bg"), children=[
        node("imgCoin", rect((100, 100), (0, 0), (0.0, 0.5)), image("coin", raycast=False)),
        node("txtMoney", rect((270, 84), (-24, 0), (1.0, 0.5), (1.0, 0.5)), fit_text("0", 44, GOLD, "MiddleRight")),
    ])
    upgrade = node("btnUpgrade", rect((150, 150), (-52, -250), (1.0, 1.0), (1.0, 0.5)), image("btn_upgrade"),
                   {"type": "Button"}, children=[
                       # The word beside the round button is part of it.
                       node("imgLabel", rect((210, 60), (-175, 0)), image("tip_bg"), children=[
                           label("Text", "UPGRADE", 34, (0, 0), (200, 56), WHITE)]),
                       finger("UpgradeFinger", (-20, -40), rotation=(0, 0, 0))])
    return level, money, upgrade


def battle_window():
    level, money, upgrade = hud()
    synthesis = node("Synthesis", rect((10, 10)), {"type": "ParticleSystem", "color": GOLD, "count": 24, "size": 18,
                                                   "speed": 420, "lifetime": 0.45, "duration": 0,
                                                   "playOnAwake": True})
    # A ray target, so a drag that starts on the bar does not pan the camera.
    top = node("imgTop", {"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                          "sizeDelta": [0, 200], "anchoredPosition": [0, 0]}, image("hud_bar"))
    # Paid coins on their way to the counter; the code places them, above everything else.
    flight = node("CoinFlight", rect(stretch=True), active=False, children=[
        node("imgCoin%d" % k, rect((72, 72)), image("coin", raycast=False), active=False) for k in range(8)])
    root = node("Root", rect(stretch=True), children=[top, level, money, order_panel(), upgrade, synthesis, flight])
    info = window_info(windowType="Normal", openAnimType="None", closeAnimType="None", group=1)
    root["children"].append(setting_button())
    return window("BattleWindow", info, [root])


# ---------------------------------------------------------------- pop-ups

def get_window():
    building = node("Building", rect((600, 260), (0, 10)), children=[
        node("imgCoin", rect((110, 110), (-170, 60)), image("coin", raycast=False)),
        node("txtCoin", rect((300, 100), (40, 60)), fit_text("0", 64, BROWN, "MiddleLeft")),
        node("imgEXP", rect((100, 100), (-170, -70)), image("exp", raycast=False)),
        node("txtEXP", rect((300, 100), (40, -70)), fit_text("0", 64, "#2F6FD0", "MiddleLeft")),
    ])
    background = node("background", rect((820, 720), (0, 40)), image("popup"), children=[
        node("ribbon", rect((760, 150), (0, 330)), image("ribbon", raycast=False), children=[
            label("txtTitle", "ORDER COMPLETE!", 52, (0, 6), (700, 90))]),
        label("txtReward", "Your reward", 40, (0, 190), (600, 60), BROWN),
        building,
    ])
    # Inside the card, clear of its lower edge.
    close = node("btnClose", rect((380, 130), (0, -220)), image("btn_green"), {"type": "Button"}, children=[
        label("Text", "COLLECT", 50, (0, 4), (360, 100))])
    root = node("Root", rect(stretch=True), children=[background, close])
    info = window_info(windowType="Modal", openAnimType="ScaleAndAlpha", closeAnimType="Scale", animTime=0.25,
                       mask=True, closeOnEmpty=True, group=2)
    return window("GetWindow", info, [root])


def away_window():
    """The "welcome back" window: the time away, the coins earned meanwhile, COLLECT and the
    rewarded ad's double button (shown only while an ad is loaded)."""
    reward = node("Reward", rect((600, 150), (0, -70)), children=[
        node("imgCoin", rect((120, 120), (-190, 0)), image("coin", raycast=False)),
        node("txtCoin", rect((380, 120), (60, 0)), fit_text("+0", 80, BROWN, "MiddleLeft"))])
    background = node("background", rect((820, 640), (0, 80)), image("popup"), children=[
        node("ribbon", rect((760, 150), (0, 290)), image("ribbon", raycast=False), children=[
            label("txtTitle", "WELCOME BACK!", 52, (0, 6), (700, 90))]),
        label("txtAway", "You were away 0s", 44, (0, 150), (720, 70), BROWN, fit=True),
        label("txtHint", "Your forge kept working:", 36, (0, 70), (720, 60), BROWN, fit=True),
        reward])
    collect = node("btnCollect", rect((380, 130), (0, -250)), image("btn_green"), {"type": "Button"}, children=[
        label("Text", "COLLECT", 50, (0, 4), (360, 100))])
    double = node("btnDouble", rect((520, 120), (0, -400)), image("btn_blue"), {"type": "Button"}, children=[
        label("Text", "WATCH AD  x2", 46, (0, 4), (500, 100), fit=True)], active=False)
    root = node("Root", rect(stretch=True), children=[background, collect, double])
    info = window_info(windowType="Modal", openAnimType="ScaleAndAlpha", closeAnimType="Scale", animTime=0.25,
                       mask=True)
    return window("AwayWindow", info, [root])


def tip_window():
    anim = {"type": "Animator", "defaultState": "Show",
            "states": {"Show": {"kind": "Grow", "duration": 0.2, "amount": [0.6, 0.6, 1]},
                       "Close": {"kind": "Move", "duration": 0.5, "amount": [0, 90, 0]}},
            "triggers": {"Close": "Close"}}
    bg = node("imgBG", rect((860, 130), (0, 500)), image("tip_bg", raycast=False), anim, children=[
        node("txtTitle", rect((800, 110), (0, 0)), fit_text("", 48, WHITE))])
    close = node("btnClose", rect((860, 130), (0, 500)), image("white", "#00000000"), {"type": "Button"})
    root = node("Root", rect(stretch=True), children=[bg, close])
    info = window_info(windowType="Tips", openAnimType="Alpha", closeAnimType="Alpha", animTime=0.2)
    return window("MsgTipWindow", info, [root])


def loading_window():
    root = node("Root", rect(stretch=True), image("loading_bg"), children=[
        label("txtTitle", "FORGEYARD", 120, (0, 260), (1000, 160), GOLD),
        label("txtSub", "Mine  -  Melt  -  Forge  -  Trade", 40, (0, 140), (1000, 60), CREAM),
        label("txtLoading", "Loading...", 48, (0, -520), (600, 80), WHITE),
    ])
    info = window_info(windowType="System", openAnimType="None", closeAnimType="Alpha", animTime=0.4, group=1)
    return window("LoadingWindow", info, [root])


def main_window():
    info = window_info(windowType="Normal", group=1)
    return window("MainWindow", info, [node("Root", rect(stretch=True))])


# Rows of the settings window, top to bottom: node name, caption, the line under it.
SETTING_ROWS = [("Sound", "Sound", ""), ("Music", "Music", ""), ("Vibration", "Vibration", "On phones"),
                ("BatterySaver", "Battery saver", "Fewer frames while idle")]


def setting_switch():
    """A switch the code sets: a white track it tints, the knob and the state it moves."""
    return node("btnSwitch", rect((160, 80), (270, 0)), image("switch_track"), {"type": "Button"}, children=[
        node("imgKnob", rect((72, 72), (40, 0)), image("switch_knob", raycast=False)),
        label("txtState", "ON", 28, (-24, 0), (80, 44), WHITE, fit=True)])


def setting_row(index, name, caption, hint):
    children = [label("txtName", caption, 46, (-110, 12 if hint else 0), (460, 64), BROWN, align="MiddleLeft")]
    if hint:
        children.append(label("txtHint", hint, 28, (-110, -34), (460, 40), "#8A6A3A", align="MiddleLeft"))
    children.append(setting_switch())
    return node(name, rect((720, 120), (0, 170 - 130 * index)), children=children)


def setting_window():
    background = node("background", rect((820, 760), (0, 40)), image("popup"), children=[
        node("ribbon", rect((700, 140), (0, 350)), image("ribbon", raycast=False), children=[
            label("txtTitle", "SETTINGS", 56, (0, 6), (640, 90))]),
        *[setting_row(i, *row) for i, row in enumerate(SETTING_ROWS)],
        node("btnClose", rect((110, 110), (380, 350)), image("btn_close"), {"type": "Button"}),
    ])
    root = node("Root", rect(stretch=True), children=[background])
    info = window_info(windowType="Modal", openAnimType="ScaleAndAlpha", closeAnimType="Scale", animTime=0.25,
                       mask=True, closeOnEmpty=True, group=2)
    return window("SettingWindow", info, [root])


def setting_button():
    """The main screen's gear, under the top bar on the left (the upgrade button's mirror)."""
    return node("btnSetting", rect((120, 120), (40, -250), TOP_LEFT, (0.0, 0.5)), image("btn_setting"),
                {"type": "Button"})


# ---------------------------------------------------------------- order board

ORDER_CARD_Y = [390, 0, -390]


def order_card(index):
    number = node("number", rect((130, 56), (-110, -118)), image("num_badge", raycast=False), children=[
        label("txtNum", "0", 40, box=(130, 56))])
    reward = node("Reward", rect((440, 70), (230, -20)), children=[
        node("imgEXP", rect((64, 64), (-190, 0)), image("exp", raycast=False)),
        label("txtEXP", "0", 44, (-85, 0), (130, 64), "#2F6FD0", align="MiddleLeft"),
        node("imgCoin", rect((64, 64), (10, 0)), image("coin", raycast=False)),
        label("txtCoin", "0", 44, (150, 0), (200, 64), BROWN, align="MiddleLeft"),
    ])
    accept = node("btnAccept", rect((230, 92), (325, -120)), image("btn_green"), {"type": "Button"}, children=[
        label("Text", "ACCEPT", 40, (0, 3), (210, 80)), finger("Finger", (20, -20))])
    return node("Card%d" % index, rect((940, 360), (0, ORDER_CARD_Y[index])), image("popup_wide"), children=[
        node("buyers", rect((220, 220), (-330, 0)), image("buyers/1", raycast=False)),
        node("imgWeapon", rect((170, 170), (-110, 40)), image("order/Sword-2", raycast=False)),
        number,
        label("txtTitle", "Purchase:Sword", 46, (230, 115), (440, 64), BROWN, align="MiddleLeft"),
        label("txtContent", "LV2 Sword x5", 40, (230, 55), (440, 60), "#8A6A3A", align="MiddleLeft"),
        reward,
        accept,
    ])


def order_window():
    background = node("background", rect((1020, 1460), (0, -20)), image("popup"), children=[
        node("ribbon", rect((800, 150), (0, 700)), image("ribbon", raycast=False), children=[
            label("txtTitle", "ORDERS", 60, (0, 6), (700, 90))]),
        node("Order", rect((940, 1200), (0, -40)), children=[order_card(i) for i in range(3)]),
        label("txtEmpty", "No buyer wants anything yet.", 48, (0, 0), (900, 120), BROWN),
        node("btnClose", rect((110, 110), (470, 690)), image("btn_close"), {"type": "Button"}),
    ])
    root = node("Root", rect(stretch=True), children=[background])
    info = window_info(windowType="Modal", openAnimType="ScaleAndAlpha", closeAnimType="Scale", animTime=0.25,
                       mask=True, closeOnEmpty=True, group=2)
    return window("OrderWindow", info, [root])


# ---------------------------------------------------------------- upgrade window

MUTED = "#8A6A3A"
NEXT_GREEN = "#2E8A16"
INK = "#3A2A1A"
TAB_SPRITE = "card"
LINE_SIZE = (900, 250)
LINE_GAP = 16
FLOOR_LINES = floor_types.NAMES
# Efficiency lines: name, title, caption of the figure, stars (at most the line's highest level).
BUILDING_LINES = [("Mine", "MINE", "Tunnels worked", 3), ("Miners", "MINERS", "Dig time", 4),
                  ("Minecar", "MINECARS", "Cart capacity", 4), ("Meltingfurnace", "MELTING FURNACE", "Melt time", 2)]


def level_bar(stars):
    width = 352
    star_nodes = [node("star%d" % k, rect((46, 46), (-width / 2 + width * k / stars, 0)), image("star", raycast=False))
                  for k in range(1, stars + 1)]
    bar = node("imgProgress", rect((width, 24), (0, -46)),
               {"type": "Image", "sprite": SPRITE + "bar_fill", "raycastTarget": False, "imageType": "filled",
                "fillMethod": "horizontal", "fillAmount": 0}, children=star_nodes)
    return node("LV", rect((360, 44), (-10, 40)), text("Level 1", 32, INK, "MiddleLeft"), children=[
        node("imgProgressBG", rect((width + 8, 32), (0, -46)), image("bar_bg", raycast=False)), bar])


def price_button(name, caption, active):
    return node(name, rect((230, 116), (320, -20)), image("btn_green"), {"type": "Button"}, active=active, children=[
        label("Text", caption, 36, (0, 24), (220, 48)),
        node("imgCoin", rect((44, 44), (-62, -22)), image("coin", raycast=False)),
        label("txtCoin", "0", 32, (36, -22), (160, 46), GOLD, align="MiddleLeft")])


def figure(caption, value_name, x, box=(260, 36)):
    return [label("txt%sTitle" % value_name, caption, 26, (x, -52), box, MUTED, align="MiddleLeft"),
            label(value_name, "", 38, (x, -86), box, INK, align="MiddleLeft")]


def line_node(name, index, children):
    top = -10 - index * (LINE_SIZE[1] + LINE_GAP)
    return node(name, rect(LINE_SIZE, (0, top), (0.5, 1.0), (0.5, 1.0)), image("card"), children=children)


def floor_line(index, kind):
    weapon = node("imgWeapon", rect((160, 160), (-340, 10)), image("order/%s-1" % kind, "#2A2A33", raycast=False),
                  children=[label("imgWeapon", "?", 96, (0, 0), (160, 160), CREAM)])
    nxt = node("imgNextWeapon", rect((72, 72), (-232, 74)), image("order/%s-1" % kind, raycast=False), children=[
        label("Text", "NEXT", 20, (0, -46), (80, 26), MUTED)])
    before = FLOOR_LINES[index - 1].upper() if index > 0 else ""
    lock = node("imgLock", rect(stretch=True), image("white", "#1B2033D0"), children=[
        node("icon", rect((120, 120), (-340, 10)), image("btn_lock", raycast=False)),
        label("Text", "Build the %s floor first" % before, 40, (80, 0), (600, 80), CREAM)], active=index > 0)
    children = [node("imgFrame", rect((190, 190), (-340, 10)), image("pic_frame", raycast=False)), weapon, nxt,
                label("txtName", "%s FLOOR" % kind.upper(), 38, (-10, 92), (360, 50), BROWN, align="MiddleLeft"),
                level_bar(4)]
    # Each figure with what the next step gives beside it.
    children += [label("txtEffTitle", "Forge time", 26, (-110, -52), (170, 36), MUTED, align="MiddleLeft"),
                 node("txtEff", rect((110, 36), (-140, -86)), text("", 32, INK, "MiddleLeft"), children=[
                     label("txtNext", "", 24, (105, 0), (100, 36), NEXT_GREEN, align="MiddleLeft")]),
                 label("txtPriceTitle", "Sells for", 26, (100, -52), (150, 36), MUTED, align="MiddleLeft"),
                 node("imgCoin", rect((30, 30), (42, -86)), image("coin", raycast=False)),
                 node("txtPrice", rect((64, 36), (91, -86)), text("", 32, INK, "MiddleLeft"), children=[
                     label("txtNext", "", 24, (80, 0), (70, 36), NEXT_GREEN, align="MiddleLeft")])]
    build = price_button("btnBuild", "BUILD", True)
    build["children"].append(finger("Finger", (20, -20)))
    children += [build, price_button("btnUpgrade", "UPGRADE", False), lock]
    return line_node(kind, index, children)


def building_line(index, entry):
    kind, title, caption, stars = entry
    children = [node("imgFrame", rect((190, 190), (-340, 10)), image("pic_frame", raycast=False)),
                node("imgIcon", rect((150, 150), (-340, 10)), image("icon_" + kind.lower(), raycast=False)),
                label("txtName", title, 38 if len(title) < 12 else 34, (0, 92), (380, 50), BROWN, align="MiddleLeft"),
                level_bar(stars)]
    children += figure(caption, "txtEff", -10, (360, 36))
    children += [price_button("btnBuild", "BUILD", False), price_button("btnUpgrade", "UPGRADE", True)]
    return line_node(kind, index, children)


def scroll_view(name, content_name, lines, active):
    height = 10 + len(lines) * (LINE_SIZE[1] + LINE_GAP)
    content = node("Content", rect((LINE_SIZE[0], height), (0, 0), (0.5, 1.0), (0.5, 1.0)), children=lines)
    viewport = node(content_name, rect(stretch=True), image("white", "#E3CF9F"), {"type": "RectMask"},
                    children=[content])
    return node(name, rect((940, 1190), (0, -96)),
                {"type": "ScrollRect", "viewport": content_name, "content": content_name + "/Content"},
                children=[viewport], active=active)


def tab(name, caption, x):
    return node(name, rect((430, 110), (x, 588)), image(TAB_SPRITE), {"type": "Button"}, children=[
        label("Text", caption, 44, (0, 0), (420, 100), "#424C5E")])


def upgrade_window():
    building = scroll_view("BuildScroll View", "imgBuilding",
                           [floor_line(i, kind) for i, kind in enumerate(FLOOR_LINES)], True)
    efficiency = scroll_view("EffScroll View", "imgEfficiency",
                             [building_line(i, entry) for i, entry in enumerate(BUILDING_LINES)], False)
    background = node("background", rect((1000, 1560), (0, -60)), image("popup_tall"), children=[
        node("ribbon", rect((760, 150), (0, 740)), image("ribbon", raycast=False), children=[
            label("txtTitle", "UPGRADE", 60, (0, 6), (700, 90))]),
        tab("btnBuilding", "BUILDING", -226), tab("btnEfficiency", "EFFICIENCY", 226),
        building, efficiency,
        node("btnClose", rect((110, 110), (456, 730)), image("btn_close"), {"type": "Button"}),
    ])
    root = node("Root", rect(stretch=True), children=[background])
    info = window_info(windowType="Modal", openAnimType="ScaleAndAlpha", closeAnimType="Scale", animTime=0.25,
                       mask=True)
    return window("UpgradeWindow", info, [root])


# ---------------------------------------------------------------- test ads

def ad_overlay():
    """The test ad back end's layer: a full-screen card that takes the pointer, and a top banner."""
    banner_rect = {"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                   "sizeDelta": [0, 170], "anchoredPosition": [0, 0]}
    banner = node("Banner", banner_rect, image("white", "#2B2F45"), children=[
        label("txtTitle", "Advertisement", 44, (0, 20), (900, 60), GOLD),
        label("txtKind", "Banner (test)", 32, (0, -40), (900, 50), CREAM)], active=False)
    close = node("btnClose", rect((140, 140), (-110, -110), (1, 1)), image("btn_close"), {"type": "Button"})
    card = node("Card", rect(stretch=True), image("white", "#141A2EF5"), children=[
        node("Frame", rect((900, 900), (0, 80)), image("white", "#2B2F45", raycast=False), children=[
            label("txtTitle", "Advertisement", 96, (0, 240), (860, 130), GOLD),
            label("txtKind", "Interstitial (test)", 52, (0, 60), (860, 80), CREAM),
            label("txtHint", "Close it to return to the game", 40, (0, -200), (860, 70), WHITE)]),
        close], active=False)
    return node("AdOverlay", {"type": "UIRoot", "sortOrder": 100}, children=[banner, card])


def write(path, tree):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write("Prefab/WindowMask", mask_part())
    write("Prefab/WindowClose", close_part())
    write("Prefab/UIRoot2D", ui_root())
    write("Win_BattleWindow", battle_window())
    write("Win_GetWindow", get_window())
    write("Win_AwayWindow", away_window())
    write("Win_MsgTipWindow", tip_window())
    write("Win_LoadingWindow", loading_window())
    write("Win_MainWindow", main_window())
    write("Win_SettingWindow", setting_window())
    write("Win_OrderWindow", order_window())
    write("Win_UpgradeWindow", upgrade_window())
    write("Prefab/AdOverlay", ad_overlay())
    for type_name, columns, rows, offset in WEAPON_SHAPES:
        prefab_parts.write("UI", "img" + type_name, tray_weapon(type_name, columns, rows, offset))


if __name__ == "__main__":
    main()
