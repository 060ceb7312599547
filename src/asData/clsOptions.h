// The user's saved settings and progress (volumes, reading position, language, rating and
// more-apps state), kept in "Options.xml" in app storage.
#pragma once
#include <cstdint>
#include <string>

class clsOptions {
public:
    static double soundVolume;    ///< sound-effect volume, 0 to 0.5
    static double musicVolume;    ///< music volume, 0 to 0.5
    static double voiceVolume;    ///< narration volume, 0 to 2
    static bool bookCompleted;    ///< the last page of the book has been shown
    static bool interactive;      ///< interactive pages (true) or the static picture book
    static std::string language;  ///< current language code
    static int32_t lastPage;      ///< book page to continue from
    static int32_t lastStaticPage;
    static bool readToMe;         ///< the last reading mode chosen was read-to-me
    static bool reviewHit;        ///< the user chose to rate the app
    static int32_t reviewPrompts;
    static int32_t moreAppsVersion;
    static int32_t moreAppsShown;
    static bool showMoreApps;
    static bool pixelPostback;
    static bool deviceTracked;    ///< the install or update event has been sent
    /// True in the run that found no options file (or an empty one) and wrote the defaults. Not saved.
    static bool firstRun;

    /// The file's name in app storage and its format version.
    static constexpr const char* fileName = "Options.xml";
    static constexpr int version = 12;
    static constexpr double maxSoundVolume = 0.5;
    static constexpr double maxMusicVolume = 0.5;
    static constexpr double maxVoiceVolume = 2;

    /// Reads the file into the fields. No file or an empty one: the current values are written
    /// and firstRun is set. A field that is missing keeps its value; a volume that is not a
    /// number takes its default; volumes are cut to 0 and their maximum. A file that is not
    /// well-formed XML is logged and replaced by the current values; one that cannot be read is
    /// left for the next save; neither sets firstRun. A file of another version is carried
    /// over and rewritten in the current format. Never stops the start-up.
    static void Load();
    /// Writes every saved field to the file (the language code escaped), replacing the old one
    /// only once the new text is complete on disk. False (logged) when it could not be written;
    /// the old file then stays.
    static bool Save();
    /// The text Save writes for the current values.
    static std::string ToXmlText();

    /// Every field back to its default (tests).
    static void ResetToDefaults();
};
