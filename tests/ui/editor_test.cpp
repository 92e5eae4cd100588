// The editor window driven through its real widgets.
#include <QGroupBox>
#include <QMenuBar>
#include <QTest>

#include "leveltext/LevelText.h"
#include "platform/NativePathStyle.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/PlacementCases.h"
#include "tests/support/SaveBoxes.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Drives the editor's widgets and compares what cells, slots and menus show with values worked out
// in each test. Start opens the window and reads the pictures, so a test that needs missing or
// broken files spoils them before that call. The usual path is ChooseSlot, then ClickCell, then a
// look at the grid value, the cell's picture and the slot states, which one click can change
// together. Rows run from 1 to 12 and columns from 0 to 17. Boxes and the program's end are read
// from the fixture's toolkit, which records them.
bool IsBorder(int row, int column) { return row == 1 || row == 12 || column == 0 || column == 17; }

using EditorStart = EditorFixture;

TEST_F(EditorStart, WallsFromTheirFileAndInnerCellsWithTheBuiltInBlank) {
    Start();
    const QImage wall = Plain(FileColour("wall")), white = Plain(qRgb(255, 255, 255));
    // Pins the built-in blank to plain white, so the other tests can ask for BuiltIn("blank") and
    // mean the same picture.
    EXPECT_EQ(BuiltIn("blank"), white);
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column)
            EXPECT_EQ(CellShows(row, column), IsBorder(row, column) ? wall : white) << row << "," << column;
}

TEST_F(EditorStart, PaletteShowsItsFilePicturesAndStartState) {
    Start();
    EXPECT_EQ(editor->PaletteWidget()->objectName(), "Tile");
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(SlotShows(slot), Plain(FileColour(SlotInfo(slot).picture)));
        EXPECT_EQ(SlotSelected(slot), slot == kBlankSlot);
        // Slots 7 to 10 start disabled; 6 and 11 are the nearest ones that must be enabled.
        EXPECT_EQ(SlotEnabled(slot), slot < 7 || slot > 10);
    }
}

TEST_F(EditorStart, MenuBarItemsInOrderWithTheirStates) {
    Start();
    const QList<QAction*> bar = editor->findChild<QMenuBar*>()->actions();
    QStringList titles;
    for (QAction* action : bar) titles << action->text();
    // text() keeps the ampersand that marks the access key, so a moved key fails here just as a
    // changed word or order does.
    EXPECT_EQ(titles, (QStringList{"&New", "&Open", "&Save", "&Exit", "&Help"}));
    EXPECT_TRUE(Menu("mnuNew")->isEnabled());
    EXPECT_TRUE(Menu("mnuOpen")->isEnabled());
    EXPECT_TRUE(Menu("mnuExit")->isEnabled());
    EXPECT_EQ(bar[3], Menu("mnuExit"));  // a command of the bar itself
    EXPECT_EQ(Menu("mnuSave")->text(), "Save to &PSP");
    EXPECT_EQ(Menu("mnuSave2")->text(), "Save to &Disk");
    EXPECT_EQ(Menu("mnuAbout")->text(), "&About");
    EXPECT_EQ(Menu("mnuHelpUse")->text(), "How To &Use");
    EXPECT_EQ(Menu("mnuSaveFile")->text(), "&Save");
    EXPECT_EQ(Menu("mnuSaveAs")->text(), "Save &As...");
    EXPECT_EQ(Menu("mnuSavePicture")->text(), "Save P&icture...");
    // The menu shows each item's shortcut beside it.
    EXPECT_EQ(Menu("mnuSaveFile")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Menu("mnuSaveAs")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    const QList<QAction*> save = editor->findChild<QMenu*>("mnuSaveDrop")->actions();
    // Stops the test before save[2] is read from a list that may be too short.
    ASSERT_EQ(save.size(), 6);
    EXPECT_TRUE(save[2]->isSeparator());
    // Compares the action pointers themselves, which fixes both identity and order. The separator
    // is put in as save[2] because it is not looked up by name; the line above has already shown
    // what it is.
    EXPECT_EQ(save, (QList<QAction*>{Menu("mnuSave"), Menu("mnuSave2"), save[2], Menu("mnuSaveFile"), Menu("mnuSaveAs"),
                                     Menu("mnuSavePicture")}));
    EXPECT_EQ(editor->findChild<QMenu*>("mnuHelp")->actions(), (QList<QAction*>{Menu("mnuAbout"), Menu("mnuHelpUse")}));
}

TEST_F(EditorStart, GeometryInPixelsOfFifteenTwips) {
    Start();
    EXPECT_EQ(editor->windowTitle(), "KIVO alpha");
    EXPECT_EQ(editor->findChild<QWidget*>("client")->size(), QSize(545, 329));
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());  // fixed size
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowMaximizeButtonHint);
    const auto* board = editor->findChild<QGroupBox*>("Frame2");
    const auto* tiles = editor->findChild<QGroupBox*>("Frame1");
    EXPECT_EQ(board->title(), "Board");
    // The width is 18 columns at a step of 24 pixels plus the last edge, 433, with 8 on either
    // side: 449. The height is 16 above, 12 * 24 + 1 = 289 for the rows and 8 below: 313.
    EXPECT_EQ(board->geometry(), QRect(8, 8, 449, 313));
    EXPECT_EQ(tiles->title(), "Tiles");
    EXPECT_EQ(tiles->geometry(), QRect(464, 16, 73, 273));
    const TileBoard* cells = editor->Board();
    // CellRect answers in the board widget's own coordinates, so the corner is mapped into the
    // group box, where the expected numbers are measured.
    const auto inBoard = [board, cells](Cell cell) {
        const QRect place = cells->CellRect(cell);
        return QRect(cells->mapTo(board, place.topLeft()), place.size());
    };
    // The way back: a point in the group box is mapped into the board widget before it is looked
    // up.
    const auto cellAt = [board, cells](QPoint point) { return cells->CellAt(cells->mapFrom(board, point)); };
    EXPECT_EQ(inBoard({1, 0}), QRect(8, 16, 25, 25));
    // Column 17 starts at 8 + 17 * 24 = 416 and row 12 at 16 + 11 * 24 = 280, as rows count from
    // 1.
    EXPECT_EQ(inBoard({12, 17}), QRect(416, 280, 25, 25));
    EXPECT_EQ(inBoard({2, 1}).topLeft(), QPoint(32, 40));  // neighbours overlap by one pixel
    EXPECT_EQ(cellAt({32, 40}), (Cell{2, 1}));
    // Row 2 covers y 40 to 64 and row 3 starts at 64, so this point lies in both and the later row
    // must win.
    EXPECT_EQ(cellAt({32, 64}), (Cell{3, 1})) << "a lower row covers the bottom edge of the row above";
    EXPECT_EQ(cellAt({56, 40}), (Cell{2, 2})) << "a right neighbour covers the right edge";
    // The last cell starts at (416, 280) and is 25 wide, so 440 is its last pixel and 441 is
    // already outside.
    EXPECT_EQ(cellAt({440, 304}), (Cell{12, 17})) << "the last row and column show whole";
    EXPECT_EQ(cellAt({441, 304}), std::nullopt);
    EXPECT_EQ(cellAt({7, 20}), std::nullopt);
    EXPECT_EQ(cells->objectName(), "Board");
    const TilePalette* tilesView = editor->PaletteWidget();
    const auto inTiles = [tiles, tilesView](int slot) {
        const QRect place = tilesView->SlotRect(slot);
        return QRect(tilesView->mapTo(tiles, place.topLeft()), place.size());
    };
    EXPECT_EQ(inTiles(kBlankSlot), QRect(8, 16, 25, 25));
    EXPECT_EQ(inTiles(10), QRect(40, 240, 25, 25));
    EXPECT_EQ(tilesView->SlotAt(tilesView->mapFrom(tiles, QPoint(40, 240))), 10);
    // The left column ends at x 32 and the right one starts at 40, so 36 belongs to no slot.
    EXPECT_EQ(tilesView->SlotAt(tilesView->mapFrom(tiles, QPoint(36, 240))), std::nullopt) << "between the columns";
}

using EditorClicks = EditorFixture;

TEST_F(EditorClicks, BlankClickShowsTheBlankFilePicture) {
    Start();
    ClickCell(6, 6);
    // The cell was blank before the click too, so the value alone proves nothing; the change from
    // the built-in picture to the file's shows that the click repainted it.
    EXPECT_EQ(editor->Grid().At(6, 6), kBlank);
    EXPECT_EQ(CellShows(6, 6), Plain(FileColour("blank")));
    EXPECT_EQ(CellShows(6, 7), BuiltIn("blank"));
}

TEST_F(EditorClicks, PlayerSlotFollowsThePlayerOnTheBoard) {
    Start();
    ChooseSlot(kPlayerSlot);
    EXPECT_EQ(editor->Palette().SelectedSlot(), kPlayerSlot);
    ClickCell(5, 3);
    EXPECT_EQ(CellShows(5, 3), Plain(FileColour("player")));
    // The player can stand on the board once: placing it disables its slot and hands the selection
    // back to the blank slot.
    EXPECT_FALSE(SlotEnabled(kPlayerSlot));
    EXPECT_FALSE(SlotSelected(kPlayerSlot));
    EXPECT_TRUE(SlotSelected(kBlankSlot));
    // The spoken column is one higher than the index, so column 3 is read as 4, while the row is
    // read as it is.
    EXPECT_EQ(AccessibleCell(editor->Board(), {5, 3})->text(QAccessible::Name), "Row 5, column 4: player");

    ChooseSlot(kPlayerSlot);  // disabled: takes no click
    EXPECT_EQ(editor->Palette().SelectedSlot(), kBlankSlot);

    ChooseSlot(2);
    // Overwriting the player frees its slot again, but the selection stays on slot 2, since dirt
    // is not used up by placing it.
    ClickCell(5, 3);
    EXPECT_TRUE(SlotEnabled(kPlayerSlot));
    EXPECT_TRUE(SlotSelected(2));
    EXPECT_EQ(AccessibleCell(editor->Board(), {5, 3})->text(QAccessible::Name), "Row 5, column 4: dirt");
}

TEST_F(EditorClicks, ExitInTheBottomRowAndOtherTilesTurnToWall) {
    Start();
    ChooseSlot(kExitSlot);
    ClickCell(12, 8);
    // In the bottom row the exit is drawn with a picture of its own, exit2.
    EXPECT_EQ(CellShows(12, 8), Plain(FileColour("exit2")));
    EXPECT_FALSE(SlotEnabled(kExitSlot));
    // Slot 0 is the ball, which the bottom row does not accept: the cell becomes wall, and the
    // exit it replaces gets its slot back.
    ChooseSlot(0);
    ClickCell(12, 8);
    EXPECT_EQ(editor->Grid().At(12, 8), kWall);
    EXPECT_EQ(CellShows(12, 8), Plain(FileColour("wall")));
    EXPECT_TRUE(SlotEnabled(kExitSlot));
}

// A slot's press whose release went elsewhere (a box opened in the meantime took it) does not
// leave the palette deaf: the next click chooses its slot as usual.
TEST_F(EditorClicks, AClickAfterALostReleaseChoosesItsSlot) {
    Start();
    TilePalette* tiles = editor->PaletteWidget();
    const QPoint dirt = tiles->SlotRect(kDirtSlot).center();
    QMouseEvent press(QEvent::MouseButtonPress, dirt, tiles->mapToGlobal(dirt), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tiles, &press);  // and no release
    // A different slot from the pressed one, so a palette still busy with the dirt press would
    // show up as a wrong selection.
    ChooseSlot(kWallSlot);
    EXPECT_EQ(editor->Palette().SelectedSlot(), kWallSlot);
    EXPECT_TRUE(SlotSelected(kWallSlot));
}

TEST_F(EditorClicks, SideColumnClickRepaintsOnlyThatCellFromTheFileAsItIsNow) {
    Start();
    const QRgb newWall = qRgb(1, 2, 3);
    WritePicture("wall", newWall);  // pictures are read at every use
    ChooseSlot(kPlayerSlot);
    ClickCell(7, 0);
    EXPECT_EQ(editor->Grid().At(7, 0), kWall);
    // A click on the side wall places nothing, so the player is not used up and stays selected.
    EXPECT_TRUE(SlotSelected(kPlayerSlot));
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) {
            // The clicked cell is also a border cell, so it has to be tested first; the other 55
            // keep the wall picture read at the start.
            const QImage expected = row == 7 && column == 0 ? Plain(newWall)
                                    : IsBorder(row, column) ? Plain(FileColour("wall"))
                                                            : BuiltIn("blank");
            EXPECT_EQ(CellShows(row, column), expected) << row << "," << column;
        }
}

using MissingPictures = EditorFixture;

TEST_F(MissingPictures, BuiltInPicturesStandInAndEditingGoesOn) {
    // Two files are missing and one is there but unreadable, so both ways of failing are covered.
    std::filesystem::remove(PicturePath("dirt"));
    std::filesystem::remove(PicturePath("wall"));
    WriteBytes(PicturePath("ball"), "not a bitmap");
    testing::internal::CaptureStderr();
    Start();
    const std::string startErrors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SlotShows(2), BuiltIn("dirt"));
    EXPECT_EQ(SlotShows(0), BuiltIn("ball"));
    EXPECT_EQ(CellShows(1, 0), BuiltIn("wall"));
    EXPECT_NE(startErrors.find(PicturePath("dirt").string()), std::string::npos) << startErrors;
    EXPECT_NE(startErrors.find(PicturePath("ball").string()), std::string::npos) << startErrors;
    // dirt and ball in the palette, wall in the palette and on the 56 border cells
    EXPECT_EQ(std::count(startErrors.begin(), startErrors.end(), '\n'), 3 + 56) << "one line a picture shown";

    ChooseSlot(2);
    testing::internal::CaptureStderr();
    ClickCell(4, 4);
    const std::string clickErrors = testing::internal::GetCapturedStderr();
    // The tile is stored although its picture cannot be read, so a missing file costs the look and
    // not the level.
    EXPECT_EQ(editor->Grid().At(4, 4), 1);
    EXPECT_EQ(CellShows(4, 4), BuiltIn("dirt"));
    EXPECT_EQ(std::count(clickErrors.begin(), clickErrors.end(), '\n'), 1);

    WritePicture("dirt", qRgb(9, 9, 9));  // put back: the next click reads it
    // No slot is chosen again, because dirt is still selected from the click before.
    ClickCell(4, 5);
    EXPECT_EQ(CellShows(4, 5), Plain(qRgb(9, 9, 9)));
}

TEST_F(MissingPictures, NoPicFolderAtAll) {
    std::filesystem::remove_all(folder.Path() / "Pic");
    testing::internal::CaptureStderr();
    Start();
    // Ends the capture and drops the text: the messages are expected here and are counted in the
    // test above.
    testing::internal::GetCapturedStderr();
    for (int slot = 0; slot < kSlotCount; ++slot) EXPECT_EQ(SlotShows(slot), BuiltIn(SlotInfo(slot).picture));
    testing::internal::CaptureStderr();
    ChooseSlot(4);
    ClickCell(9, 9);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(CellShows(9, 9), BuiltIn("Enemy1left"));
}

using EditorMenus = EditorFixture;

// Each item of the Save menu runs its command on the board as it stands. The commands themselves,
// their boxes and their failures: save_file_system_test and save_commands_test.
TEST_F(EditorMenus, SaveItemsWriteTheBoardToDiskAndBelowThePspsMount) {
    Start();
    ChooseSlot(kPlayerSlot);
    ClickCell(3, 4);
    const auto lvl5 = folder.Path() / "psp/PSP/Game/luaplayer/Applications/pellmar/levels/lvl5";
    std::filesystem::create_directories(lvl5);
    struct Row {
        const char* item;
        std::filesystem::path file;
        std::vector<Box> boxes;
    };
    const Row rows[] = {
        {"mnuSave2", folder.Path() / "Created Levels", {}},
        {"mnuSave", lvl5 / "lvl.x", {kDriveQuestion, kNote}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // Only the second row is skipped; the disk save still runs on every platform.
        if (row.file.filename() == "lvl.x" && kNativePathStyle == PathStyle::Windows) continue;  // a drive letter
        // Emptied for each row, so the boxes compared below come from this command alone.
        toolkit.boxes.clear();
        // The reply for the drive question, naming the folder that plays the mount; the disk save
        // shows no box and leaves it unused.
        toolkit.answers = {(folder.Path() / "psp").string()};
        Menu(row.item)->trigger();
        EXPECT_EQ(toolkit.boxes, row.boxes);
        EXPECT_EQ(ReadBytes(row.file), TextOf(editor->Grid()));
    }
}

TEST_F(EditorMenus, ExitEndsTheProgramWithEveryWindow) {
    Start();
    Menu("mnuAbout")->trigger();
    Menu("mnuHelpUse")->trigger();
    QPointer<QWidget> about = editor->Windows().Find(WindowName::frmAbout),
                      page = editor->Windows().Find(WindowName::Form2);
    // Without this a window that never opened would leave a null pointer and pass the checks for
    // deletion at the end.
    ASSERT_TRUE(about && page);
    Menu("mnuExit")->trigger();
    EXPECT_EQ(toolkit.ends, 1);
    EXPECT_FALSE(editor->isVisible());
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand before the QPointers are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about);
    EXPECT_FALSE(page);
    EXPECT_TRUE(toolkit.boxes.empty());  // no question asked
}

}  // namespace
