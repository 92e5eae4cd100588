#pragma once
// Runs a level file under Lua 5.1, the game's interpreter, through a script that prints what the
// level assigned, so a test compares the game's reading of the file with the editor's.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "model/LevelGrid.h"
#include "tests/support/TempFolder.h"

namespace kivo::testing_support {

// The script gets the level file as arg[1]; what it and Lua write, errors included, comes back.
inline std::string RunLuaOn(const std::filesystem::path& level, const std::string& script, const TempFolder& folder) {
    const auto scriptFile = folder.Path() / "read.lua";
    WriteBytes(scriptFile, script);
    const std::string command = "lua5.1 '" + scriptFile.string() + "' '" + level.string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "could not start lua5.1";
    std::string output;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
    return output;
}

// The part of a script that prints the level table: its row count, then each row's length and codes.
inline constexpr const char* kPrintLevelTable =
    "io.write(#level, '\\n')\n"
    "for r = 1, #level do io.write(#level[r], ':', table.concat(level[r], ','), '\\n') end\n";

// What kPrintLevelTable prints for the board.
inline std::string PrintedLevelTable(const LevelGrid& grid) {
    std::ostringstream out;
    out << LevelGrid::kRows << "\n";
    for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row) {
        out << LevelGrid::kColumns << ":";
        for (int column = 0; column <= LevelGrid::kLastColumn; ++column)
            out << (column ? "," : "") << grid.At(row, column);
        out << "\n";
    }
    return out.str();
}

}  // namespace kivo::testing_support
