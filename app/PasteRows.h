#pragma once
// Paste: the text another program or KIVO's own Copy put on the clipboard, taken as a stamp when
// it holds a level's rows.

#include <optional>
#include <string>

#include "app/Toolkit.h"
#include "model/Stamp.h"

namespace kivo {

inline constexpr const char* kPasteErrorTitle = "Paste Error";

// The stamp the text's rows make (ReadRowsText); for any other text a "Paste Error" box that names
// the line and column where it stops being rows, and what is wrong there, and nothing.
std::optional<Stamp> StampFromText(Toolkit& toolkit, const std::string& text);

}  // namespace kivo
