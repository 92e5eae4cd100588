// Paste: rows of a level become a stamp; any other text is refused with a box that says why.
#include <gtest/gtest.h>

#include "app/PasteRows.h"
#include "tests/support/FakeToolkit.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

TEST(PasteRows, RowsBecomeAStampWithNoBox) {
    FakeToolkit toolkit;
    // Indentation, the comma after each row and Windows line ends (\r\n) must not stop the rows
    // from being read.
    const std::optional<Stamp> stamp = StampFromText(toolkit, "  {6,5,6},\r\n  {2,4,2},\r\n");
    ASSERT_TRUE(stamp.has_value());
    // Two rows of three tiles, listed row by row: 6, 5, 6 and then 2, 4, 2. The one player (code
    // 4) is within the limit.
    EXPECT_EQ(*stamp, Stamp(2, 3, {6, 5, 6, 2, 4, 2}));
    EXPECT_TRUE(toolkit.boxes.empty());
}

TEST(PasteRows, OtherTextIsRefusedWithTheLineAndColumnAndWhy) {
    const struct {
        const char* name;
        std::string text;
        std::string where;  // what the box must say of the place and the reason
    } cases[] = {
        {"a sentence", "rock, ball, rock",
         "Line 1, column 1: Expected a row of tile codes, such as \"{0,2,2},\"; found \"rock\"."},
        {"no text at all", "", "Line 1, column 1: No rows of a level: the text holds nothing but spaces and comments."},
        {"a second player on line 2", "{4},\n{4},",
         "Line 2, column 2: A second player (code 4): a level holds at most one."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new toolkit for each case, so that the count below sees only this case's box.
        FakeToolkit toolkit;
        EXPECT_FALSE(StampFromText(toolkit, c.text).has_value());
        // Stops the test here when there is no box, since boxes[0] is read next.
        ASSERT_EQ(toolkit.boxes.size(), 1u);
        EXPECT_EQ(toolkit.boxes[0].kind, "msg");
        EXPECT_EQ(toolkit.boxes[0].title, std::optional<std::string>("Paste Error"));
        EXPECT_NE(toolkit.boxes[0].prompt.find("The clipboard holds no rows of a level to paste."), std::string::npos)
            << toolkit.boxes[0].prompt;
        EXPECT_NE(toolkit.boxes[0].prompt.find(c.where), std::string::npos) << toolkit.boxes[0].prompt;
    }
}

}  // namespace
