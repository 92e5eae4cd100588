// The two save commands with scripted answers: what they ask and where they write.
#include <gtest/gtest.h>

#include <map>

#include "app/SaveCommands.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/LevelSaves.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/SaveBoxes.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// The answer is put in front of a fixed tail with no trimming or check, so "E:" gives
// "E::\PSP\..." with two colons, and a whole sentence gives a path that begins with that sentence.
TEST(PspPath, AnswerIsUsedExactlyAsTyped) {
    const char* tail = ":\\PSP\\Game\\luaplayer\\Applications\\pellmar\\levels\\lvl5\\lvl.x";
    for (std::string answer :
         {"E", "e", "E:", " E", "Just enter the letter of the drive. Not x:\\ , where x is the drive letter!"})
        EXPECT_EQ(PspLevelPath(answer, PathStyle::Windows), answer + tail);
    // In Posix style the answer is a folder: a slash joins it to the rest, with no colon. "PSP"
    // stands twice because this answer ends in it and the added part begins with it.
    EXPECT_EQ(PspLevelPath("/media/alice/PSP", PathStyle::Posix),
              "/media/alice/PSP/PSP/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x");
    EXPECT_EQ(DiskLevelPath("C:\\Editor", PathStyle::Windows), "C:\\Editor\\Created Levels");
    EXPECT_EQ(DiskLevelPath("/opt/kivo", PathStyle::Posix), "/opt/kivo/Created Levels");
}

struct PspCase {
    const char* name;
    std::string answer;  // FakeToolkit::kConfirmHint confirms the hint unchanged
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of PspCase;
// a failing case is then printed by its name.
void PrintTo(const PspCase& c, std::ostream* out) { *out << c.name; }

class SaveToPspAnswers : public testing::TestWithParam<PspCase> {};

TEST_P(SaveToPspAnswers, BoxesInOrderAndThePathWritten) {
    const PspCase& c = GetParam();
    FakeToolkit toolkit;
    toolkit.answers = {c.answer};
    MemoryFiles files;
    const LevelGrid grid;
    const std::optional<std::string> saved = SaveToPsp(grid, toolkit, files, PathStyle::Windows);

    if (c.accepted) {
        // Comparing the whole list checks the order and the number of boxes, so one box too many
        // fails the case as well.
        EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kDriveQuestion, kNote}));
        const std::string path = c.answer + ":\\PSP\\Game\\luaplayer\\Applications\\pellmar\\levels\\lvl5\\lvl.x";
        EXPECT_EQ(files.paths, std::vector<std::string>{path});
        EXPECT_EQ(files.files[path], TextOf(grid));
        EXPECT_EQ(saved, path);
    } else {
        EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kDriveQuestion, kNoDrive}));
        EXPECT_TRUE(files.paths.empty());
        EXPECT_EQ(saved, std::nullopt);
    }
}

// Two answers are refused here: the empty one and the hint confirmed unchanged. The hint has to
// match exactly: a small "j" at its start or a "y" for its "x" already makes it an answer, which
// goes into the path as typed. The names become part of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveToPspAnswers,
    testing::Values(PspCase{"Cancel", "", false}, PspCase{"UnchangedHint", FakeToolkit::kConfirmHint, false},
                    PspCase{"HintInLowerCase",
                            "just enter the letter of the drive. Not x:\\ , where x is the drive letter.", true},
                    PspCase{"HintWithOneCharacterChanged",
                            "Just enter the letter of the drive. Not y:\\ , where x is the drive letter.", true},
                    PspCase{"UpperCaseLetter", "E", true}, PspCase{"LowerCaseLetter", "e", true},
                    PspCase{"LetterAndColon", "E:", true}, PspCase{"LeadingSpace", " E", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveToPsp, EachSaveAsksAgain) {
    FakeToolkit toolkit;
    // The "F" of the first save must not carry over: the second save asks again, gets the
    // unchanged hint and writes nothing, which leaves one path after two saves.
    toolkit.answers = {"F", FakeToolkit::kConfirmHint};
    MemoryFiles files;
    SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Windows);
    SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Windows);
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{kDriveQuestion, kNote, kDriveQuestion, kNoDrive}));
    EXPECT_EQ(files.paths.size(), 1u);
}

TEST(SaveToDisk, WithoutTheProgramsFolderNothingIsWrittenAndTheReasonIsShown) {
    FakeToolkit toolkit;
    // Makes the lookup of the program's folder fail. With no folder to join, the message names
    // "Created Levels" alone, and this reason ends it.
    toolkit.folderReason = "Permission denied";
    MemoryFiles files;
    SaveToDisk(LevelGrid{}, toolkit, files, PathStyle::Posix);
    EXPECT_TRUE(files.paths.empty());
    EXPECT_EQ(toolkit.boxes, (std::vector<Box>{{"msg",
                                                "The level could not be saved to \"Created Levels\": the program's "
                                                "folder cannot be found: Permission denied",
                                                "Save Error", ""}}));
}

// The text shown for the answer, and the details kept out of it.
std::pair<std::string, std::string> SaveErrorFor(const std::string& answer) {
    FakeToolkit toolkit;
    toolkit.answers = {answer};
    MemoryFiles files;
    files.refuse = true;  // every file fails to be made
    EXPECT_EQ(SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Windows), std::nullopt) << "a failed save is no save";
    EXPECT_EQ(toolkit.boxes.size(), 3u);
    EXPECT_EQ(toolkit.boxes.back().title, "Save Error");
    return {toolkit.boxes.back().prompt, toolkit.details.back()};
}

const std::string kTail = ":\\PSP\\Game\\luaplayer\\Applications\\pellmar\\levels\\lvl5\\lvl.x";

TEST(SaveError, NamesThePathAsTypedAndTheReason) {
    // The length 3 is needed because a string made from the literal alone would stop at the NUL.
    // The message has to carry the NUL and the "x" after it, not end there.
    for (const std::string& answer : {std::string("E"), std::string("E\0x", 3)}) {
        const auto [shown, details] = SaveErrorFor(answer);
        EXPECT_EQ(shown, "The level could not be saved to \"" + answer + kTail + "\": No such file or directory");
        EXPECT_EQ(details, "");
    }
}

// However long the answer, the text shown keeps the start and the end of the path and the whole
// reason, cut between characters; the whole text is in the details.
TEST(SaveError, AnOverLongPathIsShortenedInTheMiddle) {
    std::string answer;
    // The answer is 20000 bytes of two-byte characters, so a cut made at a byte count without
    // regard to characters could split one.
    for (int i = 0; i < 10000; ++i) answer += "\xc3\xa9";  // "é", two bytes in UTF-8
    const auto [shown, details] = SaveErrorFor(answer);
    EXPECT_EQ(details, "The level could not be saved to \"" + answer + kTail + "\": No such file or directory");
    EXPECT_LT(shown.size(), 300u);
    const std::string ellipsis = "\xe2\x80\xa6", e = "\xc3\xa9";
    const std::size_t cut = shown.find(ellipsis);
    ASSERT_NE(cut, std::string::npos) << shown;
    // The words up to and including the opening quote take 33 bytes, so cut - 33 is how much of
    // the answer is kept at the start: a cut at 133 would keep 100 bytes, or 50 characters.
    EXPECT_EQ(shown.substr(0, cut), "The level could not be saved to \"" + answer.substr(0, cut - 33));
    EXPECT_EQ(shown.substr(cut - 2, 2), e) << "a character was cut in two";
    // The ellipsis is three bytes long in UTF-8, so the kept end of the path begins at cut + 3.
    EXPECT_EQ(shown.substr(cut + 3, 2), e) << "a character was cut in two";
    const std::string end = kTail + "\": No such file or directory";
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
}

}  // namespace
