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

    /// Reads the file into the fields, once the saves still queued are written. No file or an empty one: the current values are written
    /// and firstRun is set. A field that is missing keeps its value; a volume that is not a
    /// number takes its default; volumes are cut to 0 and their maximum. A file that is not
    /// well-formed XML is logged and replaced by the current values; one that cannot be read is
    /// left for the next save; neither sets firstRun. A file of another version is carried
    /// over and rewritten in the current format. Never stops the start-up.
    static void Load();
    /// Takes every saved field's value now (the language code escaped) and queues the text for
    /// the background writer, which replaces the old file only once the new text is complete on
    /// disk; returns without waiting for the disk. True when queued. A write that fails is logged
    /// ("Failed to save file 'Options.xml'. ...") and makes the next flush() false; the old file
    /// then stays. Saves are written in order, a later one replacing an earlier one not yet
    /// written, so the file always ends as the last save.
    static bool Save();
    /// Waits until every save queued so far is on disk (Load does this first). False when a
    /// write since the last flush failed. Call from the frame thread.
    static bool flush();
    /// The text Save writes for the current values.
    static std::string ToXmlText();

    /// Every field back to its default (tests).
    static void ResetToDefaults();
};
