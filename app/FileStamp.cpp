/*
 * Reduces a file's bytes to a length and a hash, checks other bytes against them, and turns the
 * pair into text and back. The time is left out of the text, so a stamp read back has it at 0.
 */
#include "app/FileStamp.h"

#include <charconv>

namespace kivo {

namespace {

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char byte : bytes) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
        // change the hash.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3u;
    }
    return hash;
}

constexpr std::size_t kHashDigits = 16;

}  // namespace

FileStamp StampOf(std::string_view bytes, std::int64_t modified) { return {bytes.size(), Fnv1a(bytes), modified}; }

bool Holds(const FileStamp& stamp, std::string_view bytes) {
    return bytes.size() == stamp.size && Fnv1a(bytes) == stamp.hash;
}

std::string StampText(const FileStamp& stamp) {
    char hash[kHashDigits + 1];
    const auto end = std::to_chars(hash, hash + kHashDigits, stamp.hash, 16).ptr;
    const std::string digits(hash, end);
    // to_chars writes no leading zeros: a hash of 0xab gives "ab", so 14 zeros go before it to
    // reach the length ReadStampText requires.
    return std::to_string(stamp.size) + " " + std::string(kHashDigits - digits.size(), '0') + digits;
}

std::optional<FileStamp> ReadStampText(std::string_view text) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || space == 0 || text.size() - space - 1 != kHashDigits) return std::nullopt;
    FileStamp stamp;
    const char* sizeEnd = text.data() + space;
    const auto size = std::from_chars(text.data(), sizeEnd, stamp.size);
    const char* hashEnd = text.data() + text.size();
    const auto hash = std::from_chars(sizeEnd + 1, hashEnd, stamp.hash, 16);
    // from_chars stops at the first character it cannot use and still reports success, so "12x" is
    // refused only by the end pointer.
    if (size.ec != std::errc() || size.ptr != sizeEnd || hash.ec != std::errc() || hash.ptr != hashEnd)
        return std::nullopt;
    return stamp;
}

}  // namespace kivo
