/*
 * Checks a level text strictly from its first line to its last and fills the grid on the way. Read
 * cuts the text into views of its lines and gives each table line to ReadRow, which splits off the
 * codes, has ReadCode and CheckRules judge them, and stores them. One Seen is shared by the rows,
 * as the limits on players and exits hold for the whole board. The first check that fails throws a
 * Refusal with its place, so a half-filled grid never gets out; ReadLevelText turns the throw into
 * its result.
 */
#include "LevelReader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "TileCode.h"

namespace kivo {

namespace {

// The opening line, 12 rows, the closing "}", an empty line, the enemy flag, an empty line and the
// ball count make 18. The fixed numbers 15 to 17 in Read rest on the same layout.
constexpr int kLineCount = 18;
constexpr std::string_view kRowStart = "  {";

// Thrown inside the reader only; ReadLevelText turns it into its result.
struct Refusal {
    ReadError error;
};

// `index` is a 0-based byte offset and becomes a 1-based column. It may equal the line's length,
// which points just past the last byte.
[[noreturn]] void Refuse(int line, std::size_t index, std::string what) {
    throw Refusal{{line, static_cast<int>(index) + 1, std::move(what)}};
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 12;
    if (text.size() > kLongest) return "\"" + std::string(text.substr(0, kLongest)) + "...\"";
    return "\"" + std::string(text) + "\"";
}

// The byte at `index` as a person reads it, or the end of the line.
std::string Found(std::string_view line, std::size_t index) {
    if (index >= line.size()) return "the end of the line";
    // Without the cast a byte from 0x80 up could be negative where char is signed, and 0xC3 would
    // print as 0xFFFFFFC3.
    const auto byte = static_cast<unsigned char>(line[index]);
    if (byte == ' ') return "a space";
    if (byte == '\r') return "a carriage return alone";
    if (byte > ' ' && byte < 0x7f) return Quoted(line.substr(index, 1));
    char hex[16];
    std::snprintf(hex, sizeof hex, "the byte 0x%02X", byte);
    return hex;
}

// When one text begins with the other, the result is the shorter length. "levl={" against
// "level={" gives 3, reported as column 4.
std::size_t FirstDifference(std::string_view line, std::string_view expected) {
    std::size_t i = 0;
    while (i < line.size() && i < expected.size() && line[i] == expected[i]) ++i;
    return i;
}

void ExpectLine(std::string_view line, int number, std::string_view expected, const std::string& what) {
    if (line != expected) Refuse(number, FirstDifference(line, expected), what);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How a row line may end after its closing "}": rows 1 to 11 with a comma, row 12 without; the
// last row line of a table with too few or too many rows either way, as the row count is refused.
enum class RowEnd { Comma, NoComma, Either };

struct Seen {
    bool player = false, exit = false;
};

TileCode ReadCode(std::string_view digits, int lineNumber, std::size_t index) {
    // The text must be the one way of writing the code: "0" passes, "07" does not, though 7 is in
    // the catalogue. The limit of two digits also keeps std::stoi from overflowing; -1 merely
    // fills the value for a refused text.
    const bool canonical = !digits.empty() && digits.size() <= 2 && (digits.size() == 1 || digits[0] != '0');
    const TileCode code = canonical ? std::stoi(std::string(digits)) : -1;
    if (!canonical || !PictureName(code))
        Refuse(lineNumber, index, "The code " + Quoted(digits) + " is not one of the sixteen tile codes.");
    return code;
}

// The placement rules' invariants, for one cell as it is read.
void CheckRules(TileCode code, int row, int column, Seen& seen, int lineNumber, std::size_t index) {
    const std::string shown = Quoted(CodeText(code));
    // The order decides which message a cell gets: a wrong corner in row 1 is reported under the
    // row rule, and an exit at either end of the bottom row under the side column rule.
    if (row == LevelGrid::kFirstRow && code != kWall)
        Refuse(lineNumber, index, "Row 1 must be wall (code 0) from end to end, but holds " + shown + ".");
    if ((column == 0 || column == LevelGrid::kLastColumn) && code != kWall)
        Refuse(lineNumber, index,
               "The side columns must be wall (code 0) in every row, but row " + std::to_string(row) +
                   (column == 0 ? " begins" : " ends") + " with " + shown + ".");
    if (row == LevelGrid::kLastRow && code != kWall && code != kExit)
        Refuse(lineNumber, index,
               "The bottom row may hold only wall (code 0) or the exit (code 3), but holds " + shown + ".");
    // std::exchange sets the flag and gives back its old value, so the first player passes and the
    // second is refused. It runs only when the code matches.
    if (code == kPlayer && std::exchange(seen.player, true))
        Refuse(lineNumber, index, "A second player (code 4): a level holds at most one.");
    if (code == kExit && std::exchange(seen.exit, true))
        Refuse(lineNumber, index, "A second exit (code 3): a level holds at most one.");
}

void ReadRow(std::string_view line, int lineNumber, int row, RowEnd end, LevelGrid& grid, Seen& seen) {
    const std::string name = "Row " + std::to_string(row);
    if (!line.starts_with(kRowStart))
        Refuse(lineNumber, FirstDifference(line, kRowStart),
               name + " must begin with two spaces and \"{\"; found " + Found(line, FirstDifference(line, kRowStart)) +
                   ".");
    std::size_t at = kRowStart.size();
    // The loop has no end condition: it is left at "}" or by a refusal. The codes of "  {0,50,"
    // start at offsets 3 and 5.
    for (int column = 0;; ++column) {
        // Column 18 is reached only by a comma after the 18th code. The check stands before any
        // parsing, so grid.Set never gets a column beyond the last.
        if (column == LevelGrid::kColumns) {
            if (at < line.size() && IsDigit(line[at]))
                Refuse(lineNumber, at, name + " has more than 18 codes; every row has 18.");
            Refuse(lineNumber, at,
                   "Expected \"}\" after the 18th code of " + name + "; found " + Found(line, at) + ".");
        }
        const std::size_t start = at;
        while (at < line.size() && IsDigit(line[at])) ++at;
        if (at == start) Refuse(lineNumber, at, "Expected a tile code; found " + Found(line, at) + ".");
        const TileCode code = ReadCode(line.substr(start, at - start), lineNumber, start);
        CheckRules(code, row, column, seen, lineNumber, start);
        grid.Set(row, column, code);
        if (at < line.size() && line[at] == ',') {
            ++at;
            continue;
        }
        if (at < line.size() && line[at] == '}') {
            if (column + 1 < LevelGrid::kColumns)
                Refuse(lineNumber, at,
                       name + " has " + std::to_string(column + 1) + (column == 0 ? " code" : " codes") +
                           "; every row has 18.");
            break;
        }
        Refuse(lineNumber, at, "Expected \",\" or \"}\" after a code; found " + Found(line, at) + ".");
    }
    ++at;  // past "}"
    // With RowEnd::Either neither of the next two checks applies, and a comma is skipped if there
    // is one.
    const bool comma = at < line.size() && line[at] == ',';
    if (comma && end == RowEnd::NoComma) Refuse(lineNumber, at, "Row 12, the last row, ends with \"}\" and no comma.");
    if (!comma && end == RowEnd::Comma)
        Refuse(lineNumber, at, name + " must end with \"},\"; found " + Found(line, at) + ".");
    if (comma) ++at;
    if (at != line.size())
        Refuse(lineNumber, at, "Unexpected text after the end of " + name + ": " + Found(line, at) + ".");
}

// The lines without their ends: each ends with CR LF or LF; a CR alone stays in its line and is
// refused there. `finalEnd` tells whether the last line has a line end too.
std::vector<std::string_view> SplitLines(std::string_view text, bool& finalEnd) {
    // The views point into `text`, which must outlive them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
    }
    // "a\nb\n" and "a\nb" both give two lines, and only the first sets `finalEnd`. The list is
    // never empty, as a text without a line end is pushed whole.
    finalEnd = start == text.size() && !lines.empty();
    if (!finalEnd) lines.push_back(text.substr(start));
    return lines;
}

LevelGrid Read(std::string_view text) {
    if (text.empty()) Refuse(1, 0, "Not a level text: the file is empty.");
    if (text.starts_with("\xEF\xBB\xBF"))
        Refuse(1, 0, "Not a level text: it begins with a byte-order mark, and a level text is plain ASCII.");

    bool finalEnd = false;
    const std::vector<std::string_view> lines = SplitLines(text, finalEnd);
    const int lineCount = static_cast<int>(lines.size());
    const auto line = [&](int number) { return lines[static_cast<std::size_t>(number - 1)]; };
    // Where the text stops, when it stops before its 18th line.
    const auto refuseEnd = [&] {
        // After a final line end the missing text would start on a new line, so the place is
        // column 1 of the next line; otherwise it is just past the last byte.
        if (finalEnd) Refuse(lineCount + 1, 0, "The text ends early: a level text has 18 lines.");
        Refuse(lineCount, line(lineCount).size(), "The text ends early: a level text has 18 lines.");
    };

    ExpectLine(line(1), 1, "level={", "Not a level text: it must begin with the line \"level={\".");

    // The level table runs up to the first line that is "}" alone.
    int tableEnd = 2;
    while (tableEnd <= lineCount && line(tableEnd) != "}") ++tableEnd;
    const int rows = tableEnd - 2;
    constexpr int kTableEnd = LevelGrid::kRows + 2;
    const bool moreRows = kTableEnd <= lineCount && line(kTableEnd).starts_with(kRowStart);

    LevelGrid grid;
    Seen seen;
    // Row n stands on line n + 1. Faults inside the rows are reported before a wrong row count,
    // because they come earlier in the text.
    for (int row = 1; row <= std::min(rows, LevelGrid::kRows); ++row) {
        RowEnd end = RowEnd::Comma;
        // If a 13th row follows, a comma after row 12 is natural, so it is let through and the row
        // count is named as the fault instead.
        if (row == LevelGrid::kRows) end = moreRows ? RowEnd::Either : RowEnd::NoComma;
        if (row == rows && rows < LevelGrid::kRows) end = RowEnd::Either;
        ReadRow(line(row + 1), row + 1, row, end, grid, seen);
    }
    if (rows < LevelGrid::kRows) {
        if (tableEnd > lineCount) refuseEnd();
        Refuse(tableEnd, 0,
               "The level table has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") + "; a level has 12.");
    }
    if (moreRows) Refuse(kTableEnd, 0, "The level table has more than 12 rows; a level has 12.");

    const auto expect = [&](int number, std::string_view expected, const std::string& what) {
        if (number > lineCount) refuseEnd();
        ExpectLine(line(number), number, expected, what);
    };
    expect(kTableEnd, "}", "Expected \"}\" alone, the end of the level table.");
    expect(15, "", "Expected an empty line after the level table.");
    if (16 > lineCount) refuseEnd();
    // Any line but the two allowed is compared with "ene=False", so "ene=Maybe" is reported at
    // column 5.
    if (line(16) != "ene=True") expect(16, "ene=False", "Expected \"ene=True\" or \"ene=False\".");
    expect(17, "", "Expected an empty line after the enemy flag.");

    if (kLineCount > lineCount) refuseEnd();
    const std::string_view balls = line(kLineCount);
    if (!balls.starts_with("nb="))
        Refuse(kLineCount, FirstDifference(balls, "nb="), "Expected \"nb=\" and the ball count.");
    std::size_t at = 3;
    while (at < balls.size() && IsDigit(balls[at])) ++at;
    if (at == 3) Refuse(kLineCount, at, "Expected the ball count, a decimal number; found " + Found(balls, at) + ".");
    // "nb=0" ends at offset 4 and passes; "nb=07" ends at 5 and is refused. The digits are never
    // converted, so a long count cannot overflow.
    if (balls[3] == '0' && at > 4) Refuse(kLineCount, 3, "The ball count must be written without leading zeros.");
    if (at != balls.size()) Refuse(kLineCount, at, "Unexpected text after the ball count: " + Found(balls, at) + ".");
    if (lineCount > kLineCount)
        Refuse(kLineCount + 1, 0,
               "Unexpected text after the ball count, which ends the level text with one line end at most.");
    return grid;
}

}  // namespace

std::variant<LevelGrid, ReadError> ReadLevelText(std::string_view text) {
    try {
        return Read(text);
    } catch (Refusal& refusal) {
        // Only a Refusal is caught; another exception, such as a failed allocation, passes on to
        // the caller.
        return std::move(refusal.error);
    }
}

}  // namespace kivo
