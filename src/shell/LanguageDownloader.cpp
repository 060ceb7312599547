// Language-pack prompts, age gate, download with its progress bar, frame-stepped install and retry.
#include "shell/LanguageDownloader.h"

#include "asData/GlobalData.h"
#include "asData/clsGlobalConstants.h"
#include "core/App.h"
#include "kit/Captcha.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"
#include "shell/clsMain.h"

long LanguageDownloader::stallSeconds = 20;

namespace {
std::shared_ptr<LanguageDownloader> s_running;
}

std::shared_ptr<LanguageDownloader> LanguageDownloader::running() { return s_running; }

void LanguageDownloader::Reset() {
    auto d = std::move(s_running);
    if (!d) return;
    d->loader_.close();
    d->stopFrames();
    d->closeBox();
    if (d->zip) d->zip->abort();
}

LanguageDownloader::LanguageDownloader() {
    main_ = static_cast<clsMain*>(EntryObject::Main);  // clsMain is the one kind of entry object
    if (!main_) return;
    mainLife_ = main_->weak_from_this();
    gc = main_->gc;
    gStrings = main_->gStrings;
    downloadText = messageTexts("Msgbox_Download");
}

LanguageDownloader::~LanguageDownloader() { stopFrames(); }

nlohmann::json LanguageDownloader::messageTexts(const std::string& key) const {
    auto group = gStrings.find("Messages");
    if (group == gStrings.end() || !group->is_object()) return nlohmann::json::object();
    auto entry = group->find(key);
    return entry != group->end() && entry->is_object() ? clsSupport::copyObject(*entry) : nlohmann::json::object();
}

std::string LanguageDownloader::text(const std::string& group, const std::string& key) const {
    auto g = gStrings.find(group);
    if (g == gStrings.end() || !g->is_object()) return "";
    auto t = g->find(key);
    return t != g->end() && t->is_string() ? t->get<std::string>() : "";
}

std::string LanguageDownloader::archiveUrl(const std::string& file) {
    pugi::xml_node more = GlobalData::appXML.child("MoreApps");
    return std::string(more.child("XMLFolder").text().get()) + "languages/" + more.child("SKU").text().get() + "/" +
           file + ".zip";
}

void LanguageDownloader::PromptDownload(const std::string& code, bool update) {
    if (!main_ || mainLife_.expired() || !gc) return;
    if (s_running && s_running.get() != this) {
        App::Log("A language pack is already being fetched; '" + code + "' is not offered now");
        return;
    }
    if (!LanguagePack::isValidCode(code)) {
        App::Log("Language code '" + code + "' cannot name a language pack");
        return;
    }
    s_running = shared_from_this();
    lang = code;
    langFile = update ? code + "_patch" : code;
    GlobalData::playSound("Dialog_Open");
    nlohmann::json texts = messageTexts(update ? "Msgbox_LanguageUpdate" : "Msgbox_DownloadPrompt");
    texts["Title"] = text("Languages", code);
    std::weak_ptr<LanguageDownloader> self = weak_from_this();
    clsMsgBox::create(main_, texts, gc->msgboxDefaults, "YesNo", "DownloadPrompt",
                      [self](clsMsgBox& box, const std::string& reply, const nlohmann::json& parameters) {
                          if (auto d = self.lock()) d->PromptReturn(box, reply, parameters);
                      },
                      {.label1 = text("General", "Yes"), .label2 = text("General", "No"), .showClose = true});
}

void LanguageDownloader::PromptReturn(clsMsgBox&, const std::string& reply, const nlohmann::json&) {
    auto keep = shared_from_this();
    if (reply != "Yes") {
        end();
        return;
    }
    std::weak_ptr<LanguageDownloader> self = weak_from_this();
    Captcha::Show([self](bool passed, bool) {
        auto d = self.lock();
        if (!d) return;
        if (passed) d->startDownload();
        else d->end();
    });
}

std::shared_ptr<clsMsgBox> LanguageDownloader::openBox(const nlohmann::json& texts, bool progress,
                                                       const std::string& buttons, const std::string& id,
                                                       clsMsgBox::Callback callback) {
    clsMsgBoxOptions options{.showClose = true};
    if (buttons == "YesNo") {
        options.label1 = text("General", "Yes");
        options.label2 = text("General", "No");
    } else {
        options.label1 = text("General", "Cancel");
    }
    return clsMsgBox::create(main_, texts, progress ? gc->messages_captcha : gc->msgboxDefaults, buttons, id,
                             std::move(callback), options);
}

std::shared_ptr<ProgressDisplay> LanguageDownloader::addBar() {
    if (!msgbox || !msgbox->Msgbox) return nullptr;
    auto frame = GlobalData::getSheetBitmap("Games_ProgressBar");
    auto image = clsSupport::CreateDialogBitmapData(frame, gc->pages_progBar_Size.width, gc->pages_progBar_Size.height, true);
    if (!image) return nullptr;
    auto bar = ProgressDisplay::create(image, gc->pages_progBar_FillColor, gc->pages_progBar_FillOffset.x,
                                       gc->pages_progBar_FillOffset.y, gc->pages_progBar_EdgeColor,
                                       gc->pages_progBar_EdgeWidth);
    bar->setName("prog");
    const double x = msgbox->Image ? msgbox->Image->x() : 0, y = msgbox->Image ? msgbox->Image->y() : 0;
    bar->setX(x - bar->width() / 2);
    bar->setY(y - 13);
    msgbox->Msgbox->addChild(bar);
    return bar;
}

void LanguageDownloader::closeBox() {
    if (prog) prog->destroy();
    prog.reset();
    if (msgbox) msgbox->Hide();
    msgbox.reset();
}

void LanguageDownloader::startDownload() {
    if (mainLife_.expired()) return end();
    std::weak_ptr<LanguageDownloader> self = weak_from_this();
    msgbox = openBox(downloadText, true, "OkOnly", "DownloadProgress",
                     [self](clsMsgBox&, const std::string&, const nlohmann::json&) {
                         if (auto d = self.lock()) d->cancelled("download");
                     });
    prog = addBar();
    loader_.onProgress = [this](uint64_t loaded, uint64_t total) {
        if (prog && total > 0) prog->setScale(double(loaded) / double(total));
    };
    loader_.onComplete = [this](const std::vector<uint8_t>& bytes) {
        auto keep = shared_from_this();
        startUnpacking(bytes);
    };
    loader_.onFailure = [this](const std::string& why) {
        auto keep = shared_from_this();
        downloadFailed(why);
    };
    const std::string url = archiveUrl(langFile);
    App::Log("Downloading language pack '" + url + "'");
    loader_.load(url, 0, stallSeconds);
}

void LanguageDownloader::downloadFailed(const std::string& why) {
    App::Log("Language pack download failed: " + why);
    showError();
}

void LanguageDownloader::showError() {
    closeBox();
    std::weak_ptr<LanguageDownloader> self = weak_from_this();
    openBox(messageTexts("Msgbox_DownloadError"), false, "YesNo", "DownloadError",
            [self](clsMsgBox& box, const std::string& reply, const nlohmann::json&) {
                if (auto d = self.lock()) d->ErrorReturn(box, reply);
            });
}

void LanguageDownloader::ErrorReturn(clsMsgBox&, const std::string& reply) {
    auto keep = shared_from_this();
    if (reply == "Yes") startDownload();  // no second age gate
    else end();
}

void LanguageDownloader::cancelled(const std::string& what) {
    auto keep = shared_from_this();
    App::Log("Language pack " + what + " cancelled; the language stays as it was");
    msgbox.reset();  // the box closes itself after this answer
    if (prog) prog->destroy();
    prog.reset();
    end();
}

void LanguageDownloader::startUnpacking(const std::vector<uint8_t>& bytes) {
    closeBox();
    std::weak_ptr<LanguageDownloader> self = weak_from_this();
    msgbox = openBox(messageTexts("Msgbox_Unpack"), true, "OkOnly", "Unpacking",
                     [self](clsMsgBox&, const std::string&, const nlohmann::json&) {
                         if (auto d = self.lock()) d->cancelled("install");
                     });
    prog = addBar();
    zip = std::make_unique<LanguagePack>();
    if (!zip->open(lang, bytes)) return unpackFailed(zip->error());
    numFiles = int32_t(zip->count());
    if (numFiles == 0) return unpackFailed("the archive is empty");
    index = 0;
    framesToWait_ = 3;  // this frame counts: the first entry is written two frames after the download ends
    if (!framesHooked_) {
        framesHooked_ = true;
        main_->addEnterFrame(this, [this](pb::Event&) {
            if (--framesToWait_ > 0) return;
            auto keep = shared_from_this();
            unpackStep();
        });
    }
}

void LanguageDownloader::unpackStep() {
    if (!zip || index >= numFiles) return;
    if (!zip->isFolder(size_t(index)) && prog) prog->setScale(double(index) / double(numFiles));
    if (!zip->write(size_t(index))) return unpackFailed(zip->error());
    ++index;
    if (index < numFiles) {
        framesToWait_ = 1;
        return;
    }
    finishUnpacking();
}

void LanguageDownloader::unpackFailed(const std::string& why) {
    App::Log("Unzip error: " + why);
    stopFrames();
    if (zip) zip->abort();
    zip.reset();
    showError();
}

void LanguageDownloader::finishUnpacking() {
    stopFrames();
    if (!zip->commit()) return unpackFailed(zip->error());
    zip.reset();
    App::Log("Language pack '" + lang + "' installed");
    closeBox();
    EntryObject* main = mainLife_.expired() ? nullptr : main_;
    const std::string code = lang;
    end();
    if (main) main->setLanguage(code);
}

void LanguageDownloader::stopFrames() {
    if (!framesHooked_) return;
    framesHooked_ = false;
    if (!mainLife_.expired()) main_->removeEnterFrame(this);
}

void LanguageDownloader::end() {
    loader_.close();
    stopFrames();
    if (zip) zip->abort();
    zip.reset();
    if (s_running.get() == this) s_running.reset();
}
