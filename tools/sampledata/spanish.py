"""The Spanish language pack: the ZIP archive the app downloads and unpacks into app storage.

Its files are those of the English language folder, in Spanish: texts (strings, page texts, menu
labels), the narration and the tapped words' sounds spoken by espeak-ng, cue points measured the
same way as the English ones (narration.record), and the title pictures. Help, credits and the
static pages keep the English pictures. The archive is byte-repeatable: fixed entry order, dates,
modes and compression.
"""

import os
import tempfile
import zipfile

from . import narration, pictures, texts
from .canvas import save_jpeg, save_png

CODE = "es"
VOICE = "es"
VERSION = dict((code, version) for code, _, version in texts.LANGUAGES)[CODE]

STORY = {
    "Page01": ["Pip el erizo se despert\u00f3 temprano. El sol estaba tibio y el cielo era azul. "
               "\"\u00a1Vamos a buscar un amigo!\" dijo Pip."],
    "Page02": ["Junto al estanque Pip conoci\u00f3 a un caracol lento llamado Dot. Juntos contaron 3 piedras brillantes.",
               "\u00a1Entonces una gran rana verde salt\u00f3 del agua con un plif-plaf!"],
    "Page03": ["El sol se escondi\u00f3 detr\u00e1s de la colina. Pip, Dot y la rana se sentaron juntos y cantaron "
               "una canci\u00f3n de cuna. Buenas noches, peque\u00f1os amigos."],
}
SUBSTITUTIONS = [("3", "TRES")]
SILENT_KEYS = set()

# Page entries' menu labels, by page name.
LABELS = {"Menu": "Men\u00fa", "Page01": "P\u00e1gina 1", "Page02": "P\u00e1gina 2", "Page03": "P\u00e1gina 3",
          "WhackaRaddish": "Cuenta r\u00e1banos", "Page04": "M\u00e1s cuentos"}

# strings.xml, by group and key; a key not listed keeps its English text.
STRINGS = {
    "General": {"Ok": "Vale", "Yes": "S\u00ed", "No": "No", "Cancel": "Cancelar", "Continue": "Seguir",
                "Close": "Cerrar", "Paused": "En pausa"},
    "Languages": {"en": "English", "es": "Espa\u00f1ol"},
    "OptionsDialog": {"Title": "Opciones", "Music": "M\u00fasica", "ShowMore": "Av\u00edsame de libros nuevos",
                      "Sound": "Sonidos", "Voice": "Voz", "Close": "Cerrar"},
    "MainMenu": {"Help": "Ayuda", "Shop": "M\u00e1s", "RateItNow": "Valorar ahora"},
    "Navbar": {"Menu": "Men\u00fa", "Home": "Inicio", "Pages": "P\u00e1ginas", "Options": "Opciones",
               "Arcade": "Juegos", "Videos": "V\u00eddeos", "Color": "Pintar"},
}
MESSAGES = {
    "Msgbox_App_Close": ("\u00bfCerrar?", "\u00bfQuieres dejar de leer? La pr\u00f3xima vez seguir\u00e1s donde lo dejaste."),
    "Msgbox_Mainmenu_RateStar": ("Valorar", "\u00bfTe gusta nuestro libro? Una valoraci\u00f3n nos ayuda a hacer m\u00e1s cuentos."),
    "Msgbox_Mainmenu_RatePopup": ("Lo sentimos", "Valorar no est\u00e1 disponible en esta versi\u00f3n."),
    "Msgbox_Mainmenu_Continue": ("\u00a1Hola otra vez!", "\u00bfQuieres seguir leyendo en {PAGE}?"),
    "Msgbox_DownloadPrompt": ("Idioma", "Este idioma es una descarga extra gratuita. \u00bfQuieres descargarlo ahora?"),
    "Msgbox_LanguageUpdate": ("Actualizar", "Hay una versi\u00f3n nueva de este idioma. \u00bfActualizarlo ahora?"),
    "Msgbox_Download": ("Descargando", "Descargando el paquete de idioma..."),
    "Msgbox_Unpack": ("Instalando", "Instalando el paquete de idioma... puede tardar un poco."),
    "Msgbox_DownloadError": ("\u00a1Vaya!", "No se pudo descargar el paquete de idioma. \u00bfProbar otra vez?"),
    "Msgbox_Captcha": ("Solo adultos", "Pide a un adulto que escriba su a\u00f1o de nacimiento."),
    "Msgbox_Coloring_PhotoFailed": ("Lo sentimos", "No se pudo guardar el dibujo en tus fotos."),
}
GAME_TEXTS = {"_Finale": "{GAMENAME}\\n\u00a1Terminado!", "_EndOfLevel_Title": "\u00a1Muy bien!",
              "_EndOfLevel_Proceed": "Otra vez", "_EndOfLevel_Message": "\u00a1Buen trabajo!"}
GAME_TITLES = {"WhackaRaddish": "Cuenta r\u00e1banos", "BridgeGame": "Puente de formas",
               "BubbleGame": "Burbujas de letras"}
TITLES = [("El Peque\u00f1o Libro", 76, 960, pictures.SUN), ("\u00a1Toca, escucha y juega!", 52, 700, pictures.WHITE),
          ("Un cuento hecho para ti", 52, 700, pictures.WHITE)]


def paragraphs():
    return [(page, text) for page, _, _ in texts.STORY for text in STORY[page]]


def word_key(word):
    """As texts.word_key, through the Spanish substitutions."""
    key = "".join(ch for ch in word if ch not in texts.FILTER).upper()
    table = dict(SUBSTITUTIONS)
    key = table.get(word, key)
    return table.get(key, key)


def strings_xml():
    """The English strings.xml with every text this pack translates replaced."""
    root = texts.strings_xml()
    for group in root.children:
        for entry in group.children:
            if group.tag == "Messages" and entry.tag in MESSAGES:
                title, prompt = MESSAGES[entry.tag]
                for leaf in entry.children:
                    leaf.text = {"Title": title, "Prompt": prompt}.get(leaf.tag, leaf.text)
            elif group.tag == "Pages":
                for game, title in GAME_TITLES.items():
                    if entry.tag == game + "_Title":
                        entry.text = title
                    elif entry.tag.startswith(game + "_") and entry.tag[len(game):] in GAME_TEXTS:
                        entry.text = GAME_TEXTS[entry.tag[len(game):]]
            else:
                entry.text = STRINGS.get(group.tag, {}).get(entry.tag, entry.text)
    return root


def page_strings_xml(cues):
    """The English page_strings.xml with the Spanish page texts, cue points, labels and substitutions."""
    root = texts.page_strings_xml({page: cue for page, cue in cues.items()})
    for entry in root.children:
        if entry.tag == "Page" and dict(entry.attrs).get("pageName"):
            name = dict(entry.attrs)["pageName"]
            kept = [c for c in entry.children if c.tag not in ("PageText", "CuePoints")]
            for c in kept:
                if c.tag == "ButtonText":
                    c.text = LABELS.get(name, c.text)
            for text, points in zip(STORY.get(name, []), cues.get(name, [])):
                kept += [texts.E("PageText", text), texts.E("CuePoints", ", ".join(str(c) for c in points))]
            entry.children = kept
        elif entry.tag == "WordSubstitutions":
            entry.children = [texts.E("Word", sound, name=written) for written, sound in SUBSTITUTIONS]
    return root


def write_files(folder, sounds, sheet):
    """Every file of the pack under folder/es/; returns the paths written, relative to folder."""
    written = []

    def path(rel):
        written.append(CODE + "/" + rel)
        full = os.path.join(folder, CODE, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    cues = narration.record(path, paragraphs(), texts.words_of, word_key, SILENT_KEYS, VOICE)
    bitmaps = [(name, p, setup) for name, p, _, setup in pictures.named_bitmaps()]
    texts.write_xml(texts.local_xml(sounds, bitmaps, sheet), path("local.xml"), texts.GENERATED)
    texts.write_xml(page_strings_xml(cues), path("page_strings.xml"), texts.GENERATED)
    texts.write_xml(strings_xml(), path("strings.xml"), texts.GENERATED)
    for name in ("subtitles_lite.xml", "subtitles.xml"):
        texts.write_xml(texts.video_list(), path(name), texts.GENERATED)
    for i, (text, size, width, colour) in enumerate(TITLES):
        save_png(pictures.title_picture(text, size, width, colour), path("images/MainMenu_Title%d.png" % (i + 1)),
                 colours=128)
    save_png(pictures.hero(), path("images/MainMenu_Zindle.png"), colours=128)
    for rel, image, kind in pictures.loose_pictures():
        prefix = "languages/en/"
        if not rel.startswith(prefix) or rel.endswith("Freemium.png"):
            continue  # the upsell page shows the English picture whatever the language
        save_jpeg(image, path(rel[len(prefix):])) if kind == "jpg" else save_png(image, path(rel[len(prefix):]), 128)
    with open(path("Version_%d.txt" % VERSION), "w", encoding="utf-8", newline="\n") as marker:
        marker.write("%d\n" % VERSION)
    return written


def make(zip_path, sounds, sheet):
    """Writes the pack's archive: a folder entry "es/", then every file in name order."""
    with tempfile.TemporaryDirectory() as tmp:
        names = sorted(write_files(tmp, sounds, sheet))
        os.makedirs(os.path.dirname(zip_path), exist_ok=True)
        with zipfile.ZipFile(zip_path, "w") as archive:
            folder = zipfile.ZipInfo(CODE + "/", date_time=(1980, 1, 1, 0, 0, 0))
            folder.create_system = 3
            folder.external_attr = (0o40755 << 16) | 0x10
            archive.writestr(folder, b"")
            for name in names:
                info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
                info.create_system = 3
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(os.path.join(tmp, name), "rb") as f:
                    archive.writestr(info, f.read(), compresslevel=9)
    return names
