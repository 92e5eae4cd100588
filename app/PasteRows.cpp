/*
 * Parses pasted text through the level reader and shows the reader's error in a box itself, so a
 * caller given nothing need not report it again.
 */
#include "app/PasteRows.h"

#include <variant>

#include "leveltext/LevelReader.h"

namespace kivo {

std::optional<Stamp> StampFromText(Toolkit& toolkit, const std::string& text) {
    auto read = ReadRowsText(text);
    if (auto* stamp = std::get_if<Stamp>(&read)) return std::move(*stamp);
    // Anything but a stamp must be a ReadError here, or std::get throws.
    const ReadError& error = std::get<ReadError>(read);
    toolkit.MsgBox("The clipboard holds no rows of a level to paste. Line " + std::to_string(error.line) + ", column " +
                       std::to_string(error.column) + ": " + error.what +
                       "\n\nKIVO pastes rows of tile codes such as \"{0,2,6,5,6,2,0},\", one a line, as Copy "
                       "puts them on the clipboard or a level file holds them.",
                   kPasteErrorTitle);
    return std::nullopt;
}

}  // namespace kivo
