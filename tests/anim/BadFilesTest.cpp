// Malformed atlases and rectangle sheets: each logs a line and yields no pictures; none crashes.
#include <memory>
#include <string>
#include <vector>

#include "anim/SheetFixture.h"
#include "anim/SheetTemplate.h"
#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetAnimation.h"
#include "anim/SpriteSheetImages.h"
#include "kit/ExternalImage.h"
#include "platform/LoaderQueue.h"
#include "platform/Sprite.h"

namespace {
// Runs a table of broken files through the whole route from disk to picture and expects a fragment
// of a log line and empty results from each. Atlas cases load a sheet that already has a name
// lookup and an animation player attached; rectangle cases load a list first, then the pictures it
// asks for, and then run the callbacks that were collected. Each case starts with an emptied
// folder and its own log capture, so no case can pass or fail on what another one left behind.
class BadFilesTest : public SheetFixture {};

// A valid entry, 4 x 4 at the origin and so inside the 8 x 8 picture, for the cases where the
// fault lies in the picture or in a cut through the text.
const std::string kGoodFrame = R"("f": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}})";
// The one frame is called "f", the name that the lookups below ask for.
std::string oneFrame(const std::string& entry) { return "{\"frames\": {\"f\": " + entry + "}}"; }
}  // namespace

TEST_F(BadFilesTest, EveryBadFileIsLoggedAndYieldsNothing) {
    // One row of the table. An empty text means that no list file is written at all, which is how
    // the missing list case is made. The expected log text is only a part of the line.
    struct Case {
        const char* what;
        bool rectangles;     // an XML rectangle sheet rather than a JSON atlas
        std::string text;    // the .json or .xml
        std::string png;     // empty: a good 8 x 8 picture
        const char* logged;
    };
    // Used whole where only the picture is bad. Its first 25 characters end inside the word
    // "width", which leaves a tag that is never closed.
    const std::string goodXml = R"(<Sheet><R x="0" y="0" width="4" height="4"/></Sheet>)";
    // Areas are measured against the 8 x 8 picture: a 4 wide frame at x 6 would end at 10. The
    // rotated frame has a side of 9, which fits neither way round. Numbers must be given as
    // numbers and "trimmed" as a boolean, and a position of 0.5 is refused, not rounded.
    const Case cases[] = {
        {"not JSON", false, "frames: none", "", "is not a JSON object"},
        {"truncated atlas", false, "{\"frames\": {" + kGoodFrame.substr(0, 30), "", "is not a JSON object"},
        {"no frames member", false, R"({"meta": {}})", "", "has no \"frames\" object"},
        {"frames is a list", false, R"({"frames": [1, 2]})", "", "has no \"frames\" object"},
        {"empty frames object", false, R"({"frames": {}})", "", "the atlas has no frames"},
        {"entry without frame", false, oneFrame(R"({"sourceSize": {"w": 4, "h": 4}})"), "", "usable rectangle"},
        {"entry without sourceSize", false, oneFrame(R"({"frame": {"x": 0, "y": 0, "w": 4, "h": 4}})"), "",
         "usable rectangle or size: f"},
        {"coordinate as text", false, oneFrame(R"({"frame": {"x": "0", "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}})"),
         "", "usable rectangle"},
        {"trimmed as a number", false, oneFrame(R"({"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "trimmed": 1, "sourceSize": {"w": 4, "h": 4}})"),
         "", "usable rectangle"},
        {"trimmed without spriteSourceSize", false, oneFrame(R"({"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "trimmed": true, "sourceSize": {"w": 4, "h": 4}})"),
         "", "usable rectangle"},
        {"negative width", false, oneFrame(R"({"frame": {"x": 0, "y": 0, "w": -4, "h": 4}, "sourceSize": {"w": 4, "h": 4}})"),
         "", "usable rectangle"},
        {"negative position", false, oneFrame(R"({"frame": {"x": -1, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}})"),
         "", "usable rectangle"},
        {"outside the picture", false, oneFrame(R"({"frame": {"x": 6, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}})"),
         "", "usable rectangle"},
        {"rotated area outside the picture", false,
         oneFrame(R"({"frame": {"x": 0, "y": 0, "w": 2, "h": 9}, "rotated": true, "sourceSize": {"w": 2, "h": 9}})"), "",
         "usable rectangle"},
        {"fractional pixels", false, oneFrame(R"({"frame": {"x": 0.5, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}})"),
         "", "usable rectangle"},
        {"picture that does not decode", false, "{\"frames\": {" + kGoodFrame + "}}", "not a png at all",
         "could not be loaded"},
        {"truncated picture", false, "{\"frames\": {" + kGoodFrame + "}}", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
         "could not be loaded"},
        {"rectangles: not XML", true, "x=\"0\" y=\"0\" width=\"4\" height=\"4\"", "", "not well-formed XML"},
        {"rectangles: truncated", true, goodXml.substr(0, 25), "", "not well-formed XML"},
        {"rectangles: missing height", true, R"(<S><R x="0" y="0" width="4"/><R x="4" y="0" width="4" height="4"/></S>)",
         "", "lacks one of x, y, width and height"},
        {"rectangles: value is no number", true, R"(<S><R x="zero" y="0" width="4" height="4"/></S>)", "",
         "no number"},
        {"rectangles: negative", true, R"(<S><R x="0" y="0" width="-4" height="4"/></S>)", "", "negative"},
        {"rectangles: outside the picture", true, R"(<S><R x="6" y="6" width="4" height="4"/></S>)", "",
         "reaches outside"},
        {"rectangles: picture that does not decode", true, goodXml, "GIF89a", "before its picture has loaded"},
        {"rectangles: missing list", true, "", "", "could not be loaded"},
    };
    auto goodPng = picture(8, 8, {{0, 0, 8, 8, kRed}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TraceCapture trace;
        // Without this the missing list case would find the strip.xml of the case before it. On
        // the first pass there is no such folder, which remove_all accepts.
        std::filesystem::remove_all(dir / "bad");
        if (c.png.empty()) writePng("bad/strip.png", *goodPng);
        else write("bad/strip.png", c.png);
        const char* ext = c.rectangles ? "bad/strip.xml" : "bad/strip.json";
        if (!c.text.empty()) write(ext, c.text);

        if (!c.rectangles) {
            auto sheet = SpriteSheet::create("strip.png", "strip.json");
            // Attached before the load, so that the lookup would receive any frame the sheet let
            // through.
            SpriteSheetImages images(sheet);
            auto scene = pb::Sprite::create();
            SpriteSheetAnimation player(scene, sheet);
            pb::LoaderQueue queue;
            sheet->addToQueue(queue, "bad/");
            queue.start();
            pump();
            EXPECT_TRUE(images.images.empty());
            EXPECT_EQ(images.GetBitmapData("f"), nullptr);
            EXPECT_EQ(images.GetImage("f"), nullptr);
            // A player on the bad sheet starts, steps and resets without showing anything.
            player.Start();
            // Stepping an animation with no frames must not divide by the frame count or read a
            // first frame; getting through these calls without a crash is what matters.
            for (int i = 0; i < 5; ++i) player.Update();
            player.Reset();
            player.playSequence("all");
            player.Update();
            player.Destroy();
        } else {
            std::vector<ExternalImage> assets;
            std::vector<std::function<void()>> callbacks;
            auto holder = pb::Sprite::create();
            SheetTemplate sheet(assets, "_data/bad/", "", "strip", holder, false, &callbacks);
            // The list has to come in before the pictures are queued, since the records used below
            // come from the sheet.
            pump();
            pb::LoaderQueue pictures;
            for (auto& record : assets) record.addToQueue(pictures, "bad/");
            pictures.start();
            pump();
            // Cutting needs the pixels, so the callbacks run after the pictures had their chance
            // to load. Where the picture does not decode, they still run, and the expected line is
            // the one about a missing picture.
            for (auto& call : callbacks) call();
            auto cut = sheet.Get_Sprite(0);
            // A failed cut still gives a sprite, only one without children, so callers need no
            // null check. Index 5 lies beyond every list in the table and behaves the same way.
            ASSERT_TRUE(cut);
            EXPECT_EQ(cut->numChildren(), 0);
            EXPECT_EQ(holder->numChildren(), 0) << "nothing placed";
            EXPECT_EQ(sheet.Get_Sprite(5)->numChildren(), 0);
            sheet.Destroy();
        }
        // At least once, because a fault may be logged more than once. The list of captured lines
        // is built only when the check fails.
        EXPECT_GE(trace.count(c.logged), 1) << "logged lines:\n" << [&] {
            std::string all;
            for (const auto& l : trace.lines) all += l + "\n";
            return all;
        }();
    }
}
