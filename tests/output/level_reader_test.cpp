// The level text read back: exactly what the writer writes is taken, and every other text is
// refused at the line and column where it first goes wrong.
#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "ClickStreams.h"
#include "LevelEditor.h"
#include "LevelReader.h"
#include "TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// The 18 lines of a new level, joined by CR LF with no line end after the last. This must stay
// above kRefused: both are initialised in the order of their declaration, and entries there are
// cut from this text.
const std::string kInitial = TextOf(LevelGrid{});

// The end goes between lines and not after the last one, so a text split at "\r\n" and joined
// again comes back unchanged.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? end : "") + lines[i];
    return text;
}

// The initial level's text with line `number` replaced, or removed when `content` is nullopt.
std::string WithLine(int number, std::optional<std::string> content) {
    std::vector<std::string> lines = SplitAt(kInitial, "\r\n");
    if (content)
        lines[number - 1] = *content;
    else
        lines.erase(lines.begin() + (number - 1));
    return Join(lines);
}

std::string WithLineInserted(int before, const std::string& content) {
    std::vector<std::string> lines = SplitAt(kInitial, "\r\n");
    lines.insert(lines.begin() + (before - 1), content);
    return Join(lines);
}

// A row line of the initial level's row, with codes set by board column.
std::string RowLine(int row, const std::vector<std::pair<int, std::string>>& codes, int count = 18) {
    // Rows count from 1, columns from 0. With 18 one-digit codes the line has 3 + 18 + 17 = 38
    // characters before the brace and 40 with the comma, so anything added after it stands at
    // column 41.
    std::string line = "  {";
    for (int column = 0; column < count; ++column) {
        // A count of 19 asks for column 18, which the board lacks. The last column is repeated
        // instead, so that such a row is wrong in its length alone.
        std::string code = CodeText(LevelGrid{}.At(row, std::min(column, 17)));
        // The text goes in unchecked, so a code may be empty, a letter or padded with a space. If
        // a column is given twice, the later text wins.
        for (const auto& [c, text] : codes)
            if (c == column) code = text;
        line += (column ? "," : "") + code;
    }
    return line + (row == 12 ? "}" : "},");
}

// The initial level's text with some cells' codes replaced: {row, column, code text}.
struct CodeAt {
    // Row from 1 to 12 and column from 0 to 17. A cell outside these ranges would be passed over
    // in silence, leaving the text unchanged.
    int row, column;
    std::string code;
};
std::string WithCodes(const std::vector<CodeAt>& cells) {
    std::vector<std::string> lines = SplitAt(kInitial, "\r\n");
    for (int row = 1; row <= 12; ++row) {
        std::vector<std::pair<int, std::string>> codes;
        for (const CodeAt& cell : cells)
            if (cell.row == row) codes.push_back({cell.column, cell.code});
        if (!codes.empty()) lines[row] = RowLine(row, codes);
    }
    return Join(lines);
}

// Where a cell's code begins in its row line, when every code before it has one digit.
int ColumnOfCode(int column) { return 4 + 2 * column; }

// One wrong text and the place where the reader must stop. Line and column count from 1, and the
// column counts bytes. The name also becomes part of a test name, so two names must still differ
// once their spaces and signs are replaced.
struct Refused {
    const char* name;
    std::string text;
    int line, column;
    const char* part;  // a distinctive part of the reason
};

const Refused kRefused[] = {
    {"empty", "", 1, 1, "empty"},
    {"byte order mark", "\xEF\xBB\xBF" + kInitial, 1, 1, "byte-order mark"},
    {"some other text", "Dear diary,\r\nno level today.", 1, 1, "Not a level text"},
    {"a Lua table spelled otherwise", "level = {" + kInitial.substr(7), 1, 6, "Not a level text"},
    {"lines ended by CR alone", SplitAt(kInitial, "\r\n").front() + "\r" + kInitial.substr(9), 1, 8,
     "Not a level text"},
    {"a row of 17 codes", WithLine(5, RowLine(4, {}, 17)), 5, 37, "Row 4 has 17 codes"},
    {"a row of 19 codes", WithLine(5, RowLine(4, {}, 19)), 5, 40, "more than 18 codes"},
    {"a row of one code", WithLine(5, "  {0},"), 5, 5, "has 1 code;"},
    {"11 rows", WithLine(7, std::nullopt), 13, 1, "11 rows"},
    {"13 rows", WithLineInserted(13, RowLine(1, {})), 14, 1, "more than 12 rows"},
    {"no rows", "level={\r\n}\r\n\r\nene=False\r\n\r\nnb=0", 2, 1, "0 rows"},
    {"code 8", WithCodes({{5, 3, "8"}}), 6, ColumnOfCode(3), "\"8\" is not one of the sixteen tile codes"},
    {"code 54", WithCodes({{5, 3, "54"}}), 6, ColumnOfCode(3), "\"54\" is not one of the sixteen"},
    {"a leading zero", WithCodes({{5, 3, "01"}}), 6, ColumnOfCode(3), "\"01\" is not one of the sixteen"},
    {"three digits", WithCodes({{5, 3, "500"}}), 6, ColumnOfCode(3), "\"500\" is not one of the sixteen"},
    {"a sign", WithCodes({{5, 3, "-1"}}), 6, ColumnOfCode(3), "Expected a tile code; found \"-\""},
    {"a letter", WithCodes({{5, 3, "x"}}), 6, ColumnOfCode(3), "Expected a tile code; found \"x\""},
    {"no code between commas", WithCodes({{5, 3, ""}}), 6, ColumnOfCode(3), "Expected a tile code; found \",\""},
    {"a space before a code", WithCodes({{5, 3, " 1"}}), 6, ColumnOfCode(3), "found a space"},
    {"a space after a code", WithCodes({{5, 3, "1 "}}), 6, ColumnOfCode(3) + 1, "Expected \",\" or \"}\""},
    {"a tab before the row", WithLine(6, "\t" + RowLine(5, {})), 6, 1, "the byte 0x09"},
    {"one space before the row", WithLine(6, RowLine(5, {}).substr(1)), 6, 2, "must begin with two spaces"},
    {"no wall in row 1", WithCodes({{1, 5, "2"}}), 2, ColumnOfCode(5), "Row 1 must be wall"},
    {"no wall on the left", WithCodes({{6, 0, "1"}}), 7, ColumnOfCode(0), "row 6 begins with \"1\""},
    {"no wall on the right", WithCodes({{6, 17, "2"}}), 7, ColumnOfCode(17), "row 6 ends with \"2\""},
    {"no wall in the bottom corner", WithCodes({{12, 0, "3"}}), 13, ColumnOfCode(0), "side columns"},
    {"dirt in the bottom row", WithCodes({{12, 5, "1"}}), 13, ColumnOfCode(5), "bottom row may hold only"},
    {"the player in the bottom row", WithCodes({{12, 5, "4"}}), 13, ColumnOfCode(5), "bottom row may hold only"},
    {"a second player", WithCodes({{3, 3, "4"}, {7, 8, "4"}}), 8, ColumnOfCode(8), "second player"},
    {"a second player in the same row", WithCodes({{3, 3, "4"}, {3, 4, "4"}}), 4, ColumnOfCode(4), "second player"},
    {"a second exit", WithCodes({{4, 4, "3"}, {12, 6, "3"}}), 13, ColumnOfCode(6), "second exit"},
    {"a comma after the last row", WithLine(13, RowLine(12, {}) + ","), 13, 40, "no comma"},
    {"no comma after row 5", WithLine(6, RowLine(5, {}).substr(0, 39)), 6, 40, "Row 5 must end with \"},\""},
    {"two commas after a row", WithLine(6, RowLine(5, {}) + ","), 6, 41, "after the end of Row 5"},
    {"a CR alone before a line end", WithLine(3, RowLine(2, {}) + "\r"), 3, 41, "carriage return"},
    {"no closing brace", WithLine(14, ""), 14, 1, "end of the level table"},
    {"text in the empty line", WithLine(15, " "), 15, 1, "empty line after the level table"},
    {"enemy flag in lower case", WithLine(16, "ene=false"), 16, 5, "\"ene=True\" or \"ene=False\""},
    {"no enemy flag", WithLine(16, "ene="), 16, 5, "\"ene=True\" or \"ene=False\""},
    {"the enemy line missing", WithLine(16, std::nullopt), 16, 1, "\"ene=True\" or \"ene=False\""},
    {"text in the second empty line", WithLine(17, "x"), 17, 1, "empty line after the enemy flag"},
    {"the ball line missing", kInitial.substr(0, kInitial.size() - 4), 18, 1, "ends early"},
    {"no ball count", WithLine(18, "nb="), 18, 4, "ball count, a decimal number; found the end of the line"},
    {"a negative ball count", WithLine(18, "nb=-1"), 18, 4, "found \"-\""},
    {"a ball count with a leading zero", WithLine(18, "nb=07"), 18, 4, "leading zeros"},
    {"the ball count misspelled", WithLine(18, "balls=0"), 18, 1, "\"nb=\""},
    {"a space after the ball count", WithLine(18, "nb=0 "), 18, 5, "after the ball count: a space"},
    {"a CR alone at the end", kInitial + "\r", 18, 5, "after the ball count: a carriage return"},
    {"two line ends at the end", kInitial + "\r\n\r\n", 19, 1, "after the ball count"},
    {"a NUL byte at the end", kInitial + std::string(1, '\0'), 18, 5, "the byte 0x00"},
    {"a second level after the first", kInitial + "\r\n" + kInitial, 19, 1, "after the ball count"},
    {"cut inside a row", kInitial.substr(0, 60), 3, 10, "found the end of the line"},
    {"cut after the table", kInitial.substr(0, kInitial.find("}\r\n\r\n") + 3), 15, 1, "ends early"},
    {"cut after the first line", "level={", 1, 8, "ends early"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refused. Without it a failing case would be shown as raw bytes.
void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class Refusal : public testing::TestWithParam<Refused> {};

// The place and the reason are checked with EXPECT, so one run shows everything that differs, each
// time with the reader's own message.
TEST_P(Refusal, NamesLineColumnAndReason) {
    const Refused& c = GetParam();
    const auto result = ReadLevelText(c.text);
    ASSERT_TRUE(std::holds_alternative<ReadError>(result)) << "taken";
    // Reached only after the ASSERT above, since std::get throws when the result holds a grid.
    const ReadError& error = std::get<ReadError>(result);
    EXPECT_EQ(error.line, c.line) << error.what;
    EXPECT_EQ(error.column, c.column) << error.what;
    EXPECT_NE(error.what.find(c.part), std::string::npos) << error.what;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(error.what.front())) && error.what.back() == '.')
        << "a sentence: " << error.what;
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique:
// "a row of 17 codes" becomes "a_row_of_17_codes".
INSTANTIATE_TEST_SUITE_P(Texts, Refusal, testing::ValuesIn(kRefused), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Reads a text that should be accepted. A refusal is recorded as a failure with its place and
// reason, but the caller goes on with an initial board, as the ASSERT macros cannot be used in a
// function that returns a value.
LevelGrid Taken(const std::string& text) {
    const auto result = ReadLevelText(text);
    if (const auto* error = std::get_if<ReadError>(&result))
        ADD_FAILURE() << "refused at " << error->line << "," << error->column << ": " << error->what;
    return std::holds_alternative<LevelGrid>(result) ? std::get<LevelGrid>(result) : LevelGrid{};
}

TEST(LevelReader, TakesEitherLineEndAndOneFinalLineEnd) {
    // A two-digit code, a player in the first cell inside the walls, an exit in the bottom row and
    // a tile in the last cell inside the walls, so a shift by one row or column would show.
    LevelGrid grid;
    grid.Set(5, 3, 51);
    grid.Set(2, 1, 4);
    grid.Set(12, 9, 3);
    grid.Set(11, 16, 5);
    const std::string crlf = TextOf(grid);
    const std::string lf = Join(SplitAt(crlf, "\r\n"), "\n");
    std::vector<std::string> lines = SplitAt(crlf, "\r\n");
    std::string mixed;
    for (std::size_t i = 0; i < lines.size(); ++i) mixed += (i == 0 ? "" : i % 2 ? "\n" : "\r\n") + lines[i];
    for (const std::string& text : {crlf, lf, crlf + "\r\n", lf + "\n", mixed}) {
        // The size tells which text failed, as all five differ: with 17 line ends, the LF text is
        // 17 bytes shorter than the CR LF one and the mixed text 9 shorter.
        SCOPED_TRACE(testing::Message() << text.size() << " bytes");
        EXPECT_EQ(Taken(text), grid);
    }
}

// The summary lines are only checked for their form: the board is what counts.
TEST(LevelReader, TakesTheBoardOverTheSummaryLines) {
    LevelGrid grid;
    grid.Set(4, 4, 5);
    grid.Set(6, 6, 60);  // the second enemy kind is one of the sixteen tiles, though no slot offers it
    std::vector<std::string> lines = SplitAt(TextOf(grid), "\r\n");
    // Makes sure the next line really contradicts the board.
    ASSERT_EQ(lines[15], "ene=True");
    lines[15] = "ene=False";
    // As many balls as the board has cells, 12 times 18.
    lines[17] = "nb=216";
    EXPECT_EQ(Taken(Join(lines)), grid);
    // The writer works out both summary lines from the board, so the altered values must not come
    // back.
    EXPECT_EQ(TextOf(Taken(Join(lines))), TextOf(grid));
}

// The levels of many click streams are written, read back and opened: the same board, the palette
// as the rules left it, and the same bytes when written again.
TEST(LevelReader, ClickedLevelsComeBackWholeThroughTheEditor) {
    int withPlayer = 0, withExit = 0, withEnemy = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // 7919 and 600 have no common factor, so the 300 seeds give 300 different lengths between
        // 1 and 599: seed 1 plays 119 clicks, seed 2 plays 238.
        const int clicks = static_cast<int>(seed * 7919 % 600);
        const ClickedLevel level = PlayRandomClicks(seed, clicks);
        const std::string text = TextOf(level.grid);
        const LevelGrid read = Taken(text);
        ASSERT_EQ(read, level.grid) << "seed " << seed;

        // The selection and the click come first so that the load meets an editor already in use,
        // not a fresh one.
        LevelEditor editor;
        editor.Select(kDirtSlot);
        editor.Click(4, 4);
        editor.Load(read);
        ASSERT_EQ(editor.Grid(), level.grid) << "seed " << seed;
        // Load is given the board alone, so it must derive from the tiles which slots are enabled
        // and agree with the palette that followed every click.
        for (int slot = 0; slot < kSlotCount; ++slot)
            ASSERT_EQ(editor.Tiles().Enabled(slot), level.palette.Enabled(slot))
                << "seed " << seed << ", slot " << slot;
        EXPECT_EQ(editor.Tiles().SelectedSlot(), kDirtSlot) << "an enabled selection stays";
        EXPECT_FALSE(editor.Modified());
        EXPECT_FALSE(editor.CanUndo());
        ASSERT_EQ(TextOf(editor.Grid()), text) << "seed " << seed;

        // A disabled player or exit slot is taken as the sign that the board holds that piece.
        withPlayer += !level.palette.Enabled(kPlayerSlot);
        withExit += !level.palette.Enabled(kExitSlot);
        withEnemy += text.find("ene=True") != std::string::npos;
    }
    // The streams reach the cases that matter.
    EXPECT_GT(withPlayer, 100);
    // More than a third of the 300 streams must count for each case, or the loop could pass while
    // hardly testing it.
    EXPECT_GT(withExit, 100);
    EXPECT_GT(withEnemy, 100);
}

// A text that is taken is the writer's own, but for its line ends and the two summary values;
// anything else is refused, whatever one byte was changed.
TEST(LevelReader, TakesNothingButTheWritersText) {
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distributions may give other values in another one.
    std::mt19937 random(2026);
    // The characters the format uses, so that many changes stay close to a valid text, with a tab
    // and two bytes from outside it.
    const std::string alphabet = "0123456789,{}= \r\n\tlevnbTrueFals\x7f\xff";
    std::vector<std::string> levels;
    for (unsigned seed = 0; seed < 50; ++seed) levels.push_back(TextOf(PlayRandomClicks(seed, 40 + 8 * seed).grid));
    int taken = 0;
    for (int round = 0; round < 20'000; ++round) {
        std::string text = levels[static_cast<std::size_t>(round) % levels.size()];
        // The upper bound is the size itself, so a byte can also be added at the very end. Erasing
        // or replacing there has no byte to work on and leaves the text as it was.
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
        // A refusal is a right answer for a changed text; only an accepted one has something to
        // prove.
        if (!std::holds_alternative<LevelGrid>(result)) continue;
        ++taken;
        // Line ends as LF, no final one, and the summary values worked out again.
        std::vector<std::string> lines = SplitAt(text, "\n");
        // A final line end leaves an empty piece after the last "\n", which is not a line of the
        // level.
        if (lines.back().empty()) lines.pop_back();
        // Only one CR is dropped per line, so a doubled one would remain and fail the comparison.
        for (std::string& line : lines)
            if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> written = SplitAt(TextOf(std::get<LevelGrid>(result)), "\r\n");
        // Must come before the indexing below, which needs all 18 lines.
        ASSERT_EQ(lines.size(), written.size()) << text;
        lines[15] = written[15];
        lines[17] = written[17];
        // A changed digit may form another valid code, and then the board read must hold that new
        // code for the texts to agree.
        ASSERT_EQ(lines, written) << "round " << round;
    }
    // Without an accepted text the comparison above would never have run.
    EXPECT_GT(taken, 0);
}

}  // namespace
