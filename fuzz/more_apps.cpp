// Fuzz target: a stored more-apps list, read and filtered into the list of apps.
#include <string>

#include "FuzzSupport.h"
#include "menus/MoreApps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(fuzz::scratch() + "/storage/moreapps_en.xml", data, size);
    MoreApps::ownSku = "samplebook";
    MoreApps::buildMarket = "google";
    if (MoreApps::buildFromStored("en"))
        for (const auto& app : MoreApps::apps) (void)MoreApps::getApp(app.sku);
    MoreApps::Reset();
    return 0;
}
