#pragma once
// The one picture form the tile files come in, uncompressed 24-bit BMP, decoded straight from
// the file's bytes. Qt's image readers handle it too, but cost more than the rest of a board
// click together; any other form is left to them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kivo {

struct BmpPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xffRRGGBB, top row first
};

// Nothing unless the bytes are a whole uncompressed 24-bit BMP of at most 4096 by 4096 pixels.
std::optional<BmpPixels> DecodeBmp24(std::string_view bytes);

}  // namespace kivo
