// The editor from the keyboard and for screen readers, and the selected slot plain to see: through
// the real widgets, with the keys sent where the focus is, as a user's keys go.
#include <QAccessible>
#include <QMenu>
#include <QStyleFactory>
#include <QTest>

#include "EditorFixture.h"
#include "PictureButton.h"
#include "PlacementCases.h"
#include "TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// ---- The selected slot's look --------------------------------------------------------------

int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The pixels inside the outermost ring (of `ring` pixels) where `selected` differs clearly from
// `unselected`, both where it is and where the pushed picture comes from: what the push of the
// picture by `push` pixels changes is not counted.
int ClearlyDifferent(const QImage& unselected, const QImage& selected, int ring, int push) {
    int count = 0;
    for (int y = ring; y < selected.height() - ring; ++y)
        for (int x = ring; x < selected.width() - ring; ++x) {
            const QRgb now = selected.pixel(x, y);
            count +=
                Distance(now, unselected.pixel(x, y)) > 32 && Distance(now, unselected.pixel(x - push, y - push)) > 32;
        }
    return count;
}

QPalette HighContrastBlack() {
    QPalette colours(Qt::white, Qt::black);
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Button, Qt::black},
        {QPalette::ButtonText, Qt::white},
        {QPalette::Light, Qt::white},
        {QPalette::Midlight, Qt::white},
        {QPalette::Dark, QColor(128, 128, 128)},
        {QPalette::Mid, QColor(128, 128, 128)},
        {QPalette::Shadow, QColor(128, 128, 128)},
        {QPalette::Highlight, QColor(26, 235, 255)},
        {QPalette::HighlightedText, Qt::black},
    };
    for (const auto& [role, colour] : roles) colours.setColor(QPalette::All, role, colour);
    return colours;
}

struct Look {
    const char* name;
    QPalette colours;
    qreal scale;
};

// Each of the sixteen pictures on a slot button, selected against itself unselected, and disabled.
TEST(SelectedSlotLook, DiffersInAFifthOfItsPixelsForEveryPictureInEveryPalette) {
    const Look looks[] = {{"the standard palette at 96 DPI", QApplication::palette(), 1},
                          {"the standard palette at twice the size", QApplication::palette(), 2},
                          {"a high-contrast palette", HighContrastBlack(), 1}};
    for (const Look& look : looks) {
        for (const TileInfo& tile : kCatalogue) {
            SCOPED_TRACE(testing::Message() << look.name << ", " << tile.picture);
            QWidget window;
            window.setPalette(look.colours);
            auto* slot = new PictureButton(&window);
            slot->setGeometry(0, 0, 25, 25);
            slot->setIconSize({kPictureSize, kPictureSize});
            slot->setCheckable(true);
            slot->SetPicture(
                QPixmap(QString::fromStdString(std::string(KIVO_PIC_DIR) + "/" + std::string(tile.picture) + ".BMP")));
            const auto shown = [&] {
                QImage image(QSize(25, 25) * look.scale, QImage::Format_RGB32);
                image.setDevicePixelRatio(look.scale);
                slot->render(&image);
                return image;
            };
            const QImage unselected = shown();
            slot->setChecked(true);
            const QImage selected = shown();
            slot->setChecked(false);
            slot->setEnabled(false);
            const QImage disabled = shown();

            const int scale = static_cast<int>(look.scale), inside = (25 - 2) * (25 - 2) * scale * scale;
            EXPECT_GE(5 * ClearlyDifferent(unselected, selected, scale, scale), inside);
            // A disabled slot is raised in the disabled colours, with its picture greyed.
            const auto colour = [&look](QPalette::ColorRole role) {
                return look.colours.color(QPalette::Disabled, role).rgb();
            };
            const int last = 25 * scale - 1;
            EXPECT_EQ(disabled.pixel(0, 0), colour(QPalette::Light));
            EXPECT_EQ(disabled.pixel(last, last), colour(QPalette::Shadow));
            EXPECT_EQ(disabled.pixel(last - 2 * scale, last - 2 * scale), colour(QPalette::Button));
            EXPECT_NE(disabled, unselected) << "the picture is not greyed";
        }
    }
}

// ---- The keyboard -------------------------------------------------------------------------

class Keyboard : public EditorFixture {
protected:
    void StartActive() {
        Start();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // One key, sent where the focus is.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = Focus();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    static void Press(std::initializer_list<Qt::Key> keys) {
        for (Qt::Key key : keys) Press(key);
    }
    void FocusOn(QWidget* button) {
        button->setFocus();
        ASSERT_EQ(Focus(), button);
    }
};

TEST_F(Keyboard, PaletteAndBoardAreOneTabStopEach) {
    StartActive();
    EXPECT_EQ(Focus(), editor->Slot(kBlankSlot)) << "the first focus is the selected slot";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), editor->Cell(2, 1)) << "the board is entered at its top left cell that takes clicks";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), editor->Slot(kBlankSlot));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), editor->Cell(2, 1));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), editor->Slot(kBlankSlot));

    Press({Qt::Key_Right, Qt::Key_Down});  // to the wall slot, not selected
    EXPECT_EQ(Focus(), editor->Slot(15));
    Press(Qt::Key_Tab);
    Press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(Focus(), editor->Cell(4, 2));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), editor->Slot(kBlankSlot)) << "the palette is entered at the selected slot";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), editor->Cell(4, 2)) << "the board where its focus was last";

    ClickCell(9, 9);  // the mouse moves the board's focus too
    ChooseSlot(13);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), editor->Cell(9, 9));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), editor->Slot(13));
    ChooseSlot(kPlayerSlot);
    ClickCell(3, 3);  // the player is placed and the blank slot selected again
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), editor->Slot(kBlankSlot));
}

struct ArrowCase {
    const char* name;
    std::vector<Qt::Key> keys;
    int row, column;  // where the focus ends, from row 2, column 1
};

TEST_F(Keyboard, ArrowsOnTheBoardMoveByRowAndColumnAndStopAtTheEdges) {
    using K = Qt::Key;
    const ArrowCase cases[] = {
        {"up into the top row and no further", {K::Key_Up, K::Key_Up, K::Key_Up}, 1, 1},
        {"left to the edge and no further", {K::Key_Left, K::Key_Left}, 2, 0},
        {"right along the row", {K::Key_Right, K::Key_Right, K::Key_Right}, 2, 4},
        {"down by rows", {K::Key_Down, K::Key_Down}, 4, 1},
        {"down past the bottom", std::vector<K>(14, K::Key_Down), 12, 1},
        {"right past the right edge", std::vector<K>(20, K::Key_Right), 2, 17},
        {"and back", {K::Key_Right, K::Key_Down, K::Key_Left, K::Key_Up}, 2, 1},
    };
    StartActive();
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        FocusOn(editor->Cell(2, 1));
        for (K key : c.keys) Press(key);
        EXPECT_EQ(Focus(), editor->Cell(c.row, c.column));
    }
    FocusOn(editor->Cell(12, 17));
    Press({Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(Focus(), editor->Cell(12, 17)) << "the bottom right corner";
}

TEST_F(Keyboard, ArrowsInThePaletteMoveByRowAndColumnOverUnavailableSlots) {
    using K = Qt::Key;
    const struct {
        const char* name;
        int from;
        std::vector<K> keys;
        int to;
    } cases[] = {
        {"the top left corner", kBlankSlot, {K::Key_Up, K::Key_Left}, kBlankSlot},
        {"right, then the right edge", kBlankSlot, {K::Key_Right, K::Key_Right}, 2},
        {"down the left column", kBlankSlot, {K::Key_Down, K::Key_Down, K::Key_Down}, 0},
        {"down to the last row with a slot to take", kBlankSlot, std::vector<K>(9, K::Key_Down), 5},
        {"up the right column", 6, {K::Key_Up, K::Key_Up}, 13},
        {"across a row", 3, {K::Key_Right}, 4},
    };
    StartActive();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusOn(editor->Slot(c.from));
        for (K key : c.keys) Press(key);
        EXPECT_EQ(Focus(), editor->Slot(c.to));
        EXPECT_EQ(editor->Tiles().SelectedSlot(), kBlankSlot) << "the arrows select nothing";
        EXPECT_TRUE(editor->Slot(kBlankSlot)->isChecked());
    }
    ChooseSlot(kPlayerSlot);
    ClickCell(3, 3);  // the player slot is unavailable now
    FocusOn(editor->Slot(13));
    Press(Qt::Key_Up);
    EXPECT_EQ(Focus(), editor->Slot(15)) << "over the unavailable player slot";
    Press(Qt::Key_Down);
    EXPECT_EQ(Focus(), editor->Slot(13));
}

// Space on a slot and on a cell, against what the same mouse clicks give.
TEST_F(Keyboard, SpaceIsAClickOnSlotsAndCells) {
    for (const PlacementCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<testing_support::Click> clicks = c.before;
        clicks.push_back(c.click);

        StartActive();
        for (const testing_support::Click& click : clicks) {
            ChooseSlot(click.slot);
            ClickCell(click.row, click.column);
        }
        const LevelGrid byMouse = editor->Grid();
        editor.reset();

        StartActive();
        for (const testing_support::Click& click : clicks) {
            FocusOn(editor->Slot(click.slot));
            Press(Qt::Key_Space);
            FocusOn(editor->Cell(click.row, click.column));
            Press(Qt::Key_Space);
        }
        const auto [row, column] = std::pair(c.click.row, c.click.column);
        EXPECT_EQ(editor->Grid(), byMouse);
        EXPECT_EQ(editor->Grid().At(row, column), c.code);
        EXPECT_EQ(Shown(editor->Cell(row, column)), Plain(FileColour(c.picture)));
        EXPECT_TRUE(editor->Slot(c.selectedAfter)->isChecked());
        EXPECT_EQ(editor->Tiles().SelectedSlot(), c.selectedAfter);
        EXPECT_EQ(editor->Slot(kPlayerSlot)->isEnabled(), c.playerSlotEnabled);
        EXPECT_EQ(editor->Slot(kExitSlot)->isEnabled(), c.exitSlotEnabled);
        editor.reset();
    }
}

TEST_F(Keyboard, SpaceOnTheTopRowDoesNothing) {
    StartActive();
    FocusOn(editor->Slot(2));
    Press(Qt::Key_Space);
    const LevelGrid before = editor->Grid();
    for (int column : {0, 1, 9, 17}) {
        FocusOn(editor->Cell(1, column));
        Press(Qt::Key_Space);
    }
    EXPECT_EQ(editor->Grid(), before);
    EXPECT_EQ(Shown(editor->Cell(1, 9)), Plain(FileColour("wall")));
    EXPECT_EQ(editor->Tiles().SelectedSlot(), 2);
}

// Tab, arrows and Space alone select the player and place it on row 5, column 3; Alt+S D saves
// the same file as the mouse does.
TEST_F(Keyboard, ThePlayerPlacedAndSavedWithKeysAloneAsWithTheMouse) {
    const auto saved = folder.Path() / "Created Levels";
    StartActive();
    ChooseSlot(kPlayerSlot);
    ClickCell(5, 3);
    Menu("mnuSave2")->trigger();
    const std::string byMouse = ReadBytes(saved);
    editor.reset();
    std::filesystem::remove(saved);

    StartActive();
    Press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    ASSERT_EQ(Focus(), editor->Slot(kPlayerSlot));
    Press(Qt::Key_Space);
    Press(Qt::Key_Tab);
    Press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right});
    ASSERT_EQ(Focus(), editor->Cell(5, 3));
    Press(Qt::Key_Space);
    EXPECT_EQ(editor->Grid().At(5, 3), kPlayer);
    Press(Qt::Key_S, Qt::AltModifier);
    auto* menu = editor->findChild<QMenu*>("mnuSaveDrop");
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QTest::keyClick(menu, Qt::Key_D);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(saved); }, 2000));
    EXPECT_EQ(ReadBytes(saved), byMouse);
    EXPECT_EQ(byMouse, TextOf(editor->Grid()));
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
}

// The focus mark on every picture: the focused button differs clearly from itself unfocused.
TEST_F(Keyboard, TheFocusShowsOnEveryPicture) {
    std::filesystem::remove_all(folder.Path() / "Pic");
    std::filesystem::copy(KIVO_PIC_DIR, folder.Path() / "Pic");
    StartActive();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        PictureButton* button = editor->Slot(slot);
        if (!button->isEnabled()) continue;
        SCOPED_TRACE(SlotInfo(slot).picture);
        FocusOn(editor->Cell(2, 1));
        const QImage unfocused = button->grab().toImage();
        FocusOn(button);
        const QImage focused = button->grab().toImage();
        EXPECT_GE(ClearlyDifferent(unfocused, focused, 2, 0), 30);
    }
}

// ---- Screen readers --------------------------------------------------------------------------

QString NameOf(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }

TEST_F(Keyboard, AccessibleNamesStayTrueAfterEveryChange) {
    StartActive();
    const auto expectNames = [this](const std::vector<std::pair<QWidget*, const char*>>& names) {
        for (const auto& [widget, name] : names) EXPECT_EQ(NameOf(widget), name);
    };
    expectNames({{editor->Slot(kBlankSlot), "empty cell, selected"},
                 {editor->Slot(kPlayerSlot), "player"},
                 {editor->Slot(8), "enemy 2 left, unavailable"},
                 {editor->Slot(14), "second wall"},
                 {editor->Cell(1, 0), "Row 1, column 0: wall"},
                 {editor->Cell(5, 3), "Row 5, column 3: empty cell"}});
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(editor->Slot(kBlankSlot))->state().checked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(editor->Slot(8))->state().disabled);

    FocusOn(editor->Slot(kPlayerSlot));
    Press(Qt::Key_Space);
    expectNames({{editor->Slot(kBlankSlot), "empty cell"}, {editor->Slot(kPlayerSlot), "player, selected"}});

    FocusOn(editor->Cell(5, 3));
    Press(Qt::Key_Space);
    expectNames({{editor->Slot(kBlankSlot), "empty cell, selected"},
                 {editor->Slot(kPlayerSlot), "player, unavailable"},
                 {editor->Cell(5, 3), "Row 5, column 3: player"}});

    ChooseSlot(4);
    ClickCell(5, 3);
    ChooseSlot(kExitSlot);
    ClickCell(12, 8);
    expectNames({{editor->Slot(kPlayerSlot), "player"},
                 {editor->Slot(4), "enemy 1 left"},
                 {editor->Slot(kExitSlot), "exit, unavailable"},
                 {editor->Slot(kBlankSlot), "empty cell, selected"},
                 {editor->Cell(5, 3), "Row 5, column 3: enemy 1 left"},
                 {editor->Cell(12, 8), "Row 12, column 8: exit"}});
}

}  // namespace
