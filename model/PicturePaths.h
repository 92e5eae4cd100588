#pragma once
// The full path of each tile picture: the folder that holds Pic, then Pic, then the picture name and ".BMP".

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "model/PathStyle.h"
#include "model/TileCode.h"

namespace kivo {

class PicturePaths {
public:
    // The folder is the one that holds Pic: the program's own, or an installed program's share
    // folder. An empty folder, for a program whose folder cannot be found, gives empty paths, which
    // name no file: the pictures are then never looked for in some other folder.
    explicit PicturePaths(const std::string& pictureHome, PathStyle style);

    // The path of one of the sixteen picture names; throws std::out_of_range for any other name.
    const std::string& PathOf(std::string_view pictureName) const;

private:
    std::array<std::pair<std::string_view, std::string>, kSlotCount> paths_;
};

}  // namespace kivo
