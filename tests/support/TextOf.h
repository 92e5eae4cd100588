#pragma once
// The level text of a board, as a string, and a text split into its lines.

#include <string>
#include <vector>

#include "leveltext/LevelText.h"

namespace kivo::testing_support {

inline std::string TextOf(const LevelGrid& grid) {
    MemoryText text;
    WriteLevelText(grid, text);
    return text.Text();
}

// The lines of a text split at each `end` (CR LF unless told); the last one has no line end.
inline std::vector<std::string> SplitAt(const std::string& text, const std::string& end = "\r\n") {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace kivo::testing_support
