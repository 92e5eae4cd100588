#pragma once
// A picture of the board as a file: enlarged by a whole number without smoothing, or smoothly to a
// size, as PNG bytes.

#include <QImage>
#include <string>

namespace kivo {

inline constexpr int kMaxPictureScale = 8;

// Each pixel becomes scale by scale pixels of its own colour (Picture.EnlargedEachPixelBecomesASquareOfItsColour).
QImage Enlarged(const QImage& picture, int scale);

// The picture smoothly scaled so that its longer side is `longerSide` pixels, its shape kept: a
// file manager's thumbnail.
QImage Fitted(const QImage& picture, int longerSide);

// The picture encoded as a PNG file, 24 bits a pixel.
std::string PngBytes(const QImage& picture);

}  // namespace kivo
