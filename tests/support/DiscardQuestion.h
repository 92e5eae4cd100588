#pragma once
// The question New, Open, Exit and the close box ask while the level holds changes, as the
// commands' fake toolkit records it.

#include <optional>
#include <string>

#include "tests/support/FakeToolkit.h"

namespace kivo::testing_support {

inline const std::string kDiscardText = "Discard the changes to this level?";
inline const Box kQuestion{"yesno", kDiscardText, std::nullopt, ""};

}  // namespace kivo::testing_support
