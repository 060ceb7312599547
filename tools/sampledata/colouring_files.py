"""The files of the colouring book that the app looks up (the read-back check needs no drawing tools)."""

FOLDER = "images/pages/Coloring/"
SCENE = "scenes/pages/Coloring_Book.xml"
PAGE_COUNT = 3
HUD_FILES = ["Select.png", "Page.png", "Recycle.png", "Save.png", "Zoom_In.png", "Zoom_Out.png", "Undo.png",
             "Full_Recycle.png", "Photo.png", "Sticker_Trash.png", "Plate.png", "Flap.png", "More_BTN.png",
             "Hud/Scaler_Bar.png", "Yes_No.png", "Loading.png"]
SHEETS = ["Tools", "Brushes/Brushes", "Brushes/Buckets", "Brushes/Chalks", "Brushes/Crayons", "Brushes/Sprays",
          "Pages", "Stickers", "Sticker_Draw", "Hud/Reusables", "Tips/Draw_Brush", "Tips/Preview_Brush"]
SOUNDS = ["sounds/interface/Coloring_HUD.mp3", "sounds/interface/Coloring_Pick.mp3",
          "sounds/interface/Coloring_Camera.mp3"]


def problems(exists):
    """What the colouring book looks up and the folder lacks."""
    out = []
    need = [FOLDER + name for name in HUD_FILES]
    need += [FOLDER + name + ext for name in SHEETS for ext in (".png", ".xml")]
    need += [FOLDER + "Coloring_Pages/Page_%d.png" % n for n in range(1, PAGE_COUNT + 1)]
    need += [SCENE] + SOUNDS
    for rel in need:
        if not exists(rel):
            out.append("missing file %s (colouring book)" % rel)
    return out
