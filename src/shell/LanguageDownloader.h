// The download of an optional language pack: the prompt, the age gate, the progress box with its
// bar while the archive downloads, the install box while it is unpacked one entry a frame, the
// error box with its retry, and at the end the switch to the language.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/ProgressDisplay.h"
#include "kit/clsMsgBox.h"
#include "platform/UrlLoader.h"
#include "shell/LanguagePack.h"

class clsGlobalConstants;
class clsMain;

/// One object per prompt. While it works (prompt, gate, download, error box, install) it holds
/// itself as the one running downloader; a declined prompt, a failed gate, a declined retry, a
/// Cancel or the switch at the end lets it go.
class LanguageDownloader : public std::enable_shared_from_this<LanguageDownloader> {
public:
    /// Seconds without a byte after which a download counts as failed (a server that stopped answering).
    static long stallSeconds;

    /// Takes gStrings, gc and the download texts from the entry object (clsMain::Main).
    LanguageDownloader();
    ~LanguageDownloader();

    /// Opens the download prompt ("DownloadPrompt", YesNo), or with `update` the update prompt,
    /// titled with the language's name. Ignored (logged) while another downloader is running.
    void PromptDownload(const std::string& code, bool update = false);
    /// Reply of the prompt: "Yes" opens the age gate, anything else ends.
    void PromptReturn(clsMsgBox& box, const std::string& reply, const nlohmann::json& parameters);

    /// The running downloader, or null.
    static std::shared_ptr<LanguageDownloader> running();
    /// Ends a running downloader without a word (tests, restarts): its boxes close, its transfer
    /// and unpacking stop, and a half-written pack is removed.
    static void Reset();

    /// The archive's address: app.xml MoreApps/XMLFolder + "languages/" + MoreApps/SKU + "/" + file + ".zip".
    static std::string archiveUrl(const std::string& file);

    std::string lang;       ///< language being fetched
    std::string langFile;   ///< archive base name: lang, or lang + "_patch" for an update
    int32_t index = 0;      ///< entry being written
    int32_t numFiles = 0;   ///< entries of the archive
    nlohmann::json downloadText;  ///< a copy of Messages/Msgbox_Download
    std::shared_ptr<clsGlobalConstants> gc;
    nlohmann::json gStrings;
    std::shared_ptr<clsMsgBox> msgbox;       ///< the progress or install box now open
    std::shared_ptr<ProgressDisplay> prog;   ///< the bar inside it
    std::unique_ptr<LanguagePack> zip;       ///< the downloaded archive being installed

private:
    void startDownload();
    void downloadFailed(const std::string& why);
    void startUnpacking(const std::vector<uint8_t>& bytes);
    void unpackStep();
    void unpackFailed(const std::string& why);
    void finishUnpacking();
    void showError();
    void ErrorReturn(clsMsgBox& box, const std::string& reply);
    void cancelled(const std::string& what);
    /// Closes the open box without an answer and drops its bar.
    void closeBox();
    std::shared_ptr<clsMsgBox> openBox(const nlohmann::json& texts, bool progress, const std::string& buttons,
                                       const std::string& id, clsMsgBox::Callback callback);
    std::shared_ptr<ProgressDisplay> addBar();
    nlohmann::json messageTexts(const std::string& key) const;
    std::string text(const std::string& group, const std::string& key) const;
    void stopFrames();
    void end();

    clsMain* main_ = nullptr;
    std::weak_ptr<pb::DisplayObject> mainLife_;
    pb::UrlLoader loader_;
    int framesToWait_ = 0;
    bool framesHooked_ = false;
};
