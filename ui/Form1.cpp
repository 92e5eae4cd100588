#include "Form1.h"

#include <QButtonGroup>
#include <QMenuBar>
#include <QVBoxLayout>

#include "Geometry.h"
#include "GridKeys.h"
#include "HelpPages.h"
#include "MenuBarPitch.h"
#include "NativePathStyle.h"
#include "SaveCommands.h"
#include "SysInfo.h"
#include "TextFile.h"
#include "Toolkit.h"
#include "frmAbout.h"

namespace kivo {

namespace {
GridKeys::Rows BoardRows(const BoardCells& cells) {
    GridKeys::Rows rows;
    for (const auto& row : cells) rows.emplace_back(row.begin(), row.end());
    return rows;
}

// The slots as the palette shows them: eight rows of two.
GridKeys::Rows PaletteRows(const QButtonGroup* tiles) {
    GridKeys::Rows rows(8, std::vector<QAbstractButton*>(2));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const TileInfo& tile = SlotInfo(slot);
        rows.at(static_cast<std::size_t>((tile.top - 240) / 480)).at(tile.left == 120 ? 0 : 1) = tiles->button(slot);
    }
    return rows;
}
}  // namespace

Form1::Form1(Toolkit& toolkit, FileSystem& files, SystemServices& system)
    : toolkit_(toolkit),
      files_(files),
      paths_(toolkit.ProgramFolder().path.value_or(std::string()), kNativePathStyle),
      windows_([&toolkit] { toolkit.End(); }) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("KIVO alpha"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(Px(8175), Px(4935));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // the window cannot be resized
    layout->setMenuBar(BuildMenuBar());
    layout->addWidget(client);

    cells_ = BuildBoard(client);
    for (int row = LevelGrid::kFirstRow + 1; row <= LevelGrid::kLastRow; ++row)  // the top row takes no clicks
        for (int column = 0; column <= LevelGrid::kLastColumn; ++column)
            connect(Cell(row, column), &QPushButton::clicked, this,
                    [this, row, column] { ShowChanges(editor_.Click(row, column)); });
    tiles_ = BuildPalette(client, {6960, 240});
    connect(tiles_, &QButtonGroup::idClicked, this, [this](int slot) { editor_.Select(slot); });
    PaintStartPictures();

    // The board and the palette are one Tab stop each. The board is entered where its focus was
    // last, at first on the top left cell that takes clicks; the palette at the selected slot,
    // which has the focus at start-up (the blank slot).
    boardKeys_ = new GridKeys(this, BoardRows(cells_), GridKeys::Entry::LastFocused, Cell(2, 1),
                              [this] { paletteKeys_->Enter(); });
    paletteKeys_ = new GridKeys(this, PaletteRows(tiles_), GridKeys::Entry::Checked, Slot(kBlankSlot),
                                [this] { boardKeys_->Enter(); });
    paletteKeys_->Enter();

    windows_.Adopt(this);
    windows_.Register(WindowName::Form2, [this] { return MakeForm2(windows_); });
    windows_.Register(WindowName::Form3, [this] { return MakeForm3(windows_); });
    windows_.Register(WindowName::Form4, [this] { return MakeForm4(windows_); });
    windows_.Register(WindowName::frmAbout, [this, &system] { return new frmAbout(windows_, toolkit_, system); });
    CentreOnScreen(this);
}

QMenuBar* Form1::BuildMenuBar() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("menuBar");
    const auto item = [](QAction* action, const char* name) {
        action->setObjectName(name);
        return action;
    };
    item(bar->addAction(QStringLiteral("&New")), "mnuNew")->setEnabled(false);
    item(bar->addAction(QStringLiteral("&Open")), "mnuOpen")->setEnabled(false);

    QMenu* save = bar->addMenu(QStringLiteral("&Save"));
    save->setObjectName("mnuSaveDrop");
    connect(item(save->addAction(QStringLiteral("Save to &PSP")), "mnuSave"), &QAction::triggered, this,
            [this] { SaveToPsp(Grid(), toolkit_, files_, kNativePathStyle); });
    connect(item(save->addAction(QStringLiteral("Save to &Disk")), "mnuSave2"), &QAction::triggered, this,
            [this] { SaveToDisk(Grid(), toolkit_, files_, kNativePathStyle); });

    connect(item(bar->addAction(QStringLiteral("&Exit")), "mnuExit"), &QAction::triggered, this, &Form1::Exit);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName("mnuHelp");
    connect(item(help->addAction(QStringLiteral("&About")), "mnuAbout"), &QAction::triggered, this,
            [this] { windows_.Show(WindowName::frmAbout); });
    connect(item(help->addAction(QStringLiteral("How To &Use")), "mnuHelpUse"), &QAction::triggered, this,
            [this] { windows_.Show(WindowName::Form2); });
    LayTitlesOnPitch(bar, 360, 480);  // where the arrows of the menu help page point
    return bar;
}

// The palette shows the file pictures; of the board only the walls do, the rest keep the blank image.
void Form1::PaintStartPictures() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::string_view picture = SlotInfo(slot).picture;
        Slot(slot)->SetPicture(LoadTilePicture(paths_.PathOf(picture), picture, decoded_));
    }
    for (int column = 0; column <= LevelGrid::kLastColumn; ++column)
        for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
            if (Grid().At(row, column) == kWall) ShowCellPicture(row, column, "wall");
}

void Form1::ShowChanges(const Changed& changed) {
    for (const kivo::Cell& cell : changed.cells)
        if (const auto picture = PictureName(Grid().At(cell.row, cell.column)))
            ShowCellPicture(cell.row, cell.column, *picture);
    ShowPalette();
}

// Only the slots whose state differs are touched, so a click repaints one or two slot buttons.
void Form1::ShowPalette() {
    const Palette& palette = Tiles();
    // An exclusive group keeps one button checked; for a moment none or two may be.
    tiles_->setExclusive(false);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        QAbstractButton* button = Slot(slot);
        if (button->isChecked() != palette.Selected(slot)) button->setChecked(palette.Selected(slot));
        if (button->isEnabled() != palette.Enabled(slot)) {
            button->setEnabled(palette.Enabled(slot));
            DescribeSlot(button);
        }
    }
    tiles_->setExclusive(true);
}

void Form1::ShowCellPicture(int row, int column, std::string_view pictureName) {
    PictureButton* cell = Cell(row, column);
    cell->SetPicture(LoadTilePicture(paths_.PathOf(pictureName), pictureName, decoded_));
    DescribeCell(cell, pictureName);
}

// Ends the program at once, every window with it, asking nothing.
void Form1::Exit() {
    windows_.UnloadAll();
    hide();
    toolkit_.End();
}

}  // namespace kivo
