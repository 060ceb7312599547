// Fuzz target: a language's page texts file, giving a page's narration boxes their paragraphs
// and cue points, which the boxes then split into words and lay out.
#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "book/BookPage.h"
#include "book/ReaderBox.h"
#include "platform/LoaderQueue.h"
#include "platform/XmlNesting.h"

namespace {
struct Page : BookPage {
    Page() : BookPage("Page01") {}
    using BookPage::setupReaders;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size, pb::LoaderQueue::xmlParseOptions)) return 0;
    if (!pb::xmlNestingAllowed(doc)) return 0;  // the loader refuses these before anything reads them
    BookPage::xmlData = doc.document_element();
    auto page = std::make_shared<Page>();
    page->regFont = EmbeddedFont::create("fontVAGRoundedBlack");
    for (const char* name : {"reader_mc", "reader_mc2"}) {
        auto box = ReaderBox::create(pb::Rect{0, 0, 600, 160});
        box->setName(name);
        page->addChild(box);
    }
    page->setupReaders();
    for (const auto& box : page->readers) {
        // Every word the split gave, and one past the ends.
        for (int i = -1; i < 4096; ++i)
            if (box->getWord(i).empty() && i > 0 && box->getWord(i + 1).empty() && box->getWord(i + 2).empty()) break;
        box->Destroy();
    }
    page->Destroy();
    BookPage::xmlData = pugi::xml_node();
    return 0;
}
