// The command line read left to right: what runs, with which file, and the line that refuses it.
#include <gtest/gtest.h>

#include "platform/CommandLine.h"

using namespace kivo;

namespace {

// Lists of command-line arguments are run through ParseArguments, and the resulting run, file,
// picture, scale, size and refusal are compared with the expected values in a Row. Two tables feed
// the one parameterised test: the first covers options, files and scales, the second sizes and
// file addresses. Rows are filled by position, so a field added or moved here changes what the
// values in both tables mean. The Usage tests stand apart from the rows and search the text of
// Usage() for its first line, its options and its exit statuses.
struct Row {
    std::vector<std::string> arguments;
    Run run;
    // Help, version and refused rows expect nullopt even when a file was given first: "lvl.x"
    // "--help" leaves no file behind.
    std::optional<std::string> file;
    // The defaults from here on let a row stop early: Row{{"lvl.x"}, Run::Editor, "lvl.x"} still
    // checks that there is no picture, no refusal, scale 1 and size 0.
    std::string picture = {};
    // Also the value expected of a refused line: "--scale" "0" is refused and leaves 1, not 0.
    int scale = 1;
    // The whole message, compared exactly, so any change of wording or quoting in the parser has
    // to be made in the tables too. Empty for a line that is accepted.
    std::string refusal = {};
    // 0 stands for no size given and cannot be mistaken for a real one, since accepted sizes run
    // from 1 to 4096. It comes last so that rows without a size can leave it out.
    int size = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row;
// without it a failing row would be shown as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << "kivo";
    // The quotes keep an empty argument and spaces visible: {""} prints as kivo '', while no
    // arguments print as kivo alone.
    for (const std::string& argument : row.arguments) *out << " '" << argument << "'";
}

class Arguments : public testing::TestWithParam<Row> {};

// Each row runs as a test of its own, and the checks are EXPECT rather than ASSERT, so one failing
// row shows all its differing fields together.
TEST_P(Arguments, AreReadLeftToRight) {
    const Row& row = GetParam();
    const CommandLine line = ParseArguments(row.arguments);
    EXPECT_EQ(line.run, row.run);
    // Compared as optionals, so nullopt and an empty name differ: the row {""} demands that an
    // empty argument gives no file, not a file named "".
    EXPECT_EQ(line.file, row.file);
    EXPECT_EQ(line.picture, row.picture);
    EXPECT_EQ(line.scale, row.scale);
    EXPECT_EQ(line.size, row.size);
    EXPECT_EQ(line.refusal, row.refusal);
}

// Shared by two rows. In "a.x" "--" "-b.x" the "--" is not counted but "-b.x" is, which makes the
// 2 in the text.
const std::string kOneFile = "one file at most is opened; 2 files were given";

// Options may stand before, between or after the files, so whether "--scale" has its "--picture"
// cannot be settled when it is read: "--scale=3" ahead of "--picture" is accepted, while "a.x"
// "--scale" "2" is refused. Of the two files the first is the level and the second the picture.
INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    testing::Values(Row{{}, Run::Editor, std::nullopt}, Row{{""}, Run::Editor, std::nullopt},
                    Row{{"lvl.x"}, Run::Editor, "lvl.x"}, Row{{"my level \xff.x"}, Run::Editor, "my level \xff.x"},
                    Row{{"--help"}, Run::Help, std::nullopt}, Row{{"-h"}, Run::Help, std::nullopt},
                    Row{{"--version"}, Run::Version, std::nullopt},
                    // The first argument that decides wins.
                    Row{{"lvl.x", "--help", "--bogus"}, Run::Help, std::nullopt},
                    Row{{"--version", "-h"}, Run::Version, std::nullopt},
                    Row{{"--bogus", "--help"}, Run::Refused, std::nullopt, "", 1, "unknown option \"--bogus\""},
                    Row{{"-x"}, Run::Refused, std::nullopt, "", 1, "unknown option \"-x\""},
                    Row{{"-"}, Run::Refused, std::nullopt, "", 1, "unknown option \"-\""},
                    Row{{"--Help"}, Run::Refused, std::nullopt, "", 1, "unknown option \"--Help\""},
                    Row{{"-platform", "xcb"}, Run::Refused, std::nullopt, "", 1, "unknown option \"-platform\""},
                    Row{{"a.x", "b.x"}, Run::Refused, std::nullopt, "", 1, kOneFile},
                    Row{{"a.x", "--", "-b.x"}, Run::Refused, std::nullopt, "", 1, kOneFile},
                    // After "--" every argument is a file.
                    Row{{"--", "--help"}, Run::Editor, "--help"}, Row{{"--", "--"}, Run::Editor, "--"},
                    Row{{"--", "-"}, Run::Editor, "-"},
                    Row{{"--picture", "a.x", "a.png"}, Run::Picture, "a.x", "a.png"},
                    Row{{"a.x", "--picture", "a.png", "--scale", "8"}, Run::Picture, "a.x", "a.png", 8},
                    Row{{"--scale=3", "--picture", "--", "-a.x", "-a.png"}, Run::Picture, "-a.x", "-a.png", 3},
                    Row{{"--picture", "a.x"},
                        Run::Refused,
                        std::nullopt,
                        "",
                        1,
                        "\"--picture\" takes a level file and a picture file; 1 file was given"},
                    Row{{"--picture", "a.x", "b.png", "c.png"},
                        Run::Refused,
                        std::nullopt,
                        "",
                        1,
                        "\"--picture\" takes a level file and a picture file; 3 files were given"},
                    Row{{"--picture", "a.x", "a.png", "--scale", "0"},
                        Run::Refused,
                        std::nullopt,
                        "",
                        1,
                        "the scale is a whole number from 1 to 8, not \"0\""},
                    Row{{"--picture", "a.x", "a.png", "--scale=9"},
                        Run::Refused,
                        std::nullopt,
                        "",
                        1,
                        "the scale is a whole number from 1 to 8, not \"9\""},
                    Row{{"--picture", "a.x", "a.png", "--scale", "2x"},
                        Run::Refused,
                        std::nullopt,
                        "",
                        1,
                        "the scale is a whole number from 1 to 8, not \"2x\""},
                    Row{{"--picture", "a.x", "a.png", "--scale"},
                        Run::Refused,
                        std::nullopt,
                        "",
                        1,
                        "the option \"--scale\" needs a number"},
                    Row{{"a.x", "--scale", "2"},
                        Run::Refused,
                        std::nullopt,
                        "",
                        1,
                        "the option \"--scale\" goes with \"--picture\""}));

// The common end of the refusals for a foreign host, a cut-off escape ("%2.") and one that is not
// hexadecimal ("%zz"). It is a std::string because two string literals cannot be joined with +.
const std::string kNotHere = "names no file on this computer";

// A thumbnailer's command line: the longer side, and the files as a file manager's addresses.
INSTANTIATE_TEST_SUITE_P(
    Thumbnail, Arguments,
    testing::Values(
        Row{{"--picture", "-s", "128", "a.x", "a.png"}, Run::Picture, "a.x", "a.png", 1, "", 128},
        Row{{"--picture", "--size", "1", "a.x", "a.png"}, Run::Picture, "a.x", "a.png", 1, "", 1},
        Row{{"--size=4096", "--picture", "a.x", "a.png"}, Run::Picture, "a.x", "a.png", 1, "", 4096},
        Row{{"--picture", "-s", "256", "file:///home/a/my%20level%FF", "file:///tmp/t%2525.png"},
            Run::Picture,
            "/home/a/my level\xff",
            "/tmp/t%25.png",
            1,
            "",
            256},
        Row{{"--picture", "file://localhost/home/a/lvl.x", "file:///"}, Run::Picture, "/home/a/lvl.x", "/"},
        // Only a picture's files may be addresses: "kivo FILE" opens the file of that name.
        Row{{"file:///home/a/lvl.x"}, Run::Editor, "file:///home/a/lvl.x"},
        Row{{"--picture", "--", "file:/a.x", "-s"}, Run::Picture, "file:/a.x", "-s"},
        Row{{"--picture", "file://host/a.x", "a.png"},
            Run::Refused,
            std::nullopt,
            "",
            1,
            "the address \"file://host/a.x\" " + kNotHere},
        Row{{"--picture", "a.x", "file:///a%2.png"},
            Run::Refused,
            std::nullopt,
            "",
            1,
            "the address \"file:///a%2.png\" " + kNotHere},
        Row{{"--picture", "a.x", "file:///a%zz.png"},
            Run::Refused,
            std::nullopt,
            "",
            1,
            "the address \"file:///a%zz.png\" " + kNotHere},
        Row{{"--picture", "a.x", "a.png", "-s", "0"},
            Run::Refused,
            std::nullopt,
            "",
            1,
            "the size is a whole number of pixels from 1 to 4096, not \"0\""},
        Row{{"--picture", "a.x", "a.png", "--size=4097"},
            Run::Refused,
            std::nullopt,
            "",
            1,
            "the size is a whole number of pixels from 1 to 4096, not \"4097\""},
        Row{{"--picture", "a.x", "a.png", "-s", "+12"},
            Run::Refused,
            std::nullopt,
            "",
            1,
            "the size is a whole number of pixels from 1 to 4096, not \"+12\""},
        Row{{"--picture", "a.x", "a.png", "-s"}, Run::Refused, std::nullopt, "", 1, "the option \"-s\" needs a number"},
        Row{{"--picture", "a.x", "a.png", "-s", "64", "--scale", "2"},
            Run::Refused,
            std::nullopt,
            "",
            1,
            "the options \"--scale\" and \"--size\" do not go together"},
        Row{{"a.x", "-s", "64"}, Run::Refused, std::nullopt, "", 1, "the option \"--size\" goes with \"--picture\""}));

TEST(Usage, BeginsWithTheUsageLineAndNamesEveryOption) {
    const std::string usage = Usage();
    EXPECT_TRUE(usage.starts_with("Usage: kivo [OPTION]... [FILE]\n")) << usage;
    EXPECT_TRUE(usage.ends_with("\n"));
    // The spaces around the last entry matter: a bare "--" would be found inside "--help" and
    // prove nothing.
    for (const char* option :
         {"-h, --help", "--version", "--picture LEVEL OUT.png", "--scale N", "-s, --size N", "  --  "})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// Each exit status the program has, with what it means, as the manual lists them.
TEST(Usage, TellsEveryExitStatus) {
    const std::string usage = Usage();
    // The newline in front pins the heading to the start of a line. Its position is where the
    // searches below begin, so a like text earlier in the usage does not count.
    const std::size_t statuses = usage.find("\nExit status:\n");
    // Stops here without the heading, since a search from npos finds nothing and every status
    // below would fail as well.
    ASSERT_NE(statuses, std::string::npos) << usage;
    // Entries that begin with a newline must start a line; the one without may stand anywhere
    // after the heading. Each search starts again from the heading, so the order of the statuses
    // is not checked.
    for (const char* status :
         {"\n  0  the editor was closed", "\n  1  no window could be opened",
          "or --picture could not read the level or write the picture", "\n  2  the command line was not understood"})
        EXPECT_NE(usage.find(status, statuses), std::string::npos) << status;
}

}  // namespace
