/*
 * Recognises BMP data, decodes the plain 24-bit kind, and puts into words what is wrong with a
 * BMP. DecodeBmp24 gives nothing for a form it does not handle, without a reason; BmpFault gives
 * the reason as text, empty when it finds none. BmpFault also knows packed, palette and bit-field
 * forms, so an empty text does not mean that DecodeBmp24 takes the file. Both read the headers
 * through Le, which checks no bounds, so the size is tested before each group of reads.
 */
#include "ui/widgets/BmpPicture.h"

namespace kivo {

namespace {
constexpr std::size_t kFileHeader = 14, kInfoHeader = 40, kCoreHeader = 12;
// Holds a decoded picture to 4096 * 4096 pixels of 4 bytes, 64 MiB; BmpFault does not apply it.
constexpr int kMaxSide = 4096;
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Reads a little-endian number of at most 4 bytes, highest byte first: 36 00 00 00 in hex gives
// 54. The cast keeps bytes from 0x80 up from being sign-extended.
std::uint32_t Le(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string Number(std::uint64_t value) { return std::to_string(value); }
}  // namespace

bool IsBmp(std::string_view bytes) { return bytes.substr(0, 2) == "BM"; }

std::optional<BmpPixels> DecodeBmp24(std::string_view bytes) {
    if (bytes.size() < kFileHeader + kInfoHeader || !IsBmp(bytes)) return std::nullopt;
    const std::uint32_t pixelsAt = Le(bytes, 10, 4);
    const std::uint32_t infoSize = Le(bytes, 14, 4);
    const auto width = static_cast<std::int32_t>(Le(bytes, 18, 4));
    const auto height = static_cast<std::int32_t>(Le(bytes, 22, 4));  // below zero: top row first
    const std::uint32_t planes = Le(bytes, 26, 2), bits = Le(bytes, 28, 2), compression = Le(bytes, 30, 4);
    if (infoSize < kInfoHeader || planes != 1 || bits != 24 || compression != kRgb) return std::nullopt;
    // Checked before it is negated: -INT_MIN does not fit an int.
    if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return std::nullopt;

    BmpPixels pixels{width, height < 0 ? -height : height, {}};
    // File rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // The order matters: pixelsAt is known to lie within the data before it is subtracted from the
    // size. The sum is made in 64 bits so that a huge infoSize cannot wrap. The last row needs its
    // padding too.
    if (pixelsAt < std::uint64_t{kFileHeader} + infoSize || pixelsAt > bytes.size() ||
        (bytes.size() - pixelsAt) / stride < static_cast<std::size_t>(pixels.height))
        return std::nullopt;

    pixels.rgb.resize(static_cast<std::size_t>(width) * pixels.height);
    for (int row = 0; row < pixels.height; ++row) {
        // A positive height means the bottom row comes first: of 10 rows, output row 0 is file row
        // 9.
        const int fileRow = height > 0 ? pixels.height - 1 - row : row;
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data() + pixelsAt + stride * fileRow);
        std::uint32_t* out = pixels.rgb.data() + static_cast<std::size_t>(row) * width;
        // The file holds blue, green, red: bytes 01 02 03 become 0xff030201, with alpha fully
        // opaque.
        for (int x = 0; x < width; ++x, in += 3) out[x] = 0xff000000u | in[2] << 16 | in[1] << 8 | in[0];
    }
    return pixels;
}

// Returns the first fault met, and later steps rely on earlier ones having passed. The "BM"
// signature is not tested here.
std::string BmpFault(std::string_view bytes) {
    if (bytes.size() < kFileHeader + 4) return "a BMP file cut short in its header";
    const std::uint32_t infoSize = Le(bytes, 14, 4);
    const bool core = infoSize == kCoreHeader;  // the first form, with 16-bit sides
    if (!core && infoSize < kInfoHeader) return "a BMP with a header of " + Number(infoSize) + " bytes";
    if (bytes.size() < kFileHeader + infoSize) return "a BMP file cut short in its header";
    const std::int64_t width = core ? Le(bytes, 18, 2) : static_cast<std::int32_t>(Le(bytes, 18, 4));
    const std::int64_t height = core ? Le(bytes, 20, 2) : static_cast<std::int32_t>(Le(bytes, 22, 4));
    const std::uint32_t planes = Le(bytes, core ? 22 : 26, 2), bits = Le(bytes, core ? 24 : 28, 2);
    const std::uint32_t compression = core ? kRgb : Le(bytes, 30, 4);
    if (planes != 1) return "a BMP with " + Number(planes) + " planes";
    const bool known =
        (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
        (compression == kRgb || (compression == kRle8 && bits == 8) || (compression == kRle4 && bits == 4) ||
         (compression == kBitFields && (bits == 16 || bits == 32)));
    if (!known) return "a BMP of " + Number(bits) + " bits a pixel with compression " + Number(compression);
    if (width < 1 || height == 0) return "a BMP without pixels";

    // Between the headers and the pixels: the masks of bit fields and the colour table.
    const std::uint32_t colours = core ? 0 : Le(bytes, 46, 4);
    const std::uint64_t entry = core ? 3 : 4;
    // Up to 8 bits a pixel, a count of 0 means a full table: 256 entries of 4 bytes, 1024, at 8
    // bits. Above that, 0 means no table.
    const std::uint64_t table =
        bits <= 8 ? entry * (colours != 0 ? colours : std::uint64_t{1} << bits) : colours * entry;
    // The three 4-byte masks follow only a 40-byte header; a longer one has them inside.
    const std::uint64_t masks = compression == kBitFields && infoSize == kInfoHeader ? 12 : 0;
    const std::uint64_t pixelsAt = Le(bytes, 10, 4);
    // A gap before the pixels is allowed, an overlap is not: with a 40-byte header and 256 colours
    // they start at 14 + 40 + 1024 = 1078 or later.
    if (pixelsAt < kFileHeader + infoSize + masks + table || pixelsAt > bytes.size())
        return "a BMP whose pixels are said to start at byte " + Number(pixelsAt);

    const std::uint64_t have = bytes.size() - pixelsAt;
    std::uint64_t need = 0;
    if (compression == kRle8 || compression == kRle4) {
        need = Le(bytes, 34, 4);  // the length of the packed pixels, which the header must give
        if (need == 0) return "a packed BMP that does not give its length";
    } else {
        const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
        // Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or
        // 16 bytes.
        need = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4 * rows;
    }
    if (have < need) return "a BMP file cut short: " + Number(have) + " of its " + Number(need) + " bytes of pixels";
    return {};
}

}  // namespace kivo
