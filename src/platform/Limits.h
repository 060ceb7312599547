// The runtime's limits on what outside data may ask of it: picture size, document nesting and
// the size of what a scene builds. Readers refuse input beyond them with a log line instead of crashing.
#pragma once
#include <cstdint>

namespace pb {

/// Longest side, in pixels, of any picture, surface or texture. Cairo draws up to 32767 and
/// the GL renderer here up to 16384 (common on devices too), so this is the size both draw.
inline constexpr int kMaxPictureSide = 16384;

/// Deepest element nesting a reader of XML or scene files accepts. Real files nest fewer than
/// twenty levels; this stays far below what the stack can take on any thread.
inline constexpr int kMaxNestingDepth = 256;

/// Most display objects one symbol of a scene file may build, its nested symbols included. A
/// page's scene has a few hundred; a short file of symbols that each hold several copies of the
/// next would otherwise ask for billions.
inline constexpr int64_t kMaxSymbolObjects = 50000;

/// Whether a picture of this size may be made: both sides positive and within kMaxPictureSide.
inline constexpr bool pictureSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

}  // namespace pb
