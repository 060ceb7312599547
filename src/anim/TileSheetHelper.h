// Reads a JSON hash atlas text into a frame table over the atlas pixels.
#pragma once
#include <string>
#include <vector>

#include "anim/AnimTextureSheet.h"
#include "platform/BitmapData.h"

class TileSheetHelper {
public:
    TileSheetHelper() = delete;

    /// A new frame table: the members of "frames", named by their key up to its last ".png",
    /// sorted by name (numerically when the first collected name reads as a number, else by
    /// character code). Text that is not such an atlas, or frames whose rectangle or size is
    /// missing, of the wrong type, negative or outside the picture, or whose untrimmed size is
    /// larger than the largest picture, are left out and described
    /// in `problem` (empty when the whole text was read); with no `problem` given, a line is
    /// logged under `label` instead. Never null: a table that could not be read has no frames.
    static AnimTextureSheetPtr prepareAnimTexture(const pb::BitmapDataPtr& pixels, const std::string& text,
                                                  const std::string& label = "", std::string* problem = nullptr);

    /// The frames of an atlas text in index order, and what could not be read ("" when all).
    static std::vector<AnimTextureSheet::Entry> readFrames(const std::string& text, int imageWidth, int imageHeight,
                                                           std::string& problem);
    /// The frame name of a key: everything before its last ".png", or the whole key.
    static std::string frameName(const std::string& key);
    /// Whether a name reads as a number (all of it, decimal), and its value.
    static bool readsAsNumber(const std::string& name, double& value);
};
