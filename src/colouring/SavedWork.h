// The saved work of one colouring page in app storage: its paint "Page_<n>.png" and its stickers
// "Sticker_<n>.xml", each replaced whole or not at all.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/BitmapData.h"

/// Files in the root of app storage, per page n (from 1):
/// - "Page_<n>.png": the paint only (no lines, no stickers), an opaque PNG of the canvas's size.
/// - "Sticker_<n>.xml": UTF-8 without declaration or byte-order mark, one element per line, lines
///   ended by a line feed except the last:
///   "<Stickers>", then per sticker "<ThisSticker>", "<IdIndex>p</IdIndex>", "<pX>x</pX>",
///   "<pY>y</pY>", "<cS>s</cS>", "</ThisSticker>", and last "</Stickers>". Numbers are written in
///   the shortest form that reads back as the same double (4, 12.5, 0.83).
class SavedWork {
public:
    /// One sticker as saved: picture position (4 + frame), centre in canvas space, base scale.
    struct Sticker {
        int position = 4;
        double x = 0, y = 0, scale = 1;
        bool operator==(const Sticker&) const = default;
    };

    static std::string canvasFile(int page) { return "Page_" + std::to_string(page) + ".png"; }
    static std::string stickerFile(int page) { return "Sticker_" + std::to_string(page) + ".xml"; }

    /// The sticker file's text for `stickers`, in list order.
    static std::string stickerText(const std::vector<Sticker>& stickers);
    /// Reads a sticker file's text. IdIndex is taken as a whole number, pX and pY truncated toward
    /// zero, cS as a real. Nothing (and a log line) when the text is not well-formed XML; an entry
    /// whose IdIndex is not a picture position in firstPosition..lastPosition, or whose values are
    /// not numbers, is left out with a log line and `skipped` counts it.
    static std::optional<std::vector<Sticker>> parseStickers(const std::string& text, int firstPosition, int lastPosition,
                                                             const std::string& fileName, int* skipped = nullptr);
    /// Writes both files of `page`, the paint first, each through a temporary file that is flushed
    /// and renamed over the old one. False (logged) when either write failed; a file that failed
    /// keeps its old version.
    static bool save(int page, const pb::BitmapData& canvas, const std::vector<Sticker>& stickers);
};
