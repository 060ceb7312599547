// Pixel storage: premultiplied round trips, fills and copies.
#include <gtest/gtest.h>

#include "support/TraceCapture.h"
#include "platform/BitmapData.h"
#include "platform/Limits.h"

using pb::BitmapData;

TEST(BitmapData, PixelsRoundTripThroughPremultiplication) {
    BitmapData bd(4, 4, true, 0);
    struct { uint32_t in; uint32_t out; } cases[] = {
        {0xFF336699, 0xFF336699},  // opaque: exact
        {0x00FFFFFF, 0x00000000},  // fully transparent loses colour
        {0x80FF0000, 0x80FF0000},  // half alpha keeps a saturated channel
    };
    for (auto& c : cases) {
        bd.setPixel32(1, 2, c.in);
        EXPECT_EQ(bd.getPixel32(1, 2), c.out) << std::hex << c.in;
    }
    EXPECT_EQ(bd.getPixel32(-1, 0), 0u);
    EXPECT_EQ(bd.getPixel32(4, 0), 0u);
}

TEST(BitmapData, OpaquePictureStaysOpaqueAndVersionMovesOnChange) {
    BitmapData bd(3, 3, false, 0x00112233);
    EXPECT_EQ(bd.getPixel32(0, 0), 0xFF112233u);
    auto v = bd.version();
    bd.fillRect({1, 1, 5, 5}, 0x10ABCDEF);  // clipped to the picture, alpha forced
    EXPECT_GT(bd.version(), v);
    EXPECT_EQ(bd.getPixel32(2, 2), 0xFFABCDEFu);
    EXPECT_EQ(bd.getPixel32(0, 0), 0xFF112233u);
}

TEST(BitmapData, CopyPixelsReplacesOrMerges) {
    BitmapData src(2, 2, true, 0x80FF0000);
    BitmapData dst(4, 4, true, 0xFF0000FF);
    dst.copyPixels(src, {0, 0, 2, 2}, {1, 1}, false);
    EXPECT_EQ(dst.getPixel32(1, 1), 0x80FF0000u);
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF0000FFu);
    BitmapData dst2(4, 4, true, 0xFF0000FF);
    dst2.copyPixels(src, {0, 0, 2, 2}, {1, 1}, true);
    uint32_t p = dst2.getPixel32(2, 2);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(int(p & 0xFF), 127, 2);
}

TEST(BitmapData, DisposedPictureIsEmpty) {
    auto bd = BitmapData::create(5, 5);
    bd->dispose();
    EXPECT_TRUE(bd->disposed());
    EXPECT_EQ(bd->width(), 0);
    EXPECT_EQ(bd->getPixel32(0, 0), 0u);
    bd->fillRect({0, 0, 5, 5}, 0xFFFFFFFF);  // must not crash
}

TEST(BitmapData, DecodesPngItEncoded) {
    BitmapData bd(3, 2, true, 0xFF00FF00);
    bd.setPixel32(2, 1, 0x40102030);
    auto bytes = bd.encodePng();
    auto back = BitmapData::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(back->getPixel32(2, 1) >> 24, 0x40u);
    std::vector<uint8_t> junk{1, 2, 3};
    EXPECT_EQ(BitmapData::decode(junk), nullptr);
}

namespace {
// A binary PPM of w x h grey pixels: the smallest file the decoder takes at any size.
std::vector<uint8_t> ppm(int w, int h) {
    std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::vector<uint8_t> bytes(head.begin(), head.end());
    bytes.resize(bytes.size() + size_t(w) * h * 3, 0x80);
    return bytes;
}
}  // namespace

TEST(BitmapData, PicturesBeyondTheSizeLimitAreRefusedWithALogLine) {
    // 16385 is beyond the limit; 40000 is also beyond cairo's own, where the surface used to
    // come back in an error state and the fill wrote through a null pointer.
    struct Case { int w, h; bool ok; } cases[] = {
        {pb::kMaxPictureSide, 1, true}, {1, pb::kMaxPictureSide, true},
        {pb::kMaxPictureSide + 1, 1, false}, {1, pb::kMaxPictureSide + 1, false}, {40000, 2, false}, {2, 40000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TraceCapture log;
        auto made = BitmapData::create(c.w, c.h, true, 0xFF00FF00);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->disposed(), !c.ok);
        EXPECT_EQ(made->width(), c.ok ? c.w : 0);
        EXPECT_EQ(made->getPixel32(0, 0), c.ok ? 0xFF00FF00u : 0u);
        made->fillRect({0, 0, 4, 4}, 0xFFFF0000);  // harmless on a refused picture
        EXPECT_EQ(made->clone()->width(), made->width());

        auto decoded = BitmapData::decode(ppm(c.w, c.h));
        EXPECT_EQ(decoded != nullptr, c.ok);
        if (decoded) {
            EXPECT_EQ(decoded->getPixel32(0, 0), 0xFF808080u);
        }
        EXPECT_EQ(log.count("larger than the largest picture (16384x16384)"), c.ok ? 0 : 2) << log.lines.size();
    }
}
