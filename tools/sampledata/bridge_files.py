"""The files of the bridge game that the app looks up (the read-back check needs no drawing tools)."""

import os

FOLDER = "images/pages/BridgeGame/"
SOUNDS = "sounds/games/BridgeGame/"
SCENE = "scenes/pages/BridgeGame.xml"
MUSIC = "sounds/music/GlimmetRockTheme.mp3"
SHAPES = ["square", "triangleUp", "triangleDown", "rightTri1", "rightTri2", "rightTri3", "rightTri4",
          "Dotted_Square", "Dotted_Triangle", "Dotted_Triangle2", "Dotted_RightTri_1", "Dotted_RightTri_2",
          "Dotted_RightTri_3"]
PICTURES = ["BG.png", "FirePart.png", "Instructions.png"] + ["LV%d_OL.png" % n for n in range(1, 5)] + \
    ["Shapes/%s.png" % name for name in SHAPES]
VEHICLES = ["Pokkel1", "Pokkel2", "Pokkel3"]
SOUND_FILES = ["INTRO.mp3", "pick up piece.mp3", "correct shape in place.mp3", "pokel vehicle 1, 3.mp3",
               "pokel vehicle 2.mp3", "pokel vehicle 4.mp3", "GREAT JOB_B.mp3",
               "Triangles/EQUALATERAL TRIANGLE_A.mp3", "Triangles/RIGHT ANGLED TRIANGLE_A.mp3",
               "Triangles/SQUARE_C.mp3"]
FIREWORKS = "sounds/games/Fireworks_1.mp3"
DANCERS = ["images/games/%s_CELEBRATE" % name for name in ("LIRRA", "ZEV", "MOSSUP", "JORV", "FENNICK")]


def problems(data, exists):
    """What the bridge game looks up and the folder lacks, when its page order names the game."""
    with open(os.path.join(data, "languages/en/page_strings.xml"), encoding="utf-8") as f:
        if "<Page>BridgeGame</Page>" not in f.read():
            return []
    need = [FOLDER + name for name in PICTURES]
    need += [FOLDER + name + ext for name in VEHICLES for ext in (".png", ".json")]
    need += [name + ext for name in DANCERS for ext in (".png", ".json")]
    need += [SOUNDS + name for name in SOUND_FILES] + [FIREWORKS, MUSIC, SCENE]
    return ["missing file %s (bridge game)" % rel for rel in need if not exists(rel)]
