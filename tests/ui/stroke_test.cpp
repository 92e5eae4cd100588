// Painting strokes on the shown editor through real mouse events: a press on a cell, moves with the
// button held (sent to the board, which holds the mouse from the press on, as the system sends
// them), and the release. Each is held against the same cells clicked one by one.
#include <QClipboard>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <functional>

#include "model/CellLine.h"
#include "model/LevelEditor.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/PlacementCases.h"
#include "tests/support/PrintCell.h"
#include "ui/widgets/PictureFace.h"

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
            model.PlaceAt({click.row, click.column});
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

namespace {

// Mouse events as the system sends them to the board, which holds the mouse from the left press
// on: `buttons` is what is held once the event has happened.
void Send(TileBoard* board, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, board->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(board, &event);
}

// How many cells differ between two boards.
int Differing(const LevelGrid& a, const LevelGrid& b) {
    int cells = 0;
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) cells += a.At(row, column) != b.At(row, column);
    return cells;
}

bool Black(const QImage& image, QPoint at) { return image.pixel(at) == qRgb(0, 0, 0); }

}  // namespace

// A diagonal meant to be 8 cells, dragged by a hand that wanders off it: exactly its 8 cells,
// outlined while dragging, placed on the release as clicks from the pressed end would place them,
// Ctrl let go on the way; one undo step.
TEST_F(Strokes, ACtrlDragDiagonalOfEightPlacesExactlyEight) {
    ChooseSlot(kBallSlot);
    QTest::mousePress(Board(), Qt::LeftButton, Qt::ControlModifier, Middle({3, 2}));
    const std::vector<Cell> diagonal{{3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}};
    for (const Cell& wander : {Cell{4, 2}, Cell{4, 4}, Cell{6, 4}, Cell{7, 7}, Cell{9, 7}, Cell{10, 8}}) MoveTo(wander);
    MoveTo(Cell{10, 9});
    EXPECT_EQ(Board()->LineOutline(), diagonal);
    EXPECT_EQ(editor->Grid(), LevelGrid{}) << "nothing placed while dragging";
    EXPECT_EQ(Board()->Outline(), std::nullopt) << "no rectangle";
    // Each cell of the line outlined, dark outside, and no cell beside it: the middle of a cell's
    // left edge, which it shares with its left neighbour, off the line for the cells beside it.
    const QImage shown = Board()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const Cell& cell : diagonal)
        EXPECT_TRUE(Black(shown, Board()->CellRect(cell).topLeft() + QPoint(0, 12))) << cell;
    for (const Cell& cell : {Cell{3, 4}, Cell{4, 2}, Cell{10, 8}, Cell{7, 8}})
        EXPECT_FALSE(Black(shown, Board()->CellRect(cell).topLeft() + QPoint(0, 12))) << cell;
    ReleaseOn({10, 9});  // Ctrl no longer held
    EXPECT_TRUE(Board()->LineOutline().empty());
    EXPECT_EQ(Differing(editor->Grid(), LevelGrid{}), 8);
    const Seen line = Now();
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->Grid(), LevelGrid{}) << "one undo step";
    EXPECT_FALSE(editor->Editor().CanUndo());
    EXPECT_EQ(line, ByClicks(kBallSlot, diagonal));
}

// While a rectangle or a line is dragged, the outline marks only the cells its release changes:
// not the cells of row 1, which take nothing, nor those of the bottom row that stay wall, nor
// those that hold the tile already. A cell not marked looks as it did before the press, but for
// the focus the pressed cell takes.
TEST_F(Strokes, TheOutlineMarksOnlyTheCellsTheReleaseChanges) {
    const auto cells = [](int top, int bottom, int left, int right) {
        std::vector<Cell> all;
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) all.push_back({row, column});
        return all;
    };
    const struct {
        const char* name;
        Qt::KeyboardModifier drag;
        int slot;
        Cell from, to;
        std::vector<Cell> marked;
    } cases[] = {
        {"a rectangle from row 1 to the bottom row", Qt::ShiftModifier, kDirtSlot, {1, 3}, {12, 5}, cells(2, 11, 3, 5)},
        {"a rectangle over the side wall", Qt::ShiftModifier, kBallSlot, {4, 15}, {5, 17}, cells(4, 5, 15, 16)},
        {"a rectangle of dirt over dirt",
         Qt::ShiftModifier,
         kDirtSlot,
         {8, 8},
         {10, 10},
         {{8, 8}, {8, 9}, {8, 10}, {9, 8}, {9, 10}, {10, 8}, {10, 9}, {10, 10}}},
        {"a line down a column from row 1 to the bottom row",
         Qt::ControlModifier,
         kBallSlot,
         {1, 6},
         {12, 6},
         cells(2, 11, 6, 6)},
        {"a line of dirt over dirt",
         Qt::ControlModifier,
         kDirtSlot,
         {9, 7},
         {9, 11},
         {{9, 7}, {9, 8}, {9, 10}, {9, 11}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.reset();
        Start();
        ChooseSlot(kDirtSlot);
        ClickCell(9, 9);
        ChooseSlot(c.slot);
        const QImage before = Board()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTest::mousePress(Board(), Qt::LeftButton, c.drag, Middle(c.from));
        MoveTo(c.to);
        EXPECT_EQ(Board()->Marked(), c.marked);
        const QImage during = Board()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int row = 1; row <= 12; ++row)
            for (int column = 0; column <= 17; ++column) {
                const Cell cell{row, column};
                const bool marked = std::find(c.marked.begin(), c.marked.end(), cell) != c.marked.end();
                const QRect square = Board()->CellRect(cell).adjusted(0, 0, -1, -1);
                // The pressed cell shows the focus now.
                if (!marked && cell != c.from) {
                    EXPECT_EQ(during.copy(square), before.copy(square)) << cell << " looks marked";
                }
            }
        ReleaseOn(c.to);
        EXPECT_TRUE(Board()->Marked().empty());
        std::vector<Cell> changed;
        for (int row = 1; row <= 12; ++row)
            for (int column = 0; column <= 17; ++column)
                if (editor->Grid().At(row, column) !=
                    (row == 9 && column == 9 ? TileCode{1} : LevelGrid{}.At(row, column)))
                    changed.push_back({row, column});
        EXPECT_EQ(changed, c.marked) << "the release changed the marked cells";
    }
}

// Esc (with or without the drag's modifier held) or a press of the right button drops a line or
// a rectangle; it stays dropped until the release, which places nothing, as a release off the
// board does. The board goes on as usual after it.
TEST_F(Strokes, EscOrARightClickCancelsALineOrARectangle) {
    const struct {
        const char* name;
        Qt::KeyboardModifier drag;
        std::optional<Qt::KeyboardModifiers> esc;  // none: the right button
    } cases[] = {
        {"a line, Esc", Qt::ControlModifier, Qt::NoModifier},
        {"a line, Ctrl+Esc", Qt::ControlModifier, Qt::ControlModifier},
        {"a line, right-click", Qt::ControlModifier, std::nullopt},
        {"a rectangle, Esc", Qt::ShiftModifier, Qt::NoModifier},
        {"a rectangle, Shift+Esc", Qt::ShiftModifier, Qt::ShiftModifier},
        {"a rectangle, right-click", Qt::ShiftModifier, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.reset();
        Start();
        ChooseSlot(kDirtSlot);
        ClickCell(9, 9);
        ChooseSlot(kBallSlot);
        const Seen before = Now();
        const auto outlined = [this] { return !Board()->LineOutline().empty() || Board()->Outline(); };
        QTest::mousePress(Board(), Qt::LeftButton, c.drag, Middle({3, 3}));
        MoveTo(Cell{7, 9});
        ASSERT_TRUE(outlined());
        if (c.esc) {
            QTest::keyClick(Board(), Qt::Key_Escape, *c.esc);
        } else {
            // Over the dirt, which a right-click alone would pick.
            Send(Board(), QEvent::MouseButtonPress, Middle({9, 9}), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
            Send(Board(), QEvent::MouseButtonRelease, Middle({9, 9}), Qt::RightButton, Qt::LeftButton);
        }
        EXPECT_FALSE(outlined());
        MoveTo(Cell{8, 9});
        EXPECT_FALSE(outlined()) << "dropped until the release";
        ReleaseOn({8, 9});
        EXPECT_EQ(Now(), before) << "nothing placed, the ball still in the hand";
        EXPECT_TRUE(editor->Editor().CanUndo());
        QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(editor->Editor().CanUndo()) << "the dirt's click was the only step";

        QTest::mousePress(Board(), Qt::LeftButton, c.drag, Middle({3, 3}));
        MoveTo(Cell{7, 9});
        ReleaseAt(QPoint(Board()->width() + 40, Middle({7, 9}).y()));
        EXPECT_EQ(editor->Grid(), LevelGrid{}) << "released off the board";

        ClickCell(5, 5);  // the board goes on as usual
        EXPECT_EQ(editor->Grid().At(5, 5), kBall);
    }
}

// A Ctrl+click fills the region of the clicked cell's code, inside walls placed round it, as the
// model's fill does, in one undo step. A Ctrl+press that leaves its cell and comes back to it is a
// line of that one cell, which is a click.
TEST_F(Strokes, ACtrlClickFillsAnEnclosedRegion) {
    ChooseSlot(kWallSlot);
    for (int column = 3; column <= 8; ++column) {
        ClickCell(4, column);
        ClickCell(8, column);
    }
    for (int row = 5; row <= 7; ++row) {
        ClickCell(row, 3);
        ClickCell(row, 8);
    }
    ChooseSlot(kBallSlot);
    ClickCell(6, 5);  // an island inside
    const LevelGrid walled = editor->Grid();
    ChooseSlot(kDirtSlot);
    QTest::mouseClick(Board(), Qt::LeftButton, Qt::ControlModifier, Middle({5, 4}));
    LevelEditor model;
    model.Load(walled);
    model.Select(kDirtSlot);
    model.Fill({5, 4});
    EXPECT_EQ(editor->Grid(), model.Grid());
    EXPECT_EQ(Differing(editor->Grid(), walled), 3 * 4 - 1) << "the box's inside, less the ball";
    EXPECT_EQ(editor->Grid().At(3, 3), kBlank) << "nothing outside the walls";
    for (int row = 5; row <= 7; ++row)
        for (int column = 4; column <= 7; ++column)
            EXPECT_EQ(CellShows(row, column), Plain(FileColour(row == 6 && column == 5 ? "ball" : "dirt")))
                << row << "," << column;
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->Grid(), walled) << "one undo step";

    QTest::mousePress(Board(), Qt::LeftButton, Qt::ControlModifier, Middle({6, 6}));
    MoveTo(Cell{6, 7});
    MoveTo(Cell{6, 6});
    ReleaseOn({6, 6});
    LevelGrid clicked = walled;
    clicked.Set(6, 6, 1);
    EXPECT_EQ(editor->Grid(), clicked) << "the one cell of a line, not a fill";
}

// A right press while the left button paints: no pick, and the stroke goes on and stays one step.
TEST_F(Strokes, ARightPressDuringAStrokeNeitherPicksNorEndsIt) {
    ChooseSlot(kBallSlot);
    ClickCell(8, 8);
    ChooseSlot(kDirtSlot);
    PressOn({6, 1});
    MoveTo(Cell{6, 3});
    Send(Board(), QEvent::MouseButtonPress, Middle({8, 8}), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Send(Board(), QEvent::MouseButtonRelease, Middle({8, 8}), Qt::RightButton, Qt::LeftButton);
    EXPECT_TRUE(SlotSelected(kDirtSlot)) << "the ball was picked";
    MoveTo(Cell{6, 5});
    ReleaseOn({6, 5});
    for (int column = 1; column <= 5; ++column) EXPECT_EQ(editor->Grid().At(6, column), 1) << column;
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    for (int column = 1; column <= 5; ++column) EXPECT_EQ(editor->Grid().At(6, column), kBlank) << column;
    EXPECT_EQ(editor->Grid().At(8, 8), kBall) << "the stroke was one step";
}

// A right double-click on the player: the first click lifts it, and the double-click that follows
// picks nothing from the cell it left, so the player stays in the hand.
TEST_F(Strokes, ARightDoubleClickPicksOnce) {
    ChooseSlot(kPlayerSlot);
    ClickCell(5, 5);
    ChooseSlot(kBallSlot);
    const QPoint at = Middle({5, 5});
    Send(Board(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    Send(Board(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    Send(Board(), QEvent::MouseButtonDblClick, at, Qt::RightButton, Qt::RightButton);
    Send(Board(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(editor->Grid().At(5, 5), kBlank);
    EXPECT_TRUE(SlotSelected(kPlayerSlot)) << "picked again from the blank cell";
}

// The release of a Shift+drag, a Ctrl+drag or a Ctrl+press went elsewhere (the pointer let go
// outside the window): the next press starts afresh and places nothing of the earlier one.
TEST_F(Strokes, APressAfterALostReleasePlacesNoEarlierRectangleLineOrFill) {
    const struct {
        const char* name;
        Qt::KeyboardModifier modifier;
        std::optional<Cell> movedTo;
    } cases[] = {{"a rectangle", Qt::ShiftModifier, Cell{5, 6}},
                 {"a line", Qt::ControlModifier, Cell{5, 6}},
                 {"a fill", Qt::ControlModifier, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.reset();
        Start();
        ChooseSlot(kBallSlot);
        QTest::mousePress(Board(), Qt::LeftButton, c.modifier, Middle({3, 3}));
        if (c.movedTo) MoveTo(*c.movedTo);
        // No release came. (QTest would make one up before a second press.)
        Send(Board(), QEvent::MouseButtonPress, Middle({8, 8}), Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(Board()->LineOutline().empty());
        EXPECT_EQ(Board()->Outline(), std::nullopt);
        MoveTo(Cell{8, 9});
        ReleaseOn({8, 9});
        const Seen after = Now();
        EXPECT_EQ(after, ByClicks(kBallSlot, {{8, 8}, {8, 9}}));
    }
}

// The board repaints only what an edit changed; what the window then holds is what a repaint of
// the whole board shows, after each gesture in turn: a line over cells apart (each repainted on its
// own), one across it, a rectangle, a fill, an undo of it, a stamp shown, placed and dropped. The
// stamp placed stays shown over its cells, with the pictures they now show.
TEST_F(Strokes, WhatEachEditRepaintsLeavesTheWindowAsAWholeRepaint) {
    editor->activateWindow();  // for the window's shortcuts
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    const auto drag = [this](Qt::KeyboardModifiers modifiers, Cell from, Cell to) {
        QTest::mousePress(Board(), Qt::LeftButton, modifiers, Middle(from));
        QCoreApplication::processEvents();
        MoveTo(to);
        QCoreApplication::processEvents();
        QTest::mouseRelease(Board(), Qt::LeftButton, modifiers, Middle(to));
    };
    const auto key = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(Board(), key, modifiers);
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"a line of dirt",
         [&] {
             ChooseSlot(kDirtSlot);
             drag(Qt::ControlModifier, {2, 1}, {11, 16});
         }},
        {"a line of rock across it",
         [&] {
             ChooseSlot(13);  // rock
             drag(Qt::ControlModifier, {11, 2}, {3, 14});
         }},
        {"a rectangle of ball",
         [&] {
             ChooseSlot(kBallSlot);
             drag(Qt::ShiftModifier, {4, 3}, {8, 10});
         }},
        {"a fill",
         [&] {
             ChooseSlot(kDirtSlot);
             QTest::mouseClick(Board(), Qt::LeftButton, Qt::ControlModifier, Middle({6, 6}));
         }},
        {"the fill undone", [&] { key(Qt::Key_Z, Qt::ControlModifier); }},
        {"a stamp shown",
         [&] {
             QGuiApplication::clipboard()->setText("{1,6,1},{6,0,6}");
             key(Qt::Key_V, Qt::ControlModifier);
             QTest::mouseMove(Board(), Middle({5, 12}));
         }},
        {"the stamp placed",
         [&] {
             QTest::mouseClick(Board(), Qt::LeftButton, {}, Middle({5, 12}));
         }},
        {"the stamp dropped", [&] { key(Qt::Key_Escape); }},
    };
    for (const auto& [name, edit] : steps) {
        SCOPED_TRACE(name);
        edit();
        QCoreApplication::processEvents();
        const QPoint at = Board()->mapTo(editor.get(), QPoint(0, 0));
        const QImage held = editor->screen()
                                ->grabWindow(editor->winId(), at.x(), at.y(), Board()->width(), Board()->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(held, Board()->grab().toImage().convertToFormat(QImage::Format_RGB32));
        if (std::string_view(name) != "the stamp placed") continue;
        ASSERT_TRUE(Board()->StampShown());
        for (int row = 5; row <= 6; ++row)
            for (int column = 12; column <= 14; ++column) {
                const QRect picture(Board()->CellRect({row, column}).topLeft() + QPoint(2, 2), QSize(20, 20));
                EXPECT_EQ(held.copy(picture), FilePicture(editor->Grid().At(row, column))) << row << "," << column;
            }
    }
}

// A stroke is one step from its press to its release: each picture is read once, at its first use
// in the stroke, and every cell the stroke paints shows it, also when the file changes meanwhile;
// the next step, of any kind, reads the file afresh.
TEST_F(Strokes, AStrokeReadsEachPictureOnceAndTheNextStepReadsItAgain) {
    const QRgb changed = qRgb(7, 8, 9);
    for (const bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "Space held and arrows" : "the mouse");
        editor.reset();
        WriteAllPictures();
        Start();
        ChooseSlot(kDirtSlot);
        if (keys) {
            Board()->setFocus();
            Board()->SetCurrent({3, 1});
            QTest::keyPress(Board(), Qt::Key_Space);
            QTest::keyClick(Board(), Qt::Key_Right);
            WritePicture("dirt", changed);
            QTest::keyClick(Board(), Qt::Key_Right);
            QTest::keyRelease(Board(), Qt::Key_Space);
        } else {
            PressOn({3, 1});
            MoveTo(Cell{3, 2});
            WritePicture("dirt", changed);
            MoveTo(Cell{3, 3});
            ReleaseOn({3, 3});
        }
        for (int column = 1; column <= 3; ++column) {
            EXPECT_EQ(editor->Grid().At(3, column), 1) << column;
            EXPECT_EQ(CellShows(3, column), Plain(FileColour("dirt"))) << column;
        }
        QTest::mouseClick(Board(), Qt::LeftButton, Qt::ShiftModifier, Middle({5, 5}));  // a rectangle of one
        EXPECT_EQ(CellShows(5, 5), Plain(changed));
    }
}

// The focused cell and the held one look as their faces drawn in that state where they stand,
// wherever the focus and the press go, on pictures of their own.
TEST_F(Strokes, TheFocusedAndTheHeldCellsLookAsTheirFacesDrawnInPlace) {
    ChooseSlot(kDirtSlot);
    ClickCell(4, 4);
    ChooseSlot(kBallSlot);
    ClickCell(6, 7);
    const auto check = [this](Cell cell, FaceState state) {
        SCOPED_TRACE(testing::Message() << cell << (state.down ? " held" : "") << (state.focused ? " focused" : ""));
        QCoreApplication::processEvents();
        const QImage shown = Board()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage drawn(shown.size(), QImage::Format_RGB32);
        drawn.setDevicePixelRatio(shown.devicePixelRatio());
        drawn.fill(Qt::black);
        QPainter painter(&drawn);
        PaintPictureFace(painter, Board()->palette(), Board()->CellRect(cell), Board()->Picture(cell), state);
        painter.end();
        const qreal scale = shown.devicePixelRatio();
        const QRect square = Board()->CellRect(cell).adjusted(0, 0, -1, -1);  // what its neighbours leave
        const QRect pixels(square.topLeft() * scale, square.size() * scale);
        EXPECT_EQ(shown.copy(pixels), drawn.copy(pixels));
    };
    Board()->setFocus();
    for (const Cell cell : {Cell{4, 4}, Cell{6, 7}, Cell{5, 5}}) {
        Board()->SetCurrent(cell);
        check(cell, {.focused = true});
    }
    PressOn({4, 4});  // held, and focused by the press
    check({4, 4}, {.down = true, .focused = true});
    MoveTo(Cell{4, 5});  // a stroke: the pressed cell no longer looks held once the pointer leaves it
    ReleaseOn({4, 5});
    QTest::keyPress(Board(), Qt::Key_Space);  // Space holds the focused cell
    check({4, 4}, {.down = true, .focused = true});
    QTest::keyRelease(Board(), Qt::Key_Space);
    Board()->clearFocus();
    QTest::mousePress(Board(), Qt::LeftButton, {}, Middle({6, 7}));
    Board()->clearFocus();  // held, not focused
    check({6, 7}, {.down = true});
    ReleaseOn({6, 7});
}
