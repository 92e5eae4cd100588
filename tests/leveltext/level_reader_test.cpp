// The level text read back: the writer's text and the same level edited by hand open to the same
// board, as the game's Lua reads them; anything else is refused at the line and column where it
// first goes wrong.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include "leveltext/LevelReader.h"
#include "model/LevelEditor.h"
#include "platform/NativePathStyle.h"
#include "tests/support/ClickStreams.h"
#include "tests/support/LuaRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// A board with two-digit codes, the player and the exit.
LevelGrid Sample() {
    // Rows count from 1 and columns from 0. The player at (2, 1) and the 5 at (11, 16) sit in the
    // first and the last cell inside the walls, and the exit is in the bottom row, so a board read
    // one row or column off cannot compare equal.
    LevelGrid grid;
    grid.Set(5, 3, 51);
    grid.Set(2, 1, kPlayer);
    grid.Set(12, 9, kExit);
    grid.Set(11, 16, 5);
    grid.Set(7, 7, 1);
    return grid;
}

const std::string kSample = TextOf(Sample());
const std::string kInitial = TextOf(LevelGrid{});

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the text put in, not at its start. A replacement may contain what
    // it replaces, as "{" by "{ " does, and would otherwise be found again without end.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    // Text that does not hold `from` comes back unchanged.
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The sample's text without its enemy and ball lines.
std::string SampleTable(const std::string& lineEnd = "\r\n") {
    // The end of the table is looked for while the line ends are still CR LF, as the writer made
    // them; only then are they changed. The + 1 keeps the closing brace.
    return ReplaceAll(kSample.substr(0, kSample.find("}\r\n\r\nene=") + 1), "\r\n", lineEnd);
}

// CR LF goes between the lines and not after the last, so lines taken from kInitial go back
// together in the writer's form.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// The initial level's text with line `number` replaced, removed (nullopt) or with a line inserted before it.
std::string WithLine(int number, std::optional<std::string> content) {
    std::vector<std::string> lines = SplitAt(kInitial);
    if (content)
        lines[static_cast<std::size_t>(number - 1)] = *content;
    else
        lines.erase(lines.begin() + (number - 1));
    return Join(lines);
}
std::string WithLineInserted(int before, const std::string& content) {
    std::vector<std::string> lines = SplitAt(kInitial);
    lines.insert(lines.begin() + (before - 1), content);
    return Join(lines);
}

// A row line of the initial level with codes set by column, and `count` codes in all.
std::string RowLine(int row, const std::vector<std::pair<int, std::string>>& codes, int count = 18) {
    std::string line = "  {";
    for (int column = 0; column < count; ++column) {
        // A row holds columns 0 to 17. With a count of 19 the extra column takes the code of
        // column 17, the wall, so that such a row is wrong only in its length.
        std::string code = CodeText(LevelGrid{}.At(row, std::min(column, 17)));
        for (const auto& [c, text] : codes)
            if (c == column) code = text;
        line += (column ? "," : "") + code;
    }
    // The last row has no comma after it, as in the writer's text.
    return line + (row == 12 ? "}" : "},");
}

// The code is text and not a number, so that a cell can be given spellings such as "0x2", "2x" or
// nothing at all.
struct CodeAt {
    int row, column;
    std::string code;
};
// The initial level's text with some cells' codes written otherwise.
std::string WithCodes(const std::vector<CodeAt>& cells) {
    std::vector<std::string> lines = SplitAt(kInitial);
    for (int row = 1; row <= 12; ++row) {
        std::vector<std::pair<int, std::string>> codes;
        for (const CodeAt& cell : cells)
            if (cell.row == row) codes.push_back({cell.column, cell.code});
        // Row r is on line r + 1, which is index r. A row with no code to change keeps the
        // writer's own line.
        if (!codes.empty()) lines[static_cast<std::size_t>(row)] = RowLine(row, codes);
    }
    return Join(lines);
}

// Where a cell's code begins in its row line, when every code before it has one digit.
int ColumnOfCode(int column) { return 4 + 2 * column; }

// A text and what the reader makes of it: the board, or a refusal at a line and column.
struct ReadCase {
    const char* name;
    std::string text;
    std::optional<LevelGrid> board;  // taken, to this board
    // Both count from 1 and name the first byte that does not fit. In a row of 17 codes the last
    // code is at 36 and the brace that comes too early at 37; in a row of 19 the code too many is
    // at 40. They stay 0 for a text that is taken.
    int line = 0, column = 0;
    // Looked for anywhere in the reason, so a case can give just the words that matter to it.
    const char* part = "";  // of the refusal's reason
};

// The board defaults to the sample because most of the texts taken are that level in another form.
ReadCase Taken(const char* name, std::string text, LevelGrid board = Sample()) {
    return {name, std::move(text), board};
}
ReadCase Refused(const char* name, std::string text, int line, int column, const char* part) {
    return {name, std::move(text), std::nullopt, line, column, part};
}

// The expected board is written with plain decimal codes, since std::stoi would make 0 of "0x33".
// The text under test says "0x33" or "5.1e1", and the board beside it says "51".
LevelGrid InitialWithCodes(const std::vector<CodeAt>& cells) {
    LevelGrid grid;
    for (const CodeAt& cell : cells) grid.Set(cell.row, cell.column, std::stoi(cell.code));
    return grid;
}

const ReadCase kCases[] = {
    Taken("the writer's text", kSample),
    Taken("LF line ends", ReplaceAll(kSample, "\r\n", "\n")),
    Taken("lone CR line ends", ReplaceAll(kSample, "\r\n", "\r")),
    Taken("mixed line ends, blank lines and a final line end",
          ReplaceFirst(ReplaceAll(kSample, "},\r\n", "},\n\r\n"), "level={\r\n", "\n\nlevel={\r") + "\r\n\n"),
    Taken("tabs and spaces between every token",
          ReplaceAll(ReplaceAll(ReplaceFirst(kSample, "level={", "level\t =\t{"), ",", " ,\t"), "{", "{ ")),
    Taken("comments", "-- my third level\r\n" +
                          ReplaceFirst(ReplaceFirst(kSample, "}\r\n\r\nene", "} -- the board ends here\r\n\r\nene"),
                                       "  {0,2,2,51", "--[[ row 5:\r\n  a ball ]]  {0,2,2,51")),
    Taken("long comments of every level",
          "--[==[ it holds ]] and ]=] ]==]" + ReplaceFirst(kSample, "level={", "level=--[=[\n[[ ]=]{")),
    Taken("semicolons and a separator after the last field",
          ReplaceAll(ReplaceAll(kSample, "},\r\n", "};\r\n"), "0}", "0;}")),
    Taken("a comma after the last row", ReplaceFirst(kSample, "0}\r\n}", "0},\r\n}")),
    Taken("no enemy and ball lines", SampleTable()),
    Taken("the summary lines in other forms", "ene = true; nb = 0x10\r\n" + SampleTable() + "\r\nene=nil nb=2.5 x=y"),
    Taken("the summary lines before the table", "ene=False\r\nnb=0\r\n" + SampleTable("\n")),
    Taken("one line", ReplaceAll(kSample, "\r\n", " ")),
    Taken("Lua's numerals of a code",
          WithCodes({{5, 3, "02"},
                     {5, 4, "0x2"},
                     {5, 5, "2.0"},
                     {5, 6, "2e0"},
                     {5, 7, "0X33"},
                     {5, 8, ".2e1"},
                     {5, 9, "5.1e1"}}),
          InitialWithCodes({{5, 7, "51"}, {5, 9, "51"}})),
    // Every form of a decimal numeral, and values beyond a double's range both ways: Lua's strtod
    // makes 0 of one too small and infinity of one too large.
    Taken("Lua's numerals beyond a double's range",
          WithCodes({{1, 3, "1e-400"},
                     {6, 0, "0e99999"},
                     {6, 17, "1E-0400"},
                     {7, 0, "0." + std::string(400, '0') + "1e10"},
                     {5, 3, "2."},
                     {5, 4, "20e-1"},
                     {5, 5, "0.0002e4"},
                     {5, 6, "200000000000000000000e-20"},
                     {5, 7, "0x000000000000000000000000033"},
                     {5, 8, "0." + std::string(399, '0') + "2e400"}}),
          InitialWithCodes({{5, 7, "51"}})),
    Taken("summary numbers beyond a double's range", SampleTable() + "\r\nnb=1e400 ene=1e-400 x=0x" +
                                                         std::string(300, 'f') + " y=1" + std::string(400, '0') +
                                                         "e-10 z=00.5e-999"),
    Taken("a first line that begins with \"#\"", "#!/usr/bin/lua5.1 -- level={} {{{\r\n" + kSample),
    Taken("a first \"#\" line up to its LF", "#\rlevel=5\r\"\n" + kSample),
    Taken("LF CR line ends", ReplaceAll(kSample, "\r\n", "\n\r")),
    // LF and lone CR line ends, tabs, comments, ";", a separator after the last code and row, no
    // enemy line.
    Taken("a hand-edited level", "-- edited by hand\n" +
                                     ReplaceFirst(ReplaceAll(ReplaceAll(SampleTable("\n"), "},\n", "};\r"), ",", ",\t"),
                                                  "0}\n}", "0,}, -- the bottom row\n}")
                                         .insert(0, "\t") +
                                     "\nnb=0\n"),

    Refused("empty", "", 1, 1, "empty"),
    Refused("a byte-order mark", "\xEF\xBB\xBF" + kInitial, 1, 1, "byte-order mark"),
    Refused("only a comment", "-- nothing yet\r\n", 2, 1, "nothing but spaces and comments"),
    Refused("some other text", "Dear diary,\r\nno level today.", 1, 6, "Expected \"=\" after \"Dear\""),
    Refused("no level table", "ene=True\r\nnb=0", 2, 5, "assigns no level table"),
    Refused("a call", kInitial + "\r\nprint(level)", 19, 6, "Expected \"=\" after \"print\""),
    Refused("a call as a value", WithLine(16, "ene=f()"), 16, 6, "Expected an assignment"),
    Refused("a string", WithLine(18, "nb=\"3\""), 18, 4, "found a string"),
    Refused("a long string", WithLine(18, "nb=[[3]]"), 18, 4, "found a string"),
    Refused("an expression", WithLine(18, "nb=1+1"), 18, 5, "found \"+\""),
    Refused("a negative number", WithLine(18, "nb=-1"), 18, 4, "found \"-\""),
    Refused("a keyword as a value", WithLine(16, "ene=function"), 16, 5, "found \"function\""),
    Refused("a local", "local " + kInitial, 1, 1, "Expected an assignment"),
    Refused("a field of a name", WithLine(16, "ene.x=1"), 16, 4, "found \".\""),
    Refused("two names at once", WithLine(16, "ene, nb = 1, 2"), 16, 4, "found \",\""),
    Refused("two semicolons", kInitial + ";;", 18, 6, "found \";\""),
    Refused("a keyed row", WithLine(6, "  x={0,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,0},"), 6, 3, "Expected a row"),
    Refused("a keyed code", WithCodes({{5, 3, "[4]=2"}}), 6, ColumnOfCode(3), "Expected a tile code; found \"[\""),
    Refused("a name in a row", WithCodes({{5, 3, "x"}}), 6, ColumnOfCode(3), "Expected a tile code; found \"x\""),
    Refused("no code between commas", WithCodes({{5, 3, ""}}), 6, ColumnOfCode(3), "found \",\""),
    Refused("two separators after a row", WithLine(6, RowLine(5, {}) + ";"), 6, 41, "Expected a row"),
    Refused("no separator after a row", WithLine(6, RowLine(5, {}).substr(0, 39)), 7, 3,
            "Expected \",\" or \";\" after a row"),
    Refused("a second level", kInitial + "\r\n" + kInitial, 19, 1, "second assignment to \"level\""),
    Refused("a level that is no table", "level=5", 1, 7, "must be a table"),
    Refused("a long comment not closed", "--[==[ begun\r\n]] " + kInitial, 1, 1, "not closed"),
    Refused("an old nesting in a long comment", "--[[ a [[ b ]] ]]" + kInitial, 1, 8, "\"[[\" inside a comment"),
    Refused("a malformed number", WithCodes({{5, 3, "2x"}}), 6, ColumnOfCode(3), "\"2x\" is malformed"),
    Refused("a malformed summary", WithLine(18, "nb=1e"), 18, 4, "\"1e\" is malformed"),
    Refused("code 8", WithCodes({{5, 3, "8"}}), 6, ColumnOfCode(3), "\"8\" is not one of the sixteen tile codes"),
    Refused("code 54", WithCodes({{5, 3, "54"}}), 6, ColumnOfCode(3), "\"54\" is not one of the sixteen"),
    Refused("a fraction", WithCodes({{5, 3, "2.5"}}), 6, ColumnOfCode(3), "\"2.5\" is not one of the sixteen"),
    Refused("a hexadecimal 8", WithCodes({{5, 3, "0x8"}}), 6, ColumnOfCode(3), "\"0x8\" is not one of the"),
    Refused("a NUL byte", kInitial + std::string(1, '\0'), 18, 5, "the byte 0x00"),
    Refused("a row of 19 codes", WithLine(5, RowLine(4, {}, 19)), 5, 40, "Row 4 has 19 codes; a row holds 18."),
    Refused("a row of 19 codes pushing a wall inwards", WithLine(5, RowLine(4, {{17, "2"}}, 19)), 5, 40,
            "Row 4 has 19 codes"),
    Refused("a row of 17 codes", WithLine(5, RowLine(4, {}, 17)), 5, 37, "Row 4 has 17 codes; a row holds 18."),
    Refused("a row of one code", WithLine(5, "  {0},"), 5, 5, "Row 4 has 1 code;"),
    Refused("11 rows", WithLine(7, std::nullopt), 13, 1, "The level table has 11 rows; a level holds 12."),
    Refused("13 rows", WithLineInserted(7, RowLine(5, {})), 14, 3, "The level table has 13 rows; a level holds 12."),
    Refused("no rows", "level={}", 1, 8, "0 rows"),
    Refused("no wall in row 1", WithCodes({{1, 5, "2"}}), 2, ColumnOfCode(5), "Row 1 must be wall"),
    Refused("no wall on the left", WithCodes({{6, 0, "1"}}), 7, ColumnOfCode(0), "row 6 begins with \"1\""),
    Refused("no wall on the right", WithCodes({{6, 17, "2"}}), 7, ColumnOfCode(17), "row 6 ends with \"2\""),
    Refused("dirt in the bottom row", WithCodes({{12, 5, "1"}}), 13, ColumnOfCode(5), "bottom row may hold only"),
    Refused("a second player", WithCodes({{3, 3, "4"}, {7, 8, "4"}}), 8, ColumnOfCode(8), "second player"),
    Refused("a second exit", WithCodes({{4, 4, "3"}, {12, 6, "3"}}), 13, ColumnOfCode(6), "second exit"),
    Refused("a rule broken after lone CRs", ReplaceAll(WithCodes({{6, 17, "2"}}), "\r\n", "\r"), 7, ColumnOfCode(17),
            "row 6 ends with"),
    Refused("a rule broken after LF CRs", ReplaceAll(WithCodes({{6, 17, "2"}}), "\r\n", "\n\r"), 7, ColumnOfCode(17),
            "row 6 ends with"),
    Refused("LF LF and CR CR are two line ends each",
            ReplaceFirst(ReplaceFirst(WithCodes({{6, 17, "2"}}), "level={\r\n", "level={\n\n"), "},\r\n", "},\r\r"), 9,
            ColumnOfCode(17), "row 6 ends with"),
    Refused("a rule broken after a \"#\" line", "#!/usr/bin/lua5.1\n" + WithCodes({{6, 17, "2"}}), 8, ColumnOfCode(17),
            "row 6 ends with"),
    Refused("only a \"#\" line", "#!/usr/bin/lua5.1", 2, 1, "nothing but spaces and comments"),
    Refused("a \"#\" line with lone CRs, which runs to the end", "#!lua\r" + ReplaceAll(kInitial, "\r\n", "\r"), 2, 1,
            "nothing but spaces and comments"),
    Refused("a \"#\" after the first byte", " #\r\n" + kInitial, 1, 2, "found \"#\""),
    Refused("a \"p\" exponent", WithCodes({{5, 3, "0x1p1"}}), 6, ColumnOfCode(3),
            "\"0x1p1\" has a hexadecimal fraction or a \"p\" exponent"),
    Refused("a signed \"p\" exponent", WithLine(18, "nb=0X8P-2"), 18, 4, "\"0X8P-2\" has a hexadecimal fraction"),
    Refused("a hexadecimal fraction", WithCodes({{5, 3, "0x2.0"}}), 6, ColumnOfCode(3),
            "\"0x2.0\" has a hexadecimal fraction"),
    Refused("a hexadecimal fraction without digits before", WithLine(18, "nb=0x.8p1"), 18, 4,
            "\"0x.8p1\" has a hexadecimal fraction"),
    Refused("a hexadecimal numeral without digits", WithLine(18, "nb=0x"), 18, 4, "\"0x\" is malformed"),
    Refused("a hexadecimal numeral then \"..\"", WithLine(18, "nb=0x1..2"), 18, 7, "found \".\""),
    Refused("a code too large for a double", WithCodes({{5, 3, "1e400"}}), 6, ColumnOfCode(3),
            "\"1e400\" is not one of the sixteen"),
    Refused("a code too small to be whole", WithCodes({{5, 3, "4.9e-324"}}), 6, ColumnOfCode(3),
            "\"4.9e-324\" is not one of the sixteen"),
    Refused("a code of many digits too large for a double", WithCodes({{5, 3, "1" + std::string(400, '0') + "e-10"}}),
            6, ColumnOfCode(3), "is not one of the sixteen"),
    Refused("over 64 KiB", kInitial + " --" + std::string(70'000, 'x'), 18, 65536 - 530 + 1, "longer than 64 KiB"),
    Refused("cut inside a row", kInitial.substr(0, 60), 3, 10, "found the end of the text"),
    Refused("cut after the first line", "level={", 1, 8, "found the end of the text"),
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class Reading : public testing::TestWithParam<ReadCase> {};

TEST_P(Reading, TakesTheLevelOrNamesWhereAndWhy) {
    const ReadCase& c = GetParam();
    const auto result = ReadLevelText(c.text);
    if (c.board) {
        const auto* error = std::get_if<ReadError>(&result);
        // The text after << is evaluated only when the check fails, so `error` is not followed
        // while it is null.
        ASSERT_FALSE(error) << "refused at " << error->line << "," << error->column << ": " << error->what;
        EXPECT_EQ(std::get<LevelGrid>(result), *c.board);
        return;
    }
    // Has to stop the test: std::get below throws if the text was taken.
    ASSERT_TRUE(std::holds_alternative<ReadError>(result)) << "taken";
    const ReadError& error = std::get<ReadError>(result);
    EXPECT_EQ(error.line, c.line) << error.what;
    EXPECT_EQ(error.column, c.column) << error.what;
    EXPECT_NE(error.what.find(c.part), std::string::npos) << error.what;
    // The reason must begin with a capital letter and end with a full stop. The cast is needed
    // because std::isupper is undefined for a negative char.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(error.what.front())) && error.what.back() == '.')
        << "a sentence: " << error.what;
}

std::string TestName(const char* text) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores here, so "code 8" becomes "code_8".
    // Test names must also be unique: two cases whose names differ only in spaces or punctuation
    // would collide.
    for (const char* p = text; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Texts, Reading, testing::ValuesIn(kCases),
                         [](const auto& info) { return TestName(info.param.name); });

// The level table as Lua 5.1 reads the file: its rows and codes, or Lua's error.
std::string LevelInLua(const std::string& text, const TempFolder& folder) {
    const auto level = folder.Path() / "level.lua";
    WriteBytes(level, text);
    // Running the file sets the global `level`, which the lines added after it then print. If Lua
    // cannot run the file, its error comes back in place of the table and does not match any
    // board.
    return RunLuaOn(level, std::string("dofile(arg[1])\n") + kPrintLevelTable, folder);
}

// Every text taken is one that the game's Lua reads as the same level.
TEST(LevelReader, WhatIsTakenLuaReadsAsTheSameLevel) {
    if (kNativePathStyle == PathStyle::Windows)
        GTEST_SKIP() << "Lua runs on the build machine: under Wine its output does not reach a Windows pipe";
    TempFolder folder;
    for (const ReadCase& c : kCases) {
        // The comparison goes one way. The reader may refuse what Lua would accept, such as
        // "nb=1+1", but it must not take a text that Lua reads as something else.
        if (!c.board) continue;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LevelInLua(c.text, folder), PrintedLevelTable(*c.board));
    }
}

// A hand-edited level is written again as the writer's own text.
TEST(LevelReader, AHandEditedLevelSavesAsTheWritersText) {
    for (const ReadCase& c : kCases) {
        if (!c.board) continue;
        const auto result = ReadLevelText(c.text);
        ASSERT_TRUE(std::holds_alternative<LevelGrid>(result)) << c.name;
        // Comments, spacing, line ends and the spelling of numbers are gone after one reading and
        // writing; what is left depends on the board alone.
        EXPECT_EQ(TextOf(std::get<LevelGrid>(result)), TextOf(*c.board)) << c.name;
    }
}

// The levels of many click streams are written, read back and opened: the same board, the palette
// as the rules left it, and the same bytes when written again.
TEST(LevelReader, ClickedLevelsComeBackWholeThroughTheEditor) {
    int withPlayer = 0, withExit = 0, withEnemy = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // Spreads the number of clicks over the range below 600: seed 1 gives 119 and seed 2 gives
        // 238. As 7919 and 600 have no common factor, no two of the 300 seeds give the same
        // number.
        const int clicks = static_cast<int>(seed * 7919 % 600);
        const ClickedLevel level = PlayRandomClicks(seed, clicks);
        const std::string text = TextOf(level.grid);
        const auto result = ReadLevelText(text);
        ASSERT_TRUE(std::holds_alternative<LevelGrid>(result)) << "seed " << seed;
        const LevelGrid read = std::get<LevelGrid>(result);
        ASSERT_EQ(read, level.grid) << "seed " << seed;

        LevelEditor editor;
        editor.Select(kDirtSlot);
        // The editor gets a selection, a change and something to undo before the load. On a fresh
        // editor the checks below for no change and no undo would pass even if Load reset nothing.
        editor.PlaceAt({4, 4});
        editor.Load(read);
        ASSERT_EQ(editor.Grid(), level.grid) << "seed " << seed;
        // The text does not hold the palette, so Load has to work out from the board which slots
        // are enabled, and must arrive where the clicks had left them.
        for (int slot = 0; slot < kSlotCount; ++slot)
            ASSERT_EQ(editor.Palette().Enabled(slot), level.palette.Enabled(slot))
                << "seed " << seed << ", slot " << slot;
        EXPECT_EQ(editor.Palette().SelectedSlot(), kDirtSlot) << "an enabled selection stays";
        EXPECT_FALSE(editor.Modified());
        EXPECT_FALSE(editor.CanUndo());
        ASSERT_EQ(TextOf(editor.Grid()), text) << "seed " << seed;

        // A disabled slot is taken as the sign that the player is on the board, and the same goes
        // for the exit below. The bool adds 1 or 0.
        withPlayer += !level.palette.Enabled(kPlayerSlot);
        withExit += !level.palette.Enabled(kExitSlot);
        // The writer's own summary line tells whether the level has an enemy.
        withEnemy += text.find("ene=True") != std::string::npos;
    }
    // The streams reach the cases that matter.
    EXPECT_GT(withPlayer, 100);
    EXPECT_GT(withExit, 100);
    EXPECT_GT(withEnemy, 100);
}

// One byte changed anywhere in a level text: whatever is taken, Lua reads as the same level.
TEST(LevelReader, TakesWhatLuaTakesWhateverOneByteWasChanged) {
    if (kNativePathStyle == PathStyle::Windows)
        GTEST_SKIP() << "Lua runs on the build machine: under Wine its output does not reach a Windows pipe";
    // A fixed seed repeats the same changes on each run with the same standard library. The
    // distributions below may give other values with another library, so a failing round is tied
    // to the one it ran with.
    std::mt19937 random(2026);
    // Mostly the bytes that level texts are made of, so that a fair share of the changed texts can
    // still be read, with a quote, a full stop and two bytes outside printable ASCII among them.
    const std::string alphabet = "0123456789,;{}=-[] \r\n\tlevnbTrueFalsx.\"\x7f\xff";
    TempFolder folder;
    int taken = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text = TextOf(PlayRandomClicks(static_cast<unsigned>(round), 40 + round).grid);
        // The range includes text.size(), where an insertion appends to the text. There is no byte
        // to remove or replace at that place, so the other two kinds of change test for it and
        // leave the text whole.
        const auto at = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        const char byte = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        switch (random() % 3) {
            case 0: text.insert(at, 1, byte); break;
            case 1:
                if (at < text.size()) text.erase(at, 1);
                break;
            default:
                if (at < text.size()) text[at] = byte;
        }
        const auto result = ReadLevelText(text);
        // A refusal is no failure here, since most bytes cannot change without harm to the level;
        // only a text that is taken is compared with Lua.
        if (const auto* grid = std::get_if<LevelGrid>(&result)) {
            ++taken;
            ASSERT_EQ(LevelInLua(text, folder), PrintedLevelTable(*grid)) << "round " << round << ":\n" << text;
        }
    }
    // Without a lower limit the test would pass with a reader that refuses everything, because no
    // text would then be compared.
    EXPECT_GT(taken, 30);
}

}  // namespace
