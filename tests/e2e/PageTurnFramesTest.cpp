// The app as it ships on the window host's GL back end: the new page's textures go up while it
// loads and turns, so the frame that first shows it uploads none and lays out no text.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Log.h"
#include "platform/SdlHost.h"
#include "platform/SdlRenderer.h"
#include "platform/TextField.h"
#include "shell/BookApp.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/GlDriverPin.h"
#include "support/ShippedAppFixture.h"

namespace {

class PageTurnFramesTest : public ShippedAppFixture {};

TEST_F(PageTurnFramesTest, TheFrameThatFirstShowsTheNewPageUploadsNoTextureAndLaysOutNoText) {
    pb::setTraceQuiet(true);
    pb::SdlHost host(1366, 768);  // the window's default size
    pb::setTraceQuiet(false);
    if (!host.ok()) GTEST_SKIP() << "no GL renderer here";
    pb::SdlRenderer& gl = *host.renderer();
    main = BookApp::start(host.stage());
    for (int i = 0; i < 900 && !(main->cMainMenu && !main->cSplashScreens && !main->bmBlack); ++i) host.step();
    ASSERT_EQ(main->CurrentPage, -1) << "the main menu did not come";
    clsPages& pages = *main->cPages;

    // From the menu to the first page, forward over two pages and back one.
    for (int target : {0, 1, 2, 1}) {
        SCOPED_TRACE("turn to page " + std::to_string(target));
        const uint64_t aheadBefore = gl.preparedUploads();
        if (target > main->CurrentPage) pages.GoNext(target);
        else pages.GoPrev(target);
        bool shown = false;
        for (int i = 0; i < 900 && !shown; ++i) {
            const uint64_t uploads = gl.drawUploads();
            const uint64_t layouts = pb::TextField::layoutsMade(), pictures = pb::TextField::picturesDrawn();
            const uint64_t drawn = gl.framesDrawn();
            host.step();
            if (main->CurrentPage != target) continue;
            shown = true;
            ASSERT_TRUE(pages.CurrentPage);
            EXPECT_EQ(pages.CurrentPage->parent(), main->PageObjects.get());
            EXPECT_EQ(gl.framesDrawn(), drawn + 1) << "the page was not drawn in the frame that shows it";
            EXPECT_EQ(gl.drawUploads() - uploads, 0u) << "textures uploaded by the frame that shows the page";
            EXPECT_EQ(pb::TextField::layoutsMade() - layouts, 0u) << "text laid out by the frame that shows the page";
            EXPECT_EQ(pb::TextField::picturesDrawn() - pictures, 0u) << "text drawn by the frame that shows the page";
        }
        ASSERT_TRUE(shown) << "the turn did not arrive";
        // The page's pictures went up ahead of it, while it loaded and turned.
        EXPECT_GT(gl.preparedUploads() - aheadBefore, 5u);
        host.step(40);  // the arrows fade in before the next tap
    }
}

}  // namespace
