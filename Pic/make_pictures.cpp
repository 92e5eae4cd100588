// Writes the tile pictures kept as text in tiles.txt out as 24-bit BMP files:
//   make_pictures tiles.txt OUTPUT_FOLDER
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both the width and the height of a picture. Bitmap writes no row padding, so a new size must
// keep kSize * 3 a multiple of four.
constexpr int kSize = 20;

struct Colour {
    std::uint8_t r, g, b;
};

// Rows are kept top first. Once main has checked them there are kSize rows of kSize characters,
// each a key in the colour map.
struct Picture {
    std::string name;
    std::vector<std::string> rows;
};

// Lowest byte first, as BMP wants whatever the machine's own order: 1254 (0x4E6) in four bytes
// becomes E6 04 00 00.
void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Bottom-up rows of blue, green, red; a 20-pixel row is 60 bytes, already a multiple of four.
std::string Bitmap(const Picture& picture, const std::map<char, Colour>& colours) {
    // 1200 bytes of pixels after 54 of headers, so the file is 1254 bytes long and its pixels
    // start at offset 54.
    constexpr std::uint32_t kPixelBytes = kSize * kSize * 3, kHeader = 14 + 40;
    std::string out = "BM";
    PutLE(out, kHeader + kPixelBytes, 4);
    PutLE(out, 0, 4);
    PutLE(out, kHeader, 4);
    PutLE(out, 40, 4);  // BITMAPINFOHEADER
    PutLE(out, kSize, 4);
    PutLE(out, kSize, 4);
    PutLE(out, 1, 2);   // planes
    PutLE(out, 24, 2);  // bits per pixel
    PutLE(out, 0, 4);   // no compression
    PutLE(out, kPixelBytes, 4);
    PutLE(out, 2835, 4);  // 72 dots per inch
    PutLE(out, 2835, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    // The positive height written above means bottom-up, so the last text row goes first.
    for (int y = kSize - 1; y >= 0; --y)
        for (char c : picture.rows[static_cast<std::size_t>(y)]) {
            // at() throws on an unknown key; main has refused such characters before a row is
            // stored.
            const Colour colour = colours.at(c);
            out += static_cast<char>(colour.b);
            out += static_cast<char>(colour.g);
            out += static_cast<char>(colour.r);
        }
    return out;
}

int Fail(int line, const std::string& message) {
    std::cerr << "tiles.txt:" << line << ": " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_pictures tiles.txt OUTPUT_FOLDER\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) return Fail(0, "cannot be read");

    std::map<char, Colour> colours;
    std::vector<Picture> pictures;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Comments are skipped before rows are looked at, so a picture row cannot begin with '#'.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "colour") {
            std::string key, hex;
            words >> key >> hex;
            if (key.size() != 1 || hex.size() != 6) return Fail(number, "expected: colour C RRGGBB");
            const unsigned long rgb = std::stoul(hex, nullptr, 16);
            // The casts keep the low eight bits: for ff8000, the shift by 8 leaves ff80, which is
            // cut to 80.
            colours[key[0]] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                               static_cast<std::uint8_t>(rgb)};
        } else if (word == "tile") {
            pictures.push_back({});
            words >> pictures.back().name;
        } else {
            if (pictures.empty()) return Fail(number, "picture row before any tile");
            Picture& picture = pictures.back();
            // A 21st row is refused here; too few rows show only once the whole file is read.
            if (line.size() != kSize || picture.rows.size() == kSize) return Fail(number, "pictures are 20 by 20");
            // A colour must be defined above the first row that uses it.
            for (char c : line)
                if (!colours.count(c)) return Fail(number, std::string("no colour for '") + c + "'");
            picture.rows.push_back(line);
        }
    }
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    for (const Picture& picture : pictures) {
        if (picture.rows.size() != kSize) return Fail(0, picture.name + " has not 20 rows");
        // Binary mode keeps Windows from writing a 0A byte among the pixels as 0D 0A.
        std::ofstream(folder / (picture.name + ".BMP"), std::ios::binary) << Bitmap(picture, colours);
    }
    return 0;
}
