#pragma once
// The editor's main window: the board, the tile palette and the menu bar. It owns the one level
// being edited for the whole run.

#include <QWidget>

#include "LevelEditor.h"
#include "PicturePaths.h"
#include "Pictures.h"
#include "TileButtons.h"
#include "WindowSet.h"

class QButtonGroup;
class QMenuBar;

namespace kivo {

class FileSystem;
class GridKeys;
class SystemServices;
class Toolkit;

class Form1 final : public QWidget {
    Q_OBJECT
public:
    Form1(Toolkit& toolkit, FileSystem& files, SystemServices& system);

    const LevelGrid& Grid() const { return editor_.Grid(); }
    const Palette& Tiles() const { return editor_.Tiles(); }
    WindowSet& Windows() { return windows_; }
    PictureButton* Cell(int row, int column) const { return CellAt(cells_, row, column); }
    PictureButton* Slot(int slot) const { return SlotButton(tiles_, slot); }

private:
    QMenuBar* BuildMenuBar();
    void PaintStartPictures();
    // Repaints the changed cells from the board and brings every slot button to the palette.
    void ShowChanges(const Changed& changed);
    void ShowPalette();
    void ShowCellPicture(int row, int column, std::string_view pictureName);
    void Exit();

    Toolkit& toolkit_;
    FileSystem& files_;
    PicturePaths paths_;
    DecodedPictures decoded_;
    LevelEditor editor_;
    WindowSet windows_;
    BoardCells cells_{};
    QButtonGroup* tiles_ = nullptr;
    GridKeys* boardKeys_ = nullptr;
    GridKeys* paletteKeys_ = nullptr;
};

}  // namespace kivo
