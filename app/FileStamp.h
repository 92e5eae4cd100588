#pragma once
// What a file held when this editor last read or wrote it, so that a change by another program
// can be told later by reading the file again. Pinned by OutsideChanges (outside_changes_test.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;     // of the bytes (64-bit FNV-1a)
    std::int64_t modified = 0;  // the time of last change as FileReader::ModifiedTime gives it; 0 when unknown
};

FileStamp StampOf(std::string_view bytes, std::int64_t modified = 0);
// True when the bytes are the ones stamped: their size and hash, whatever the time says, since a
// rewrite can keep both size and time.
bool Holds(const FileStamp& stamp, std::string_view bytes);

// The stamp's size and hash as "<size> <16 hex digits>", and back; nothing for any other text.
std::string StampText(const FileStamp& stamp);
std::optional<FileStamp> ReadStampText(std::string_view text);

}  // namespace kivo
