// The editor from the keyboard and for screen readers, and the selected slot plain to see: through
// the real widgets, with the keys sent where the focus is, as a user's keys go.
#include <QAccessible>
#include <QMenu>
#include <QStyleFactory>
#include <QTest>
#include <numeric>

#include "model/Palette.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/PlacementCases.h"
#include "tests/support/ScreenReader.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// ---- The selected slot's look --------------------------------------------------------------

int Distance(QRgb a, QRgb b) {
    // The largest difference in one channel, not a sum: (10, 200, 30) and (70, 190, 30) are 60
    // apart, from red alone.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The pixels inside the outermost ring (of `ring` pixels) where `selected` differs clearly from
// `unselected`, both where it is and where the pushed picture comes from: what the push of the
// picture by `push` pixels changes is not counted.
int ClearlyDifferent(const QImage& unselected, const QImage& selected, int ring, int push, int threshold) {
    // Both images must be of one size, and `ring` no smaller than `push`, or the lookup at x -
    // push would leave the image at its left and top edges.
    int count = 0;
    for (int y = ring; y < selected.height() - ring; ++y)
        for (int x = ring; x < selected.width() - ring; ++x) {
            const QRgb now = selected.pixel(x, y);
            // The comparison adds 1 or 0. A pixel counts only if it differs from both places, so a
            // picture that merely moved adds nothing, while a changed background or mark does.
            count += Distance(now, unselected.pixel(x, y)) > threshold &&
                     Distance(now, unselected.pixel(x - push, y - push)) > threshold;
        }
    return count;
}

QPalette HighContrastBlack() {
    // Qt derives a full set of colours from a white button and a black window; the roles below
    // then replace the ones that matter for a slot's face, edges and highlight.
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
    // All sets the active, inactive and disabled groups alike, so in this palette a disabled slot
    // has the same edge and face colours as an enabled one and can differ only in how it is drawn.
    for (const auto& [role, colour] : roles) colours.setColor(QPalette::All, role, colour);
    return colours;
}

struct Look {
    const char* name;
    QPalette colours;
    // Image pixels for each widget pixel. The test casts it to int for its pixel positions, so it
    // must be a whole number.
    qreal scale;
};

// A palette of its own in a window of the look's colours, one slot at a time in each state.
class LoneSlot {
public:
    LoneSlot(const QPalette& colours, qreal scale) : scale_(scale) {
        // Set on the window and not on the palette widget, which takes its colours from its parent
        // as any Qt child does.
        window_.setPalette(colours);
        // The window owns the widget and deletes it, so the plain pointer needs no clean-up and
        // stays good as long as this object lives.
        palette_ = new TilePalette(&window_, Palette());
    }
    void SetPicture(int slot, const QPixmap& picture) { palette_->SetPicture(slot, picture); }
    // The slot as it shows unselected, selected or disabled, the selection elsewhere when not on it.
    QImage Shown(int slot, bool selected, bool enabled) {
        Palette state;
        // The slot is made available first, whatever was asked for, so that it can be selected
        // below; the state asked for is set last.
        state.SetEnabled(slot, true);
        state.SetEnabled(kBlankSlot, true);
        state.SetEnabled(0, true);
        // The selection needs somewhere else to rest. That is the blank slot, except when the
        // blank slot is itself the one shown; then it is slot 0.
        state.Select(slot == kBlankSlot ? 0 : kBlankSlot);
        if (selected) state.Select(slot);
        state.SetEnabled(slot, enabled);
        palette_->Show(state);
        const QRect place = palette_->SlotRect(slot);
        // At scale 2 a slot of 25 by 25 becomes an image of 50 by 50. The device pixel ratio set
        // next lets the widget paint in its own units and fill all of it.
        QImage image(place.size() * scale_, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale_);
        // Only the slot's own rectangle is drawn, moved to the image's top left corner, so pixel
        // (0, 0) is the slot's corner wherever it stands in the palette. The window need not be
        // shown for this.
        palette_->render(&image, QPoint(), QRegion(place));
        return image;
    }

private:
    qreal scale_;
    QWidget window_;
    TilePalette* palette_;
};

// Each of the sixteen pictures on a slot, selected against itself unselected, and disabled.
TEST(SelectedSlotLook, DiffersInAFifthOfItsPixelsForEveryPictureInEveryPalette) {
    // The doubled scale catches edges and marks that do not grow with the slot, and the
    // high-contrast colours catch a selected look that relies on shades of grey.
    const Look looks[] = {{"the standard palette at 96 DPI", QApplication::palette(), 1},
                          {"the standard palette at twice the size", QApplication::palette(), 2},
                          {"a high-contrast palette", HighContrastBlack(), 1}};
    for (const Look& look : looks) {
        for (const TileInfo& tile : kCatalogue) {
            SCOPED_TRACE(testing::Message() << look.name << ", " << tile.picture);
            LoneSlot lone(look.colours, look.scale);
            lone.SetPicture(tile.slot, QPixmap(QString::fromStdString(std::string(KIVO_PIC_DIR) + "/" +
                                                                      std::string(tile.picture) + ".BMP")));
            // All three images come from one widget with one picture, so they differ by the slot's
            // state alone.
            const QImage unselected = lone.Shown(tile.slot, false, true);
            const QImage selected = lone.Shown(tile.slot, true, true);
            const QImage disabled = lone.Shown(tile.slot, false, false);

            // The outermost ring is left out, which leaves 23 * 23 = 529 pixels at scale 1 and
            // 2116 at scale 2. A fifth of that, compared without division as 5 * count, means at
            // least 106 and 424 pixels.
            const int scale = static_cast<int>(look.scale), inside = (25 - 2) * (25 - 2) * scale * scale;
            // More than 60 of 255 in a channel is a step a person sees at a glance.
            EXPECT_GE(5 * ClearlyDifferent(unselected, selected, scale, scale, 60), inside);
            // The disabled slot needs its own comparison: it could be far from the unselected look
            // and still be close to the selected one.
            EXPECT_GE(5 * ClearlyDifferent(disabled, selected, scale, scale, 60), inside)
                << "a disabled slot looks like the selected one";
            // A disabled slot is raised in the disabled colours, with its picture greyed.
            const auto colour = [&look](QPalette::ColorRole role) {
                return look.colours.color(QPalette::Disabled, role).rgb();
            };
            // The bottom right pixel: 24 at scale 1, 49 at scale 2. Going in by 2 * scale gives 22
            // or 45, just inside an edge two widget pixels wide, where the face of the button
            // shows.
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
        // Qt reports a focus widget only while one of the program's windows is active. Without the
        // wait, Press could find no widget to send its key to.
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // One key, sent where the focus is.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Asked for again at each key, because the key before it may have moved the focus to
        // another widget.
        QWidget* focus = Focus();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    static void Press(std::initializer_list<Qt::Key> keys) {
        // One call a key, so a list may cross from one widget to another in the middle.
        for (Qt::Key key : keys) Press(key);
    }
    void SpaceOnSlot(int slot) {
        // Space acts on the slot that has the focus, so the focus goes there first. It gets there
        // without arrow keys, which lets a test reach a slot directly.
        FocusOnSlot(slot);
        Press(Qt::Key_Space);
    }
    void SpaceOnCell(int row, int column) {
        FocusOnCell(row, column);
        Press(Qt::Key_Space);
    }
    void FocusOnCell(int row, int column) {
        // Two steps are needed: setFocus gives the board the keys, and SetCurrent names the cell
        // inside it that they act on.
        editor->Board()->setFocus();
        editor->Board()->SetCurrent({row, column});
        // Read back from the board, so a cell that did not take the focus fails here and not in a
        // later check that would be harder to explain.
        ASSERT_EQ(FocusedCell(editor->Board()), (Cell{row, column}));
    }
    void FocusOnSlot(int slot) {
        editor->PaletteWidget()->setFocus();
        // Also used for slots the arrows would pass over; the check below still demands that the
        // slot holds the focus.
        editor->PaletteWidget()->SetCurrent(slot);
        ASSERT_EQ(FocusedSlot(editor->PaletteWidget()), slot);
    }
};

// Each widget remembers its own place, but by different rules: the board is entered again at its
// last focused cell, the palette at the selected slot, even if the arrows had left its focus
// elsewhere.
TEST_F(Keyboard, PaletteAndBoardAreOneTabStopEach) {
    StartActive();
    EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), kBlankSlot) << "the first focus is the selected slot";
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedCell(editor->Board()), (Cell{2, 1}))
        << "the board is entered at its top left cell that takes clicks";
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), kBlankSlot);
    // Qt delivers Shift+Tab as the key Backtab with Shift held, so that pair is what has to be
    // sent.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedCell(editor->Board()), (Cell{2, 1}));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), kBlankSlot);

    // Right goes to slot 2 and Down to slot 15, below it. Moving selects nothing, so the blank
    // slot remains the selected one and is where the palette must be entered later.
    Press({Qt::Key_Right, Qt::Key_Down});  // to the wall slot, not selected
    EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), 15);
    Press(Qt::Key_Tab);
    // From row 2, column 1: two rows down and one column right is row 4, column 2.
    Press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(FocusedCell(editor->Board()), (Cell{4, 2}));
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), kBlankSlot) << "the palette is entered at the selected slot";
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedCell(editor->Board()), (Cell{4, 2})) << "the board where its focus was last";

    ClickCell(9, 9);  // the mouse moves the board's focus too
    // Choosing the slot takes the focus to the palette, so the next Tab leads back to the board
    // and shows that it kept the cell the mouse clicked.
    ChooseSlot(13);
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedCell(editor->Board()), (Cell{9, 9}));
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), 13);
    // Placing the player changes the selection without a click on the palette. The focus is on the
    // board by then, so one Tab shows that the palette is entered at the new selection.
    ChooseSlot(kPlayerSlot);
    ClickCell(3, 3);  // the player is placed and the blank slot selected again
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), kBlankSlot);
}

struct ArrowCase {
    const char* name;
    std::vector<Qt::Key> keys;
    int row, column;  // where the focus ends, from row 2, column 1
};

TEST_F(Keyboard, ArrowsOnTheBoardMoveByRowAndColumnAndStopAtTheEdges) {
    using K = Qt::Key;
    // The long runs go past the edge on purpose: 14 Downs from row 2 need 10 to reach row 12, and
    // 20 Rights from column 1 need 16 to reach column 17. The spare keys would show a focus that
    // wraps round or leaves the board.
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
        // One editor serves all the cases, so each starts by putting the focus back on row 2,
        // column 1.
        FocusOnCell(2, 1);
        for (K key : c.keys) Press(key);
        EXPECT_EQ(FocusedCell(editor->Board()), (Cell{c.row, c.column}));
    }
    // In the corner a Right could spill into a next row and a Down into a next column, and neither
    // may happen.
    FocusOnCell(12, 17);
    Press({Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(FocusedCell(editor->Board()), (Cell{12, 17})) << "the bottom right corner";
}

TEST_F(Keyboard, ArrowsInThePaletteMoveByRowAndColumnOverUnavailableSlots) {
    using K = Qt::Key;
    // Slots are named by number, which is not their order on the screen. Nine Downs are more than
    // the eight rows of two slots allow; the focus rests on slot 5 because nothing below it can be
    // taken.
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
        FocusOnSlot(c.from);
        for (K key : c.keys) Press(key);
        EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), c.to);
        // Checked in the editor's state and, below, on the button itself, since either could
        // change without the other.
        EXPECT_EQ(editor->Palette().SelectedSlot(), kBlankSlot) << "the arrows select nothing";
        EXPECT_TRUE(SlotSelected(kBlankSlot));
    }
    // Left until after the cases, because placing the player makes its slot unavailable for as
    // long as that player stands on the board.
    ChooseSlot(kPlayerSlot);
    ClickCell(3, 3);  // the player slot is unavailable now
    FocusOnSlot(13);
    // The player slot lies between 13 and 15 in the right column. With it unavailable, one Up must
    // go past it, and one Down must come back the same way.
    Press(Qt::Key_Up);
    EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), 15) << "over the unavailable player slot";
    Press(Qt::Key_Down);
    EXPECT_EQ(FocusedSlot(editor->PaletteWidget()), 13);
}

// Space on a slot and on a cell, against what the same mouse clicks give: a slot chosen either
// way is selected at once, and each placement leaves the same board, pictures and palette.
TEST_F(Keyboard, SpaceIsAClickOnSlotsAndCells) {
    for (const PlacementCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The clicks that set the scene and the click under test form one list, so both runs play
        // exactly the same sequence.
        std::vector<testing_support::Click> clicks = c.before;
        clicks.push_back(c.click);

        StartActive();
        for (const testing_support::Click& click : clicks) {
            ChooseSlot(click.slot);
            ClickCell(click.row, click.column);
        }
        // A copy, taken before the editor that owns the grid is destroyed.
        const LevelGrid byMouse = editor->Grid();
        // The keyboard run needs a new editor: on the old one the board would already hold the
        // result, and the comparison would pass without any key working.
        editor.reset();

        StartActive();
        for (const testing_support::Click& click : clicks) {
            // Read before the key is sent. A slot that is unavailable must ignore Space, so
            // nothing is asserted about the selection for it here; the final checks cover the
            // result.
            const bool selectable = editor->Palette().Enabled(click.slot);
            SpaceOnSlot(click.slot);
            if (selectable) {
                EXPECT_EQ(editor->Palette().SelectedSlot(), click.slot);
                EXPECT_TRUE(SlotSelected(click.slot));
            }
            SpaceOnCell(click.row, click.column);
        }
        const auto [row, column] = std::pair(c.click.row, c.click.column);
        // Equal boards alone would also pass if mouse and keyboard were wrong in the same way, so
        // the code, picture and palette are held against the case's own values as well.
        EXPECT_EQ(editor->Grid(), byMouse);
        EXPECT_EQ(editor->Grid().At(row, column), c.code);
        EXPECT_EQ(CellShows(row, column), Plain(FileColour(c.picture)));
        EXPECT_TRUE(SlotSelected(c.selectedAfter));
        EXPECT_EQ(editor->Palette().SelectedSlot(), c.selectedAfter);
        EXPECT_EQ(SlotEnabled(kPlayerSlot), c.playerSlotEnabled);
        EXPECT_EQ(SlotEnabled(kExitSlot), c.exitSlotEnabled);
        // Each case counts on a board without the tiles of the one before.
        editor.reset();
    }
}

// The top row takes no tile, whether clicked or pressed with Space: no code, picture or palette
// change.
TEST_F(Keyboard, TheTopRowTakesNothingByMouseOrBySpace) {
    const struct {
        const char* name;
        std::function<void(int slot)> choose;
        std::function<void(int row, int column)> place;
    } inputs[] = {
        {"by mouse", [this](int slot) { ChooseSlot(slot); }, [this](int row, int column) { ClickCell(row, column); }},
        {"by Space", [this](int slot) { SpaceOnSlot(slot); },
         [this](int row, int column) { SpaceOnCell(row, column); }}};
    // The body is the same for both inputs; only the two functions that choose and place differ.
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        StartActive();
        // Slot 2 is available from the start and is not the blank one, so a placement that did go
        // through would change the board.
        input.choose(2);
        const LevelGrid before = editor->Grid();
        // Both corners and some cells between them, in case an edge column is treated differently
        // from the rest.
        for (int column : {0, 1, 5, 9, 17}) input.place(1, column);
        EXPECT_EQ(editor->Grid(), before);
        for (int column = 0; column <= 17; ++column) EXPECT_EQ(CellShows(1, column), Plain(FileColour("wall")));
        // A placement may change the selection, as the player's does, so a selection still on slot
        // 2 shows that none took place.
        EXPECT_EQ(editor->Palette().SelectedSlot(), 2);
        EXPECT_TRUE(SlotSelected(2));
        editor.reset();
    }
}

// Tab, arrows and Space alone select the player and place it on row 5, column 3; Alt+S D saves
// the same file as the mouse does.
TEST_F(Keyboard, ThePlayerPlacedAndSavedWithKeysAloneAsWithTheMouse) {
    const auto saved = folder.Path() / "Created Levels";
    StartActive();
    ChooseSlot(kPlayerSlot);
    ClickCell(5, 3);
    Menu("mnuSave2")->trigger();
    // Kept in memory, because both runs save to the same path.
    const std::string byMouse = ReadBytes(saved);
    editor.reset();
    // The wait further down looks for this file, so one left by the mouse run would end it before
    // the keys had saved anything.
    std::filesystem::remove(saved);

    StartActive();
    // From the selected blank slot at the top left: two rows down, then across to the right
    // column.
    Press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right});
    ASSERT_EQ(FocusedSlot(editor->PaletteWidget()), kPlayerSlot);
    Press(Qt::Key_Space);
    Press(Qt::Key_Tab);
    // The board is entered at row 2, column 1, so three Downs and two Rights make row 5, column 3.
    Press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right});
    ASSERT_EQ(FocusedCell(editor->Board()), (Cell{5, 3}));
    Press(Qt::Key_Space);
    EXPECT_EQ(editor->Grid().At(5, 3), kPlayer);
    Press(Qt::Key_S, Qt::AltModifier);
    auto* menu = editor->findChild<QMenu*>("mnuSaveDrop");
    // The menu may open only after events have been handled, so the test waits for up to two
    // seconds and goes on as soon as it is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    // Sent to the menu itself: an open popup takes the keys, but it is not what focusWidget
    // returns, so Press would miss it.
    QTest::keyClick(menu, Qt::Key_D);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(saved); }, 2000));
    EXPECT_EQ(ReadBytes(saved), byMouse);
    // Ties the file to the board as well: two saves that were equal but wrong would pass the line
    // above.
    EXPECT_EQ(byMouse, TextOf(editor->Grid()));
    // Neither save may have asked or reported anything.
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
}

// The focus mark on every picture: the focused button differs clearly from itself unfocused.
TEST_F(Keyboard, TheFocusShowsOnEveryPicture) {
    // The fixture's folder is emptied first because a plain copy fails on files that are already
    // there. Both steps come before the start, so the editor starts with the real pictures in
    // place.
    std::filesystem::remove_all(folder.Path() / "Pic");
    std::filesystem::copy(KIVO_PIC_DIR, folder.Path() / "Pic");
    StartActive();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // An unavailable slot is left out, as the arrows pass over it too.
        if (!SlotEnabled(slot)) continue;
        SCOPED_TRACE(SlotInfo(slot).picture);
        const QRect place = editor->PaletteWidget()->SlotRect(slot);
        // The focus goes to the board for the first image and to the slot for the second. The
        // selection stays the same, so the focus mark is all that can differ.
        FocusOnCell(2, 1);
        const QImage unfocused = editor->PaletteWidget()->grab(place).toImage();
        FocusOnSlot(slot);
        const QImage focused = editor->PaletteWidget()->grab(place).toImage();
        // With no push both comparisons look at the same pixel. A ring of 2 leaves the edge out,
        // so the mark must show in at least 30 pixels of the inner 21 * 21.
        EXPECT_GE(ClearlyDifferent(unfocused, focused, 2, 0, 32), 30);
    }
}

// ---- Screen readers --------------------------------------------------------------------------

TEST_F(Keyboard, AccessibleNamesStayTrueAfterEveryChange) {
    StartActive();
    const auto expectNames = [](const std::vector<std::pair<QAccessibleInterface*, const char*>>& names) {
        for (const auto& [item, name] : names) EXPECT_EQ(item->text(QAccessible::Name), name);
    };
    expectNames({{AccessibleSlot(editor->PaletteWidget(), kBlankSlot), "empty cell, selected"},
                 {AccessibleSlot(editor->PaletteWidget(), kPlayerSlot), "player"},
                 {AccessibleSlot(editor->PaletteWidget(), 8), "enemy 2 left, unavailable"},
                 {AccessibleSlot(editor->PaletteWidget(), 14), "second wall"},
                 {AccessibleCell(editor->Board(), {1, 0}), "Row 1, column 1: wall"},
                 {AccessibleCell(editor->Board(), {5, 3}), "Row 5, column 4: empty cell"}});
    EXPECT_TRUE(AccessibleSlot(editor->PaletteWidget(), kBlankSlot)->state().checked);
    EXPECT_TRUE(AccessibleSlot(editor->PaletteWidget(), 8)->state().disabled);
    EXPECT_EQ(AccessibleCell(editor->Board(), {5, 3})->role(), QAccessible::Cell);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(editor->Board())->childCount(), 216);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(editor->PaletteWidget())->childCount(), 16);

    FocusOnSlot(kPlayerSlot);
    Press(Qt::Key_Space);
    expectNames({{AccessibleSlot(editor->PaletteWidget(), kBlankSlot), "empty cell"},
                 {AccessibleSlot(editor->PaletteWidget(), kPlayerSlot), "player, selected"}});

    FocusOnCell(5, 3);
    Press(Qt::Key_Space);
    expectNames({{AccessibleSlot(editor->PaletteWidget(), kBlankSlot), "empty cell, selected"},
                 {AccessibleSlot(editor->PaletteWidget(), kPlayerSlot), "player, unavailable"},
                 {AccessibleCell(editor->Board(), {5, 3}), "Row 5, column 4: player"}});

    ChooseSlot(4);
    ClickCell(5, 3);
    ChooseSlot(kExitSlot);
    ClickCell(12, 8);
    expectNames({{AccessibleSlot(editor->PaletteWidget(), kPlayerSlot), "player"},
                 {AccessibleSlot(editor->PaletteWidget(), 4), "enemy 1 left"},
                 {AccessibleSlot(editor->PaletteWidget(), kExitSlot), "exit, unavailable"},
                 {AccessibleSlot(editor->PaletteWidget(), kBlankSlot), "empty cell, selected"},
                 {AccessibleCell(editor->Board(), {5, 3}), "Row 5, column 4: enemy 1 left"},
                 {AccessibleCell(editor->Board(), {12, 8}), "Row 12, column 9: exit"}});
}

// What a listening screen reader is told: each name change with the widget, the child and the
// child's name as it then was.
struct Heard {
    QObject* widget;
    int child;
    QString name;
    friend bool operator==(const Heard&, const Heard&) = default;
};
// Listen is a plain function with nowhere to keep state, so its record is shared by all that use
// it. Clear it before the step to be observed.
std::vector<Heard> heard;
void Listen(QAccessibleEvent* event) {
    // Focus and state changes are events too and would upset the exact lists compared below.
    if (event->type() != QAccessible::NameChanged) return;
    QAccessibleInterface* item = event->accessibleInterface();
    // The name is read now because a later change would replace it. An event without an interface
    // is still recorded, with an empty name, so that it shows as a failure and is not lost.
    heard.push_back({event->object(), event->child(), item ? item->text(QAccessible::Name) : QString()});
}

// GoogleTest finds this by its name and parameter type and uses it to print a record in failure
// messages.
void PrintTo(const Heard& h, std::ostream* out) {
    *out << h.widget->metaObject()->className() << " child " << h.child << ": " << h.name.toStdString();
}

// A cell or slot whose name changes tells a listening screen reader so, with its new name; one
// whose name stays says nothing.
TEST_F(Keyboard, ScreenReadersHearEachNewName) {
    StartActive();
    ListenToItems(&Listen);
    TileBoard* board = editor->Board();
    TilePalette* tiles = editor->PaletteWidget();
    heard.clear();
    FocusOnSlot(kPlayerSlot);
    Press(Qt::Key_Space);
    // A slot's event names it by its index among the palette's children.
    const auto slot = [tiles](int number) {
        return QAccessible::queryAccessibleInterface(tiles)->indexOfChild(AccessibleSlot(tiles, number));
    };
    EXPECT_EQ(heard, (std::vector<Heard>{{tiles, slot(kBlankSlot), "empty cell"},
                                         {tiles, slot(kPlayerSlot), "player, selected"}}));
    heard.clear();
    FocusOnCell(5, 3);
    Press(Qt::Key_Space);
    ClickCell(7, 7);  // no player left to place: nothing changes
    const std::vector<Heard> placed = heard;
    heard.clear();
    ChooseSlot(kDirtSlot);
    ClickCell(5, 3);
    const std::vector<Heard> replaced = heard;
    ListenToItems(nullptr);
    const auto has = [](const std::vector<Heard>& all, const Heard& one) {
        return std::find(all.begin(), all.end(), one) != all.end();
    };
    EXPECT_TRUE(has(placed, {board, TileBoard::IndexOf({5, 3}), "Row 5, column 4: player"}))
        << testing::PrintToString(placed);
    EXPECT_TRUE(has(placed, {tiles, slot(kPlayerSlot), "player, unavailable"})) << testing::PrintToString(placed);
    for (const Heard& one : placed) EXPECT_NE(one.child, TileBoard::IndexOf({7, 7})) << "an unchanged cell spoke";
    EXPECT_TRUE(has(replaced, {board, TileBoard::IndexOf({5, 3}), "Row 5, column 4: dirt"}))
        << testing::PrintToString(replaced);
    EXPECT_TRUE(has(replaced, {tiles, slot(kPlayerSlot), "player"})) << testing::PrintToString(replaced);
}

// A screen reader finds the cell or slot under a point and the one with the focus, and presses
// them as a click does.
TEST_F(Keyboard, ScreenReadersFindFocusAndPressCellsAndSlots) {
    StartActive();
    TileBoard* board = editor->Board();
    QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(board);
    QAccessibleInterface* tiles = QAccessible::queryAccessibleInterface(editor->PaletteWidget());
    const QPoint middle = board->mapToGlobal(board->CellRect({5, 3}).center());
    EXPECT_EQ(cells->childAt(middle.x(), middle.y()), AccessibleCell(board, {5, 3}));
    EXPECT_EQ(AccessibleCell(board, {5, 3})->rect(),
              QRect(board->mapToGlobal(board->CellRect({5, 3}).topLeft()), QSize(25, 25)));
    EXPECT_EQ(cells->indexOfChild(AccessibleCell(board, {5, 3})), TileBoard::IndexOf({5, 3}));
    EXPECT_EQ(AccessibleCell(board, {5, 3})->parent(), cells);

    EXPECT_EQ(tiles->focusChild(), AccessibleSlot(editor->PaletteWidget(), kBlankSlot));
    EXPECT_TRUE(AccessibleSlot(editor->PaletteWidget(), kBlankSlot)->state().focused);
    FocusOnCell(4, 6);
    Press(Qt::Key_Down);
    EXPECT_EQ(cells->focusChild(), AccessibleCell(board, {5, 6}));
    EXPECT_TRUE(AccessibleCell(board, {5, 6})->state().focused);
    EXPECT_FALSE(AccessibleCell(board, {4, 6})->state().focused);

    const auto press = [](QAccessibleInterface* item) {
        QAccessibleActionInterface* actions = item->actionInterface();
        ASSERT_NE(actions, nullptr);
        actions->doAction(QAccessibleActionInterface::pressAction());
    };
    press(AccessibleSlot(editor->PaletteWidget(), 13));
    EXPECT_EQ(editor->Palette().SelectedSlot(), 13);
    press(AccessibleSlot(editor->PaletteWidget(), 8));  // unavailable
    EXPECT_EQ(editor->Palette().SelectedSlot(), 13);
    press(AccessibleCell(board, {7, 7}));
    EXPECT_EQ(editor->Grid().At(7, 7), 6);
    EXPECT_EQ(CellShows(7, 7), Plain(FileColour("rock")));
    EXPECT_EQ(AccessibleCell(board, {7, 7})->text(QAccessible::Name), "Row 7, column 8: rock");
}

// Tab, Shift+Tab, the arrow keys and a click move a listening screen reader's focus to the cell or
// slot that takes it: Qt tells the reader of the board or palette first, and the item is told
// after it, so the reader ends on the item.
TEST_F(Keyboard, TabAndArrowsTellAReaderTheFocusedCellOrSlot) {
    StartActive();
    TileBoard* board = editor->Board();
    TilePalette* tiles = editor->PaletteWidget();
    ListeningReader reader;
    // A cell of the board is a table's cell, a slot a button.
    const auto expectFocusOn = [](QAccessibleInterface* item, const QString& name,
                                  QAccessible::Role role = QAccessible::Cell) {
        QAccessibleInterface* now = ListeningReader::FocusNow();
        ASSERT_NE(now, nullptr) << "the reader was told nothing";
        EXPECT_EQ(now->text(QAccessible::Name).toStdString(), name.toStdString());
        EXPECT_EQ(now, item);
        EXPECT_EQ(now->role(), role);
        EXPECT_TRUE(now->state().focused);
    };
    Press(Qt::Key_Tab);
    expectFocusOn(AccessibleCell(board, {2, 1}), "Row 2, column 2: empty cell");
    Press(Qt::Key_Right);
    expectFocusOn(AccessibleCell(board, {2, 2}), "Row 2, column 3: empty cell");
    Press(Qt::Key_Tab);
    expectFocusOn(AccessibleSlot(tiles, kBlankSlot), "empty cell, selected", QAccessible::Button);
    Press(Qt::Key_Down);
    ASSERT_NE(tiles->Current(), kBlankSlot);
    expectFocusOn(AccessibleSlot(tiles, tiles->Current()), tiles->SlotText(tiles->Current()), QAccessible::Button);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    expectFocusOn(AccessibleCell(board, {2, 2}), "Row 2, column 3: empty cell");
    ChooseSlot(kDirtSlot);
    expectFocusOn(AccessibleSlot(tiles, kDirtSlot), "dirt, selected", QAccessible::Button);
    ClickCell(7, 5);
    expectFocusOn(AccessibleCell(board, {7, 5}), "Row 7, column 6: dirt");
}

// A screen reader finds the slots in reading order, row by row and left to right, as they stand
// on the screen, each with its name and state, and finds and presses the one under a point.
TEST_F(Keyboard, AReaderFindsTheSlotsInTheirOrderOnTheScreen) {
    StartActive();
    TilePalette* tiles = editor->PaletteWidget();
    QAccessibleInterface* palette = QAccessible::queryAccessibleInterface(tiles);
    std::vector<int> onScreen(kSlotCount);
    // Starts as the slot numbers 0, 1, 2 and so on, and is then sorted by where each slot stands.
    std::iota(onScreen.begin(), onScreen.end(), 0);
    std::sort(onScreen.begin(), onScreen.end(), [tiles](int a, int b) {
        const QRect first = tiles->SlotRect(a), second = tiles->SlotRect(b);
        // Pairs compare the top first and the left only when the tops are equal, which is reading
        // order.
        return std::pair(first.top(), first.left()) < std::pair(second.top(), second.left());
    });
    // Stops the test on a wrong count, as the loop would otherwise ask for children that do not
    // exist.
    ASSERT_EQ(palette->childCount(), kSlotCount);
    for (int index = 0; index < kSlotCount; ++index) {
        const int slot = onScreen[static_cast<std::size_t>(index)];
        SCOPED_TRACE(SlotInfo(slot).picture);
        QAccessibleInterface* item = palette->child(index);
        const QRect place = tiles->SlotRect(slot);
        EXPECT_EQ(item->rect(), QRect(tiles->mapToGlobal(place.topLeft()), place.size()));
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), tiles->SlotText(slot).toStdString());
        EXPECT_EQ(item->state().checked, tiles->IsSelected(slot));
        EXPECT_EQ(item->state().disabled, !tiles->IsEnabled(slot));
        // child and indexOfChild must undo each other, because events name a slot by this index.
        EXPECT_EQ(palette->indexOfChild(item), index);
        const QPoint middle = item->rect().center();
        EXPECT_EQ(palette->childAt(middle.x(), middle.y()), item);
    }
    // Two slots a row, the left one first.
    EXPECT_EQ(palette->child(0)->rect().top(), palette->child(1)->rect().top());
    EXPECT_LT(palette->child(0)->rect().left(), palette->child(1)->rect().left());
    EXPECT_LT(palette->child(1)->rect().top(), palette->child(2)->rect().top());

    // The place of slot 13 in reading order, which is a child index and need not be 13.
    const int thirteenth = static_cast<int>(std::find(onScreen.begin(), onScreen.end(), 13) - onScreen.begin());
    // Pressed by index and checked by slot number, so a list in the right order whose items act on
    // the wrong slots would fail.
    palette->child(thirteenth)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(editor->Palette().SelectedSlot(), 13);
    EXPECT_TRUE(palette->child(thirteenth)->state().checked);
}

// The board is a table to a screen reader: 12 rows of 18 cells, each found at its row and column
// and named with the same two numbers, counted from 1 where the table counts from 0, and described
// by the gestures its tip tells of.
TEST_F(Keyboard, AReaderFindsTheBoardAsATableOfTwelveRowsByEighteenColumns) {
    StartActive();
    ChooseSlot(kDirtSlot);
    ClickCell(5, 3);
    TileBoard* board = editor->Board();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 12);
    EXPECT_EQ(cells->columnCount(), 18);
    EXPECT_EQ(table->childCount(), 12 * 18);
    EXPECT_EQ(cells->cellAt(12, 0), nullptr);
    EXPECT_EQ(cells->cellAt(0, 18), nullptr);
    const QString gestures = board->TipText({5, 3}).section(QLatin1Char('\n'), 1);
    ASSERT_FALSE(gestures.isEmpty());
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 18; ++column) {
            SCOPED_TRACE(testing::Message() << "table row " << row << ", column " << column);
            QAccessibleInterface* item = cells->cellAt(row, column);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::Cell);
            // The cell the reader finds there is the one on the screen there: the model's row
            // counts from 1, its column from 0.
            const Cell shown{row + 1, column};
            EXPECT_EQ(board->CellAt(board->mapFromGlobal(item->rect().center())), shown);
            QAccessibleTableCellInterface* place = item->tableCellInterface();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->rowIndex(), row);
            EXPECT_EQ(place->columnIndex(), column);
            EXPECT_EQ(place->rowExtent(), 1);
            EXPECT_EQ(place->columnExtent(), 1);
            EXPECT_EQ(place->table(), table);
            const bool wall = row == 0 || row == 11 || column == 0 || column == 17;
            const QString tile = shown == Cell{5, 3} ? QStringLiteral("dirt")
                                 : wall              ? QStringLiteral("wall")
                                                     : QStringLiteral("empty cell");
            EXPECT_EQ(item->text(QAccessible::Name).toStdString(),
                      QStringLiteral("Row %1, column %2: %3").arg(row + 1).arg(column + 1).arg(tile).toStdString());
            EXPECT_EQ(item->text(QAccessible::Description).toStdString(), gestures.toStdString());
        }
    QAccessibleInterface* palette = QAccessible::queryAccessibleInterface(editor->PaletteWidget());
    EXPECT_EQ(palette->tableInterface(), nullptr) << "the palette is a group of buttons, not a table";
    EXPECT_EQ(palette->child(0)->tableCellInterface(), nullptr);
}

// A change of the tile in the hand that the program makes is told on the cell the user is on, as
// a new description, which a reader speaks for the item it is on; the user's own choice is not.
TEST_F(Keyboard, AChangeOfTheTileInTheHandThatTheProgramMakesIsToldOnTheCell) {
    StartActive();
    TileBoard* board = editor->Board();
    ListeningReader reader;
    const auto told = [] {
        std::vector<std::pair<QAccessibleInterface*, std::string>> heard;
        for (const auto& [item, text] : ListeningReader::TakeDescriptions())
            heard.emplace_back(item, text.section(QLatin1Char('\n'), 0, 0).toStdString());
        return heard;
    };
    using Told = std::vector<std::pair<QAccessibleInterface*, std::string>>;
    SpaceOnSlot(kPlayerSlot);
    EXPECT_EQ(told(), Told{}) << "the user's own choice";
    SpaceOnCell(5, 3);
    EXPECT_EQ(told(), (Told{{AccessibleCell(board, {5, 3}), "empty cell selected"}}))
        << "placing the player selects the empty cell";
    Press(Qt::Key_Space);
    EXPECT_EQ(told(), Told{}) << "the player lifted by placing blank on it selects nothing new";
    Press(Qt::Key_Right);
    EXPECT_FALSE(AccessibleCell(board, {5, 3})->text(QAccessible::Description).contains("selected"))
        << "the notice goes once the focus moves";
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(told(), (Told{{AccessibleCell(board, {5, 4}), "player selected"}}))
        << "the undo of placing the player gives the player slot back";
    SpaceOnSlot(kDirtSlot);
    SpaceOnCell(7, 7);
    EXPECT_EQ(told(), Told{}) << "dirt placed leaves dirt in the hand";
}

}  // namespace
