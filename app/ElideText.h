#pragma once
// Shortening a text for a message box, so that what follows it and the OK button stay on screen.

#include <cstddef>
#include <string>

namespace kivo {

// The first and last characters of an over-long text around "…", cut between UTF-8 characters.
std::string ElideMiddle(const std::string& text, std::size_t length);

}  // namespace kivo
