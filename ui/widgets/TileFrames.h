#pragma once
// The board and palette frames as the editor shows them; the help pages show copies of both.

#include <QPoint>
#include <string_view>

class QPixmap;
class QWidget;

namespace kivo {

class TileBoard;
class TilePalette;

// Frame "Board" (Frame2) at 120, 120 with the board, every cell showing `picture`.
TileBoard* BuildBoard(QWidget* client, const QPixmap& picture, std::string_view pictureName);

// Frame "Tiles" (Frame1) at `frameTwips` with the palette in its start state and no pictures yet.
TilePalette* BuildPalette(QWidget* client, QPoint frameTwips);

// Every slot with the built-in picture of its tile.
void ShowBuiltInPictures(TilePalette* palette);

}  // namespace kivo
