#pragma once
// The editor's main window: the board, the tile palette and the menu bar. It owns the one level
// being edited for the whole run.

#include <QWidget>

#include "LevelEditor.h"
#include "PicturePaths.h"
#include "Pictures.h"
#include "TileBoard.h"
#include "TilePalette.h"
#include "WindowSet.h"

class QMenuBar;

namespace kivo {

class FileSystem;
class SystemServices;
class Toolkit;

class Form1 final : public QWidget {
    Q_OBJECT
public:
    Form1(Toolkit& toolkit, FileSystem& files, SystemServices& system);

    const LevelGrid& Grid() const { return editor_.Grid(); }
    const Palette& Tiles() const { return editor_.Tiles(); }
    WindowSet& Windows() { return windows_; }
    TileBoard* Board() const { return board_; }
    TilePalette* Slots() const { return slots_; }

private:
    QMenuBar* BuildMenuBar();
    void PaintStartPictures();
    // Repaints the changed cells from the board and brings the palette to the editor's.
    void ShowChanges(const Changed& changed);
    void ShowCellPicture(Cell cell, std::string_view pictureName);
    void Exit();

    Toolkit& toolkit_;
    FileSystem& files_;
    PicturePaths paths_;
    DecodedPictures decoded_;
    LevelEditor editor_;
    WindowSet windows_;
    TileBoard* board_ = nullptr;
    TilePalette* slots_ = nullptr;
};

}  // namespace kivo
