// Painting strokes on the shown editor through real mouse events: a press on a cell, moves with the
// button held (sent to the board, which holds the mouse from the press on, as the system sends
// them), and the release. Each is held against the same cells clicked one by one.
#include <QTest>

#include "CellLine.h"
#include "EditorFixture.h"
#include "LevelEditor.h"
#include "PlacementCases.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

class Strokes : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
    }
    TileBoard* Board() const { return editor->Board(); }
    QPoint Middle(Cell cell) const { return Board()->CellRect(cell).topLeft() + QPoint(12, 12); }

    void PressOn(Cell cell) { QTest::mousePress(Board(), Qt::LeftButton, {}, Middle(cell)); }
    // A move with the button held to a point of the board's own pixels, on it or off it.
    void MoveTo(QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, Board()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Board(), &move);
    }
    void MoveTo(Cell cell) { MoveTo(Middle(cell)); }
    void ReleaseAt(QPoint point) { QTest::mouseRelease(Board(), Qt::LeftButton, {}, point); }
    void ReleaseOn(Cell cell) { ReleaseAt(Middle(cell)); }

    // What the window shows and holds: every code and picture, and the palette's slots.
    struct Seen {
        LevelGrid grid;
        std::vector<QImage> pictures;
        std::vector<std::pair<bool, bool>> palette;  // enabled, selected
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    Seen Now() const {
        Seen seen{editor->Grid(), {}, {}};
        for (int index = 0; index < Board()->ItemCount(); ++index)
            seen.pictures.push_back(Shown(Board()->Picture(TileBoard::CellOf(index))));
        for (int slot = 0; slot < kSlotCount; ++slot) seen.palette.emplace_back(SlotEnabled(slot), SlotSelected(slot));
        return seen;
    }
    // The same cells clicked one by one in a fresh editor, the slot chosen first.
    Seen ByClicks(int slot, const std::vector<Cell>& cells) {
        editor.reset();
        Start();
        ChooseSlot(slot);
        for (const Cell& cell : cells) ClickCell(cell.row, cell.column);
        return Now();
    }
};

TEST_F(Strokes, ADragAcrossARowEqualsClicksOnEachOfItsCells) {
    const struct {
        const char* name;
        int slot, row;
    } cases[] = {{"dirt inside", kDirtSlot, 5},
                 {"ball across the side walls", kBallSlot, 9},
                 {"second wall along the bottom row", 14, 12},
                 {"the top row takes nothing", kDirtSlot, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.reset();
        Start();
        ChooseSlot(c.slot);
        std::vector<Cell> cells;
        for (int column = 0; column <= 17; ++column) cells.push_back({c.row, column});
        PressOn(cells.front());
        for (std::size_t i = 1; i < cells.size(); ++i) {
            const QPoint from = Middle(cells[i - 1]), to = Middle(cells[i]);
            MoveTo((from + to) / 2);  // still on the cell before
            MoveTo(to);
        }
        ReleaseOn(cells.back());
        const Seen stroke = Now();
        EXPECT_EQ(stroke, ByClicks(c.slot, cells));
    }
}

TEST_F(Strokes, APressPlacesAtOnceAndAClickGivesWhatTheRulesGive) {
    ChooseSlot(kDirtSlot);
    PressOn({4, 4});
    EXPECT_EQ(editor->Grid().At(4, 4), 1) << "placed on the press, before the release";
    EXPECT_EQ(CellShows(4, 4), Plain(FileColour("dirt")));
    ReleaseOn({4, 4});
    EXPECT_EQ(editor->Grid().At(4, 4), 1);

    for (const PlacementCase& c : kCases) {
        SCOPED_TRACE(c.name);
        editor.reset();
        Start();
        LevelEditor model;
        std::vector<testing_support::Click> clicks = c.before;
        clicks.push_back(c.click);
        for (const testing_support::Click& click : clicks) {
            ChooseSlot(click.slot);
            ClickCell(click.row, click.column);
            model.Select(click.slot);
            model.Click(click.row, click.column);
        }
        EXPECT_EQ(editor->Grid(), model.Grid());
        EXPECT_EQ(editor->Grid().At(c.click.row, c.click.column), c.code);
        EXPECT_EQ(CellShows(c.click.row, c.click.column), Plain(FileColour(c.picture)));
        for (int slot = 0; slot < kSlotCount; ++slot) {
            EXPECT_EQ(SlotEnabled(slot), model.Palette().Enabled(slot)) << slot;
            EXPECT_EQ(SlotSelected(slot), model.Palette().Selected(slot)) << slot;
        }
    }
}

// Motion comes in bursts: one move may jump several cells, and every cell that the straight
// segment between the two positions passes through is placed, in order.
TEST_F(Strokes, AFastMoveFillsEveryCellOnTheLine) {
    const struct {
        const char* name;
        Cell from, to;
    } jumps[] = {{"a steep diagonal", {3, 2}, {10, 6}},
                 {"a shallow one back to the left", {8, 15}, {5, 3}},
                 {"a whole row at once", {6, 1}, {6, 16}},
                 {"down a column into the bottom row", {2, 7}, {12, 7}}};
    for (const auto& jump : jumps) {
        SCOPED_TRACE(jump.name);
        editor.reset();
        Start();
        ChooseSlot(kBallSlot);
        PressOn(jump.from);
        MoveTo(jump.to);
        ReleaseOn(jump.to);
        const std::vector<Cell> line = CellsOnSegment(CentreOf(jump.from), CentreOf(jump.to));
        ASSERT_GE(line.size(), 5u);
        const Seen stroke = Now();
        EXPECT_EQ(stroke, ByClicks(kBallSlot, line));
    }
}

// Between the middles of 3,2 and 5,5 the pointer crosses six cells, not the four of a line of
// cells drawn one a column.
TEST_F(Strokes, AFastDiagonalJumpFillsEveryCellItCrosses) {
    ChooseSlot(kBallSlot);
    PressOn({3, 2});
    MoveTo(Cell{5, 5});
    ReleaseOn({5, 5});
    const Seen stroke = Now();
    EXPECT_EQ(stroke, ByClicks(kBallSlot, {{3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}, {5, 5}}));
}

// The player is placed once: its slot goes off and the blank slot is selected, and the rest of the
// stroke places nothing, not even blank.
TEST_F(Strokes, ThePlayerStrokeStopsAfterThePlayer) {
    ChooseSlot(kPlayerSlot);
    PressOn({4, 3});
    MoveTo(Cell{4, 4});
    MoveTo(Cell{7, 9});
    ReleaseOn({7, 9});
    EXPECT_EQ(editor->Grid().At(4, 3), kPlayer);
    EXPECT_EQ(CellShows(4, 4), BuiltIn("blank")) << "never repainted";
    EXPECT_FALSE(SlotEnabled(kPlayerSlot));
    EXPECT_TRUE(SlotSelected(kBlankSlot));
    const Seen stroke = Now();
    EXPECT_EQ(stroke, ByClicks(kPlayerSlot, {{4, 3}}));
}

// Off the board the stroke places nothing; back on, it goes on from where the pointer comes in,
// not along the way it went outside; released off the board, it is over.
TEST_F(Strokes, LeavingTheBoardAndComingBackGoesOnFromWhereThePointerReenters) {
    ChooseSlot(kDirtSlot);
    PressOn({6, 1});
    MoveTo(Cell{6, 3});
    MoveTo(QPoint(Middle({6, 3}).x(), -30));                    // above the board, into the frame's title
    MoveTo(QPoint(Board()->width() + 40, Middle({6, 3}).y()));  // off to the right, beside the palette
    MoveTo(Cell{6, 9});
    MoveTo(Cell{6, 10});
    ReleaseAt(QPoint(Board()->width() + 40, Middle({6, 10}).y()));
    const LevelGrid after = editor->Grid();
    MoveTo(Cell{6, 12});  // a move after the release, the button up, is no stroke
    QMouseEvent hover(QEvent::MouseMove, Middle({6, 13}), Board()->mapToGlobal(Middle({6, 13})), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Board(), &hover);
    EXPECT_EQ(editor->Grid(), after);
    const Seen stroke = Now();
    EXPECT_EQ(stroke, ByClicks(kDirtSlot, {{6, 1}, {6, 2}, {6, 3}, {6, 9}, {6, 10}}));
}

// A release that went elsewhere (a box opened in the middle of the stroke took it) ends that
// stroke at the next press, which then paints as usual: the board never stops taking presses.
TEST_F(Strokes, APressAfterALostReleaseStartsANewStroke) {
    ChooseSlot(kDirtSlot);
    PressOn({6, 1});
    MoveTo(Cell{6, 2});
    // No release came for the first press. (QTest would make one up before a second press.)
    QMouseEvent press(QEvent::MouseButtonPress, Middle({8, 5}), Board()->mapToGlobal(Middle({8, 5})), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Board(), &press);
    MoveTo(Cell{8, 6});
    ReleaseOn({8, 6});
    const Seen strokes = Now();
    EXPECT_EQ(strokes, ByClicks(kDirtSlot, {{6, 1}, {6, 2}, {8, 5}, {8, 6}}));
}

// Ctrl+Z, Ctrl+Y or Space (a click on the keyboard's cell) in the middle of a stroke ends the
// stroke first, as its release would have: the window then shows what it shows when the stroke
// was released just before the key, and the moves after the key paint nothing.
TEST_F(Strokes, UndoRedoOrSpaceInTheMiddleOfAStrokeEndsItFirst) {
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {{"undo", Qt::Key_Z, Qt::ControlModifier},
                        {"redo", Qt::Key_Y, Qt::ControlModifier},
                        {"space", Qt::Key_Space, Qt::NoModifier}};
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        const auto play = [&](bool releasedFirst) {
            editor.reset();
            Start();
            editor->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
            ChooseSlot(kBallSlot);  // a click undone, for the redo
            ClickCell(9, 9);
            editor->Board()->setFocus();
            QTest::keyClick(editor->Board(), Qt::Key_Z, Qt::ControlModifier);
            ChooseSlot(kDirtSlot);
            PressOn({6, 1});
            MoveTo(Cell{6, 2});
            if (releasedFirst) ReleaseOn({6, 2});
            QTest::keyClick(editor->Board(), key.key, key.modifiers);
            MoveTo(Cell{6, 3});
            ReleaseOn({6, 3});
            return std::pair(Now(), editor->Editor().CanUndo());
        };
        const auto released = play(true);
        const auto mid = play(false);
        EXPECT_TRUE(mid == released);
        EXPECT_NE(mid.first.grid.At(6, 3), 1) << "a move after the key painted dirt";
    }
}

}  // namespace

// The right button takes the tile under the pointer into the hand; on the player it lifts it, so
// the next click puts it elsewhere.
TEST_F(Strokes, ARightClickPicksATileAndLiftsThePlayer) {
    ChooseSlot(kDirtSlot);
    ClickCell(4, 4);
    ChooseSlot(kPlayerSlot);
    ClickCell(6, 6);
    ChooseSlot(kBallSlot);
    QTest::mouseClick(Board(), Qt::RightButton, {}, Middle({4, 4}));
    EXPECT_TRUE(SlotSelected(kDirtSlot));
    ClickCell(8, 2);
    EXPECT_EQ(editor->Grid().At(8, 2), 1) << "the picked dirt placed";

    QTest::mouseClick(Board(), Qt::RightButton, {}, Middle({6, 6}));
    EXPECT_EQ(editor->Grid().At(6, 6), kBlank);
    EXPECT_EQ(CellShows(6, 6), Plain(FileColour("blank")));
    EXPECT_TRUE(SlotEnabled(kPlayerSlot));
    EXPECT_TRUE(SlotSelected(kPlayerSlot));
    ClickCell(9, 9);
    EXPECT_EQ(editor->Grid().At(9, 9), kPlayer) << "the player moved";
    EXPECT_EQ(CellShows(9, 9), Plain(FileColour("player")));
    EXPECT_FALSE(SlotEnabled(kPlayerSlot));
    EXPECT_TRUE(editor->Editor().CanUndo());
}

// Shift+press and drag outlines a rectangle, placed on the release as clicks in reading order.
TEST_F(Strokes, AShiftDragFillsARectangle) {
    ChooseSlot(kBallSlot);
    QTest::mousePress(Board(), Qt::LeftButton, Qt::ShiftModifier, Middle({6, 8}));
    EXPECT_EQ(editor->Grid(), LevelGrid{}) << "nothing placed on the press";
    MoveTo(Cell{5, 7});
    MoveTo(Cell{4, 5});
    using Corners = std::pair<Cell, Cell>;
    EXPECT_EQ(Board()->Outline(), (std::optional<Corners>{{{6, 8}, {4, 5}}}));
    EXPECT_EQ(editor->Grid(), LevelGrid{}) << "nothing placed while dragging";
    ReleaseOn({4, 5});
    EXPECT_EQ(Board()->Outline(), std::nullopt);
    std::vector<Cell> cells;
    for (int row = 4; row <= 6; ++row)
        for (int column = 5; column <= 8; ++column) cells.push_back({row, column});
    const Seen rectangle = Now();
    EXPECT_EQ(rectangle, ByClicks(kBallSlot, cells));
}

TEST_F(Strokes, EscOrAReleaseOffTheBoardDropsTheRectangle) {
    ChooseSlot(kBallSlot);
    const Seen before = Now();
    QTest::mousePress(Board(), Qt::LeftButton, Qt::ShiftModifier, Middle({3, 3}));
    MoveTo(Cell{7, 9});
    QTest::keyClick(Board(), Qt::Key_Escape);
    EXPECT_EQ(Board()->Outline(), std::nullopt);
    MoveTo(Cell{8, 9});
    EXPECT_EQ(Board()->Outline(), std::nullopt) << "dropped until the release";
    ReleaseOn({8, 9});
    EXPECT_EQ(Now(), before);

    QTest::mousePress(Board(), Qt::LeftButton, Qt::ShiftModifier, Middle({3, 3}));
    MoveTo(Cell{7, 9});
    ReleaseAt(QPoint(Board()->width() + 40, Middle({7, 9}).y()));
    EXPECT_EQ(Now(), before);
    EXPECT_FALSE(editor->Editor().CanUndo());

    ClickCell(5, 5);  // the board goes on as usual
    EXPECT_EQ(editor->Grid().At(5, 5), kBall);
}
