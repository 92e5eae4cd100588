// Long streams of clicks as a day of editing gives them: nothing kept grows with the clicks, and
// no click is lost to something the editor shows over the board.

// Qt's own test hook: the size of its shared picture cache, in kilobytes.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <set>

#include "tests/support/EditorFixture.h"
#include "tests/support/PlacementCases.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

using ClickStream = EditorFixture;

// The pictures that the board shows, each counted once however many cells show it.
std::set<qint64> PicturesOnTheBoard(const Form1& editor) {
    std::set<qint64> pictures;
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) pictures.insert(editor.Board()->Picture({row, column}).cacheKey());
    return pictures;
}

TEST_F(ClickStream, KeptPicturesStayFlatOverManyClicks) {
    Start();
    const auto clicks = [this](int count) {
        for (int click = 0; click < count; ++click) {
            const int slot = click % 7;  // ball, blank, dirt and the first enemy kind
            ChooseSlot(slot);
            ClickCell(2 + click % 10, 1 + click % 16);
            QCoreApplication::processEvents();  // paints the clicked cell
        }
    };
    // The warm-up shows every one of the seven slots' pictures; then one whole round of the
    // pattern (7 slots by 10 rows by 16 columns repeat every 560 clicks): a picture kept per click
    // rather than per tile would grow the cache by hundreds.
    QPixmapCache::clear();
    clicks(70);
    const int cacheAfterWarmUp = QPixmapCache::totalUsed();
    clicks(560);
    EXPECT_LE(QPixmapCache::totalUsed(), cacheAfterWarmUp) << "in kilobytes";
    // One picture per tile shown, wall and the blank image included, not one per click.
    EXPECT_LE(PicturesOnTheBoard(*editor).size(), 7u + 2u);
}

// What a real pointer reaches at a point of the screen: the topmost window there, a tooltip too,
// unless the window lets input through to the one under it. A real window system answers that
// itself (on X11 by the windows' input shapes). Qt's offscreen platform stacks its windows without
// knowing of it, so there a window flagged to let input through is set aside and the one window
// left that takes input is the one reached; with two, none is known.
QWidget* UnderThePointer(QPoint global) {
    if (QGuiApplication::platformName() != "offscreen") {
        const QWindow* window = QGuiApplication::topLevelAt(global);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (window && top->windowHandle() == window) {
                QWidget* child = top->childAt(top->mapFromGlobal(global));
                return child ? child : top;
            }
        return nullptr;
    }
    const auto passes = [](const QWidget* window) { return window->windowFlags() & Qt::WindowTransparentForInput; };
    if (QWidget* top = QApplication::widgetAt(global); top && !passes(top->window())) return top;
    std::vector<QWidget*> taking;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !passes(window) && window->frameGeometry().contains(global))
            taking.push_back(window);
    if (taking.size() != 1) return nullptr;
    QWidget* child = taking.front()->childAt(taking.front()->mapFromGlobal(global));
    return child ? child : taking.front();
}

// A pointer resting on a cell asks for a tooltip: Qt sends the widget under it a tooltip event
// once the pointer has rested long enough. That event is sent here at once instead of waited for;
// whatever it shows would lie over the neighbours and take the click meant for them.
TEST_F(ClickStream, AClickRightAfterRestingOnANeighbourIsPlaced) {
    Start();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    ChooseSlot(2);
    TileBoard* board = editor->Board();
    for (const auto& [rowStep, columnStep] : {std::pair{1, 1}, {1, 0}, {0, 1}, {1, -1}, {-1, 1}}) {
        SCOPED_TRACE(testing::Message() << rowStep << "," << columnStep);
        const QPoint rest = board->mapToGlobal(board->CellRect({6, 8}).topLeft() + QPoint(12, 12));
        QTest::mouseMove(editor.get(), editor->mapFromGlobal(rest));
        QWidget* rested = UnderThePointer(rest);
        ASSERT_NE(rested, nullptr);
        QHelpEvent ask(QEvent::ToolTip, rested->mapFromGlobal(rest), rest);
        QApplication::sendEvent(rested, &ask);
        QCoreApplication::processEvents();
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
        const QPoint aim =
            board->mapToGlobal(board->CellRect({6 + rowStep, 8 + columnStep}).topLeft() + QPoint(12, 12));
        QTest::mouseMove(editor.get(), editor->mapFromGlobal(aim));
        QWidget* reached = UnderThePointer(aim);
        ASSERT_NE(reached, nullptr);
        QTest::mouseClick(reached, Qt::LeftButton, {}, reached->mapFromGlobal(aim));
        EXPECT_EQ(editor->Grid().At(6 + rowStep, 8 + columnStep), 1)
            << "the click reached " << reached->metaObject()->className();
    }
}

}  // namespace

namespace {

// A slot's tip names its tile, and for an unavailable slot why; whatever it covers, a click right
// after it on any neighbouring slot selects that slot.
TEST_F(ClickStream, ASlotsTipNamesItsTileAndTakesNoClick) {
    Start();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    ChooseSlot(kPlayerSlot);
    ClickCell(4, 4);
    TilePalette* palette = editor->PaletteWidget();
    const struct {
        int rested;
        QString tip;
        std::vector<int> neighbours;  // below, beside, diagonal
    } cases[] = {
        {kBlankSlot, "Empty cell", {14, kDirtSlot, kWallSlot}},
        {kEnemyDownSlot, "Enemy 1 down", {5, 4, 6}},
        {kExitSlot, "Exit", {0, kPlayerSlot, 13}},
        {kPlayerSlot, "Player: placed on the board; right-click it there to move it", {13, kExitSlot, 0}},
        {0, "Ball", {13, 3, 4}},
        {9, "Enemy 2 right: the second enemy kind cannot be placed", {10, 5}},
    };
    for (const auto& c : cases) {
        for (int neighbour : c.neighbours) {
            SCOPED_TRACE(testing::Message() << "rested on " << c.rested << ", clicked " << neighbour);
            const QPoint rest = palette->mapToGlobal(palette->SlotRect(c.rested).center());
            QTest::mouseMove(editor.get(), editor->mapFromGlobal(rest));
            QWidget* rested = UnderThePointer(rest);
            ASSERT_EQ(rested, palette);
            QHelpEvent ask(QEvent::ToolTip, rested->mapFromGlobal(rest), rest);
            QApplication::sendEvent(rested, &ask);
            QCoreApplication::processEvents();
            EXPECT_EQ(palette->ShownTip(), c.tip);
            // The pointer jumps there and clicks at once: what is on top there takes the click.
            const QPoint aim = palette->mapToGlobal(palette->SlotRect(neighbour).center());
            QWidget* reached = UnderThePointer(aim);
            ASSERT_NE(reached, nullptr);
            QTest::mouseClick(reached, Qt::LeftButton, {}, reached->mapFromGlobal(aim));
            if (SlotEnabled(neighbour)) {
                EXPECT_TRUE(SlotSelected(neighbour)) << reached->metaObject()->className();
            }
            EXPECT_EQ(palette->ShownTip(), QString()) << "gone with the click";
        }
    }
}

}  // namespace
