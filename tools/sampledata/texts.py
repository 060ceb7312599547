"""The XML files of the sample data (settings, language texts, page entries) and the story words."""

import os
from xml.sax.saxutils import escape, quoteattr

# --- a tiny XML writer with a fixed layout, so the files stay readable and diff well --------------


class Node:
    def __init__(self, tag, text=None, attrs=None, children=None, comment=None):
        self.tag, self.text, self.attrs = tag, text, attrs or []
        self.children = children or []
        self.comment = comment

    def add(self, *nodes):
        self.children.extend(nodes)
        return self


def E(tag, text=None, comment=None, **attrs):
    return Node(tag, text, list(attrs.items()), comment=comment)


def render(node, depth=0):
    pad = "  " * depth
    lines = []
    if node.comment:
        lines.append("%s<!-- %s -->" % (pad, node.comment))
    attrs = "".join(" %s=%s" % (k, quoteattr(str(v))) for k, v in node.attrs)
    if node.children:
        lines.append("%s<%s%s>" % (pad, node.tag, attrs))
        for child in node.children:
            lines.extend(render(child, depth + 1))
        lines.append("%s</%s>" % (pad, node.tag))
    elif node.text is None or node.text == "":
        lines.append("%s<%s%s/>" % (pad, node.tag, attrs))
    else:
        lines.append("%s<%s%s>%s</%s>" % (pad, node.tag, attrs, escape(str(node.text)), node.tag))
    return lines


def write_xml(root, path, header_comment=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ['<?xml version="1.0" encoding="utf-8"?>']
    if header_comment:
        lines.append("<!-- %s -->" % header_comment)
    lines.extend(render(root))
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def write_library(library, path, header_comment):
    """A scene file: the clip library under its declaration and the generator's comment."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- %s -->" % header_comment]
    lines.extend(render(library))
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


GENERATED = "Made by tools/make_sample_data.py; edit the generator, not this file."

# --- app.xml -----------------------------------------------------------------------------------

# Placeholders only: none of these ids or keys belongs to a real store entry or account. Remote
# folders point at a closed port on this machine, so a run with the sample data sends nothing out.
PLACEHOLDER_REMOTE = "https://127.0.0.1:9/sample-remote/"
LANGUAGES = [("en", "English", 1), ("es", "Espa\u00f1ol", 1)]


def app_xml():
    root = E("App")
    root.add(E("ColoringMusic", "ColoringTheme"))
    root.add(E("Facebook").add(E("ID", "000000000000000", comment="placeholder social-network app id")))
    langs = E("Languages")
    for code, name, version in LANGUAGES:
        langs.add(E("Language", code=code).add(E("Name", name), E("Version", str(version))))
    root.add(langs)
    markets = E("Markets", comment="placeholder store ids; the build market picks one")
    markets.add(E("AppleRating", "000000000"))
    for name, store_id in (("itunes", "000000000"), ("amazon", "org.example.samplebook"),
                           ("google", "org.example.samplebook"), ("nook", "0000000000000"), ("none", "")):
        markets.add(E("Market", store_id, name=name))
    root.add(markets)
    root.add(E("MAT", comment="placeholder install-tracking advertiser id and conversion keys").add(
        E("AdvertiserID", "0"), E("iosKey", "0" * 32), E("androidKey", "0" * 32)))
    root.add(E("MoreApps").add(
        E("Background", "images/global/MoreApps_Background.png"),
        E("Header", "images/global/MoreApps_Header.png"),
        E("TopButton", "images/global/MoreApps_TopButton.png"),
        E("SKU", "samplebook"),
        E("XMLFolder", PLACEHOLDER_REMOTE, comment="remote folder of the more-apps list and language packs")))
    root.add(E("Options").add(E("Background", "images/global/Options_Background.png")))
    upsell = E("Upsell", comment="placeholder upsell request and tracking ids")
    upsell.add(E("CallURL", PLACEHOLDER_REMOTE + "chk_trck.php?"))
    upsell_markets = E("Markets")
    for name in ("itunes", "amazon", "google"):
        upsell_markets.add(E("Market", name=name).add(E("LocalSiteID", "0"), E("OfferID", "0")))
    upsell.add(upsell_markets)
    upsell.add(E("Market", name="google"))
    root.add(upsell)
    return root


# --- local.xml ---------------------------------------------------------------------------------

def local_xml(global_sounds, bitmaps, sheet_path):
    root = E("App")
    root.add(E("Colors", "red,orange,yellow,green,blue,purple,pink,brown,black,white"))
    root.add(E("Credits").add(E("Version").add(E("x", "325"), E("y", "695"))))
    root.add(E("Help").add(
        E("Page1", "/images/MainMenu_Help1.jpg"),
        E("Page2", "/images/MainMenu_Help2.jpg"),
        E("Credits", "/images/MainMenu_Credits.jpg"),
        E("Feedback", "mailto:feedback@example.org?subject=Little%20Sample%20Book%20{APP_VERSION}"
                      "&body=Hello!\\n\\nWhat we would like to tell you:\\n")))
    main_menu = E("MainMenu")
    for index, (x, y) in enumerate(((32, 24), (150, 150), (150, 210))):
        main_menu.add(E("Title", index=index).add(E("x", str(x)), E("y", str(y))))
    main_menu.add(E("HelpSpacing", "5"))
    root.add(main_menu)
    root.add(E("Navbar").add(E("MenuText").add(E("x", "28"), E("y", "20"))))
    root.add(E("Options").add(E("Background", "images/global/Options_Background.png")))
    collection = E("Collection", name="Global")
    for name, path in global_sounds:
        collection.add(E("Sound", path, name=name))
    root.add(E("SoundCollections").add(collection))
    bitmap_list = E("Bitmaps")
    for name, path, setup in bitmaps:
        if setup:
            bitmap_list.add(E("Bitmap", path, name=name, setup="true"))
        else:
            bitmap_list.add(E("Bitmap", path, name=name))
    root.add(bitmap_list)
    root.add(E("Sheets").add(E("Sheet", sheet_path, name="Global", **{"global": "true"})))
    return root


# --- the story ---------------------------------------------------------------------------------

# Pip the hedgehog's short walk, one or two paragraphs a page (Page02 has two, read by its boxes
# reader_mc and reader2_mc). Written to the narration rules: single spaces between words, none at
# either end, a hyphen only inside a compound ("splish-splash" is two words with a cue each).
STORY = [
    ("Page01", "Page 1", [
        "Pip the hedgehog woke up early. The sun was warm and the sky was blue. "
        "\"Let us find a friend!\" said Pip.",
    ]),
    ("Page02", "Page 2", [
        "By the pond Pip met a slow snail called Dot. Together they counted 3 shiny stones.",
        "Then a big green frog jumped out of the water with a splish-splash!",
    ]),
    ("Page03", "Page 3", [
        "The sun went down behind the hill. Pip, Dot and the frog sat close and sang a sleepy song. "
        "Good night, little friends.",
    ]),
]
# The digit is spoken through the substitution of its written form.
SUBSTITUTIONS = [("3", "THREE")]
# Word keys left without a sound file on purpose: tapping such a word lights it and plays nothing.
SILENT_KEYS = {"SHINY"}
FILTER = "\"',.!?-\r\n\u00a1\u00bf:"


# Per page: the folder of its own pictures, the background file and the scene child it goes into,
# the overlay pictures (file, scene child) drawn over it, the music file (under sounds/music/,
# without extension) and its notes. The page classes load exactly these files into these children.
PAGES = [
    {"name": "Page01", "folder": "images/pages/page01/", "background": "Background.png", "holder": "BG",
     "overlays": [("Rock_OverLay.png", "Light_Rock_Off"), ("Big_Rock_Overlay.png", "Rock_Overlay"),
                  ("Bed_Overlay.png", "Bed_Overlay"), ("Wall_Overlay.png", "Page_Overlay")],
     "music": "loop 3 (ruvo edit) p1,5,10,14", "time": "morning"},
    {"name": "Page02", "folder": "images/pages/page02/", "background": "sImg_Background.png",
     "holder": "sImg_Background",
     "overlays": [("sImg_Jorv.png", "sImg_Jorv"), ("sImg_Wall_Overlay.png", "sImg_Wall_Overlay"),
                  ("sImg_Shelf.png", "sImg_Shelf"), ("sImg_Xylophone_Frame.png", "sImg_Xylophone_Frame"),
                  ("sImg_Fireplace_Overlay.png", "sImg_Fireplace_Overlay"),
                  ("sImg_Top_Rock_Overlay.png", "sImg_Top_Rock_Overlay"),
                  ("sImg_Bottom_Rocks.png", "sImg_Bottom_Rock_Overlay"),
                  ("sImg_Bottom_Popper_Overlay.png", "sImg_Bottom_Popper_Overlay")],
     "music": "Loop 4 p2,8,11", "time": "pond"},
    {"name": "Page03", "folder": "images/pages/page03/", "background": "sImg_Background.png",
     "holder": "sImg_Background", "overlays": [("sImg_Washer_Overlay.png", "sImg_Washer_Overlay")],
     "music": "loop 1 (ruvo edit) p3,6,12", "time": "evening"},
]


def paragraphs():
    """Every (page, paragraph) in reading order: the order of the one narration recording."""
    return [(page, text) for page, _, texts in STORY for text in texts]


def words_of(paragraph):
    """The words a narration box makes of a paragraph: hyphens become spaces, split at spaces."""
    return paragraph.replace("-", " ").replace("\\n", "").split(" ")


def word_key(word):
    """The word-sound name a tap plays: filtered, upper case, then through the substitutions."""
    key = "".join(ch for ch in word if ch not in FILTER).upper()
    table = dict(SUBSTITUTIONS)
    key = table.get(word, key)
    return table.get(key, key)


# The shipped page order, and the second data folder's: the same book with the games the shipped
# order does not name, after the radish game and before the upsell page (which stays last).
PAGE_ORDER = ["Page01", "Page02", "Page03", "WhackaRaddish", "Page04"]
EXTRA_GAMES = [("BubbleGame", 1), ("BridgeGame", 2)]  # page name, games-menu slot (arcadeNum)
EXTRA_PAGE_ORDER = PAGE_ORDER[:4] + [name for name, _ in EXTRA_GAMES] + PAGE_ORDER[4:]


def page_strings_xml(cues, order=PAGE_ORDER):
    """cues: page name -> one list of cue points (ms) per paragraph, one more than its words.
    order: the interactive page order; each extra game it names gets its Page entry."""
    root = E("Pages")
    root.add(E("FontClass", "fontVAGRoundedBlack"), E("FontSize", "35"), E("FontLeading", "-1"))
    root.add(E("JABFormat", ".jpg"))
    order_node = E("InteractivePageOrder")
    for name in order:
        order_node.add(E("Page", name))
    root.add(order_node)
    static = E("StaticPageOrder")
    for _, label, _ in STORY:
        static.add(E("Page", label))
    root.add(static)
    root.add(E("Page", pageName="Menu", arcadeNum="-1").add(E("ButtonText", "Menu")))
    for name, label, paras in STORY:
        entry = E("Page", pageName=name, arcadeNum="-1").add(E("ButtonText", label))
        for text, points in zip(paras, cues[name]):
            entry.add(E("PageText", text), E("CuePoints", ", ".join(str(c) for c in points)))
        root.add(entry)
    root.add(E("Page", pageName="WhackaRaddish", arcadeNum="0").add(E("ButtonText", "Radish Count")))
    for name, slot in EXTRA_GAMES:
        if name in order:
            root.add(E("Page", pageName=name, arcadeNum=str(slot)).add(E("ButtonText", dict(GAMES)[name])))
    root.add(E("Page", pageName="Page04", arcadeNum="-1").add(E("ButtonText", "More Stories")))
    subs = E("WordSubstitutions")
    for written, sound in SUBSTITUTIONS:
        subs.add(E("Word", sound, name=written))
    root.add(subs)
    return root


# --- strings.xml -------------------------------------------------------------------------------

def message(name, title, prompt):
    return E(name).add(E("Title", title), E("Prompt", prompt))


GAMES = [("WhackaRaddish", "Radish Count"), ("BridgeGame", "Shape Bridge"), ("BubbleGame", "Letter Bubbles")]


def strings_xml():
    root = E("root")
    root.add(E("General").add(E("Ok", "Ok"), E("Yes", "Yes"), E("No", "No"), E("Cancel", "Cancel"),
                              E("Continue", "Continue"), E("Close", "Close"), E("Paused", "Paused")))
    langs = E("Languages")
    for code, name, _ in LANGUAGES:
        langs.add(E(code, name))
    root.add(langs)
    root.add(E("Messages").add(
        message("Msgbox_App_Close", "Close?", "Do you want to stop reading? Next time you can go on where you left off."),
        message("Msgbox_Mainmenu_RateStar", "Rate It",
                "Do you like our book? A kind rating helps us make more stories for you."),
        message("Msgbox_Mainmenu_RatePopup", "Sorry", "Rating is not available in this version."),
        message("Msgbox_Mainmenu_Continue", "Welcome back!", "Do you want to go on reading at {PAGE}?"),
        message("Msgbox_DownloadPrompt", "Language",
                "This language is a free extra download. Would you like to get it now?"),
        message("Msgbox_LanguageUpdate", "Update", "There is a newer version of this language. Update it now?"),
        message("Msgbox_Download", "Downloading", "Getting the language pack..."),
        message("Msgbox_Unpack", "Installing", "Putting the language pack in place... this can take a little while."),
        message("Msgbox_DownloadError", "Oops!", "The language pack could not be downloaded. Try again?"),
        message("Msgbox_Captcha", "Grown-ups only", "Please ask a grown-up to type the year they were born."),
        message("Msgbox_Coloring_PhotoFailed", "Sorry", "The picture could not be saved to your photos.")))
    root.add(E("OptionsDialog").add(E("Title", "Options"), E("Music", "Music"),
                                    E("ShowMore", "Tell me about new books"), E("Sound", "Sounds"),
                                    E("Voice", "Voice"), E("Close", "Close")))
    root.add(E("MainMenu").add(E("ReadToMe", ""), E("Help", "Help"), E("Shop", "More"),
                               E("RateItNow", "Rate It Now")))
    root.add(E("Navbar").add(E("Menu", "Menu"), E("Home", "Home"), E("Pages", "Pages"), E("Options", "Options"),
                             E("Arcade", "Games"), E("Videos", "Videos"), E("Color", "Paint")))
    pages = E("Pages")
    for key, title in GAMES:
        pages.add(E(key + "_Title", title), E(key + "_Finale", "{GAMENAME}\\nAll done!"),
                  E(key + "_EndOfLevel_Title", "Well done!"), E(key + "_EndOfLevel_Proceed", "Play again"),
                  E(key + "_EndOfLevel_Message", "Great job!!!"))
    root.add(pages)
    return root


def video_list():
    """The shipped video list is empty: no control opens the video menu."""
    return E("Videos")
