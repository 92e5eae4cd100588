// The tips of the board's cells and the palette's slots: beside the item under the pointer, never
// over it, inside the screen wherever the window stands, at every scale the layouts run at; what
// they say; and gone at the next press.
#include <QHelpEvent>
#include <QScreen>
#include <QTest>

#include "tests/support/EditorFixture.h"
#include "tests/support/PlacementCases.h"
#include "tests/support/PrintCell.h"
#include "ui/widgets/ItemTip.h"

using namespace kivo;
using namespace kivo::testing_support;

// Rectangles in the checks' messages, found beside QRect itself.
static std::ostream& operator<<(std::ostream& out, const QRect& r) {
    return out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

// Whether `tip` lies beside `item`: along one of its sides, at most a few pixels off it, and
// overlapping it along that side.
bool Beside(const QRect& tip, const QRect& item) {
    const auto near = [](int gap) { return gap >= 0 && gap <= 4; };
    const bool rows = tip.top() <= item.bottom() && tip.bottom() >= item.top();
    const bool columns = tip.left() <= item.right() && tip.right() >= item.left();
    return (rows && (near(tip.left() - item.right() - 1) || near(item.left() - tip.right() - 1))) ||
           (columns && (near(tip.top() - item.bottom() - 1) || near(item.top() - tip.bottom() - 1)));
}

TEST(TipPlace, BesideTheItemInsideTheScreen) {
    const QRect screen(0, 0, 800, 600);
    const struct {
        const char* name;
        QRect item;
        QSize tip;
        QPoint place;
    } cases[] = {
        {"right, centred on the item", {100, 100, 25, 25}, {100, 21}, {127, 102}},
        {"left at the screen's right edge", {760, 100, 25, 25}, {100, 21}, {658, 102}},
        {"below when neither side has room", {60, 100, 25, 25}, {760, 21}, {0, 127}},
        {"above at the bottom edge", {60, 585, 25, 15}, {760, 21}, {0, 562}},
        {"moved down to stay on the screen", {100, 0, 25, 25}, {100, 60}, {127, 0}},
        {"moved up to stay on it", {100, 590, 25, 10}, {100, 60}, {127, 540}},
        {"wider than the screen: below, from its left edge", {400, 300, 25, 25}, {900, 21}, {0, 327}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint place = TipPlace(c.item, c.tip, screen);
        EXPECT_EQ(place, c.place);
        const QRect tip(place, c.tip);
        if (c.tip.width() <= screen.width()) {
            EXPECT_TRUE(screen.contains(tip)) << tip;
            EXPECT_FALSE(tip.intersects(c.item)) << tip;
            EXPECT_TRUE(Beside(tip, c.item)) << tip;
        }
    }
}

class Tips : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    TileBoard* Board() const { return editor->Board(); }
    TilePalette* Slots() const { return editor->PaletteWidget(); }
    // The pointer rests on a point of `widget`: Qt then sends it a tooltip event.
    static void RestOn(QWidget* widget, QPoint at) {
        QHelpEvent ask(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &ask);
        QCoreApplication::processEvents();
    }
    // Moves the window so that the item's rectangle, in the screen's pixels, starts at `target`.
    void MoveItemTo(QWidget* owner, QRect item, QPoint target) {
        // Once more when the window did not land where it was sent (the platform may keep its
        // frame on the screen at first).
        for (int i = 0; i < 3 && owner->mapToGlobal(item.topLeft()) != target; ++i) {
            editor->move(editor->pos() + target - owner->mapToGlobal(item.topLeft()));
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(owner->mapToGlobal(item.topLeft()), target);
    }
};

// Every slot and the board's corner and middle cells, with the item in the middle of the screen
// and against each of its edges.
TEST_F(Tips, OpenBesideTheirItemInsideTheScreenAndNeverOverIt) {
    const QRect screen = editor->screen()->availableGeometry();
    struct Item {
        QWidget* owner;
        QRect rect;
        std::function<QString()> shown, expected;
        std::function<QRect()> geometry;
        std::string name;
    };
    std::vector<Item> items;
    for (int slot = 0; slot < kSlotCount; ++slot)
        items.push_back({Slots(), Slots()->SlotRect(slot), [this] { return Slots()->ShownTip(); },
                         [this, slot] { return Slots()->TipText(slot); },
                         [this] { return Slots()->ShownTipGeometry(); }, "slot " + std::to_string(slot)});
    for (const Cell& cell : {Cell{1, 0}, Cell{1, 17}, Cell{6, 8}, Cell{12, 0}, Cell{12, 17}})
        items.push_back({Board(), Board()->CellRect(cell), [this] { return Board()->ShownTip(); },
                         [this, cell] { return Board()->TipText(cell); },
                         [this] { return Board()->ShownTipGeometry(); },
                         "cell " + std::to_string(cell.row) + "," + std::to_string(cell.column)});
    for (const Item& item : items) {
        const QSize size = item.rect.size();
        const std::pair<const char*, QPoint> places[] = {
            {"mid-screen", screen.center()},
            {"at the right edge", {screen.right() + 1 - size.width(), screen.center().y()}},
            {"at the left edge", {screen.left(), screen.center().y()}},
            {"at the top edge", {screen.center().x(), screen.top()}},
            {"in the bottom right corner", screen.bottomRight() + QPoint(1, 1) - QPoint(size.width(), size.height())},
        };
        for (const auto& [where, target] : places) {
            SCOPED_TRACE(item.name + " " + where);
            MoveItemTo(item.owner, item.rect, target);
            RestOn(item.owner, item.rect.center());
            const QRect tip = item.geometry(), onScreen(target, size);
            EXPECT_EQ(item.shown(), item.expected());
            EXPECT_TRUE(screen.contains(tip)) << tip << " on " << screen;
            EXPECT_FALSE(tip.intersects(onScreen)) << tip << " over " << onScreen;
            EXPECT_TRUE(Beside(tip, onScreen)) << tip << " for " << onScreen;
        }
    }
}

TEST_F(Tips, NameTheTileAndTheCellAndTellOfTheGestures) {
    ChooseSlot(kDirtSlot);
    ClickCell(5, 4);
    ChooseSlot(kPlayerSlot);
    ClickCell(8, 8);
    RestOn(Board(), Board()->CellRect({5, 4}).center());
    const QStringList lines = Board()->ShownTip().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.front(), "Row 5, column 5: dirt");
    for (const char* told : {"Shift+drag", "Ctrl+drag", "Ctrl+click", "Right-click", "cancel", "hold Space",
                             "Shift+arrows", "Ctrl+arrows", "Enter", "F fills", "Shift+F10"})
        EXPECT_TRUE(Board()->ShownTip().contains(QLatin1String(told))) << told;
    RestOn(Slots(), Slots()->SlotRect(kPlayerSlot).center());
    EXPECT_EQ(Slots()->ShownTip(), "Player: placed on the board; right-click it there to move it");
    RestOn(Slots(), Slots()->SlotRect(kDirtSlot).center());
    EXPECT_EQ(Slots()->ShownTip(), "Dirt");
    RestOn(Slots(), Slots()->SlotRect(7).center());
    EXPECT_EQ(Slots()->ShownTip(), "Enemy 2 down: the second enemy kind cannot be placed");
}

// A press of a mouse button anywhere, or of a key, takes the tip away; so does the pointer
// leaving its item.
TEST_F(Tips, GoAtTheNextPress) {
    const auto board = [this](Qt::MouseButton button) {
        return std::pair<std::function<void()>, std::function<void()>>{
            [this, button] {
                QTest::mousePress(Board(), button, {}, Board()->CellRect({3, 12}).center());
            },
            [this, button] {
                QTest::mouseRelease(Board(), button, {}, Board()->CellRect({3, 12}).center());
            }};
    };
    const std::pair<const char*, std::pair<std::function<void()>, std::function<void()>>> presses[] = {
        {"a press on the board", board(Qt::LeftButton)},
        {"a right press on the board", board(Qt::RightButton)},
        {"a press on another slot",
         {[this] { QTest::mousePress(Slots(), Qt::LeftButton, {}, Slots()->SlotRect(0).center()); },
          [this] { QTest::mouseRelease(Slots(), Qt::LeftButton, {}, Slots()->SlotRect(0).center()); }}},
        {"a key",
         {[this] { QTest::keyPress(editor.get(), Qt::Key_Shift); },
          [this] { QTest::keyRelease(editor.get(), Qt::Key_Shift); }}},
        {"the pointer on another cell",
         {[this] {
              QTest::mouseMove(Board(), Board()->CellRect({3, 3}).center());
          },
          [] {}}},
    };
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name);
        for (QWidget* owner : {static_cast<QWidget*>(Slots()), static_cast<QWidget*>(Board())}) {
            const bool onBoard = owner == Board();
            if (std::string_view(name) == "the pointer on another cell" && !onBoard) continue;
            const QPoint at = onBoard ? Board()->CellRect({6, 6}).center() : Slots()->SlotRect(kDirtSlot).center();
            QTest::mouseMove(owner, at);
            RestOn(owner, at);
            const auto shown = [&] { return onBoard ? Board()->ShownTip() : Slots()->ShownTip(); };
            ASSERT_FALSE(shown().isEmpty());
            press.first();
            EXPECT_EQ(shown(), QString()) << (onBoard ? "the board's tip" : "the slot's tip");
            press.second();
        }
    }
}

}  // namespace
