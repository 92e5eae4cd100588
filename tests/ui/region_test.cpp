// A region and a stamp through the real window: a Ctrl+Shift+drag or Ctrl+Shift+arrows select, the
// clipboard carries the rows as text both ways, a pasted stamp follows the pointer and the focus,
// is flipped and turned by its keys, and each placement is one undo step under the rules.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QShortcut>
#include <QTest>
#include <fstream>
#include <sstream>

#include "tests/support/EditorFixture.h"
#include "tests/support/PlacementCases.h"
#include "tests/support/PrintCell.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/TextOf.h"
#include "ui/widgets/DashedOutline.h"

using namespace kivo;
using namespace kivo::testing_support;

// Googletest finds this through argument-dependent lookup when an assertion on a QString fails. It
// therefore has to stay in the global namespace beside QString: moved into the unnamed namespace
// below, it would not be found for strings nested in a vector.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// What a screen reader is told of the program's own changes: the first line of each description
// that changed, in order.
class Notices {
public:
    // The list outlives each object, so what an earlier test left in it is cleared before the
    // handler goes in. The handler that was there is kept for the destructor to put back.
    Notices() {
        Heard().clear();
        previous_ = QAccessible::installUpdateHandler(&Hear);
    }
    ~Notices() { QAccessible::installUpdateHandler(previous_); }
    // A copy would put the previous handler back a second time, perhaps while the other object
    // still expects to be listening.
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;
    // Hands over what was heard and leaves the list empty, so each call returns just the changes
    // since the last one. Tests also call it for that effect alone, to discard notices from their
    // preparation.
    static std::vector<QString> Take() { return std::exchange(Heard(), {}); }

private:
    // Qt's update handler is a plain function pointer with no room for an object, so Hear can
    // reach the list only through static storage.
    static std::vector<QString>& Heard() {
        static std::vector<QString> heard;
        return heard;
    }
    // Events are not passed on to the previous handler, which hears nothing while a Notices is
    // alive. Changes other than to a description are dropped.
    static void Hear(QAccessibleEvent* event) {
        if (event->type() != QAccessible::DescriptionChanged) return;
        QAccessibleInterface* item = event->accessibleInterface();
        // section(..., 0, 0) keeps the text before the first line break, or the whole text if
        // there is none, so later lines of a description do not matter to the tests.
        if (item != nullptr) Heard().push_back(item->text(QAccessible::Description).section(QLatin1Char('\n'), 0, 0));
    }
    QAccessible::UpdateHandler previous_ = nullptr;
};

// Slots are positions in the palette, not the codes written to the grid: slot 13 places code 6 and
// slot 4 places code 52, as the clipboard texts below show.
constexpr int kRockSlot = 13, kEnemyLeftSlot = 4;
const Qt::KeyboardModifiers kRegion = Qt::ControlModifier | Qt::ShiftModifier;

class Regions : public EditorFixture {
protected:
    // The fixture must have started the editor before the window can be activated. Key() relies on
    // the focus widget, which exists only in an active window; if activation fails, the fatal
    // assertion keeps the test body from running.
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    TileBoard* Board() const { return editor->Board(); }
    // The point is in the board's own coordinates, as the mouse calls on the board expect; Move()
    // maps it to the screen where a global position is needed too.
    QPoint Middle(Cell cell) const { return Board()->CellRect(cell).center(); }

    // Changes the chosen slot as a side effect, so a test that cares about the tile in the hand
    // chooses it again after its last Place().
    void Place(int slot, Cell cell) {
        ChooseSlot(slot);
        ClickCell(cell.row, cell.column);
    }
    // A Ctrl+Shift+drag from one cell to another, released there.
    void SelectByDrag(Cell from, Cell to) {
        QTest::mousePress(Board(), Qt::LeftButton, kRegion, Middle(from));
        // The move has to report the left button and both modifiers as still held; without them it
        // would be a plain hover, not a drag.
        Move(to, Qt::LeftButton, kRegion);
        QTest::mouseRelease(Board(), Qt::LeftButton, kRegion, Middle(to));
    }
    // By default a hover with nothing pressed, which is how a stamp is carried about; a drag
    // passes the held button and the modifiers.
    void Move(Cell cell, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint point = Middle(cell);
        // The event is built by hand because QTest::mouseMove takes neither buttons nor modifiers.
        // For a move the changed button is NoButton, and the pressed ones go in the next argument.
        // sendEvent delivers it before returning, so the tests need not wait.
        QMouseEvent move(QEvent::MouseMove, point, Board()->mapToGlobal(point), Qt::NoButton, held, modifiers);
        QApplication::sendEvent(Board(), &move);
    }
    // Keys go where the focus is, as a user's do; what the focused widget leaves goes on to the window.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : editor.get(), key, modifiers);
    }
    // The hover comes first so that the stamp already stands at the cell when the click places it.
    // The cell is where the stamp's top left corner goes: a stamp clicked at 6,5 puts its second
    // row's second tile at 7,6.
    void ClickStampAt(Cell cell) {
        Move(cell);
        QTest::mouseClick(Board(), Qt::LeftButton, {}, Middle(cell));
    }
    using Rows = std::vector<std::vector<TileCode>>;
    // Reads a block of the grid whose top left cell is `at`, as rows of codes that compare
    // directly with an expected literal. The caller keeps the block on the board, whose rows run
    // from 1 to 12 and columns from 0 to 17.
    Rows RegionOf(Cell at, int rows, int columns) const {
        Rows codes(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                codes[static_cast<std::size_t>(row)].push_back(editor->Grid().At(at.row + row, at.column + column));
        return codes;
    }
    std::string Clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }
    void SetClipboard(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

    // Grid and palette are compared together, so an undo that brought the tiles back but not the
    // state of the slots would fail.
    struct Seen {
        LevelGrid grid;
        Palette palette;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    Seen Now() const { return {editor->Grid(), editor->Palette()}; }
    // Goes through the Save As command, so the result is what a user's file would hold. The answer
    // to the file dialog must be queued before the command is triggered.
    std::string SavedText() {
        const auto path = folder.Path() / "stamped.x";
        toolkit.saveAnswers = {path.string()};
        Menu("mnuSaveAs")->trigger();
        // Binary mode keeps the "\r\n" line ends as written; text mode on Windows would turn them
        // into "\n" and the comparison would miss them.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Whatever corner the drag starts from, the region is stored as its top left and bottom right
// cells. Grid columns count from 0 but are told from 1, so columns 3 to 7 are read out as 4 to 8;
// rows count from 1 in both.
TEST_F(Regions, ACtrlShiftDragSelectsTheRegionBetweenItsCellsAndTellsAReader) {
    ListeningReader reader;
    Notices notices;
    const struct {
        const char* name;
        Cell from, to;
        std::pair<Cell, Cell> region;
        const char* told;
    } cases[] = {
        {"down and right", {4, 3}, {6, 7}, {{4, 3}, {6, 7}}, "selected rows 4\u20136, columns 4\u20138"},
        {"up and left", {6, 7}, {4, 3}, {{4, 3}, {6, 7}}, "selected rows 4\u20136, columns 4\u20138"},
        {"one cell of row 1", {1, 0}, {1, 0}, {{1, 0}, {1, 0}}, "selected rows 1\u20131, columns 1\u20131"},
        {"the whole board", {12, 17}, {1, 0}, {{1, 0}, {12, 17}}, "selected rows 1\u201312, columns 1\u201318"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the region of the case before, and the notices that may cause are discarded, so
        // the list checked below holds only what the drag told.
        Key(Qt::Key_Escape);
        Notices::Take();
        SelectByDrag(c.from, c.to);
        EXPECT_EQ(Board()->Region(), c.region);
        // Comparing the whole list requires exactly one notice for the press, the move and the
        // release together.
        EXPECT_EQ(Notices::Take(), std::vector<QString>{QString::fromUtf8(c.told)});
        EXPECT_EQ(editor->Grid(), LevelGrid{}) << "a selection places nothing";
        EXPECT_FALSE(editor->Editor().CanUndo());
    }
}

TEST_F(Regions, EscARightClickOrAPressOnTheBoardDropTheRegionAndPlaceNothing) {
    // With dirt in the hand a click that got through would change the grid, so an unchanged grid
    // shows that the click was used up in dropping the region.
    ChooseSlot(kDirtSlot);
    const struct {
        const char* name;
        std::function<void()> drop;
    } cases[] = {
        {"Esc", [this] { Key(Qt::Key_Escape); }},
        {"a click inside", [this] { ClickCell(5, 5); }},
        {"a click elsewhere", [this] { ClickCell(9, 9); }},
        {"a right-click",
         [this] {
             QTest::mouseClick(Board(), Qt::RightButton, {}, Middle({9, 9}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectByDrag({4, 4}, {6, 6});
        ASSERT_TRUE(Board()->Region().has_value());
        c.drop();
        EXPECT_FALSE(Board()->Region().has_value());
        EXPECT_EQ(editor->Grid(), LevelGrid{});
        EXPECT_EQ(editor->Palette().SelectedSlot(), kDirtSlot);
    }
    // Esc while dragging drops it before the release.
    QTest::mousePress(Board(), Qt::LeftButton, kRegion, Middle({4, 4}));
    // The button is still down when Esc arrives. The release that follows must not finish the drag
    // and bring the region back.
    Move({6, 6}, Qt::LeftButton, kRegion);
    Key(Qt::Key_Escape);
    QTest::mouseRelease(Board(), Qt::LeftButton, kRegion, Middle({6, 6}));
    EXPECT_FALSE(Board()->Region().has_value());
    // With no region, a click places again.
    ClickCell(9, 9);
    // Code 1 is the dirt chosen at the start: dropping the region used up one click, not the tile
    // in the hand.
    EXPECT_EQ(editor->Grid().At(9, 9), 1);
}

// The cases run on from one another, each starting at the focused cell and region the last one
// left. The first cell stays fixed while the focus moves: from 6,7, two lefts and two ups reach
// 4,5, and with the first cell 5,5 the region becomes 4,5 to 5,5. A plain arrow moves the focus
// and makes its new cell the next first cell. Reordering the cases would change every expected
// region after the first.
TEST_F(Regions, CtrlShiftArrowsSelectFromTheFocusedCell) {
    ListeningReader reader;
    Notices notices;
    Board()->setFocus(Qt::TabFocusReason);
    Board()->SetCurrent({5, 5});
    const struct {
        const char* name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        std::pair<Cell, Cell> region;
        Cell focused;
    } cases[] = {
        {"right twice, down once",
         {{Qt::Key_Right, kRegion}, {Qt::Key_Right, kRegion}, {Qt::Key_Down, kRegion}},
         {{5, 5}, {6, 7}},
         {6, 7}},
        {"back over the first cell",
         {{Qt::Key_Left, kRegion}, {Qt::Key_Left, kRegion}, {Qt::Key_Up, kRegion}, {Qt::Key_Up, kRegion}},
         {{4, 5}, {5, 5}},
         {4, 5}},
        {"an arrow alone, then a new one from there",
         {{Qt::Key_Down, {}}, {Qt::Key_Left, kRegion}},
         {{5, 4}, {5, 5}},
         {5, 4}},
        {"kept at the board's edge",
         {{Qt::Key_Up, kRegion},
          {Qt::Key_Up, kRegion},
          {Qt::Key_Up, kRegion},
          {Qt::Key_Up, kRegion},
          {Qt::Key_Up, kRegion}},
         {{1, 4}, {5, 5}},
         {1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notices::Take();
        // In the last case the focus starts in row 5, so four presses of Up reach row 1 and the
        // fifth has nowhere to go: the region and the focus stay at the edge.
        for (const auto& [key, modifiers] : c.keys) Key(key, modifiers);
        EXPECT_EQ(Board()->Region(), c.region);
        EXPECT_EQ(Board()->Current(), c.focused);
        // Several keys may each tell something, so only the last notice is compared. It uses the
        // board's own wording, which the drag test checks against literal text.
        const std::vector<QString> told = Notices::Take();
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), TileBoard::RegionWords(c.region.first, c.region.second));
    }
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Board()->Region().has_value());
}

// The three keys differ in two independent effects, copying and emptying, so each case states
// both. The undo at the end of an emptying case restores the start for the next one; without it
// Delete would find the region already empty.
TEST_F(Regions, CopyPutsTheRowsOnTheClipboardCutAndDeleteEmptyThemAsOneStep) {
    Place(kRockSlot, {3, 2});
    Place(kBallSlot, {3, 3});
    Place(kPlayerSlot, {4, 3});
    Place(kExitSlot, {12, 3});
    const Seen before = Now();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool copies, empties;
    } cases[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, true, false},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, true, true},
        {"Delete", Qt::Key_Delete, {}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker text, so that a key that should not copy is seen to leave the clipboard alone,
        // and a key that should copy cannot pass on the text of the case before.
        SetClipboard("untouched");
        SelectByDrag({3, 1}, {12, 3});  // the bottom row and the exit in it too
        Key(c.key, c.modifiers);
        // Ten lines for rows 3 to 12, each with columns 1 to 3. The first, {2,6,5}, is a blank,
        // the rock and the ball; the last, {0,0,3}, is two walls and the exit.
        EXPECT_EQ(Clipboard(), c.copies ? "  {2,6,5},\n  {2,2,4},\n  {2,2,2},\n  {2,2,2},\n  {2,2,2},\n"
                                          "  {2,2,2},\n  {2,2,2},\n  {2,2,2},\n  {2,2,2},\n  {0,0,3},\n"
                                        : "untouched");
        if (!c.empties) {
            EXPECT_EQ(Now(), before);
            continue;
        }
        // Emptied cells become blank except in row 12, the bottom wall, where the exit at 12,3
        // gives way to wall so that the border stays closed.
        LevelGrid emptied = before.grid;
        for (int row = 3; row <= 12; ++row)
            for (int column = 1; column <= 3; ++column) emptied.Set(row, column, row == 12 ? kWall : kBlank);
        EXPECT_EQ(editor->Grid(), emptied);
        EXPECT_TRUE(SlotEnabled(kPlayerSlot)) << "the player is gone, so its slot is back";
        EXPECT_TRUE(SlotEnabled(kExitSlot));
        EXPECT_EQ(Board()->Region(), (std::pair<Cell, Cell>{{3, 1}, {12, 3}})) << "the region stays selected";
        // The undo key is sent to the window itself, not to the focused widget, and the window has
        // to be active for its shortcuts to answer.
        editor->activateWindow();
        QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Now(), before) << "one undo step";
    }
}

// A rock, a ball and dirt over an enemy facing left, the player and an empty cell: copied, pasted
// three times, flipped before the second, the third over the corner of the side wall and the bottom row.
TEST_F(Regions, ARegionPastedThreeTimesFlippedOnceGivesThePredictedLevel) {
    Place(kRockSlot, {3, 2});
    Place(kBallSlot, {3, 3});
    Place(kDirtSlot, {3, 4});
    Place(kEnemyLeftSlot, {4, 2});
    Place(kPlayerSlot, {4, 3});
    ChooseSlot(kDirtSlot);
    SelectByDrag({3, 2}, {4, 4});
    Key(Qt::Key_C, Qt::ControlModifier);
    // The region holds 2 rows of 3, and the empty cell at 4,4 is copied as the blank code 2 like
    // any other tile.
    EXPECT_EQ(Clipboard(), "  {6,5,1},\n  {52,4,2},\n");
    const Seen before = Now();
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(Board()->StampShown());
    ClickStampAt({6, 5});
    EXPECT_EQ(editor->Grid().At(7, 6), kPlayer);
    EXPECT_EQ(editor->Grid().At(4, 3), kBlank) << "the stamp's player moved the player";
    // The flip stays on the stamp for both later placements. Mirrored left to right, {6,5,1}
    // becomes {1,5,6} and {52,4,2} becomes {2,4,53}, the enemy turning from left to right as well.
    Key(Qt::Key_X);
    ClickStampAt({9, 10});
    // Only 11,15 and 11,16 change here. Column 17 and row 12 are wall and stay wall, and since the
    // stamp's player would land at 12,16, the player placed at 10,11 is not moved.
    ClickStampAt({11, 15});
    const std::vector<std::string> rows = {
        "{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}",  "{0,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,0}",
        "{0,2,6,5,1,2,2,2,2,2,2,2,2,2,2,2,2,0}",  "{0,2,52,2,2,2,2,2,2,2,2,2,2,2,2,2,2,0}",
        "{0,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,0}",  "{0,2,2,2,2,6,5,1,2,2,2,2,2,2,2,2,2,0}",
        "{0,2,2,2,2,52,2,2,2,2,2,2,2,2,2,2,2,0}", "{0,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,0}",
        "{0,2,2,2,2,2,2,2,2,2,1,5,6,2,2,2,2,0}",  "{0,2,2,2,2,2,2,2,2,2,2,4,53,2,2,2,2,0}",
        "{0,2,2,2,2,2,2,2,2,2,2,2,2,2,2,1,5,0}",  "{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}",
    };
    std::string predicted = "level={\r\n";
    // The twelfth row, index 11, closes the table and so has no comma. Line ends are "\r\n"
    // throughout, which is why the file is read in binary.
    for (std::size_t row = 0; row < rows.size(); ++row) predicted += "  " + rows[row] + (row < 11 ? ",\r\n" : "\r\n");
    predicted += "}\r\n\r\nene=True\r\n\r\nnb=4";
    EXPECT_EQ(SavedText(), predicted);
    EXPECT_FALSE(SlotEnabled(kPlayerSlot)) << "one player, at 10,11";
    EXPECT_EQ(editor->Palette().SelectedSlot(), kDirtSlot) << "the hand keeps its tile";
    for (int step = 0; step < 3; ++step) QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Now(), before) << "three stamps, three undo steps";
    // The grid is already known to be restored; this checks that the pictures on the board were
    // repainted to match it after the undos.
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) {
            // A cell that no command has repainted since start-up keeps the built-in blank.
            const TileCode code = before.grid.At(row, column);
            if (code == kBlank && CellShows(row, column) == BuiltIn("blank")) continue;
            ASSERT_EQ(CellShows(row, column), FilePicture(code)) << row << "," << column;
        }
}

// Pasted text is held to the same rules as a copied region: a wall of the border is not
// overwritten, and there is one player at most. Text that cannot be read as rows gives one message
// and no stamp, and the click after it acts as usual.
TEST_F(Regions, RowsFromAnotherProgramArePastedUnderTheRulesAndOtherTextIsRefused) {
    Place(kPlayerSlot, {5, 5});
    const Seen before = Now();
    SetClipboard("{6,4,6}\r\n");  // typed in an editor, no comma after the last row
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(toolkit.boxes.empty());
    // At 8,16 the rock lands in column 16, the player falls on the wall in column 17 and the
    // second rock is off the board, so one cell changes.
    ClickStampAt({8, 16});  // over the right wall: the player in column 17 stays wall
    LevelGrid expected = before.grid;
    expected.Set(8, 16, 6);
    EXPECT_EQ(editor->Grid(), expected) << "the player on the wall leaves the player where it was";
    // The same stamp is still held. Here the player fits at 8,3, so the one at 5,5 is taken away,
    // in contrast to the click before.
    ClickStampAt({8, 2});
    expected.Set(8, 2, 6);
    expected.Set(8, 3, kPlayer);
    expected.Set(8, 4, 6);
    expected.Set(5, 5, kBlank);
    EXPECT_EQ(editor->Grid(), expected);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Board()->StampShown());

    ChooseSlot(kDirtSlot);
    for (const std::string text : {"rock ball rock", "", "level={\n{0}\n}"}) {
        SCOPED_TRACE(text);
        // The boxes pile up in the fixture; emptying the list first makes the size of one below
        // mean one message for this text.
        toolkit.boxes.clear();
        SetClipboard(text);
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(toolkit.boxes.size(), 1u);
        EXPECT_EQ(toolkit.boxes[0].title, std::optional<std::string>("Paste Error"));
        EXPECT_FALSE(Board()->StampShown());
        ClickCell(9, 9);
        EXPECT_EQ(editor->Grid().At(9, 9), 1) << "no stamp: the click places the dirt in the hand";
        // Takes the dirt away again, so that the next text's click has a blank cell to change and
        // cannot pass on a leftover.
        Key(Qt::Key_Z, Qt::ControlModifier);
    }
}

// The keys act on the stamp as it stands, so the cases build on each other: turned, then flipped
// sideways, then flipped top to bottom. The enemy's code changes with its direction, from 52
// (left) to 50 (up) by the turn, and from 50 to 51 (down) by the last flip.
TEST_F(Regions, TheStampFollowsThePointerAndTheFocusAndItsKeysChangeIt) {
    ListeningReader reader;
    Notices notices;
    SetClipboard("  {6,5,1},\n  {52,2,2},\n");
    Board()->setFocus(Qt::TabFocusReason);
    Board()->SetCurrent({5, 5});
    // Setting the focus and the current cell may have been told to the reader; only the stamp's
    // own notice should be left for the check below.
    Notices::Take();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Board());
    EXPECT_EQ(Notices::Take(), std::vector<QString>{QStringLiteral("stamp 2 by 3")});
    const struct {
        const char* name;
        Qt::Key key;
        const char* told;
        Cell at;      // where the focus puts it
        Rows placed;  // what Space places there
    } cases[] = {
        // Turned clockwise, the enemy facing left faces up.
        {"Z turns it", Qt::Key_Z, "stamp 3 by 2", {3, 3}, {{50, 6}, {2, 5}, {2, 1}}},
        {"X flips it", Qt::Key_X, "stamp 3 by 2", {3, 6}, {{6, 50}, {5, 2}, {1, 2}}},
        {"Y flips it, the enemy then facing down", Qt::Key_Y, "stamp 3 by 2", {7, 9}, {{1, 2}, {5, 2}, {6, 51}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Key(c.key);
        // Nothing empties the list between cases, so this also requires that moving the focus and
        // placing with Space told no change of description in the case before.
        EXPECT_EQ(Notices::Take(), std::vector<QString>{QString::fromUtf8(c.told)});
        Board()->SetCurrent(c.at);
        Key(Qt::Key_Space);
        // The stamp began as 2 by 3 and the turn made it 3 by 2, a size both flips keep. The turn
        // reads each column from the bottom up: 52 and 6 become the first row, {50,6}.
        EXPECT_EQ(RegionOf(c.at, 3, 2), c.placed);
    }
    // The pointer takes it too, and Enter places it where the focus is.
    Move({9, 3});
    QTest::mouseClick(Board(), Qt::LeftButton, {}, Middle({9, 3}));
    EXPECT_EQ(RegionOf({9, 3}, 3, 2), (Rows{{1, 2}, {5, 2}, {6, 51}}));
    // The pointer had the stamp last, at 9,3; moving the focus takes it over again, so Enter
    // places it at 2,13.
    Board()->SetCurrent({2, 13});
    Key(Qt::Key_Return);
    EXPECT_EQ(RegionOf({2, 13}, 3, 2), (Rows{{1, 2}, {5, 2}, {6, 51}}));
    // Placing does not use the stamp up, neither by mouse nor by key; it stays until Esc or
    // another gesture drops it.
    EXPECT_TRUE(Board()->StampShown());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Board()->StampShown());
    ChooseSlot(kDirtSlot);
    ClickCell(2, 16);
    EXPECT_EQ(editor->Grid().At(2, 16), 1) << "with the stamp dropped a click places the tile in the hand";
}

// The stamp is a single rock and the hand holds dirt, so the grid tells which of them acted: a
// rock anywhere would mean that the gesture placed the stamp before dropping it.
TEST_F(Regions, ARightClickOnlyDropsTheStampAndOtherGesturesDropItFirst) {
    ChooseSlot(kDirtSlot);
    const struct {
        const char* name;
        std::function<void()> gesture;
        Cell changed;  // where the gesture itself placed dirt, or row 0 for nowhere
    } cases[] = {
        {"a right-click",
         [this] {
             QTest::mouseClick(Board(), Qt::RightButton, {}, Middle({6, 6}));
         },
         {0, 0}},
        {"a Shift+drag",
         [this] {
             QTest::mousePress(Board(), Qt::LeftButton, Qt::ShiftModifier, Middle({8, 8}));
             QTest::mouseRelease(Board(), Qt::LeftButton, Qt::ShiftModifier, Middle({8, 8}));
         },
         {8, 8}},
        {"a Ctrl+click",
         [this] {
             QTest::mouseClick(Board(), Qt::LeftButton, Qt::ControlModifier, Middle({9, 9}));
         },
         {9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetClipboard("{6}");
        Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(Board()->StampShown());
        const LevelGrid before = editor->Grid();
        c.gesture();
        EXPECT_FALSE(Board()->StampShown());
        LevelGrid expected = before;
        if (c.changed.row != 0) {
            // The Ctrl+click at 9,9 fills: every blank cell inside the walls, rows 2 to 11 and
            // columns 1 to 16, turns to dirt. The Shift+drag, pressed and released in one cell,
            // changes only that cell.
            const bool fill = c.changed == Cell{9, 9};
            for (int row = 2; row <= 11; ++row)
                for (int column = 1; column <= 16; ++column)
                    if (!fill ? Cell{row, column} == c.changed : before.At(row, column) == kBlank)
                        expected.Set(row, column, 1);
        }
        EXPECT_EQ(editor->Grid(), expected);
        // Undoes what the gesture placed, so that the fill in the last case starts from a board
        // without the dirt at 8,8.
        Key(Qt::Key_Z, Qt::ControlModifier);
    }
}

// Turned, a stamp of 2 by 13 would need 13 rows, and the board has 12.
TEST_F(Regions, ATurnThatWouldNotFitTheBoardIsNotMade) {
    ListeningReader reader;
    Notices notices;
    SetClipboard("{1,1,1,1,1,1,1,1,1,1,1,1,1},\n{1,1,1,1,1,1,1,1,1,1,1,1,1},");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Notices::Take(), std::vector<QString>{QStringLiteral("stamp 2 by 13")});
    Key(Qt::Key_Z);
    // The refused turn leaves the description as it was, so a reader hears nothing.
    EXPECT_TRUE(Notices::Take().empty());
    Board()->SetCurrent({3, 1});
    Key(Qt::Key_Space);
    // Placed at 3,1, the unturned stamp covers rows 3 and 4 up to column 13. Had it been turned,
    // 5,1 would hold dirt and 4,13 would be blank.
    EXPECT_EQ(editor->Grid().At(4, 13), 1);
    EXPECT_EQ(editor->Grid().At(5, 1), kBlank) << "still two rows";
}

}  // namespace

namespace {

// The largest difference in any one colour channel, from 0 to 255. Taking the largest and not the
// sum means that a strong change in a single channel is enough; alpha is left out.
int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Of the band two pixels wide (at a scale of one) just inside each side of `around`, the least
// share of device pixels that differ clearly from what the board shows there without the outline.
double LeastClearSide(const QImage& without, const QImage& with, QRect logical) {
    const qreal scale = with.devicePixelRatio();
    // The grabbed images are in device pixels while cell rectangles are logical, so both the
    // corner and the size are scaled. At a scale of 2 the band below is 4 device pixels wide.
    const QRect around(logical.topLeft() * scale, logical.size() * scale);
    const int band = static_cast<int>(2 * scale);
    // QRect's bottom() and right() are the last pixels inside, hence the + 1: for rows 0 to 31 and
    // a band of 2, the lower strip starts at 30 and covers 30 and 31.
    const QRect sides[] = {{around.left(), around.top(), around.width(), band},
                           {around.left(), around.bottom() - band + 1, around.width(), band},
                           {around.left(), around.top(), band, around.height()},
                           {around.right() - band + 1, around.top(), band, around.height()}};
    double least = 1;
    for (const QRect& side : sides) {
        int clear = 0;
        for (int y = side.top(); y <= side.bottom(); ++y)
            for (int x = side.left(); x <= side.right(); ++x)
                clear += Distance(without.pixel(x, y), with.pixel(x, y)) > 100;
        // The least over the four sides is kept, so one side that blends into the tile fails the
        // check even if the other three are plain to see.
        least = std::min(least, static_cast<double>(clear) / (side.width() * side.height()));
    }
    return least;
}

// On a board of any one tile, a region's outline and a stamp's (of that tile too, so that only
// the outline tells it) stand out on every side along a good part of its length.
TEST(RegionOutline, TheRegionAndTheStampAreOutlinedVisiblyOnEveryTile) {
    for (const TileInfo& tile : kCatalogue) {
        SCOPED_TRACE(std::string(tile.picture));
        const QPixmap picture = BuiltInPicture(tile.picture);
        TileBoard board(nullptr, picture, tile.picture);
        board.show();
        // Taken before there is a region or a stamp: the picture that both outlines are measured
        // against.
        const QImage plain = board.grab().toImage();
        const Cell from{4, 3}, to{7, 9};
        QTest::mousePress(&board, Qt::LeftButton, kRegion, board.CellRect(from).center());
        QMouseEvent move(QEvent::MouseMove, board.CellRect(to).center(), board.mapToGlobal(board.CellRect(to).center()),
                         Qt::NoButton, Qt::LeftButton, kRegion);
        QApplication::sendEvent(&board, &move);
        QTest::mouseRelease(&board, Qt::LeftButton, kRegion, board.CellRect(to).center());
        const QRect around = board.CellRect(from).united(board.CellRect(to));
        // The outline is dashed, so part of each side may match the tile beneath; two fifths of
        // the band must differ clearly on each side.
        EXPECT_GE(LeastClearSide(plain, board.grab().toImage(), around), 0.4) << "the region";
        // The region has to go before the stamp is shown, or its outline would still be there to
        // differ from the plain board.
        board.DropRegion();
        // Six pictures in rows of 3 make a stamp of 2 by 3, so from 2,10 it reaches to 3,12, the
        // cell used for the rectangle below.
        board.ShowStamp({2, 10}, 3, std::vector<QPixmap>(6, picture));
        EXPECT_GE(
            LeastClearSide(plain, board.grab().toImage(), board.CellRect({2, 10}).united(board.CellRect({3, 12}))), 0.4)
            << "the stamp";
    }
}

// The board keeps each outline once drawn; every one it shows is the dashed outline drawn where it
// stands, after stamps and regions of other sizes and in other places.
TEST(RegionOutline, EachOutlineShownIsTheOutlineDrawnWhereItStands) {
    const QPixmap picture = BuiltInPicture("dirt");
    TileBoard board(nullptr, picture, "dirt");
    board.show();
    const auto check = [&board](QRect around) {
        // One fixed format without alpha for both images, so that the comparison is about colours
        // and not about how the grab happened to be stored.
        const QImage shown = board.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The expected image is the shown one with the outline painted over it once more. If the
        // outline already stands exactly there, painting it again changes nothing; one that is
        // missing, shifted or of another size leaves a difference.
        QImage drawn = shown;
        QPainter painter(&drawn);
        PaintDashedOutline(painter, around);
        // The painter must let go of the image before it is compared, so that all drawing is
        // finished.
        painter.end();
        EXPECT_EQ(shown, drawn);
    };
    struct Shape {
        Cell at;
        int rows, columns;
    };
    // The first and last shapes are both 2 by 3 but stand in different places, with other sizes
    // between them, so an outline kept for a size must also be right when shown elsewhere.
    for (const Shape& shape : {Shape{{2, 10}, 2, 3}, Shape{{5, 1}, 3, 2}, Shape{{8, 4}, 1, 1}, Shape{{9, 12}, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << "a stamp of " << shape.rows << " by " << shape.columns << " at "
                                        << shape.at.row << "," << shape.at.column);
        board.ShowStamp(shape.at, shape.columns,
                        std::vector<QPixmap>(static_cast<std::size_t>(shape.rows * shape.columns), picture));
        const Cell last{shape.at.row + shape.rows - 1, shape.at.column + shape.columns - 1};
        check(board.CellRect(shape.at).united(board.CellRect(last)));
    }
    // From here on only the region's outline should be on the board.
    board.HideStamp();
    for (const auto& [from, to] :
         {std::pair(Cell{4, 3}, Cell{7, 9}), std::pair(Cell{2, 2}, Cell{3, 3}), std::pair(Cell{6, 6}, Cell{9, 12})}) {
        SCOPED_TRACE(testing::Message() << "a region from " << from.row << "," << from.column);
        // No region is dropped between the passes; each new drag has to replace the one before,
        // outline included.
        QTest::mousePress(&board, Qt::LeftButton, kRegion, board.CellRect(from).center());
        QMouseEvent move(QEvent::MouseMove, board.CellRect(to).center(), board.mapToGlobal(board.CellRect(to).center()),
                         Qt::NoButton, Qt::LeftButton, kRegion);
        QApplication::sendEvent(&board, &move);
        QTest::mouseRelease(&board, Qt::LeftButton, kRegion, board.CellRect(to).center());
        check(board.CellRect(from).united(board.CellRect(to)));
    }
}

}  // namespace

namespace {

// The region's and the stamp's keys are each bound once in the window, and none is a menu's
// access key or another command's shortcut: Alt+letter opens a menu, a letter inside an open menu
// chooses its item.
TEST_F(Regions, TheRegionAndStampKeysClashWithNoShortcutOrAccessKey) {
    const QKeySequence bound[] = {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_X),
                                  QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::Key_Delete)};
    for (const QKeySequence& keys : bound) {
        int shortcuts = 0;
        // Each match adds one. A count of zero means the key does nothing, and two would make it
        // ambiguous, in which case Qt activates neither shortcut in the normal way.
        for (const QShortcut* shortcut : editor->findChildren<QShortcut*>()) shortcuts += shortcut->key() == keys;
        EXPECT_EQ(shortcuts, 1) << keys.toString().toStdString();
        for (const QAction* action : editor->findChildren<QAction*>())
            EXPECT_NE(action->shortcut(), keys) << action->objectName().toStdString();
    }
    // The access keys of the menu titles and of every item, by the letter after "&".
    QString letters;
    for (const QAction* action : editor->findChildren<QAction*>()) {
        const QString text = action->text();
        // Only the first "&" counts. Actions without one, or with nothing after it, add no letter;
        // upper case makes the comparison with the keys below independent of how the title is
        // written.
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size()) letters += text.at(amp + 1).toUpper();
    }
    // Fixing the number guards the check that follows, which would pass for no good reason if no
    // letters had been collected. An added menu item with an access key has to be counted here.
    EXPECT_EQ(letters.size(), 12) << "five titles and seven items: " << letters.toStdString();
    for (const QChar key : {QLatin1Char('C'), QLatin1Char('X'), QLatin1Char('V'), QLatin1Char('Y'), QLatin1Char('Z')})
        EXPECT_FALSE(letters.contains(key)) << QString(key).toStdString() << " in " << letters.toStdString();
}

}  // namespace
