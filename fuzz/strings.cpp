// Fuzz target: a language's strings file, read as the loader reads XML and converted to the
// string table.
#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "kit/clsXMLtoDict.h"
#include "platform/LoaderQueue.h"
#include "platform/XmlNesting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size, pb::LoaderQueue::xmlParseOptions)) return 0;
    if (!pb::xmlNestingAllowed(doc)) return 0;  // the loader refuses these before anything reads them
    auto table = clsXMLtoDict().Convert(doc.document_element());
    // Walks every value; bytes that are not UTF-8 stay as they came (text fields repair them).
    if (table) (void)table->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The converter is also handed elements without the loader's check.
    (void)clsXMLtoDict().Convert(doc.document_element().first_child());
    return 0;
}
