#include "ui/Form1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>
#include <map>
#include <utility>

#include "app/FileSystem.h"
#include "app/PasteRows.h"
#include "app/SysInfo.h"
#include "app/Toolkit.h"
#include "leveltext/LevelText.h"
#include "model/PlaceStamp.h"
#include "platform/InstallLayout.h"
#include "platform/NativePathStyle.h"
#include "ui/HelpPages.h"
#include "ui/frmAbout.h"
#include "ui/widgets/AccessibleWindow.h"
#include "ui/widgets/Geometry.h"
#include "ui/widgets/LocalPath.h"
#include "ui/widgets/MenuBarPitch.h"
#include "ui/widgets/PngPicture.h"
#include "ui/widgets/TileFrames.h"

namespace kivo {

Form1::Form1(Toolkit& toolkit, FileSystem& files, FileReader& reader, SystemServices& system)
    : toolkit_(toolkit),
      paths_(PictureHome(toolkit.ProgramFolder().ValueOr(std::string())), kNativePathStyle),
      level_({toolkit, files, reader, kNativePathStyle}),
      windows_([&toolkit] { toolkit.End(); }) {
    InstallAccessibleWindows();  // screen readers read the editor as a window, named by its title
    // A window the editor owns (a box, a help page) is given a system window of its own, through
    // winId(), and Qt would then give one to each of its siblings, the editor's own children too,
    // for which nothing asks: every enabling of the editor would then go to three windows.
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setObjectName("Form1");
    UpdateTitleAndRecovery();
    // Fixed on Windows too: a dialog frame, which has no sizing border.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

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
    // While a stamp is shown a click or Space places it where it is, a right-click only drops it,
    // and any other gesture drops it before doing what it does.
    board_->SetHandlers(
        {.press =
             [this](BoardPoint point) {
                 if (stamp_) {
                     PlaceStamp(CellOf(point));
                     return;
                 }
                 level_.Editor().BeginStroke();
                 strokePictures_.emplace(paths_, decoded_);
                 ShowChanges(level_.Editor().StrokeTo(point));
             },
         .move = [this](std::optional<BoardPoint> point) { ShowChanges(level_.Editor().StrokeTo(point)); },
         .release =
             [this] {
                 level_.Editor().EndStroke();
                 strokePictures_.reset();
             },
         .activate =
             [this](Cell cell) {
                 if (stamp_)
                     PlaceStamp(cell);
                 else
                     ShowChanges(level_.Editor().PlaceAt(cell));
             },
         .pick =
             [this](Cell cell) {
                 if (stamp_)
                     DropStamp();
                 else
                     ShowChanges(level_.Editor().Pick(cell));
             },
         .rectangle =
             [this](Cell from, Cell to) {
                 DropStamp();
                 ShowChanges(level_.Editor().Rectangle(from, to));
             },
         .line =
             [this](Cell from, Cell to) {
                 DropStamp();
                 ShowChanges(level_.Editor().Line(from, to));
             },
         .fill =
             [this](Cell cell) {
                 DropStamp();
                 ShowChanges(level_.Editor().Fill(cell));
             },
         .marks =
             [this](bool line, Cell from, Cell to) {
                 return line ? level_.Editor().LineChanges(from, to) : level_.Editor().RectangleChanges(from, to);
             },
         .aim =
             [this](Cell cell) {
                 if (stamp_) AimStamp(cell);
             }});
    slots_ = BuildPalette(client, {6960, 240});
    slots_->OnSelect([this](int slot) { level_.Editor().Select(slot); });
    PaintStartPictures();
    slots_->setFocus(Qt::TabFocusReason);

    windows_.Adopt(this);
    // The help pages and the About box are owned by the editor and so stay above it.
    windows_.Register(WindowName::Form2, [this] { return MakeForm2(windows_, this); });
    windows_.Register(WindowName::Form3, [this] { return MakeForm3(windows_, this); });
    windows_.Register(WindowName::Form4,
                      [this] { return MakeForm4(windows_, this, toolkit_.ProgramFolder().ValueOr(std::string())); });
    windows_.Register(WindowName::frmAbout, [this, &system] { return new frmAbout(windows_, toolkit_, system, this); });
    // Filters run latest first, so the question before closing comes before the window set sees
    // the close and, with no other window open, ends the program.
    installEventFilter(this);
    setAcceptDrops(true);
    AddShortcuts();
    CentreOnScreen(this);
}

// A drag of files is taken anywhere over the window; the drop opens one or refuses several.
void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) paths.push_back(DroppedPath(url));
    Show(level_.OpenDroppedFiles(paths));
}

Form1::~Form1() {
    if (recovery_) recovery_->Remove();
}

void Form1::OpenFile(const std::string& path) {
    Show(level_.MayDiscardChanges() ? level_.OpenFile(path) : std::nullopt);
}

void Form1::KeepRecovery(RecoveryFiles& files) {
    recovery_.emplace(files, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    recoveryTimer_.setSingleShot(true);
    recoveryTimer_.setInterval(500);
    connect(&recoveryTimer_, &QTimer::timeout, this, [this] {
        if (auto failure = recovery_->Keep(level_)) {
            recoveryOff_ = std::move(failure);
            TellRecoveryOffWhenFree();
        }
    });
    recoveryOffTimer_.setSingleShot(true);
    recoveryOffTimer_.setInterval(100);
    connect(&recoveryOffTimer_, &QTimer::timeout, this, &Form1::TellRecoveryOffWhenFree);
}

void Form1::OfferRecovery() {
    if (!recovery_) return;
    const std::optional<Changed> changed = OfferLeftBehind(level_, *recovery_);
    Show(changed);
    // A level brought back is written already; a write that failed is tried again, and told of,
    // at the user's first change.
    if (changed) recoveryTimer_.stop();
}

// The box waits for the stroke or the rectangle to end, and for any other box to close.
void Form1::TellRecoveryOffWhenFree() {
    if (!recoveryOff_) return;
    if (board_->Held() || QApplication::activeModalWidget() != nullptr) {
        recoveryOffTimer_.start();
        return;
    }
    const Failure failure = *std::exchange(recoveryOff_, std::nullopt);
    TellRecoveryOff(toolkit_, failure);
}

void Form1::KeepRecoveryInStep() {
    if (!recovery_) return;
    if (!level_.Modified()) {
        recoveryTimer_.stop();
        recovery_->Remove();
    } else if (!recoveryTimer_.isActive()) {
        recoveryTimer_.start();
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Close && !closeAnswered_) {
        // A close from the window system (the close box, Alt+F4) asks once the system is done with
        // it: on Windows it arrives within the system's handling of Alt+F4, and a box run there
        // lost the first key typed into it.
        if (event->spontaneous()) {
            event->ignore();
            QMetaObject::invokeMethod(this, &Form1::CloseAfterQuestion, Qt::QueuedConnection);
            return true;
        }
        if (!level_.MayDiscardChanges()) {
            UpdateTitleAndRecovery();
            event->ignore();
            return true;
        }
    }
    // Back at the window, the user sees at once whether another program changed the level's file.
    if (watched == this && event->type() == QEvent::WindowActivate) {
        level_.LookAtFile();
        UpdateTitleAndRecovery();
    }
    return QWidget::eventFilter(watched, event);
}

// Undo and redo have no menu items: the menu bar stays as it is drawn, with its help page's arrows.
void Form1::AddShortcuts() {
    const auto add = [this](const QKeySequence& keys, void (Form1::*command)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, command);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_N), &Form1::New);
    add(QKeySequence(Qt::CTRL | Qt::Key_O), &Form1::Open);
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), &Form1::Undo);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), &Form1::Redo);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &Form1::Redo);
    add(QKeySequence(Qt::CTRL | Qt::Key_C), &Form1::CopyRegion);
    add(QKeySequence(Qt::CTRL | Qt::Key_X), &Form1::CutRegion);
    add(QKeySequence(Qt::CTRL | Qt::Key_V), &Form1::Paste);
    add(QKeySequence(Qt::Key_Delete), &Form1::EmptyRegion);
}

// The stamp's keys, plain letters with no modifier, arrive here only when the focused board or
// palette has no use for them; Ctrl+Z stays Undo.
void Form1::keyPressEvent(QKeyEvent* event) {
    const bool plain =
        !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (stamp_ && plain) {
        switch (event->key()) {
            case Qt::Key_X: ChangeStamp(&Stamp::FlippedLeftRight); return;
            case Qt::Key_Y: ChangeStamp(&Stamp::FlippedUpDown); return;
            case Qt::Key_Z:
                if (stamp_->CanTurn()) ChangeStamp(&Stamp::Turned);
                return;
            case Qt::Key_Escape: DropStamp(); return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (board_->hasFocus()) PlaceStamp(board_->Current());
                return;
            default: break;
        }
    }
    QWidget::keyPressEvent(event);
}

void Form1::CopyRegion() {
    const auto region = board_->Region();
    if (!region) return;
    const Stamp copied = kivo::CopyRegion(Grid(), region->first, region->second);
    QGuiApplication::clipboard()->setText(QString::fromStdString(RowsText(copied)));
}

void Form1::CutRegion() {
    CopyRegion();
    EmptyRegion();
}

void Form1::EmptyRegion() {
    if (const auto region = board_->Region()) ShowChanges(level_.Editor().Empty(region->first, region->second));
}

void Form1::Paste() {
    std::optional<Stamp> pasted = StampFromText(toolkit_, QGuiApplication::clipboard()->text().toStdString());
    if (!pasted) return;
    board_->DropRegion();
    stamp_ = std::move(pasted);
    // Where the pointer is over the board, or else on the focused cell, which takes the focus.
    const std::optional<Cell> pointer = board_->CellAt(board_->mapFromGlobal(QCursor::pos()));
    const Cell at = board_->underMouse() && pointer ? *pointer : board_->Current();
    board_->setFocus(Qt::OtherFocusReason);
    AimStamp(at);
    board_->Announce(QStringLiteral("stamp %1 by %2").arg(stamp_->Rows()).arg(stamp_->Columns()));
}

void Form1::AimStamp(Cell at) {
    StepPictures pictures(paths_, decoded_);
    AimStamp(at, pictures);
}

// Each picture is read once for the whole stamp, and told once when it cannot be.
void Form1::AimStamp(Cell at, StepPictures& step) {
    stampAt_ = at;
    LevelGrid grid = Grid();
    kivo::Palette palette = Palette();
    kivo::PlaceStamp(grid, palette, *stamp_, at);
    std::map<TileCode, QPixmap> read;
    std::vector<QPixmap> pictures;
    for (int row = 0; row < stamp_->Rows(); ++row)
        for (int column = 0; column < stamp_->Columns(); ++column) {
            const Cell cell{at.row + row, at.column + column};
            if (cell.row > LevelGrid::kLastRow || cell.column > LevelGrid::kLastColumn) {
                pictures.emplace_back();
                continue;
            }
            const TileCode code = grid.At(cell.row, cell.column);
            auto [shown, added] = read.try_emplace(code);
            if (added) shown->second = step.Get(PictureName(code).value_or("blank"));
            pictures.push_back(shown->second);
        }
    board_->ShowStamp(at, stamp_->Columns(), std::move(pictures));
}

// The pointer or the focus put the stamp on the cell already: it shows where it goes.
void Form1::PlaceStamp(Cell at) { ShowChanges(level_.Editor().StampAt(*stamp_, at)); }

void Form1::ChangeStamp(Stamp (Stamp::*change)() const) {
    stamp_ = ((*stamp_).*change)();
    AimStamp(stampAt_);
    board_->Announce(QStringLiteral("stamp %1 by %2").arg(stamp_->Rows()).arg(stamp_->Columns()));
}

void Form1::DropStamp() {
    stamp_.reset();
    board_->HideStamp();
}

QMenuBar* Form1::BuildMenuBar() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("menuBar");
    const auto item = [](QAction* action, const char* name) {
        action->setObjectName(name);
        return action;
    };
    connect(item(bar->addAction(QStringLiteral("&New")), "mnuNew"), &QAction::triggered, this, &Form1::New);
    connect(item(bar->addAction(QStringLiteral("&Open")), "mnuOpen"), &QAction::triggered, this, &Form1::Open);

    QMenu* save = bar->addMenu(QStringLiteral("&Save"));
    save->setObjectName("mnuSaveDrop");
    // Every save ends with the title, which names the file written and keeps the recovery file in step.
    const auto saveItem = [&](const QString& caption, const char* name, bool (EditedLevel::*command)()) {
        QAction* action = item(save->addAction(caption), name);
        connect(action, &QAction::triggered, this, [this, command] {
            (level_.*command)();
            UpdateTitleAndRecovery();
        });
        return action;
    };
    connect(item(save->addAction(QStringLiteral("Save to &PSP")), "mnuSave"), &QAction::triggered, this, [this] {
        level_.SaveToPsp(drives_);
        UpdateTitleAndRecovery();
    });
    saveItem(QStringLiteral("Save to &Disk"), "mnuSave2", &EditedLevel::SaveToDisk);
    save->addSeparator();
    // The shortcuts are the items' own, so the menu shows them beside the captions.
    saveItem(QStringLiteral("&Save"), "mnuSaveFile", &EditedLevel::Save)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveItem(QStringLiteral("Save &As..."), "mnuSaveAs", &EditedLevel::SaveAs)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(item(save->addAction(QStringLiteral("Save P&icture...")), "mnuSavePicture"), &QAction::triggered, this,
            [this] { level_.SavePicture([this] { return PngBytes(board_->Snapshot()); }); });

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
    StepPictures pictures(paths_, decoded_);
    for (int slot = 0; slot < kSlotCount; ++slot) slots_->SetPicture(slot, pictures.Get(SlotInfo(slot).picture));
    for (int column = 0; column <= LevelGrid::kLastColumn; ++column)
        for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
            if (Grid().At(row, column) == kWall) ShowCellPicture({row, column}, "wall", pictures);
}

// Every cell the step touched shows its tile's picture again, read from its file as it is at this
// step, also when its code did not change. A stroke is one step from its press to its release.
void Form1::ShowChanges(const Changed& changed) {
    if (!level_.Editor().InStroke()) strokePictures_.reset();  // another edit ended it
    std::optional<StepPictures> own;
    StepPictures& pictures = strokePictures_ ? *strokePictures_ : own.emplace(paths_, decoded_);
    std::vector<TileBoard::CellPicture> shown;
    shown.reserve(changed.cells.size());
    for (const Cell& cell : changed.cells)
        if (const auto picture = PictureName(Grid().At(cell.row, cell.column)))
            shown.push_back({cell, &pictures.Get(*picture), *picture});
    board_->SetPictures(shown);
    ShowPalette();
    UpdateTitleAndRecovery();
    if (stamp_) AimStamp(stampAt_, pictures);  // what it would do now
}

// Only the slots whose state differs are repainted, so a click repaints one or two slots.
// A change of the tile in the hand that the program makes (placing the player selects the blank
// slot, an undo may give the player back) is told to a screen reader on the board, where the user is.
void Form1::ShowPalette() {
    const std::optional<int> before = slots_->Selection();
    slots_->Show(Palette());
    const std::optional<int> after = slots_->Selection();
    if (after && after != before) board_->Announce(TileWords(SlotInfo(*after).picture) + QStringLiteral(" selected"));
}

void Form1::ShowCellPicture(Cell cell, std::string_view pictureName, StepPictures& pictures) {
    board_->SetPicture(cell, pictures.Get(pictureName), pictureName);
}

// The title carries its own mark for changes. Qt reads "[*]" in a title as the place of its mark
// and shows "[*][*]" as "[*]", so a "[*]" of the file name is doubled to be shown as it is.
// Most steps leave the title as it was; only a new one is made and given to the window.
void Form1::ShowTitle() {
    std::string title = level_.WindowTitle();
    if (title == shownTitle_) return;
    setWindowTitle(QString::fromStdString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
    shownTitle_ = std::move(title);
}

// Every change and every save ends here, so the title and the recovery file follow them all.
void Form1::UpdateTitleAndRecovery() {
    ShowTitle();
    KeepRecoveryInStep();
}

// A command that asked and changed nothing may still have found the level's file changed.
void Form1::Show(const std::optional<Changed>& changed) {
    if (changed) {
        ShowChanges(*changed);
    } else {
        UpdateTitleAndRecovery();
    }
}

void Form1::New() { Show(level_.New()); }

void Form1::Open() { Show(level_.Open()); }

void Form1::Undo() { ShowChanges(level_.Editor().Undo()); }

void Form1::Redo() { ShowChanges(level_.Editor().Redo()); }

// Closes the editor as its close box does, changes not saved dropped only on a Yes.
void Form1::CloseAfterQuestion() {
    if (!level_.MayDiscardChanges()) {
        ShowTitle();
        return;
    }
    closeAnswered_ = true;
    close();
    closeAnswered_ = false;
}

// Ends the program at once, every window with it; changes not saved are dropped only on a Yes.
void Form1::Exit() {
    if (!level_.MayDiscardChanges()) {
        UpdateTitleAndRecovery();
        return;
    }
    windows_.UnloadAll();
    hide();
    toolkit_.End();
}

}  // namespace kivo
