/*
 * The boxes the save tests expect, in the form the fake toolkit records them: kind, prompt, title
 * and a last text that only the input question fills, with the hint; the plain messages leave it
 * empty.
 */
#pragma once
// The boxes the save commands show, for the save tests.

#include <string>

#include "tests/support/FakeToolkit.h"
#include "tests/support/TextOf.h"

namespace kivo::testing_support {

inline const std::string kHint = "Just enter the letter of the drive. Not x:\\ , where x is the drive letter.";
inline const Box kDriveQuestion{"input", "Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!",
                                kHint};
inline const Box kNoDrive{"msg", "Error! You did not specify the drive letter of the psp.", "Save Error", ""};
inline const Box kNote{
    "msg",
    "Note: Before saveing this file, you MUST create a new folder named: lvl5 , in the folder: levels , "
    "otherwise you get an error.",
    "Note!", ""};

}  // namespace kivo::testing_support
