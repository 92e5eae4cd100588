/*
 * Turns a board into the game's level text, and a region into rows of the same form. The level
 * text goes piece by piece to the caller's sink, its enemy flag and ball count worked out from the
 * grid; the rows come back as a string.
 */
#include "leveltext/LevelText.h"

#include <string>

#include "model/BoardQueries.h"

namespace kivo {

void WriteLevelText(const LevelGrid& grid, TextOutput& out) {
    out.Writeline("level={");
    for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row) {
        out.write("  {");
        // Columns 0 to 16; the last is written apart because a brace follows it, not a comma.
        for (int column = 0; column < LevelGrid::kLastColumn; ++column) out.write(CodeText(grid.At(row, column)) + ",");
        // The game's table has no comma after its last row.
        const char* close = row == LevelGrid::kLastRow ? "}" : "},";
        out.Writeline(CodeText(grid.At(row, LevelGrid::kLastColumn)) + close);
    }
    out.Writeline("}");
    out.WriteBlankLines(1);
    out.write(std::string("ene=") + (HasEnemy(grid) ? "True" : "False"));
    out.WriteBlankLines(2);
    out.write("nb=" + std::to_string(CountBalls(grid)));
}

}  // namespace kivo

namespace kivo {

std::string RowsText(const Stamp& stamp) {
    std::string text;
    for (int row = 0; row < stamp.Rows(); ++row) {
        text += "  {";
        for (int column = 0; column < stamp.Columns(); ++column) {
            if (column > 0) text += ',';
            text += CodeText(stamp.At(row, column));
        }
        text += "},\n";
    }
    return text;
}

}  // namespace kivo
