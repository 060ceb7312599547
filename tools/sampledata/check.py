"""Reads a written data folder back and lists every name the app looks up that it does not find."""

import json
import os
import xml.etree.ElementTree as ET

from PIL import Image

from . import colouring_files, texts

GLOBAL_SOUNDS = ["Button_Generic", "Dialog_Open", "Game_Adults_Cheer", "Game_Children_Aww", "Game_Children_Yay",
                 "Game_Complete", "HUD_Games", "HUD_Options", "HUD_Pages", "HUD_Slide_Down", "HUD_Slide_Up",
                 "HUD_Videos", "MainMenu_Mode_Select", "PageFlip_Back", "PageFlip_Next", "Wobble"]
BITMAPS = ["MainMenu_Background", "MainMenu_LogoBar", "MainMenu_StarOffRTM", "MainMenu_StarOnRTM", "Crew_1", "Crew_2",
           "Crew_3", "Crew_4", "MainMenu_Title1", "MainMenu_Title2", "MainMenu_Title3", "MainMenu_Zindle",
           "Navbar_Background", "Navbar_Games", "Navbar_Home", "Navbar_Options", "Navbar_Pages", "Navbar_Paint",
           "Navbar_SliderBackground", "Navbar_Videos", "Textbox"]
FRAMES = ["Arrow_Left_s", "Arrow_Left_h", "Arrow_Right_s", "Arrow_Right_h", "Dialog_Button_Normal_s",
          "Dialog_Button_Normal_h", "Dialog_Button_Narrow_s", "Dialog_Button_Narrow_h", "Dialog_Close_s",
          "Dialog_Close_h", "Dialog_Main", "Games_ProgressBar", "Games_TitleBackground", "Options_Slider",
          "Options_Checkmark", "MainMenu_Help", "MoreApps_Button", "Sparkle_Particle", "Videos_Pause_s",
          "Videos_Pause_h", "Videos_Play_s", "Videos_Play_h", "Videos_Close_s", "Videos_Close_h",
          "Videos_VolumeMeter", "Videos_VolumeMeter_Bar"]
APP_PATHS = ["Facebook/ID", "Markets/AppleRating", "MAT/AdvertiserID", "MAT/iosKey", "MAT/androidKey",
             "MoreApps/Background", "MoreApps/Header", "MoreApps/TopButton", "MoreApps/SKU", "MoreApps/XMLFolder",
             "Options/Background", "Upsell/CallURL"]
MARKETS = ["itunes", "amazon", "google", "nook", "none"]
LOCAL_PATHS = ["Credits/Version/x", "Credits/Version/y", "Help/Page1", "Help/Page2", "Help/Credits", "Help/Feedback",
               "MainMenu/HelpSpacing", "Navbar/MenuText/x", "Navbar/MenuText/y"]
STRINGS = {
    "General": ["Ok", "Yes", "No", "Cancel", "Continue", "Close", "Paused"],
    "Languages": ["en", "es"],
    "Messages": ["Msgbox_App_Close", "Msgbox_Mainmenu_RateStar", "Msgbox_Mainmenu_RatePopup", "Msgbox_DownloadPrompt",
                 "Msgbox_LanguageUpdate", "Msgbox_Download", "Msgbox_Unpack", "Msgbox_DownloadError",
                 "Msgbox_Captcha"],
    "OptionsDialog": ["Title", "Music", "ShowMore", "Sound", "Voice", "Close"],
    "MainMenu": ["ReadToMe", "Help", "Shop", "RateItNow"],
    "Navbar": ["Menu", "Home", "Pages", "Options", "Arcade", "Videos", "Color"],
    "Pages": [game + suffix for game, _ in texts.GAMES
              for suffix in ("_Title", "_Finale", "_EndOfLevel_Title", "_EndOfLevel_Proceed", "_EndOfLevel_Message")],
}


def problems(data):
    """Every missing or malformed item, as readable lines; an empty list means the folder is complete."""
    out = []
    exists = lambda rel: os.path.isfile(os.path.join(data, rel))
    lang = "languages/en/"

    def need(rel, why):
        if not exists(rel):
            out.append("missing file %s (%s)" % (rel, why))

    def data_path(text):
        return lang + text[len("%LANG%/"):] if text.startswith("%LANG%") else text

    app = ET.parse(os.path.join(data, "app.xml")).getroot()
    for path in APP_PATHS:
        if app.find(path) is None:
            out.append("app.xml lacks %s" % path)
    names = [m.get("name") for m in app.findall("Markets/Market")]
    out += ["app.xml lacks Markets/Market %s" % m for m in MARKETS if m not in names]
    for market in app.findall("Upsell/Markets/Market"):
        if market.find("LocalSiteID") is None or market.find("OfferID") is None:
            out.append("app.xml Upsell market %s lacks its ids" % market.get("name"))
    codes = [(l.get("code"), l.findtext("Version")) for l in app.findall("Languages/Language")]
    if len(codes) < 2 or codes[0][0] != "en" or not all(v and v.isdigit() for _, v in codes):
        out.append("app.xml languages are not English plus packs with versions: %r" % codes)
    for path in ("MoreApps/Background", "MoreApps/Header", "MoreApps/TopButton", "Options/Background"):
        need(app.findtext(path, ""), "app.xml " + path)

    local = ET.parse(os.path.join(data, lang + "local.xml")).getroot()
    for path in LOCAL_PATHS:
        if local.find(path) is None:
            out.append("local.xml lacks %s" % path)
    for key in ("Page1", "Page2", "Credits"):
        need(lang + local.findtext("Help/" + key, "").lstrip("/"), "local.xml Help/" + key)
    if sorted(t.get("index") for t in local.findall("MainMenu/Title")) != ["0", "1", "2"]:
        out.append("local.xml needs MainMenu/Title 0 to 2")
    sounds = {s.get("name"): s.text for s in local.findall("SoundCollections/Collection[@name='Global']/Sound")}
    for name in GLOBAL_SOUNDS:
        if name not in sounds:
            out.append("Global sound %s not listed" % name)
        else:
            need(data_path(sounds[name]), "sound " + name)
    bitmaps = {b.get("name"): b.text for b in local.findall("Bitmaps/Bitmap")}
    for name in BITMAPS:
        if name not in bitmaps:
            out.append("bitmap %s not listed" % name)
        else:
            need(data_path(bitmaps[name]), "bitmap " + name)
    sheet = local.find("Sheets/Sheet[@name='Global']")
    if sheet is None or sheet.get("global") != "true":
        out.append("local.xml lacks the global sheet Global")
        return out
    need(sheet.text + ".png", "global sheet picture")
    need(sheet.text + ".json", "global sheet atlas")
    if exists(sheet.text + ".json") and exists(sheet.text + ".png"):
        frames = json.load(open(os.path.join(data, sheet.text + ".json"), encoding="utf-8"))["frames"]
        with Image.open(os.path.join(data, sheet.text + ".png")) as img:
            width, height = img.size
        by_name = {key.rsplit(".png", 1)[0]: f for key, f in frames.items()}
        wanted = FRAMES + ["flag_" + code for code, _ in codes]
        out += ["atlas frame %s missing" % name for name in wanted if name not in by_name]
        for name, f in by_name.items():
            r = f["frame"]
            if f.get("rotated"):
                out.append("atlas frame %s is rotated" % name)
            if r["x"] < 0 or r["y"] < 0 or r["x"] + r["w"] > width or r["y"] + r["h"] > height:
                out.append("atlas frame %s lies outside the picture" % name)
            off = f["spriteSourceSize"] if f.get("trimmed") else {"x": 0, "y": 0}
            if off["x"] + r["w"] > f["sourceSize"]["w"] or off["y"] + r["h"] > f["sourceSize"]["h"]:
                out.append("atlas frame %s does not fit its source size" % name)

    pages = ET.parse(os.path.join(data, lang + "page_strings.xml")).getroot()
    entries = {p.get("pageName"): p for p in pages.findall("Page")}
    for name in [p.text for p in pages.findall("InteractivePageOrder/Page")] + ["Menu"]:
        if name not in entries:
            out.append("page_strings.xml has no Page entry for %s" % name)
    for name, page in entries.items():
        need("images/icons/%s.png" % name, "icon of " + name)
        if page.get("arcadeNum") is None or page.find("ButtonText") is None:
            out.append("Page %s lacks arcadeNum or ButtonText" % name)
        for text, cues in zip(page.findall("PageText"), page.findall("CuePoints")):
            words = texts.words_of(text.text)
            points = [int(c) for c in cues.text.split(",")]
            if len(points) != len(words) + 1 or points != sorted(points):
                out.append("Page %s: %d words but %d cue points, or cues out of order" % (name, len(words), len(points)))
            for word in words:
                if texts.word_key(word) not in texts.SILENT_KEYS:
                    need(lang + "sounds/words/%s.mp3" % texts.word_key(word), "word sound of " + word)
    for n in range(1, len(pages.findall("StaticPageOrder/Page")) + 1):
        need(lang + "images/pages/p%02d%s" % (n, pages.findtext("JABFormat", "")), "static page %d" % n)

    strings = ET.parse(os.path.join(data, lang + "strings.xml")).getroot()
    for group, keys in STRINGS.items():
        node = strings.find(group)
        for key in keys:
            item = None if node is None else node.find(key)
            if item is None or (group == "Messages" and (item.find("Title") is None or item.find("Prompt") is None)):
                out.append("strings.xml lacks %s/%s" % (group, key))
    for rel in ("narration.mp3", "subtitles_lite.xml", "subtitles.xml"):
        need(lang + rel, "language file")
    need("images/kestrowdigital_splash.png", "splash")
    for page in texts.PAGES:
        need(page["folder"] + page["background"], "background of " + page["name"])
        for file_name, _ in page["overlays"]:
            need(page["folder"] + file_name, "overlay picture of " + page["name"])
        need("sounds/music/%s.mp3" % page["music"], "music of " + page["name"])
        scene = "scenes/pages/%s.xml" % page["name"]
        need(scene, "scene of " + page["name"])
        if os.path.exists(os.path.join(data, scene)):
            names = {e.get("name") for e in ET.parse(os.path.join(data, scene)).getroot().iter()}
            entry = entries.get(page["name"])
            boxes = ["reader_mc", "reader2_mc"][:len(entry.findall("PageText")) if entry is not None else 1]
            holders = [page["holder"]] + [holder for _, holder in page["overlays"]]
            for child in ["scene_mc", "textbox_mc", "reader_bg"] + holders + boxes:
                if child not in names:
                    out.append("scene of %s has no child %s" % (page["name"], child))
    out += colouring_files.problems(exists)
    return out
