#pragma once
// Tile pictures: the files in Pic/ beside the program, read at every use, and the built-in
// copies of the same pictures that windows show before (or instead of) a file.

#include <QPixmap>
#include <string>
#include <string_view>

namespace kivo {

inline constexpr int kPictureSize = 20;

// The built-in picture of a tile; the blank one is plain white.
QPixmap BuiltInPicture(std::string_view pictureName);

// Reads the file afresh. A missing or unreadable file is reported in one line on standard error
// and the built-in picture of the same tile is given instead, so the editor goes on.
QPixmap LoadTilePicture(const std::string& path, std::string_view pictureName);

}  // namespace kivo
