#pragma once
// The board and palette frames as the editor shows them; the help pages show copies of both.

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <array>

#include "LevelGrid.h"
#include "TileCode.h"

namespace kivo {

using BoardCells = std::array<std::array<QPushButton*, LevelGrid::kColumns>, LevelGrid::kRows>;

// Frame "Board" at 120, 120 with the arrays Board1 to Board12, each button showing the blank image.
// A button's row and column are its "row" and "column" properties.
BoardCells BuildBoard(QWidget* client);
inline QPushButton* CellAt(const BoardCells& cells, int row, int column) {
    return cells.at(static_cast<std::size_t>(row - LevelGrid::kFirstRow)).at(static_cast<std::size_t>(column));
}

// Frame "Tiles" with the exclusive toggle array Tile, each slot showing its built-in picture, in
// the palette's start state. A slot's number is its id in the group and its "index" property.
QButtonGroup* BuildPalette(QWidget* client, QPoint frameTwips);

// What a screen reader and a tooltip say of a cell and of a slot.
void DescribeCell(QPushButton* cell, std::string_view pictureName);

}  // namespace kivo
