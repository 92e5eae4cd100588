#pragma once
// The editor's main window: the board, the tile palette and the menu bar. It owns the one level
// being edited for the whole run.

#include <QWidget>

#include "LevelCommands.h"
#include "PicturePaths.h"
#include "Pictures.h"
#include "TileBoard.h"
#include "TilePalette.h"
#include "WindowSet.h"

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

    const LevelGrid& Grid() const { return level_.editor.Grid(); }
    const Palette& Tiles() const { return level_.editor.Tiles(); }
    const LevelEditor& Editor() const { return level_.editor; }
    // Opens the level in the file without asking first, as the command line asks at start-up.
    void OpenFile(const std::string& path);
    WindowSet& Windows() { return windows_; }
    TileBoard* Board() const { return board_; }
    TilePalette* Slots() const { return slots_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    void ShowPalette();
    void ShowTitle();
    void New();
    void Open();
    void Undo();
    void Redo();
    void ShowCellPicture(Cell cell, std::string_view pictureName);
    void Exit();

    Toolkit& toolkit_;
    FileSystem& files_;
    FileReader& reader_;
    PicturePaths paths_;
    DecodedPictures decoded_;
    EditedLevel level_;
    WindowSet windows_;
    TileBoard* board_ = nullptr;
    TilePalette* slots_ = nullptr;
};

}  // namespace kivo
