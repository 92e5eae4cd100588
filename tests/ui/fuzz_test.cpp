// Thousands of random palette and board clicks on the shown editor, checked against a model of
// the same clicks: the buttons must show what the board and palette hold after every click.
#include <QScreen>
#include <QTest>
#include <random>
#include <set>

#include "leveltext/LevelText.h"
#include "model/PlaceTile.h"
#include "tests/support/EditorFixture.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Repeats each random click on a grid and palette of its own and compares the editor with them.
// ChooseSlot and ClickCell go through the widgets, while Select and PlaceTile make the same change
// in the shadow pair, so both sides must be given every click in the same order. Mismatch then
// gathers the differences as text, with the clicked cell checked each time and the whole board now
// and then. At the end the saved file must match the shadow grid.
class RandomClicks : public EditorFixture {
protected:
    LevelGrid shadowGrid;
    Palette shadowPalette;
    // Cells clicked since the start. The grid value alone does not tell the picture, as an
    // untouched blank shows the built-in one and a clicked blank the file's.
    std::set<std::pair<int, int>> repainted;

    QImage ExpectedPicture(int row, int column) const {
        if (repainted.count({row, column})) return FilePicture(shadowGrid.At(row, column));
        const bool border = row == 1 || row == 12 || column == 0 || column == 17;
        return border ? Plain(FileColour("wall")) : BuiltIn("blank");
    }

    // What is wrong on screen, or empty text.
    std::string Mismatch(bool wholeBoard, int row, int column) const {
        std::ostringstream out;
        if (!(editor->Grid() == shadowGrid)) out << "the board differs from the clicks; ";
        for (int slot = 0; slot < kSlotCount; ++slot) {
            if (SlotEnabled(slot) != shadowPalette.Enabled(slot)) out << "slot " << slot << " enabled is wrong; ";
            if (SlotSelected(slot) != shadowPalette.Selected(slot)) out << "slot " << slot << " checked is wrong; ";
        }
        const auto checkCell = [&](int r, int c) {
            if (CellShows(r, c) != ExpectedPicture(r, c))
                out << "cell " << r << "," << c << " shows the wrong picture; ";
        };
        if (wholeBoard) {
            // What reached the screen, not what the widgets would paint now: a repaint that was
            // never made shows up here.
            QCoreApplication::processEvents();
            const QImage screen = editor->screen()->grabWindow(editor->winId()).toImage();
            for (int r = 1; r <= 12; ++r)
                for (int c = 0; c <= 17; ++c) {
                    checkCell(r, c);
                    // Offset 12 is the middle of a 25-pixel cell, clear of the edges that
                    // neighbours overlap.
                    const QPoint centre = editor->Board()->mapTo(
                        editor.get(), editor->Board()->CellRect({r, c}).topLeft() + QPoint(12, 12));
                    if (screen.pixel(centre) != ExpectedPicture(r, c).pixel(10, 10))
                        out << "cell " << r << "," << c << " is drawn with the wrong picture; ";
                }
        } else if (row > 0) {
            checkCell(row, column);
        }
        return out.str();
    }
};

TEST_F(RandomClicks, ButtonsAlwaysShowTheBoardAndPaletteAndTheSaveWritesIt) {
    Start();
    // Fixed seeds give the same clicks on every run. Neither side is reset between them, so the
    // second seed goes on from the first one's board.
    for (unsigned seed : {11u, 20'261'221u}) {
        std::mt19937 random(seed);
        for (int click = 0; click < 2000; ++click) {
            // Row 0 is no cell, so after a palette click Mismatch checks only the grid and the
            // slots.
            int row = 0, column = 0;
            if (random() % 2) {
                const int slot = static_cast<int>(random() % kSlotCount);
                ChooseSlot(slot);
                // Disabled slots are clicked as well; the editor has to ignore them as the model
                // does here.
                if (shadowPalette.Enabled(slot)) shadowPalette.Select(slot);
            } else {
                row = 1 + static_cast<int>(random() % 12);
                column = static_cast<int>(random() % 18);
                ClickCell(row, column);
                // A click in row 1 changes and repaints nothing, while rows 2 to 12 repaint even
                // in the wall columns.
                if (row >= 2) {
                    PlaceTile(shadowGrid, shadowPalette, row, column);
                    repainted.insert({row, column});
                }
            }
            const std::string wrong = Mismatch(click % 100 == 99, row, column);
            ASSERT_EQ(wrong, "") << "seed " << seed << ", click " << click;
        }
    }
    ASSERT_EQ(Mismatch(true, 0, 0), "");
    Menu("mnuSave2")->trigger();
    MemoryText expected;
    // Written from the shadow grid and not the editor's, so the file is held against the clicks
    // themselves.
    WriteLevelText(shadowGrid, expected);
    EXPECT_EQ(ReadBytes(folder.Path() / "Created Levels"), expected.Text());
}

}  // namespace
