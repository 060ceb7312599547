// One app of the more-apps list: its name, icon file, SKU and store id, as the screen shows it.
#pragma once
#include <memory>
#include <string>

#include "platform/Bitmap.h"

struct AppInfo {
    std::string name;      ///< the app's name as shown
    std::string fileName;  ///< icon file in app storage: TopIcon for the featured app, else Icon
    std::string sku;       ///< the key of MoreApps::getApp
    std::string id;        ///< store id for the build's market
    bool top = false;      ///< the featured app (the first one kept)
    std::string altFile;   ///< featured app only: its normal icon, the main menu's button picture
    std::shared_ptr<pb::Bitmap> bitmap;  ///< the icon, null until the more-apps screen loads it

    AppInfo(std::string name_, std::string fileName_, std::string sku_, std::string id_, bool top_ = false,
            std::string altFile_ = "")
        : name(std::move(name_)), fileName(std::move(fileName_)), sku(std::move(sku_)), id(std::move(id_)),
          top(top_), altFile(std::move(altFile_)) {}
};
