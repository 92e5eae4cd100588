#pragma once
// All of an edited level that a command may change, to check that a refused one left it as it was.

#include <string>

#include "app/EditedLevel.h"

namespace kivo::testing_support {

struct LevelState {
    LevelGrid grid;
    Palette palette;
    bool canUndo, canRedo, modified;
    std::string path, folder, title;
    friend bool operator==(const LevelState&, const LevelState&) = default;
};

inline LevelState StateOf(const EditedLevel& level) {
    const LevelEditor& editor = level.Editor();
    return {editor.Grid(),     editor.Palette(), editor.CanUndo(), editor.CanRedo(),
            editor.Modified(), level.Path(),     level.Folder(),   level.WindowTitle()};
}

}  // namespace kivo::testing_support
