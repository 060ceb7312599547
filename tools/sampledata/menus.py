"""The scenes of the screens around the book: main menu, navigation bar and its thumbnail menus,
and the upsell last page, in the clip-library format (docs/clip-library.md)."""

from .texts import E, write_library

ART_X = -171

# Navigation bar: its background picture is 1024 x 150 at the bar's origin; the pull tabs stand
# above local y 0. The thumbnail menus' panel (bg_mc) runs from y -90 to 60 of a menu, its window
# holds five 150 px cells between the tabs.
PANEL_Y, PANEL_H = -90, 150
WINDOW_X, CELLS, CELL = 137, 5, 150
TAB_W, TAB_H = 120, 44
BAR_BLUE, TAB_BLUE, INK = "#3F8FD0", "#2F78B8", "#1F3550"
GAME_SLOTS, VIDEO_SLOTS = 5, 6


def tab(lib, name, x):
    """A pull tab: a clip (so that it, not its drawing, takes the presses) holding its drawing."""
    symbol = E("symbol", name=name + "_Art")
    lib.add(symbol)
    symbol.add(E("shape", name="face").add(
        E("fill", color=TAB_BLUE), E("line", thickness=3, color=INK),
        E("path", d="M 0 %d L 0 18 Q 0 0 18 0 L %d 0 Q %d 0 %d 18 L %d %d Z" %
          (TAB_H, TAB_W - 18, TAB_W, TAB_W, TAB_W, TAB_H)),
        E("fill", color="#FFFFFF"), E("line"),
        E("path", d="M %d 30 L %d 12 L %d 30 Z" % (TAB_W // 2 - 18, TAB_W // 2, TAB_W // 2 + 18))))
    return E("instance", name=name, symbol=name + "_Art", x=x, y=-TAB_H)


def menu_frame(symbol, slots=0):
    """A thumbnail menu: the panel place, the window, the moving list with its highlight and, for
    the games and video menus, evenly spaced hidden slots each with an icon holder."""
    s = E("symbol", name=symbol)
    s.add(E("shape", name="bg_mc", x=0, y=PANEL_Y).add(
        E("fill", color="#000000", alpha=0), E("rect", x=0, y=0, width=1024, height=PANEL_H)))
    s.add(E("shape", name="mask_mc", x=WINDOW_X, y=PANEL_Y).add(
        E("fill", color="#000000"), E("rect", x=0, y=0, width=CELL * CELLS, height=PANEL_H)))
    menu = E("symbol", name=symbol + "_List")
    slots_made = []
    # The mark around the current button: centred on the button's place.
    menu.add(E("shape", name="highlight_mc", x=75, y=68, visible="false").add(
        E("fill", color="#FFE066", alpha=0.9), E("line", thickness=3, color="#E0A800"),
        E("rect", x=-68, y=-60, width=136, height=128, corner=16)))
    for n in range(slots):
        slot = E("symbol", name="%s_Slot%d" % (symbol, n))
        slot.add(E("shape", name="frame", x=-63, y=-57).add(
            E("fill", color="#FFFFFF", alpha=0.35), E("line", thickness=2, color="#FFFFFF"),
            E("rect", x=0, y=0, width=127, height=99, corner=10)))
        slot.add(E("instance", name="icon_mc", symbol="Holder", x=-60, y=-54))
        menu.add(E("instance", name="button_%d" % n, symbol=slot.attrs[0][1], x=75 + CELL * n, y=68,
                    visible="false"))
        slots_made.append(slot)
    s.add(E("instance", name="menu_mc", symbol=symbol + "_List", x=WINDOW_X, y=PANEL_Y))
    return slots_made + [menu, s]


def navbar_library():
    lib = E("library")
    lib.add(E("symbol", name="Holder"))
    bar = E("symbol", name="mcNavBar")
    bar.add(E("instance", name="Background", symbol="Holder", x=0, y=0))
    bar.add(tab(lib, "mcHitArea_Open1", 10))
    bar.add(tab(lib, "mcHitArea_Open3", 1024 - 10 - TAB_W))
    lib.add(bar)
    for symbol, slots in (("PageMenu", 0), ("ArcadeMenu", GAME_SLOTS), ("VideoMenu", VIDEO_SLOTS)):
        for node in menu_frame(symbol, slots):
            lib.add(node)
    # The grey cover of a greyed-out thumbnail (the menu sizes it to the picture).
    lib.add(E("symbol", name="IconGray").add(E("shape", name="grey").add(
        E("fill", color="#808080", alpha=0.65), E("rect", x=0, y=0, width=100, height=100))))
    return lib


# Main menu, in page coordinates (the design area is x 0..1024; the art area starts at -171).
HERO = (30, 200)
CREW = [(300, 300), (460, 340), (130, 500), (300, 520)]
CREW_SIZE, HERO_SIZE = (160, 190), (260, 310)
STAR = (790, 500)


def labelled_button(symbol, w, h, colour, label):
    """An editor button: a rounded face with its label (the code lets only the button take presses)."""
    b = E("symbol", name=symbol)
    b.add(E("shape", name="face").add(
        E("fill", color=colour), E("line", thickness=4, color=INK),
        E("rect", x=0, y=0, width=w, height=h, corner=h // 2 - 4)))
    b.add(E("text", label, name="label", x=0, y=(h - 44) // 2, width=w, height=44,
            font="fontKLWComic", size=30, color="#FFFFFF", bold="true", align="center"))
    return b


def hit_ellipse(lib, name, x, y, w, h):
    """A hit area: a clip holding a fully transparent ellipse, which takes presses unseen."""
    lib.add(E("symbol", name=name + "_Art").add(E("shape", name="area").add(
        E("fill", color="#000000", alpha=0), E("ellipse", x=0, y=0, width=w, height=h))))
    return E("instance", name=name, symbol=name + "_Art", x=x, y=y)


def mainmenu_library():
    lib = E("library")
    lib.add(E("symbol", name="Holder"))
    scene = E("symbol", name="MainMenu_Scene")
    scene.add(E("instance", name="Background", symbol="Holder", x=ART_X, y=0))
    scene.add(E("instance", name="logo_zindle_mc", symbol="Holder", x=0, y=0))
    scene.add(hit_ellipse(lib, "logo_zindles_hit", 32, 24, 960, 121))
    scene.add(E("instance", name="Zindle_Mc", symbol="Holder", x=HERO[0], y=HERO[1]))
    scene.add(hit_ellipse(lib, "Zindle_hit", HERO[0] + 20, HERO[1] + 20, HERO_SIZE[0] - 40, HERO_SIZE[1] - 30))
    for i, (x, y) in enumerate(CREW, 1):
        scene.add(E("instance", name="Crew_%d" % i, symbol="Holder", x=x, y=y))
        scene.add(hit_ellipse(lib, "Crew_%d_HIT" % i, x + 15, y + 20, CREW_SIZE[0] - 30, CREW_SIZE[1] - 30))
    scene.add(E("shape", name="MenuGlow", x=STAR[0], y=STAR[1], alpha=0).add(
        E("gradient", type="radial", colors="#FFF6A8 #FFE45C #FFD23F", alphas="0.95 0.55 0",
          ratios="0 150 255", x=-190, y=-190, width=380, height=380),
        E("circle", x=0, y=0, radius=190)))
    lib.add(labelled_button("FullBookButton", 230, 56, "#F28C28", "Full book"))
    scene.add(E("instance", name="download_btn", symbol="FullBookButton", x=270, y=704))
    scene.add(hit_ellipse(lib, "read_to_me_btn", STAR[0] - 125, STAR[1] - 120, 250, 240))
    lib.add(scene)
    top = E("symbol", name="MainMenu")
    top.add(E("instance", name="scene_mc", symbol="MainMenu_Scene"))
    lib.add(top)
    # The more-apps button: a rounded button centred on its origin, an "icon" holder and a short
    # timeline (a bounce) that the new-app routine plays; it rests on frame 1.
    more = E("symbol", name="MoreAppsAnim", frames=12)
    more.add(E("stop", frame=1))
    more.add(E("stop", frame=12))
    more.add(E("shape", name="face", x=0, y=-10, tween="true").add(
        E("fill", color="#8E5BD0"), E("line", thickness=4, color=INK),
        E("rect", x=-75, y=-38, width=150, height=76, corner=26),
        E("fill", color="#FFFFFF"), E("line"),
        E("rect", x=-8, y=-26, width=16, height=52, corner=6),
        E("rect", x=-26, y=-8, width=52, height=16, corner=6),
        E("key", frame=6, scaleX=1.12, scaleY=1.12, tween="true"),
        E("key", frame=12, scaleX=1, scaleY=1)))
    more.add(E("instance", name="icon", symbol="Holder", x=-30, y=-40))
    lib.add(more)
    return lib


def upsell_library():
    """Page04, the upsell last page: the picture holder over the art area and its two buttons."""
    lib = E("library")
    lib.add(E("symbol", name="Holder"))
    scene = E("symbol", name="Page04_Scene")
    scene.add(E("instance", name="BG", symbol="Holder", x=ART_X, y=0))
    # Clear of the navigation bar's pull tabs at the bottom corners.
    for name, x, colour, label in (("Exit_BTN", 150, "#4B9CD5", "Back to the menu"),
                                   ("DL_BTN", 554, "#F28C28", "Get the full book")):
        lib.add(labelled_button(name + "_Art", 320, 64, colour, label))
        scene.add(E("instance", name=name, symbol=name + "_Art", x=x, y=684))
    lib.add(scene)
    top = E("symbol", name="Page04")
    top.add(E("instance", name="scene_mc", symbol="Page04_Scene"))
    lib.add(top)
    return lib


def write(path, library, header_comment):
    write_library(library, path, header_comment)


def make(w, header_comment):
    write(w.path("scenes/menus/NavBar.xml"), navbar_library(), header_comment)
    write(w.path("scenes/menus/MainMenu.xml"), mainmenu_library(), header_comment)
    write(w.path("scenes/pages/Page04.xml"), upsell_library(), header_comment)
