#pragma once
// The editor's main window: the board, the tile palette and the menu bar. It owns the one level
// being edited for the whole run.

#include <QTimer>
#include <QWidget>
#include <optional>

#include "app/EditedLevel.h"
#include "app/MemoryStick.h"
#include "app/Recovery.h"
#include "model/PicturePaths.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/TileBoard.h"
#include "ui/widgets/TilePalette.h"
#include "ui/widgets/WindowSet.h"

class QMenuBar;

namespace kivo {

class FileReader;
class FileSystem;
class SystemServices;
class Toolkit;

class Form1 final : public QWidget {
    Q_OBJECT
public:
    Form1(Toolkit& toolkit, FileSystem& files, FileReader& reader, SystemServices& system);
    ~Form1() override;  // a normal end: the recovery file goes

    const LevelGrid& Grid() const { return level_.Editor().Grid(); }
    const kivo::Palette& Palette() const { return level_.Editor().Palette(); }
    const LevelEditor& Editor() const { return level_.Editor(); }
    // Opens the level in the file, as the command line asks at start-up; the question before
    // changes are dropped comes first only when a level brought back holds some.
    void OpenFile(const std::string& path);
    // From now on the level is kept in a recovery file while it holds changes not saved.
    void KeepRecovery(RecoveryFiles& files);
    // Offers the levels that editors no longer running left behind, one by one.
    void OfferRecovery();
    // From now on Save to PSP looks for the memory stick among these drives; until then among none.
    void FindSticksAmong(Drives drives) { drives_ = std::move(drives); }
    WindowSet& Windows() { return windows_; }
    TileBoard* Board() const { return board_; }
    TilePalette* PaletteWidget() const { return slots_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QMenuBar* BuildMenuBar();
    void AddShortcuts();
    void PaintStartPictures();
    // Repaints the changed cells from the board, brings every slot button to the palette and the
    // title to the level's file and saved state. Every change to the level ends here.
    void ShowChanges(const Changed& changed);
    void Show(const std::optional<Changed>& changed);
    void ShowPalette();
    void ShowTitle();
    void UpdateTitleAndRecovery();
    // A write within the timer's interval after a change, so a burst of clicks writes a few
    // times a second at most; a level with nothing left to save has no recovery file.
    void KeepRecoveryInStep();
    // The "Recovery Off" box for the failure waiting to be told, once no press is held.
    void TellRecoveryOffWhenFree();
    void New();
    void Open();
    void Undo();
    void Redo();
    void ShowCellPicture(Cell cell, std::string_view pictureName, StepPictures& pictures);
    // The region: Ctrl+C puts its rows on the clipboard as text, Ctrl+X also empties it, Delete
    // only empties it.
    void CopyRegion();
    void CutRegion();
    void EmptyRegion();
    // Ctrl+V: the clipboard's rows become the stamp, shown where the pointer or the focus is, or a
    // box says why the text is not rows.
    void Paste();
    // The stamp as its cells would show it with its top left on the cell, the rules applied.
    void AimStamp(Cell at);
    void AimStamp(Cell at, StepPictures& step);  // with the pictures of this step
    void PlaceStamp(Cell at);
    void ChangeStamp(Stamp (Stamp::*change)() const);  // a flip or a turn, told to a screen reader
    void DropStamp();
    void Exit();
    void CloseAfterQuestion();

    Toolkit& toolkit_;
    PicturePaths paths_;
    DecodedPictures decoded_;
    std::string shownTitle_;  // the title last given to the window
    EditedLevel level_;
    WindowSet windows_;
    TileBoard* board_ = nullptr;
    TilePalette* slots_ = nullptr;
    std::optional<KeptRecovery> recovery_;
    Drives drives_;
    QTimer recoveryTimer_;
    std::optional<Failure> recoveryOff_;          // a failure the user is yet to be told of
    std::optional<StepPictures> strokePictures_;  // read once for the whole stroke, until its release
    std::optional<Stamp> stamp_;                  // pasted, until Esc or another gesture drops it
    Cell stampAt_{};                              // its top left cell
    QTimer recoveryOffTimer_;
    bool closeAnswered_ = false;  // while the editor closes after the question was answered
};

}  // namespace kivo
