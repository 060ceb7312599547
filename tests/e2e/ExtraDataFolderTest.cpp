// The app as it ships, started on the second sample data folder `_data_extra` through PB_APP_DIR:
// it reads that folder's page order, which names the games the shipped order does not, and
// reaches the main menu as on the shipped folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Files.h"
#include "shell/BookApp.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/HeadlessAppFixture.h"

namespace {

class ExtraDataFolderTest : public HeadlessAppFixture {};

}  // namespace

TEST_F(ExtraDataFolderTest, TheAppStartsOnTheSecondFolderAndReachesTheMainMenu) {
    useDataFolder("_data_extra");
    ASSERT_EQ(std::filesystem::path(pb::Files::appFolder()).filename(), "_data_extra");
    main = BookApp::start(host.stage());
    ASSERT_TRUE(runToMainMenu()) << "the main menu did not show";
    EXPECT_EQ(main->CurrentPage, -1);
    EXPECT_TRUE(main->cMainMenu->isRunning());

    const auto& order = main->cPages->InteractivePageOrder;
    const auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    ASSERT_LT(at("BubbleGame"), long(order.size())) << "the second folder's page order names the bubble game";
    ASSERT_LT(at("BridgeGame"), long(order.size()));
    // The games come after the radish game; the upsell page stays last.
    EXPECT_GT(at("BubbleGame"), at("WhackaRaddish"));
    EXPECT_EQ(order.back(), "Page04");
    for (const auto& line : trace) {
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("could not be loaded"), std::string::npos) << line;
    }
}
