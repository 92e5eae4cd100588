#pragma once
// The one picture form the tile files come in, uncompressed 24-bit BMP, decoded straight from
// the file's bytes. Qt's image readers handle it too, but cost more than the rest of a board
// click together; other BMP forms are left to them once their header is checked against the
// file's length, and other picture forms are left to them as they are.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

struct BmpPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xffRRGGBB, top row first
};

// Whether the bytes are meant as a BMP: they begin with its mark, "BM".
bool IsBmp(std::string_view bytes);

// Nothing unless the bytes are a whole uncompressed 24-bit BMP of at most 4096 by 4096 pixels.
std::optional<BmpPixels> DecodeBmp24(std::string_view bytes);

// For a BMP: why it cannot be shown (a header cut short or of a kind no reader takes, pixels
// cut short), or empty when it is whole. Qt's reader shows a cut-off BMP with whatever memory
// follows it, so a BMP is given to it only when this is empty.
std::string BmpFault(std::string_view bytes);

}  // namespace kivo
