#pragma once
// "kivo --picture LEVEL OUT.png": the picture that Save Picture writes, made without a window; at a
// size, the thumbnail a file manager shows.

#include <string>

namespace kivo {

// Opens the level in an editor that is never shown, as Open would, and writes its board's picture,
// enlarged `scale` times, or when `size` is not 0 smoothly scaled to a longer side of `size`
// pixels, to `picture`. What goes wrong is told in one line on standard error, the
// text of the box the editor would show. 0 when written, else 1. Needs the application object.
// Pinned by CommandLineProgram.APictureWithoutADisplayShowsTheProgramsOwnPictures and
// CommandLineProgram.APictureOfABadLevelEndsWithOneAndOpensReason.
int WriteLevelPicture(const std::string& level, const std::string& picture, int scale, int size = 0);

// Keeps Qt's warnings about the user's runtime folder ("QStandardPaths: XDG_RUNTIME_DIR not set",
// or one not the user's own) off standard error, where the picture's run prints only KIVO's own
// lines: Qt looks the folder up as it starts, and a picture never uses it. Call before the
// application object is made (CommandLineProgram.TheOptionsTable).
void KeepRuntimeFolderWarningsOff();

}  // namespace kivo
