// Build-machine tool: writes the source that holds the program's icon in each size its windows
// show, every pixel as AboutIconAt gives it, so that start-up only wraps the pictures.
#include <QImage>
#include <cstdio>

#include "ui/icon/IconPicture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon_sizes OUTPUT.cpp\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(
        out, "// Written by make_icon_sizes at build time.\n#include \"ui/icon/IconSizes.h\"\n\nnamespace kivo {\n\n");
    const int sides[] = {16, 32, 256};
    for (const int side : sides) {
        const QImage image = kivo::AboutIconAt(side).convertToFormat(QImage::Format_RGB32);
        std::fprintf(out, "static const std::uint32_t kIcon%d[] = {", side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                std::fprintf(out, "%s0x%08x,", (y * side + x) % 8 == 0 ? "\n" : " ", image.pixel(x, y) | 0xff000000u);
        std::fprintf(out, "\n};\n\n");
    }
    std::fprintf(out, "const IconSize kIconSizes[3] = {{16, kIcon16}, {32, kIcon32}, {256, kIcon256}};\n\n");
    std::fprintf(out, "}  // namespace kivo\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
