"""Every picture of the sample data: atlas frames, named bitmaps, icons and whole-screen pictures."""

import math

from . import shapes
from .canvas import Canvas, darker, lighter
from .shapes import INK, WHITE

# A small palette shared by all pictures, so the whole book keeps one look.
SKY = 0x8FD3F4
SKY_LOW = 0xC9ECFA
GRASS = 0x7BC96F
GRASS_DARK = 0x5AA84F
SUN = 0xFFD23F
BERRY = 0xE84855
GRAPE = 0x7D5BA6
OCEAN = 0x4B9CD5
CREAM = 0xFFF6E0
PANEL = 0x5FB4E8        # dialog panels: white text with a dark blue outline reads well on it
PANEL_EDGE = 0x0F6DA3
GO = 0x58B947           # dialog buttons

CREW = [(0xF28C28, "round", False, None), (0x4B9CD5, "pointy", False, None),
        (0xE85D9E, "round", True, None), (0x9B6BD3, "pointy", True, "leaf")]


# --- atlas frames ------------------------------------------------------------------------------

def arrow_button(direction, pressed):
    c = Canvas(90, 90)
    dy = shapes.round_button(c, 45, 43, 38, 0xF28C28, pressed)
    shapes.arrow(c, 45, 43 + dy, 17, direction)
    return c.image()


def dialog_button(width, pressed):
    c = Canvas(width, 84)
    shapes.pill_button(c, 2, 2, width - 4, 80, GO, pressed)
    return c.image()


def dialog_close(pressed):
    c = Canvas(72, 72)
    dy = shapes.round_button(c, 36, 34, 29, BERRY, pressed)
    shapes.cross(c, 36, 34 + dy, 10, width=7)
    return c.image()


def dialog_main():
    # Split into four corners by the nine-slice drawing, so the middle row and column must be plain.
    c = Canvas(120, 120)
    c.rounded(2, 6, 116, 112, 40, darker(PANEL, 0.5), alpha=0.5)
    c.rounded_rect_path(3, 3, 114, 110, 40)
    c.fill_vertical(lighter(PANEL, 0.2), PANEL, 0, 120, WHITE, 5)
    return c.image()


def progress_frame():
    # The fill is drawn beneath this frame, inset 13 by 15, so the inside stays see-through.
    c = Canvas(80, 75)
    cr = c.cr
    c.rounded_rect_path(2, 2, 76, 71, 30)
    c.rounded_rect_path(11, 13, 58, 49, 22)
    cr.set_fill_rule(1)  # even-odd: the inner path punches the window
    c.fill(0xFFFFFF, INK, 3)
    cr.set_fill_rule(0)
    c.rounded_rect_path(11, 13, 58, 49, 22)
    cr.set_source_rgba(*(0.17, 0.17, 0.25, 1))
    cr.set_line_width(3)
    cr.stroke()
    return c.image()


def title_background():
    c = Canvas(480, 72)
    for sign in (-1, 1):
        x0 = 240 + sign * 200
        c.polygon_path([(x0, 14), (x0 + sign * 38, 14), (x0 + sign * 24, 38), (x0 + sign * 38, 66), (x0, 66)])
        c.fill(darker(BERRY, 0.2), INK, 3)
    c.rounded_rect_path(22, 4, 436, 56, 20)
    c.fill_vertical(lighter(BERRY, 0.2), BERRY, 4, 60, WHITE, 4)
    return c.image()


def options_slider():
    c = Canvas(56, 56)
    c.circle(28, 30, 24, darker(SUN, 0.4), alpha=0.7)
    c.circle(28, 27, 24, SUN, INK, 3)
    c.circle(28, 27, 10, lighter(SUN, 0.5))
    return c.image()


def options_checkmark():
    c = Canvas(64, 64)
    pts = [(10, 34), (26, 50), (56, 12)]
    c.line(pts, INK, 16)
    c.line(pts, GO, 10)
    return c.image()


def main_menu_help():
    c = Canvas(112, 104)
    c.circle(56, 50, 44, GRAPE, WHITE, 5)
    c.text("?", 56, 48, 64, WHITE, INK, 3)
    return c.image()


def language_flag(code, colour):
    c = Canvas(68, 48)
    c.rounded(3, 3, 62, 34, 12, colour, WHITE, 3)
    c.polygon_path([(16, 35), (14, 46), (28, 35)])
    c.fill(colour, WHITE, 3)
    c.rounded(5, 5, 58, 30, 10, colour)
    c.text(code.upper(), 34, 20, 22, WHITE, INK, 1.5)
    return c.image()


def video_button(kind, pressed):
    c = Canvas(90, 90)
    colour = {"Pause": OCEAN, "Play": GO, "Close": BERRY}[kind]
    dy = shapes.round_button(c, 45, 43, 38, colour, pressed)
    cy = 43 + dy
    if kind == "Pause":
        c.rounded(30, cy - 17, 11, 34, 4, WHITE)
        c.rounded(49, cy - 17, 11, 34, 4, WHITE)
    elif kind == "Play":
        c.polygon_path([(35, cy - 18), (62, cy), (35, cy + 18)])
        c.fill(WHITE, WHITE, 5)
    else:
        shapes.cross(c, 45, cy, 13, width=8)
    return c.image()


def volume_meter():
    c = Canvas(30, 200)
    c.rounded(4, 4, 22, 192, 11, 0x2B2B40, WHITE, 3)
    for i in range(9):
        c.rect(10, 176 - i * 20, 10, 8, lighter(GO, 0.1 * i))
    return c.image()


def volume_knob():
    c = Canvas(44, 20)
    c.rounded(2, 2, 40, 16, 8, SUN, INK, 3)
    return c.image()


def sparkle():
    c = Canvas(32, 32)
    c.glow(16, 16, 15, 0xFFF6A0, 0.8)
    c.star_path(16, 16, 15, 3.5, points=4, rotation=0)
    c.fill(WHITE)
    return c.image()


def more_apps_cell():
    c = Canvas(493, 150)
    c.rounded(3, 8, 487, 139, 26, darker(GRAPE, 0.4), alpha=0.6)
    c.rounded(3, 3, 487, 136, 26, GRAPE, WHITE, 4)
    c.rounded(20, 10, 453, 22, 11, WHITE, alpha=0.18)
    c.rounded(36, 34, 96, 96, 18, WHITE, alpha=0.25)
    return c.image()


def atlas_frames():
    """Frame name to picture, for the global atlas."""
    frames = {
        "Arrow_Left_s": arrow_button(-1, False), "Arrow_Left_h": arrow_button(-1, True),
        "Arrow_Right_s": arrow_button(1, False), "Arrow_Right_h": arrow_button(1, True),
        "Dialog_Button_Normal_s": dialog_button(220, False), "Dialog_Button_Normal_h": dialog_button(220, True),
        "Dialog_Button_Narrow_s": dialog_button(180, False), "Dialog_Button_Narrow_h": dialog_button(180, True),
        "Dialog_Close_s": dialog_close(False), "Dialog_Close_h": dialog_close(True),
        "Dialog_Main": dialog_main(),
        "Games_ProgressBar": progress_frame(),
        "Games_TitleBackground": title_background(),
        "Options_Slider": options_slider(),
        "Options_Checkmark": options_checkmark(),
        "MainMenu_Help": main_menu_help(),
        "flag_en": language_flag("en", OCEAN),
        "flag_es": language_flag("es", BERRY),
        "Videos_VolumeMeter": volume_meter(),
        "Videos_VolumeMeter_Bar": volume_knob(),
        "Sparkle_Particle": sparkle(),
        "MoreApps_Button": more_apps_cell(),
    }
    for kind in ("Pause", "Play", "Close"):
        frames["Videos_%s_s" % kind] = video_button(kind, False)
        frames["Videos_%s_h" % kind] = video_button(kind, True)
    return frames


# --- named bitmaps ------------------------------------------------------------------------------

def hills(c, w, h, horizon):
    """Sky bands, a sun and two rolling hills: the common backdrop of the book's screens."""
    bands = 6
    for i in range(bands):
        c.rect(0, i * horizon / bands, w, horizon / bands + 1, lighter(SKY, i * 0.08))
    c.circle(w * 0.82, h * 0.17, 120, 0xFFF3B0, alpha=0.35)
    c.circle(w * 0.82, h * 0.17, 95, 0xFFF3B0, alpha=0.5)
    c.circle(w * 0.82, h * 0.17, 70, SUN, darker(SUN, 0.2), 4)
    for cx, cy, s in ((w * 0.18, h * 0.16, 1.0), (w * 0.5, h * 0.1, 0.7)):
        for dx, dy, r in ((-50, 10, 40), (0, 0, 55), (55, 12, 38)):
            c.circle(cx + dx * s, cy + dy * s, r * s, WHITE)
    c.cr.new_sub_path()
    c.cr.move_to(0, horizon)
    c.cr.curve_to(w * 0.25, horizon - 110, w * 0.45, horizon - 40, w * 0.6, horizon - 20)
    c.cr.line_to(w * 0.6, h)
    c.cr.line_to(0, h)
    c.cr.close_path()
    c.fill(GRASS_DARK)
    c.cr.new_sub_path()
    c.cr.move_to(w * 0.3, h)
    c.cr.curve_to(w * 0.5, horizon - 60, w * 0.8, horizon - 120, w, horizon - 30)
    c.cr.line_to(w, h)
    c.cr.close_path()
    c.fill(GRASS)
    for i in range(14):
        x = (i * 97 + 40) % w
        y = horizon + 40 + (i * 53) % (h - horizon - 60)
        colour = (BERRY, SUN, 0xFFFFFF, GRAPE)[i % 4]
        for k in range(5):
            a = k * 2 * math.pi / 5
            c.circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 5, colour)
        c.circle(x, y, 4, SUN if colour != SUN else BERRY)


def main_menu_background():
    c = Canvas(1366, 768)
    hills(c, 1366, 768, 470)
    return c.image()


def logo_bar():
    c = Canvas(1366, 110)
    c.rect(0, 10, 1366, 90, GRAPE)
    c.rect(0, 10, 1366, 8, lighter(GRAPE, 0.3))
    c.rect(0, 92, 1366, 8, darker(GRAPE, 0.3))
    for i in range(0, 1366, 60):
        c.circle(i + 30, 55, 6, lighter(GRAPE, 0.35))
    return c.image()


def star_button(glowing):
    c = Canvas(280, 270)
    shapes.star(c, 140, 135, 120 if not glowing else 118, SUN if not glowing else lighter(SUN, 0.2),
                glow=glowing)
    return c.image()


def crew_member(i):
    body, ears, antenna, hat = CREW[i]
    c = Canvas(160, 190)
    shapes.creature(c, 80, 108, 58, body, ears, antenna, hat=hat)
    return c.image()


def hero():
    c = Canvas(260, 310)
    shapes.creature(c, 130, 185, 98, 0x3FBFA0, "pointy", hat="crown")
    return c.image()


def title_picture(text, size, width, colour):
    c = Canvas(width, int(size * 1.6))
    c.text(text, width / 2, size * 0.8, size, colour, INK, 6)
    return c.image()


def navbar_background():
    c = Canvas(1024, 150)
    c.rounded(0, 0, 1024, 170, 36, darker(OCEAN, 0.35))
    c.rounded(0, 6, 1024, 170, 34, OCEAN)
    c.rounded(40, 12, 944, 14, 7, WHITE, alpha=0.2)
    c.rounded(12, 16, 140, 56, 20, darker(OCEAN, 0.25), alpha=0.6)
    return c.image()


def navbar_icon(draw, colour):
    c = Canvas(96, 84)
    c.rounded(4, 6, 88, 74, 22, darker(colour, 0.35), alpha=0.7)
    c.rounded(4, 2, 88, 74, 22, colour, WHITE, 4)
    draw(c, 48, 39, 60)
    return c.image()


def slider_background():
    c = Canvas(1024, 150)
    c.rounded(0, 0, 1024, 150, 30, darker(OCEAN, 0.5), alpha=0.85)
    c.rounded(8, 8, 1008, 134, 24, lighter(OCEAN, 0.55), alpha=0.35)
    return c.image()


def text_box():
    c = Canvas(720, 200)
    c.rounded(6, 10, 708, 184, 36, darker(CREAM, 0.4), alpha=0.35)
    c.rounded(6, 4, 708, 184, 36, CREAM, 0xE0B77A, 5, alpha=0.92)
    return c.image()


def named_bitmaps():
    """(name, path inside the data folder or '%LANG%' path, picture, menu-building only)."""
    icon_colours = [("Navbar_Home", shapes.icon_home, SUN), ("Navbar_Pages", shapes.icon_pages, GO),
                    ("Navbar_Games", shapes.icon_games, BERRY), ("Navbar_Options", shapes.icon_options, GRAPE),
                    ("Navbar_Paint", shapes.icon_paint, 0xF28C28), ("Navbar_Videos", shapes.icon_videos, OCEAN)]
    out = [
        ("MainMenu_Background", "images/mainmenu/MainMenu_Background.png", main_menu_background(), False),
        ("MainMenu_LogoBar", "images/mainmenu/MainMenu_LogoBar.png", logo_bar(), False),
        ("MainMenu_StarOffRTM", "images/mainmenu/MainMenu_StarOffRTM.png", star_button(False), False),
        ("MainMenu_StarOnRTM", "images/mainmenu/MainMenu_StarOnRTM.png", star_button(True), False),
    ]
    for i in range(4):
        out.append(("Crew_%d" % (i + 1), "images/mainmenu/Crew_%d.png" % (i + 1), crew_member(i), False))
    titles = [("The Little Sample Book", 76, 960, SUN), ("Tap, listen and play!", 52, 700, WHITE),
              ("A story made for you", 52, 700, WHITE)]
    for i, (text, size, width, colour) in enumerate(titles):
        out.append(("MainMenu_Title%d" % (i + 1), "%%LANG%%/images/MainMenu_Title%d.png" % (i + 1),
                    title_picture(text, size, width, colour), False))
    out.append(("MainMenu_Zindle", "%LANG%/images/MainMenu_Zindle.png", hero(), False))
    out.append(("Navbar_Background", "images/navbar/Navbar_Background.png", navbar_background(), True))
    for name, draw, colour in icon_colours:
        out.append((name, "images/navbar/%s.png" % name, navbar_icon(draw, colour), True))
    out.append(("Navbar_SliderBackground", "images/navbar/Navbar_SliderBackground.png", slider_background(), True))
    out.append(("Textbox", "images/pages/Textbox.png", text_box(), False))
    order = ["MainMenu_Background", "MainMenu_LogoBar", "MainMenu_StarOffRTM", "MainMenu_StarOnRTM",
             "Crew_1", "Crew_2", "Crew_3", "Crew_4", "MainMenu_Title1", "MainMenu_Title2", "MainMenu_Title3",
             "MainMenu_Zindle", "Navbar_Background", "Navbar_Games", "Navbar_Home", "Navbar_Options",
             "Navbar_Pages", "Navbar_Paint", "Navbar_SliderBackground", "Navbar_Videos", "Textbox"]
    by_name = {entry[0]: entry for entry in out}
    return [by_name[name] for name in order]


# --- thumbnails (page icons) --------------------------------------------------------------------

def thumbnail(kind, label):
    c = Canvas(121, 93)
    c.rounded(0, 0, 121, 93, 12, SKY)
    if kind == "menu":
        c.rect(0, 60, 121, 33, GRASS)
        shapes.star(c, 60, 44, 30, face=True)
    elif kind == "game":
        c.rect(0, 58, 121, 35, 0x8D5B3E)
        c.ellipse(60, 56, 22, 20, 0xE85D9E, INK, 2.5)
        c.polygon_path([(52, 38), (60, 18), (68, 38)])
        c.fill(0x6CC551, INK, 2.5)
        c.circle(53, 54, 3, INK)
        c.circle(67, 54, 3, INK)
    elif kind == "bubbles":
        for x, y, r, letter in ((38, 58, 22, "a"), (80, 40, 20, "b"), (86, 76, 12, "")):
            c.circle(x, y, r, 0xBFE8FF, 0x3A8FD0, 2.5)
            if letter:
                c.text(letter, x, y, 28, INK)
    elif kind == "bridge":
        c.rect(0, 64, 121, 29, 0x3A8FD0)
        c.rounded(8, 48, 105, 10, 2, 0x8D5B3E, INK, 2.5)
        for x in (20, 60, 100):
            c.rounded(x - 4, 58, 8, 35, 2, 0x8D5B3E, INK, 2)
    elif kind == "upsell":
        c.rect(0, 60, 121, 33, GRASS)
        c.rounded(34, 30, 54, 40, 6, BERRY, INK, 2.5)
        c.rect(56, 30, 10, 40, SUN)
        c.rect(34, 44, 54, 8, SUN)
        c.circle(50, 26, 9, SUN, INK, 2)
        c.circle(72, 26, 9, SUN, INK, 2)
    else:
        c.rect(0, 60, 121, 33, GRASS)
        body, ears, antenna, hat = CREW[(int(label) - 1) % len(CREW)]
        shapes.creature(c, 40, 52, 20, body, ears, antenna, hat=hat)
        c.text(label, 88, 44, 40, WHITE, INK, 3)
    c.rounded(1.5, 1.5, 118, 90, 11, 0, WHITE, 3, alpha=0.0)
    return c.image()


# The icons of the games only the second data folder names.
EXTRA_ICONS = {"BubbleGame": "bubbles", "BridgeGame": "bridge"}


def page_icons(extra_games=()):
    """Icons the shell loads for every Page entry, by page name; extra_games: the second folder's."""
    return [("Menu", thumbnail("menu", "")), ("Page01", thumbnail("page", "1")),
            ("Page02", thumbnail("page", "2")), ("Page03", thumbnail("page", "3")),
            ("WhackaRaddish", thumbnail("game", "")), ("Page04", thumbnail("upsell", ""))] + \
        [(name, thumbnail(EXTRA_ICONS[name], "")) for name in extra_games]


# --- whole-screen and loose pictures ------------------------------------------------------------

def splash():
    c = Canvas(1366, 768, background=0xFFF6E0)
    for i in range(12):
        a = i * math.pi / 6
        c.line([(683 + 120 * math.cos(a), 330 + 120 * math.sin(a)),
                (683 + 170 * math.cos(a), 330 + 170 * math.sin(a))], SUN, 18)
    c.circle(683, 330, 95, SUN, darker(SUN, 0.25), 6)
    # an open book on the sun
    c.polygon_path([(683, 300), (603, 280), (603, 370), (683, 390)])
    c.fill(WHITE, INK, 5)
    c.polygon_path([(683, 300), (763, 280), (763, 370), (683, 390)])
    c.fill(WHITE, INK, 5)
    c.text("Sample Books", 683, 560, 72, OCEAN, INK, 4)
    c.text("a tiny studio of friendly stories", 683, 640, 34, GRAPE)
    return c.image()


def help_screen(page):
    c = Canvas(1366, 768, background=0xFFF6E0)
    c.rounded(191, 40, 984, 688, 40, 0xFFFFFF, 0xE0B77A, 6)
    if page == 1:
        c.text("How to read", 683, 110, 64, OCEAN, INK, 3)
        rows = [("star", "Tap the big star to start the story."),
                ("arrow", "Tap the arrows to turn the pages."),
                ("word", "Tap any word to hear it again."),
                ("friend", "Tap the friends on each page!")]
    else:
        c.text("The menu bar", 683, 110, 64, OCEAN, INK, 3)
        rows = [("home", "Home takes you back to the start."),
                ("pages", "Pages lets you jump to any page."),
                ("games", "Games has fun things to play."),
                ("options", "Options sets music, sounds and voice.")]
    for i, (kind, line) in enumerate(rows):
        y = 230 + i * 120
        cx = 330
        if kind == "star":
            shapes.star(c, cx, y, 44)
        elif kind == "arrow":
            shapes.round_button(c, cx, y, 40, 0xF28C28)
            shapes.arrow(c, cx, y, 18, 1)
        elif kind == "word":
            c.rounded(cx - 60, y - 28, 120, 56, 16, SUN, INK, 3)
            c.text("word", cx, y, 34, INK, bold=True)
        elif kind == "friend":
            shapes.creature(c, cx, y, 36, CREW[2][0], "round", True)
        else:
            draw = {"home": shapes.icon_home, "pages": shapes.icon_pages, "games": shapes.icon_games,
                    "options": shapes.icon_options}[kind]
            c.rounded(cx - 46, y - 40, 92, 80, 20, SKY, WHITE, 4)
            draw(c, cx, y, 60)
        c.text(line, 420, y, 40, INK, align="left")
    c.text("%d / 2" % page, 683, 690, 30, GRAPE)
    return c.image()


def credits_screen():
    c = Canvas(1366, 768, background=0xFFF6E0)
    c.rounded(191, 40, 984, 688, 40, 0xFFFFFF, 0xE0B77A, 6)
    c.text("Thank you for reading!", 683, 120, 60, OCEAN, INK, 3)
    lines = ["Pictures: drawn by our own sample-data generator",
             "Voices: speech synthesis, made for this book",
             "Sounds and music: synthesised tones",
             "Letters: open fonts (Comic Neue, Andika, DejaVu)",
             "Story, pages and games: the picture-book team"]
    for i, line in enumerate(lines):
        c.text(line, 683, 250 + i * 70, 36, INK, bold=False)
    for i in range(4):
        body, ears, antenna, hat = CREW[i]
        shapes.creature(c, 420 + i * 175, 590, 40, body, ears, antenna, hat=hat)
    return c.image()


def static_page(number):
    c = Canvas(1366, 768)
    hills(c, 1366, 768, 500)
    body, ears, antenna, hat = CREW[(number - 1) % len(CREW)]
    shapes.creature(c, 683, 460, 120, body, ears, antenna, hat=hat)
    c.rounded(333, 600, 700, 130, 36, CREAM, 0xE0B77A, 5, alpha=0.92)
    c.text("Page %d" % number, 683, 665, 60, INK)
    return c.image()


def options_background():
    # Slider tracks and the check box frame sit where the options dialog places thumbs and mark.
    c = Canvas(760, 580)
    c.rounded(4, 12, 752, 564, 44, darker(PANEL, 0.5), alpha=0.5)
    c.rounded(4, 4, 752, 564, 44, PANEL, WHITE, 6)
    c.rounded(24, 14, 712, 40, 20, WHITE, alpha=0.18)
    for y in (143, 255, 366):
        c.rounded(188, y - 12, 498, 24, 12, darker(PANEL, 0.45), WHITE, 3)
    c.rounded(65, 438, 64, 64, 14, WHITE, INK, 4)
    return c.image()


def more_apps_background():
    c = Canvas(1024, 680)
    c.rounded(0, 0, 1024, 680, 30, lighter(GRAPE, 0.8))
    for i in range(0, 1024, 64):
        c.circle(i + 32, 660, 10, lighter(GRAPE, 0.6))
    return c.image()


def more_apps_header():
    c = Canvas(1024, 88)
    c.rect(0, 0, 1024, 88, SUN)
    c.rect(0, 80, 1024, 8, darker(SUN, 0.25))
    c.rounded(8, 6, 196, 64, 20, WHITE, INK, 3)
    c.text("Sample Books", 106, 38, 26, GRAPE)
    # The close mark under the screen's invisible close button (centred at 982, 40).
    dy = shapes.round_button(c, 982, 40, 29, BERRY, False)
    shapes.cross(c, 982, 40 + dy, 10, width=7)
    return c.image()


def more_apps_top():
    c = Canvas(1000, 260)
    c.rounded(6, 10, 988, 246, 36, darker(OCEAN, 0.4), alpha=0.6)
    c.rounded(6, 4, 988, 246, 36, OCEAN, WHITE, 5)
    c.rounded(30, 12, 940, 36, 18, WHITE, alpha=0.18)
    c.rounded(58, 48, 180, 180, 28, WHITE, alpha=0.25)
    return c.image()


def end_of_level_background():
    c = Canvas(900, 560)
    c.rounded(6, 14, 888, 540, 50, darker(GRAPE, 0.5), alpha=0.5)
    c.rounded(6, 6, 888, 540, 50, GRAPE, WHITE, 7)
    c.rounded(30, 18, 840, 40, 20, WHITE, alpha=0.18)
    for x, y, r in ((80, 90, 36), (820, 90, 36), (90, 470, 28), (810, 470, 28)):
        shapes.star(c, x, y, r, face=False)
    return c.image()


def upsell_page():
    # The last page's advert; its two buttons come from the page's scene and lie over the meadow.
    c = Canvas(1366, 768)
    hills(c, 1366, 768, 520)
    c.rounded(291, 120, 784, 330, 40, WHITE, 0xE0B77A, 6, alpha=0.95)
    c.text("More stories are waiting!", 683, 200, 60, OCEAN, INK, 3)
    c.text("Ask a grown-up to find the full book.", 683, 290, 38, INK, bold=False)
    shapes.star(c, 683, 380, 50)
    for i in range(4):
        body, ears, antenna, hat = CREW[i]
        shapes.creature(c, 380 + i * 200, 600, 55, body, ears, antenna, hat=hat)
    return c.image()


def loose_pictures():
    """(path inside the data folder, picture, format)."""
    out = [("images/kestrowdigital_splash.png", splash(), "png"),
           ("images/global/Options_Background.png", options_background(), "png"),
           ("images/global/MoreApps_Background.png", more_apps_background(), "png"),
           ("images/global/MoreApps_Header.png", more_apps_header(), "png"),
           ("images/global/MoreApps_TopButton.png", more_apps_top(), "png"),
           ("images/global/EndOfLevel_Background.png", end_of_level_background(), "png"),
           ("languages/en/images/MainMenu_Help1.jpg", help_screen(1), "jpg"),
           ("languages/en/images/MainMenu_Help2.jpg", help_screen(2), "jpg"),
           ("languages/en/images/MainMenu_Credits.jpg", credits_screen(), "jpg")]
    for n in (1, 2, 3):
        out.append(("languages/en/images/pages/p%02d.jpg" % n, static_page(n), "jpg"))
    out.append(("languages/en/images/pages/Freemium.png", upsell_page(), "png"))
    return out

