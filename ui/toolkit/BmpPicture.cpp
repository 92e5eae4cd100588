/*
 * Checks the headers of a BMP held in memory and turns its pixels into 32-bit values, top row
 * first. Sizes and offsets are checked before the first pixel is read, so the copy loop needs no
 * checks of its own.
 */
#include "BmpPicture.h"

namespace kivo {

namespace {
constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;
constexpr int kMaxSide = 4096;

// Least significant byte first: hex 36 00 00 00 gives 54. The cast keeps bytes above 127 from
// being sign-extended.
std::uint32_t Le(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
}  // namespace

std::optional<BmpPixels> DecodeBmp24(std::string_view bytes) {
    if (bytes.size() < kFileHeader + kInfoHeader || bytes.substr(0, 2) != "BM") return std::nullopt;
    const std::uint32_t pixelsAt = Le(bytes, 10, 4);
    const std::uint32_t infoSize = Le(bytes, 14, 4);
    const auto width = static_cast<std::int32_t>(Le(bytes, 18, 4));
    const auto height = static_cast<std::int32_t>(Le(bytes, 22, 4));  // below zero: top row first
    const std::uint32_t planes = Le(bytes, 26, 2), bits = Le(bytes, 28, 2), compression = Le(bytes, 30, 4);
    if (infoSize < kInfoHeader || planes != 1 || bits != 24 || compression != 0) return std::nullopt;
    // Checked before it is negated: -INT_MIN does not fit an int.
    if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return std::nullopt;

    BmpPixels pixels{width, height < 0 ? -height : height, {}};
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // The 64-bit sum cannot wrap, and the offset is tested before it is subtracted. Dividing by
    // the stride counts the whole rows present.
    if (pixelsAt < std::uint64_t{kFileHeader} + infoSize || pixelsAt > bytes.size() ||
        (bytes.size() - pixelsAt) / stride < static_cast<std::size_t>(pixels.height))
        return std::nullopt;

    pixels.rgb.resize(static_cast<std::size_t>(width) * pixels.height);
    for (int row = 0; row < pixels.height; ++row) {
        // With a positive height the file starts at the bottom: of 3 rows, row 0 is file row 2.
        const int fileRow = height > 0 ? pixels.height - 1 - row : row;
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data() + pixelsAt + stride * fileRow);
        std::uint32_t* out = pixels.rgb.data() + static_cast<std::size_t>(row) * width;
        for (int x = 0; x < width; ++x, in += 3) out[x] = 0xff000000u | in[2] << 16 | in[1] << 8 | in[0];
    }
    return pixels;
}

}  // namespace kivo
