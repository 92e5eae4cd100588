#pragma once
// "kivo --picture LEVEL OUT.png": the picture that Save Picture writes, made without a window; at a
// size, the thumbnail a file manager shows.

#include <QImage>
#include <string>

#include "model/LevelGrid.h"
#include "model/PicturePaths.h"

namespace kivo {

// Reads the level as Open would and writes the picture Save Picture would write of it, enlarged
// `scale` times, or when `size` is not 0 smoothly scaled to a longer side of `size` pixels, to
// `picture`, with no window: the pictures are the program's own. What goes wrong is told in one
// line on standard error, the text of the box the editor would show. 0 when written, else 1.
// Needs the application object. Pinned by
// CommandLineProgram.APictureWithoutADisplayShowsTheProgramsOwnPictures,
// CommandLineProgram.APictureOfABadLevelEndsWithOneAndOpensReason and
// Picture.TheCommandLinesPictureIsSavePicturesByteForByte.
int WriteLevelPicture(const std::string& level, const std::string& picture, int scale, int size = 0);
// The same with the pictures of the program whose folder is `programFolder`.
int WriteLevelPicture(const std::string& programFolder, const std::string& level, const std::string& picture, int scale,
                      int size = 0);

// The board's picture of `grid` at a scale of one, as the editor shows it once the level is open:
// each cell with its tile's picture from `paths`, each file read once.
QImage LevelBoardPicture(const LevelGrid& grid, const PicturePaths& paths);

// Keeps Qt's warnings about the user's runtime folder ("QStandardPaths: XDG_RUNTIME_DIR not set",
// or one not the user's own) off standard error, where the picture's run prints only KIVO's own
// lines: Qt looks the folder up as it starts, and a picture never uses it. Call before the
// application object is made (CommandLineProgram.TheOptionsTable).
void KeepRuntimeFolderWarningsOff();

}  // namespace kivo
