/*
 * Builds all sixteen name and path pairs at construction and finds a path by scanning the names.
 */
#include "model/PicturePaths.h"

#include <stdexcept>

namespace kivo {

namespace {
// The order the table is built in.
constexpr std::array<std::string_view, kSlotCount> kPictureOrder{
    "dirt",     "blank",      "wall",        "wall2",      "player",   "exit2",      "ball",        "rock",
    "Enemy1up", "Enemy1left", "Enemy1right", "Enemy1down", "Enemy2up", "Enemy2left", "Enemy2right", "Enemy2down",
};
}  // namespace

// A home of "/games" in Posix style gives "/games/Pic/dirt.BMP" for "dirt"; the home should not
// end in a separator, as one is added.
PicturePaths::PicturePaths(const std::string& pictureHome, PathStyle style) {
    const char sep = Separator(style);
    for (std::size_t i = 0; i < kPictureOrder.size(); ++i)
        paths_[i] = {kPictureOrder[i], pictureHome.empty()
                                           ? std::string()
                                           : pictureHome + sep + "Pic" + sep + std::string(kPictureOrder[i]) + ".BMP"};
}

// Names match exactly, case included: "Enemy1up" is found, "enemy1up" throws. The reference lives
// as long as this object.
const std::string& PicturePaths::PathOf(std::string_view pictureName) const {
    for (const auto& [name, path] : paths_)
        if (name == pictureName) return path;
    throw std::out_of_range("no tile picture named " + std::string(pictureName));
}

}  // namespace kivo
