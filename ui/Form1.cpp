#include "Form1.h"

#include <QMenuBar>
#include <QVBoxLayout>

#include "Geometry.h"
#include "HelpPages.h"
#include "MenuBarPitch.h"
#include "NativePathStyle.h"
#include "SaveCommands.h"
#include "SysInfo.h"
#include "TextFile.h"
#include "TileFrames.h"
#include "Toolkit.h"
#include "frmAbout.h"

namespace kivo {

Form1::Form1(Toolkit& toolkit, FileSystem& files, SystemServices& system)
    : toolkit_(toolkit),
      files_(files),
      paths_(toolkit.ProgramFolder(), kNativePathStyle),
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

    // The board and the palette are one Tab stop each, the board first. The palette has the
    // focus at start-up, on its selected slot (the blank one).
    board_ = BuildBoard(client, BuiltInPicture("blank"), "blank");
    board_->SetHandlers({.press =
                             [this](Cell cell) {
                                 editor_.BeginStroke();
                                 ShowChanges(editor_.StrokeTo(cell));
                             },
                         .move = [this](std::optional<Cell> cell) { ShowChanges(editor_.StrokeTo(cell)); },
                         .release = [this] { editor_.EndStroke(); },
                         .activate = [this](Cell cell) { ShowChanges(editor_.Click(cell.row, cell.column)); }});
    slots_ = BuildPalette(client, {6960, 240});
    slots_->OnSelect([this](int slot) { editor_.Select(slot); });
    PaintStartPictures();
    slots_->setFocus(Qt::TabFocusReason);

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
            [this] { SaveToPsp(editor_.Grid(), toolkit_, files_, kNativePathStyle); });
    connect(item(save->addAction(QStringLiteral("Save to &Disk")), "mnuSave2"), &QAction::triggered, this,
            [this] { SaveToDisk(editor_.Grid(), toolkit_, files_, kNativePathStyle); });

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
        slots_->SetPicture(slot, LoadTilePicture(paths_.PathOf(picture), picture, decoded_));
    }
    for (int column = 0; column <= LevelGrid::kLastColumn; ++column)
        for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
            if (editor_.Grid().At(row, column) == kWall) ShowCellPicture({row, column}, "wall");
}

// Every cell the step touched shows its tile's picture again, read from its file, also when its
// code did not change.
void Form1::ShowChanges(const Changed& changed) {
    for (const Cell& cell : changed.cells)
        if (const auto picture = PictureName(editor_.Grid().At(cell.row, cell.column))) ShowCellPicture(cell, *picture);
    slots_->Show(editor_.Tiles());
}

void Form1::ShowCellPicture(Cell cell, std::string_view pictureName) {
    board_->SetPicture(cell, LoadTilePicture(paths_.PathOf(pictureName), pictureName, decoded_), pictureName);
}

// Ends the program at once, every window with it, asking nothing.
void Form1::Exit() {
    windows_.UnloadAll();
    hide();
    toolkit_.End();
}

}  // namespace kivo
