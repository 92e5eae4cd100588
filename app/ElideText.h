#pragma once
// Shortening a text for a message box, so that what follows it and the OK button stay on screen.

#include <cstddef>
#include <string>

#include "app/Toolkit.h"

namespace kivo {

// A path of any length is cut to this in a box's text, so the reason and the OK button stay on screen.
inline constexpr std::size_t kShownPathLength = 160;

// The first and last characters of an over-long text around "…", cut between UTF-8 characters.
std::string ElideMiddle(const std::string& text, std::size_t length);

// Shows `shown`, the message with its long parts cut, and the whole message as the box's details
// when the two differ.
void MsgBoxShortened(Toolkit& toolkit, const std::string& shown, const std::string& whole, const std::string& title);

}  // namespace kivo
