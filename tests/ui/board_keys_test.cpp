// Every gesture of the board from the keyboard alone, through the real window: the keys go where
// the focus is, held and let go as a user's fingers do, and each gesture must leave the board that
// the same placements made one by one on a board of the model's own would leave.
#include <QTest>
#include <string>
#include <vector>

#include "model/LevelEditor.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/PlacementCases.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr int kRockSlot = 6;

// A key going down, coming up, or both.
struct Key {
    enum What { Down, Up, Tap } what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// What the gesture must do, as single steps on the model: a click on a cell with a slot selected
// first (none: the slot in the hand), or a right-click.
struct Step {
    enum What { Click, Pick } what;
    int row, column;
    std::optional<int> slot = std::nullopt;
};

struct KeyCase {
    const char* name;
    std::vector<Click> before;  // clicks of the mouse that set the board up
    int slot;                   // selected before the keys
    Cell start;                 // the focused cell before the keys
    std::vector<Key> keys;
    std::vector<Step> reference;
    bool oneStep;  // the keys leave one undo step; a pick of a tile leaves none
};

std::vector<Step> Cells(int slot, const std::vector<Cell>& cells) {
    std::vector<Step> steps;
    for (const Cell& cell : cells) steps.push_back({Step::Click, cell.row, cell.column, slot});
    return steps;
}

// Every cell of rows `top` to `bottom` and columns `left` to `right`, row by row, left to right.
std::vector<Cell> Block(int top, int left, int bottom, int right) {
    std::vector<Cell> cells;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) cells.push_back({row, column});
    return cells;
}

std::vector<Key> Repeat(int times, Key key) { return std::vector<Key>(static_cast<std::size_t>(times), key); }

std::vector<Key> Join(std::initializer_list<std::vector<Key>> parts) {
    std::vector<Key> keys;
    for (const std::vector<Key>& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// A wall of dirt down column 6, rows 2 to 11: the blank inside the border is two areas.
std::vector<Click> DirtWall() {
    std::vector<Click> clicks;
    for (int row = 2; row <= 11; ++row) clicks.push_back({kDirtSlot, row, 6});
    return clicks;
}

const Key kShiftDown{Key::Down, Qt::Key_Shift}, kShiftUp{Key::Up, Qt::Key_Shift, Qt::ShiftModifier};
const Key kCtrlDown{Key::Down, Qt::Key_Control}, kCtrlUp{Key::Up, Qt::Key_Control, Qt::ControlModifier};
const Key kSpaceDown{Key::Down, Qt::Key_Space}, kSpaceUp{Key::Up, Qt::Key_Space};
Key Plain(Qt::Key key) { return {Key::Tap, key}; }
Key Shifted(Qt::Key key) { return {Key::Tap, key, Qt::ShiftModifier}; }
Key Ctrl(Qt::Key key) { return {Key::Tap, key, Qt::ControlModifier}; }

const KeyCase kKeyCases[] = {
    {"a stroke: Space held while the arrows move",
     {},
     kDirtSlot,
     {4, 2},
     {kSpaceDown, Plain(Qt::Key_Right), Plain(Qt::Key_Right), Plain(Qt::Key_Down), kSpaceUp},
     Cells(kDirtSlot, {{4, 2}, {4, 3}, {4, 4}, {5, 4}}),
     true},
    {"a stroke of the player places it once, then stops",
     {},
     kPlayerSlot,
     {3, 3},
     {kSpaceDown, Plain(Qt::Key_Right), Plain(Qt::Key_Right), kSpaceUp},
     Cells(kPlayerSlot, {{3, 3}}),
     true},
    {"a stroke along the bottom row: wall stays wall",
     {},
     kBallSlot,
     {11, 2},
     {kSpaceDown, Plain(Qt::Key_Down), Plain(Qt::Key_Right), Plain(Qt::Key_Up), kSpaceUp},
     Cells(kBallSlot, {{11, 2}, {12, 2}, {12, 3}, {11, 3}}),
     true},
    {"a rectangle: Shift+arrows, then Space with Shift held",
     {},
     kBallSlot,
     {3, 2},
     Join({{kShiftDown},
           Repeat(3, Shifted(Qt::Key_Right)),
           Repeat(2, Shifted(Qt::Key_Down)),
           {Shifted(Qt::Key_Space), kShiftUp}}),
     Cells(kBallSlot, Block(3, 2, 5, 5)),
     true},
    {"a rectangle up and left, placed by Enter once Shift is let go",
     {},
     kRockSlot,
     {7, 7},
     {kShiftDown, Shifted(Qt::Key_Up), Shifted(Qt::Key_Left), Shifted(Qt::Key_Left), kShiftUp, Plain(Qt::Key_Return)},
     Cells(kRockSlot, Block(6, 5, 7, 7)),
     true},
    {"a rectangle over the top row: row 1 takes nothing",
     {},
     kDirtSlot,
     {2, 4},
     {kShiftDown, Shifted(Qt::Key_Up), Shifted(Qt::Key_Right), Shifted(Qt::Key_Space), kShiftUp},
     Cells(kDirtSlot, Block(1, 4, 2, 5)),
     true},
    {"a line: Ctrl+arrows, then Space with Ctrl held",
     {},
     kDirtSlot,
     {3, 2},
     Join({{kCtrlDown}, Repeat(6, Ctrl(Qt::Key_Right)), Repeat(2, Ctrl(Qt::Key_Down)), {Ctrl(Qt::Key_Space), kCtrlUp}}),
     // Six columns across, two rows down: each column's row is the one nearest the exact line.
     Cells(kDirtSlot, {{3, 2}, {3, 3}, {4, 4}, {4, 5}, {4, 6}, {5, 7}, {5, 8}}),
     true},
    {"a diagonal line placed by Enter once Ctrl is let go, from the end Ctrl went down on",
     {},
     kBallSlot,
     {8, 6},
     Join({{kCtrlDown}, Repeat(3, Ctrl(Qt::Key_Down)), Repeat(3, Ctrl(Qt::Key_Left)), {kCtrlUp, Plain(Qt::Key_Enter)}}),
     Cells(kBallSlot, {{8, 6}, {9, 5}, {10, 4}, {11, 3}}),
     true},
    {"a line of exits places the exit once, at the end Ctrl went down on",
     {},
     kExitSlot,
     {12, 3},
     {kCtrlDown, Ctrl(Qt::Key_Right), Ctrl(Qt::Key_Right), Ctrl(Qt::Key_Space), kCtrlUp},
     Cells(kExitSlot, {{12, 3}}),
     true},
    {"a fill: F on the focused cell takes its area only",
     DirtWall(),
     kRockSlot,
     {4, 3},
     {Plain(Qt::Key_F)},
     Cells(kRockSlot, Block(2, 1, 11, 5)),
     true},
    {"a fill: Ctrl+Space where Ctrl went down, as a Ctrl+click",
     DirtWall(),
     kBallSlot,
     {9, 12},
     {kCtrlDown, Ctrl(Qt::Key_Space), kCtrlUp},
     Cells(kBallSlot, Block(2, 7, 11, 16)),
     true},
    {"a line that comes back to its cell is a line of one cell, not a fill",
     DirtWall(),
     kBallSlot,
     {9, 12},
     {kCtrlDown, Ctrl(Qt::Key_Right), Ctrl(Qt::Key_Left), Ctrl(Qt::Key_Space), kCtrlUp},
     Cells(kBallSlot, {{9, 12}}),
     true},
    {"a pick: the menu key takes the cell's tile into the hand",
     {{kDirtSlot, 6, 6}},
     kBallSlot,
     {6, 6},
     {Plain(Qt::Key_Menu)},
     {{Step::Pick, 6, 6}},
     false},
    {"a lift: Shift+F10 on the player leaves the cell blank, the player in the hand",
     {{kPlayerSlot, 4, 4}},
     kDirtSlot,
     {4, 4},
     {Shifted(Qt::Key_F10)},
     {{Step::Pick, 4, 4}},
     true},
    {"a move: the lift and the placing are one step",
     {{kPlayerSlot, 4, 4}},
     kDirtSlot,
     {4, 4},
     {Plain(Qt::Key_Menu), Plain(Qt::Key_Down), Plain(Qt::Key_Down), Plain(Qt::Key_Space)},
     {{Step::Pick, 4, 4}, {Step::Click, 6, 4}},
     true},
    // Shift+Esc and Ctrl+Esc are the window manager's and the system's: Esc comes once they are up.
    {"Esc drops a rectangle: Enter after it places nothing",
     {},
     kDirtSlot,
     {3, 3},
     {kShiftDown, Shifted(Qt::Key_Right), Shifted(Qt::Key_Down), kShiftUp, Plain(Qt::Key_Escape),
      Plain(Qt::Key_Return)},
     {},
     false},
    {"Esc drops a line",
     {},
     kDirtSlot,
     {3, 3},
     {kCtrlDown, Ctrl(Qt::Key_Right), kCtrlUp, Plain(Qt::Key_Escape), Plain(Qt::Key_Enter)},
     {},
     false},
    {"the menu key drops a rectangle, as a right-click does, and picks nothing",
     {{kRockSlot, 3, 4}},
     kDirtSlot,
     {3, 3},
     {kShiftDown, Shifted(Qt::Key_Right), kShiftUp, Plain(Qt::Key_Menu), Plain(Qt::Key_Return)},
     {},
     false},
    {"a plain arrow drops the outline: Enter then places nothing",
     {},
     kDirtSlot,
     {3, 3},
     {kShiftDown, Shifted(Qt::Key_Right), kShiftUp, Plain(Qt::Key_Down), Plain(Qt::Key_Return)},
     {},
     false},
};

class BoardKeys : public EditorFixture {
protected:
    void Send(const Key& key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const QString text = key.key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        if (key.what != Key::Up) QTest::simulateEvent(focus, true, key.key, key.modifiers, text, false);
        if (key.what != Key::Down) QTest::simulateEvent(focus, false, key.key, key.modifiers, text, false);
    }
    void Undo() {
        Send({Key::Down, Qt::Key_Control});
        Send({Key::Tap, Qt::Key_Z, Qt::ControlModifier});
        Send({Key::Up, Qt::Key_Control, Qt::ControlModifier});
    }
};

TEST_F(BoardKeys, EachGestureLeavesTheBoardItsPlacementsLeaveAndOneUndoStep) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        Start();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        LevelEditor reference;
        for (const testing_support::Click& click : c.before) {
            ChooseSlot(click.slot);
            ClickCell(click.row, click.column);
            reference.Select(click.slot);
            reference.PlaceAt({click.row, click.column});
        }
        ChooseSlot(c.slot);
        reference.Select(c.slot);
        ASSERT_EQ(TextOf(editor->Grid()), TextOf(reference.Grid()));
        const std::string before = TextOf(editor->Grid());
        const bool couldUndo = editor->Editor().CanUndo();

        editor->Board()->setFocus();
        editor->Board()->SetCurrent(c.start);
        for (const Key& key : c.keys) Send(key);
        for (const Step& step : c.reference) {
            if (step.slot) reference.Select(*step.slot);
            if (step.what == Step::Click)
                reference.PlaceAt({step.row, step.column});
            else
                reference.Pick({step.row, step.column});
        }
        EXPECT_EQ(TextOf(editor->Grid()), TextOf(reference.Grid()));
        EXPECT_EQ(editor->Palette().SelectedSlot(), reference.Palette().SelectedSlot());
        EXPECT_FALSE(editor->Board()->Outline() || !editor->Board()->LineOutline().empty())
            << "an outline is left on the board";

        if (c.oneStep) {
            ASSERT_TRUE(editor->Editor().CanUndo());
            Undo();
            EXPECT_EQ(TextOf(editor->Grid()), before) << "one undo gives the board before the keys back";
            EXPECT_EQ(editor->Editor().CanUndo(), couldUndo) << "the keys left more than one step";
        } else {
            EXPECT_EQ(TextOf(editor->Grid()), before);
            EXPECT_EQ(editor->Editor().CanUndo(), couldUndo) << "the keys left a step";
        }
        editor.reset();
    }
}

// The outline of the keyboard's rectangle or line is the one a drag of the mouse shows, from the
// cell where Shift or Ctrl went down to the focused cell, and it follows the focus.
TEST_F(BoardKeys, ShiftAndCtrlArrowsOutlineFromWhereTheKeyWentDown) {
    Start();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    TileBoard* board = editor->Board();
    board->setFocus();
    board->SetCurrent({5, 5});
    Send(kShiftDown);
    EXPECT_FALSE(board->Outline()) << "Shift alone outlines nothing yet";
    Send(Shifted(Qt::Key_Right));
    Send(Shifted(Qt::Key_Down));
    EXPECT_EQ(board->Outline(), std::pair(Cell{5, 5}, Cell{6, 6}));
    EXPECT_EQ(board->Current(), (Cell{6, 6}));
    Send(kShiftUp);
    EXPECT_EQ(board->Outline(), std::pair(Cell{5, 5}, Cell{6, 6})) << "letting Shift go keeps it for Enter";
    Send(kShiftDown);
    Send(Shifted(Qt::Key_Left));
    EXPECT_EQ(board->Outline(), std::pair(Cell{5, 5}, Cell{6, 5})) << "Shift again goes on with the same one";
    Send(kShiftUp);
    Send(kCtrlDown);
    Send(Ctrl(Qt::Key_Right));
    EXPECT_FALSE(board->Outline()) << "a line replaces the rectangle";
    EXPECT_EQ(board->LineOutline(), (std::vector<Cell>{{6, 5}, {6, 6}})) << "from where Ctrl went down";
    Send(kCtrlUp);
    Send(Plain(Qt::Key_Escape));
    EXPECT_TRUE(board->LineOutline().empty());
    EXPECT_FALSE(editor->Editor().CanUndo()) << "nothing was placed";
}

}  // namespace
