#pragma once
// A picture of the board as a file: enlarged by a whole number without smoothing, as PNG bytes.

#include <QImage>
#include <string>

namespace kivo {

inline constexpr int kMaxPictureScale = 8;

// Each pixel becomes scale by scale pixels of its own colour (Picture.EnlargedEachPixelBecomesASquareOfItsColour).
QImage Enlarged(const QImage& picture, int scale);

// The picture encoded as a PNG file, 24 bits a pixel.
std::string PngBytes(const QImage& picture);

}  // namespace kivo
