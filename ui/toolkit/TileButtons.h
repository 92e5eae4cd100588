#pragma once
// The board and palette frames as the editor shows them; the help pages show copies of both.

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <array>

#include "LevelGrid.h"
#include "PictureButton.h"
#include "TileCode.h"

namespace kivo {

using BoardCells = std::array<std::array<PictureButton*, LevelGrid::kColumns>, LevelGrid::kRows>;

// Frame "Board" at 120, 120 with the arrays Board1 to Board12, each button showing the blank image.
// A button's row and column are its "row" and "column" properties.
BoardCells BuildBoard(QWidget* client);
inline PictureButton* CellAt(const BoardCells& cells, int row, int column) {
    return cells.at(static_cast<std::size_t>(row - LevelGrid::kFirstRow)).at(static_cast<std::size_t>(column));
}

// Frame "Tiles" with the exclusive toggle array Tile, each slot showing its built-in picture, in
// the palette's start state. A slot's number is its id in the group and its "index" property.
QButtonGroup* BuildPalette(QWidget* client, QPoint frameTwips);

// The slot button of the palette that BuildPalette made.
inline PictureButton* SlotButton(const QButtonGroup* palette, int slot) {
    return static_cast<PictureButton*>(palette->button(slot));
}

// A tile's name as a person reads it, from the catalogue ("Enemy1left" is "enemy 1 left").
QString TileWords(std::string_view pictureName);

// What a screen reader says of a cell ("Row 5, column 3: dirt") and of a slot ("player, selected",
// "enemy 2 up, unavailable"). Neither has a tooltip: one would cover the neighbouring buttons and
// take the click meant for them.
void DescribeCell(QAbstractButton* cell, std::string_view pictureName);
void DescribeSlot(QAbstractButton* slot);

}  // namespace kivo
