#include "leveltext/LevelReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/TileCode.h"

namespace kivo {

namespace {

// Thrown inside the reader only; ReadLevelText turns it into its result.
struct Refusal {
    ReadError error;
};

struct Place {
    int line = 1, column = 1;
};

[[noreturn]] void Refuse(Place at, std::string what) { throw Refusal{{at.line, at.column, std::move(what)}}; }

std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 12;
    std::string quoted = "\"";
    quoted.append(text.substr(0, kLongest));
    quoted.append(text.size() > kLongest ? "...\"" : "\"");
    return quoted;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsHexNumeral(std::string_view numeral) {
    return numeral.size() >= 2 && numeral[0] == '0' && (numeral[1] == 'x' || numeral[1] == 'X');
}
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsKeyword(std::string_view name) {
    static constexpr std::array<std::string_view, 21> kKeywords = {
        "and",   "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "if",   "in",
        "local", "nil",   "not", "or",   "repeat", "return", "then",  "true", "until",    "while"};
    for (const std::string_view keyword : kKeywords)
        if (name == keyword) return true;
    return false;
}

enum class Kind { Name, Number, Symbol, String, Other, End };

struct Token {
    Kind kind;
    std::string_view text;
    Place at;
    bool Is(char symbol) const { return kind == Kind::Symbol && text.size() == 1 && text[0] == symbol; }
};

// What a person reads at a token.
std::string Found(const Token& token) {
    switch (token.kind) {
        case Kind::End: return "the end of the text";
        case Kind::String: return "a string";
        case Kind::Other: {
            const auto byte = static_cast<unsigned char>(token.text[0]);
            if (byte > ' ' && byte < 0x7f) return Quoted(token.text);
            char hex[16];
            std::snprintf(hex, sizeof hex, "the byte 0x%02X", byte);
            return hex;
        }
        default: return Quoted(token.text);
    }
}

// The tokens of the Lua 5.1 chunk, as far as a level text needs them: names, numerals, the
// symbols of a table and an assignment, and the start of a string. Whitespace of every kind and
// comments, short and long, lie between them. Lines end with CR LF, LF CR, LF or CR alone.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) { SkipFirstLineMark(); }

    // Where the byte at `index` stands, counting line ends as the tokens are counted.
    static Place PlaceOf(std::string_view text, std::size_t index) {
        Lexer lexer(text);
        if (index < lexer.i_) return {1, static_cast<int>(index) + 1};
        while (lexer.i_ < index) lexer.Step();
        return lexer.Here();
    }

    Token Next() {
        SkipSpaceAndComments();
        const Place at = Here();
        if (i_ >= text_.size()) return {Kind::End, {}, at};
        const char c = text_[i_];
        const std::size_t start = i_;
        if (IsLetter(c)) {
            while (i_ < text_.size() && IsNameChar(text_[i_])) ++i_;
            return {Kind::Name, text_.substr(start, i_ - start), at};
        }
        if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) return {Kind::Number, Numeral(), at};
        if (c == '"' || c == '\'' || (c == '[' && LongBracketLevel(i_) >= 0)) return {Kind::String, {}, at};
        ++i_;
        const Kind kind = std::string_view("={},;").find(c) != std::string_view::npos ? Kind::Symbol : Kind::Other;
        return {kind, text_.substr(start, 1), at};
    }

private:
    char Peek(std::size_t ahead) const { return i_ + ahead < text_.size() ? text_[i_ + ahead] : '\0'; }
    Place Here() const { return {line_, static_cast<int>(i_ - lineStart_) + 1}; }

    // Past one byte, counting a line end: CR LF is one, and so are LF CR, LF alone and CR alone.
    void Step() {
        const char c = text_[i_++];
        if (c != '\r' && c != '\n') return;
        if (i_ < text_.size() && (text_[i_] == '\r' || text_[i_] == '\n') && text_[i_] != c) ++i_;
        ++line_;
        lineStart_ = i_;
    }

    // Lua's loadfile skips a first line that begins with "#" (a "#!" line of a script) up to an LF,
    // and counts it as line 1 whatever it holds.
    void SkipFirstLineMark() {
        if (!text_.starts_with('#')) return;
        const std::size_t end = text_.find('\n');
        i_ = lineStart_ = end == std::string_view::npos ? text_.size() : end + 1;
        line_ = 2;
    }

    // The level of a long bracket "[==[" at `at` (the count of "="), or -1 when there is none.
    int LongBracketLevel(std::size_t at) const {
        if (at >= text_.size() || text_[at] != '[') return -1;
        std::size_t end = at + 1;
        while (end < text_.size() && text_[end] == '=') ++end;
        return end < text_.size() && text_[end] == '[' ? static_cast<int>(end - at - 1) : -1;
    }

    void SkipSpaceAndComments() {
        while (i_ < text_.size()) {
            if (IsSpace(text_[i_])) {
                Step();
            } else if (text_[i_] == '-' && Peek(1) == '-') {
                const Place start = Here();
                i_ += 2;
                if (const int level = LongBracketLevel(i_); level >= 0)
                    SkipLongComment(start, level);
                else
                    while (i_ < text_.size() && text_[i_] != '\n' && text_[i_] != '\r') ++i_;
            } else {
                return;
            }
        }
    }

    // Lua 5.1 refuses "[[" inside a comment opened by "--[[", as an old form of nesting.
    void SkipLongComment(Place start, int level) {
        i_ += static_cast<std::size_t>(level) + 2;
        std::string close(static_cast<std::size_t>(level) + 2, '=');
        close.front() = close.back() = ']';
        while (i_ < text_.size()) {
            if (text_.substr(i_).starts_with(close)) {
                i_ += close.size();
                return;
            }
            if (level == 0 && text_.substr(i_).starts_with("[["))
                Refuse(Here(), "A \"[[\" inside a comment opened by \"--[[\": Lua 5.1 does not take one.");
            Step();
        }
        Refuse(start, "A long comment is not closed: \"" + close + "\" is missing.");
    }

    // As Lua 5.1 reads a numeral: digits and points, an exponent with its sign, then every letter,
    // digit and underscore that follows; the whole must be a number.
    std::string_view Numeral() {
        const std::size_t start = i_;
        while (i_ < text_.size() && (IsDigit(text_[i_]) || text_[i_] == '.')) ++i_;
        if (i_ < text_.size() && (text_[i_] == 'e' || text_[i_] == 'E')) {
            ++i_;
            if (i_ < text_.size() && (text_[i_] == '+' || text_[i_] == '-')) ++i_;
        }
        while (i_ < text_.size() && IsNameChar(text_[i_])) ++i_;
        if (IsHexNumeral(text_.substr(start, i_ - start))) PassHexTail();
        return text_.substr(start, i_ - start);
    }

    // Past a fraction and the sign of a "p" exponent after a hexadecimal numeral, which C's strtod
    // would read on and Lua reads as more tokens or as a malformed number: the refusal names the
    // numeral whole. Not past "..", which is an operator.
    void PassHexTail() {
        for (; i_ < text_.size(); ++i_) {
            const char c = text_[i_], before = text_[i_ - 1];
            const bool sign = (c == '+' || c == '-') && (before == 'p' || before == 'P');
            const bool point = c == '.' && Peek(1) != '.';
            if (!IsNameChar(c) && !sign && !point) return;
        }
    }

    std::string_view text_;
    std::size_t i_ = 0, lineStart_ = 0;
    int line_ = 1;
};

// Whether a decimal numeral out of a double's range is too large for it rather than too small:
// the power of ten of its first significant digit, with its exponent added, is above 0.
bool AboveRange(std::string_view numeral) {
    const std::size_t e = numeral.find_first_of("eE");
    const std::string_view digits = numeral.substr(0, e);
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = digits.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    const long long power =
        first < point ? static_cast<long long>(point - first) : 1 - static_cast<long long>(first - point);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view rest = numeral.substr(e + 1);
        const bool negative = rest.starts_with('-');
        if (negative || rest.starts_with('+')) rest.remove_prefix(1);
        for (const char c : rest) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    return power + exponent > 0;
}

// A numeral's value as Lua 5.1 reads it, or why it has none. Decimal, with a fraction or an
// exponent: beyond a double's range it is infinite, below it 0, as strtod makes them. Hexadecimal
// only as a whole number ("0x2"): fractions and "p" exponents come from some C libraries' strtod,
// not from Lua.
struct NumberRead {
    std::optional<double> value;
    std::string why;
};
NumberRead NumeralValue(std::string_view numeral) {
    const char* end = numeral.data() + numeral.size();
    // Written only when it is told: a level's 216 numerals are read at every Open.
    const auto malformed = [numeral] {
        return NumberRead{std::nullopt, "The number " + Quoted(numeral) + " is malformed."};
    };
    // A few decimal digits, as a level's codes are written, are their whole number exactly, as
    // the full reading below would give it.
    if (!numeral.empty() && numeral.size() <= 9 &&
        std::all_of(numeral.begin(), numeral.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int whole = 0;
        for (const char digit : numeral) whole = whole * 10 + (digit - '0');
        return {static_cast<double>(whole), {}};
    }
    double value = 0;
    if (IsHexNumeral(numeral)) {
        const std::string_view digits = numeral.substr(2);
        if (digits.find_first_of(".pP") != std::string_view::npos)
            return {std::nullopt, "The number " + Quoted(numeral) +
                                      " has a hexadecimal fraction or a \"p\" exponent, which only some C libraries "
                                      "read; Lua 5.1 takes whole hexadecimal numbers such as \"0x1F\"."};
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsHexDigit)) return malformed();
        const auto [stop, error] = std::from_chars(digits.data(), end, value, std::chars_format::hex);
        return {error == std::errc::result_out_of_range ? HUGE_VAL : value, {}};
    }
    const auto [stop, error] = std::from_chars(numeral.data(), end, value);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) return malformed();
    if (error == std::errc::result_out_of_range) return {AboveRange(numeral) ? HUGE_VAL : 0.0, {}};
    return {value, {}};
}

struct ReadCode {
    TileCode code;
    Place at;
};

struct ReadRow {
    Place open, close;
    std::vector<ReadCode> codes;
};

class Parser {
public:
    explicit Parser(std::string_view text) : lexer_(text) {}

    // The chunk: assignments, each followed by ";" or not. Every one but "level" is skipped.
    std::vector<ReadRow> Chunk() {
        Token token = lexer_.Next();
        if (token.kind == Kind::End) Refuse(token.at, "Not a level text: it holds nothing but spaces and comments.");
        bool level = false;
        std::vector<ReadRow> rows;
        while (token.kind != Kind::End) {
            if (token.kind != Kind::Name || IsKeyword(token.text))
                Refuse(token.at, "Expected an assignment, such as \"level={\"; found " + Found(token) +
                                     ". A level text assigns only a table, numbers, true, false, nil or names.");
            const Token name = token;
            if (const Token equals = lexer_.Next(); !equals.Is('='))
                Refuse(equals.at, "Expected \"=\" after " + Quoted(name.text) + "; found " + Found(equals) +
                                      ". A level text holds no calls and assigns one name at a time.");
            if (name.text == "level") {
                if (level) Refuse(name.at, "A second assignment to \"level\": a level text holds one level table.");
                level = true;
                rows = Table();
            } else {
                Value(name);
            }
            token = lexer_.Next();
            if (token.Is(';')) token = lexer_.Next();
        }
        if (!level) Refuse(token.at, "Not a level text: it assigns no level table (\"level={\").");
        return rows;
    }

    // Rows alone, as a region's rows are written: "{" codes "}", separated by "," or ";", with
    // one after the last or none.
    std::vector<ReadRow> Rows() {
        std::vector<ReadRow> rows;
        Token token = lexer_.Next();
        if (token.kind == Kind::End)
            Refuse(token.at, "No rows of a level: the text holds nothing but spaces and comments.");
        while (token.kind != Kind::End) {
            if (!token.Is('{'))
                Refuse(token.at, "Expected a row of tile codes, such as \"{0,2,2},\"; found " + Found(token) + ".");
            rows.push_back(Row(token.at));
            token = lexer_.Next();
            if (IsSeparator(token)) {
                token = lexer_.Next();
            } else if (token.kind != Kind::End) {
                Refuse(token.at, "Expected \",\" or \";\" after a row; found " + Found(token) + ".");
            }
        }
        return rows;
    }

    Place TableEnd() const { return tableEnd_; }

private:
    // What may be assigned to the other names: their values are worked out again from the board.
    void Value(const Token& name) {
        const Token value = lexer_.Next();
        if (value.kind == Kind::Number) {
            if (const NumberRead number = NumeralValue(value.text); !number.value) Refuse(value.at, number.why);
            return;
        }
        if (value.kind == Kind::Name &&
            (!IsKeyword(value.text) || value.text == "true" || value.text == "false" || value.text == "nil"))
            return;
        Refuse(value.at, "Expected a number, true, false, nil or a name after " + Quoted(std::string(name.text) + "=") +
                             "; found " + Found(value) + ".");
    }

    static bool IsSeparator(const Token& token) { return token.Is(',') || token.Is(';'); }

    // "{" rows "}", the rows separated by "," or ";", with one after the last or none.
    std::vector<ReadRow> Table() {
        const Token open = lexer_.Next();
        if (!open.Is('{'))
            Refuse(open.at, "The level must be a table of rows, \"level={\"; found " + Found(open) + ".");
        std::vector<ReadRow> rows;
        for (Token token = lexer_.Next();; token = lexer_.Next()) {
            if (token.Is('}')) {
                tableEnd_ = token.at;
                return rows;
            }
            if (!token.Is('{'))
                Refuse(token.at, "Expected a row, \"{\" and its codes, or \"}\" to end the level table; found " +
                                     Found(token) + ".");
            rows.push_back(Row(token.at));
            token = lexer_.Next();
            if (token.Is('}')) {
                tableEnd_ = token.at;
                return rows;
            }
            if (!IsSeparator(token))
                Refuse(token.at, "Expected \",\" or \";\" after a row, or \"}\" to end the level table; found " +
                                     Found(token) + ".");
        }
    }

    ReadRow Row(Place open) {
        ReadRow row{open, {}, {}};
        row.codes.reserve(LevelGrid::kColumns);  // a row of a level holds as many, grown only past them
        for (Token token = lexer_.Next();; token = lexer_.Next()) {
            if (token.Is('}')) {
                row.close = token.at;
                return row;
            }
            if (token.kind != Kind::Number) Refuse(token.at, "Expected a tile code; found " + Found(token) + ".");
            const NumberRead number = NumeralValue(token.text);
            if (!number.value) Refuse(token.at, number.why);
            const std::optional<double> value = number.value;
            const bool whole = *value >= 0 && *value < 100 && std::floor(*value) == *value;
            const TileCode code = whole ? static_cast<TileCode>(*value) : -1;
            if (!whole || !PictureName(code))
                Refuse(token.at, "The code " + Quoted(token.text) + " is not one of the sixteen tile codes.");
            row.codes.push_back({code, token.at});
            token = lexer_.Next();
            if (token.Is('}')) {
                row.close = token.at;
                return row;
            }
            if (!IsSeparator(token))
                Refuse(token.at,
                       "Expected \",\" or \";\" after a code, or \"}\" to end the row; found " + Found(token) + ".");
        }
    }

    Lexer lexer_;
    Place tableEnd_;  // the level table's closing "}"
};

struct Seen {
    bool player = false, exit = false;
};

// The placement rules' invariants, for one cell as it is read.
void CheckRules(TileCode code, int row, int column, Seen& seen, Place at) {
    const auto shown = [code] { return Quoted(CodeText(code)); };
    if (row == LevelGrid::kFirstRow && code != kWall)
        Refuse(at, "Row 1 must be wall (code 0) from end to end, but holds " + shown() + ".");
    if ((column == 0 || column == LevelGrid::kLastColumn) && code != kWall)
        Refuse(at, "The side columns must be wall (code 0) in every row, but row " + std::to_string(row) +
                       (column == 0 ? " begins" : " ends") + " with " + shown() + ".");
    if (row == LevelGrid::kLastRow && code != kWall && code != kExit)
        Refuse(at, "The bottom row may hold only wall (code 0) or the exit (code 3), but holds " + shown() + ".");
    if (code == kPlayer && std::exchange(seen.player, true))
        Refuse(at, "A second player (code 4): a level holds at most one.");
    if (code == kExit && std::exchange(seen.exit, true))
        Refuse(at, "A second exit (code 3): a level holds at most one.");
}

LevelGrid Read(std::string_view text) {
    if (text.empty()) Refuse({}, "Not a level text: the file is empty.");
    if (text.size() > kLevelTextLimit)
        Refuse(Lexer::PlaceOf(text, kLevelTextLimit), "The text is longer than 64 KiB; a level text is far shorter.");
    if (text.starts_with("\xEF\xBB\xBF"))
        Refuse({}, "Not a level text: it begins with a byte-order mark, and a level text is plain ASCII.");

    Parser parser(text);
    const std::vector<ReadRow> rows = parser.Chunk();
    // The shape first, row by row and then the rows, so that a code too many is named as such and
    // not as the wall it pushed out of its place.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ReadRow& row = rows[r];
        const auto count = row.codes.size();
        if (count == LevelGrid::kColumns) continue;
        const std::string name = "Row " + std::to_string(r + 1);
        const std::string what =
            name + " has " + std::to_string(count) + (count == 1 ? " code" : " codes") + "; a row holds 18.";
        Refuse(count > LevelGrid::kColumns ? row.codes[LevelGrid::kColumns].at : row.close, what);
    }
    const auto rowCount = rows.size();
    if (rowCount != LevelGrid::kRows)
        Refuse(rowCount > LevelGrid::kRows ? rows[LevelGrid::kRows].open : parser.TableEnd(),
               "The level table has " + std::to_string(rowCount) + (rowCount == 1 ? " row" : " rows") +
                   "; a level holds 12.");

    LevelGrid grid;
    Seen seen;
    for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
        for (int column = 0; column <= LevelGrid::kLastColumn; ++column) {
            const ReadCode& cell = rows[static_cast<std::size_t>(row - 1)].codes[static_cast<std::size_t>(column)];
            CheckRules(cell.code, row, column, seen, cell.at);
            grid.Set(row, column, cell.code);
        }
    return grid;
}

Stamp ReadRows(std::string_view text) {
    if (text.size() > kLevelTextLimit)
        Refuse(Lexer::PlaceOf(text, kLevelTextLimit),
               "The text is longer than 64 KiB; a level's rows are far shorter.");
    Parser parser(text);
    const std::vector<ReadRow> rows = parser.Rows();
    const std::size_t columns = rows.front().codes.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ReadRow& row = rows[r];
        const std::size_t count = row.codes.size();
        const std::string name =
            "Row " + std::to_string(r + 1) + " has " + std::to_string(count) + (count == 1 ? " code" : " codes");
        if (count > LevelGrid::kColumns) Refuse(row.codes[LevelGrid::kColumns].at, name + "; a row holds 18.");
        if (count == 0) Refuse(row.close, name + "; a row holds at least one.");
        if (count != columns)
            Refuse(count > columns ? row.codes[columns].at : row.close,
                   name + ", but row 1 has " + std::to_string(columns) + "; the rows of a region are of one length.");
    }
    if (rows.size() > LevelGrid::kRows)
        Refuse(rows[LevelGrid::kRows].open, std::to_string(rows.size()) + " rows; a level holds 12.");
    Seen seen;
    std::vector<TileCode> codes;
    for (const ReadRow& row : rows)
        for (const ReadCode& cell : row.codes) {
            if (cell.code == kPlayer && std::exchange(seen.player, true))
                Refuse(cell.at, "A second player (code 4): a level holds at most one.");
            if (cell.code == kExit && std::exchange(seen.exit, true))
                Refuse(cell.at, "A second exit (code 3): a level holds at most one.");
            codes.push_back(cell.code);
        }
    return {static_cast<int>(rows.size()), static_cast<int>(columns), std::move(codes)};
}

}  // namespace

std::variant<LevelGrid, ReadError> ReadLevelText(std::string_view text) {
    try {
        return Read(text);
    } catch (Refusal& refusal) {
        return std::move(refusal.error);
    }
}

}  // namespace kivo

namespace kivo {

std::variant<Stamp, ReadError> ReadRowsText(std::string_view text) {
    try {
        return ReadRows(text);
    } catch (Refusal& refusal) {
        return std::move(refusal.error);
    }
}

}  // namespace kivo
