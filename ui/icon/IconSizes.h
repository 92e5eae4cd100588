#pragma once
// The program's icon in each size its windows show (16, 32 and 256, the sizes of kivo.exe's icon
// resource), drawn at build time by make_icon_sizes, so that start-up scales no picture.

#include <cstdint>

namespace kivo {

struct IconSize {
    int side;
    const std::uint32_t* pixels;  // side * side, row by row from the top, as 0xffRRGGBB
};

extern const IconSize kIconSizes[3];

}  // namespace kivo
