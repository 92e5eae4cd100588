#include "model/TileCode.h"

#include <stdexcept>

namespace kivo {

std::optional<std::string_view> PictureName(TileCode code) {
    for (const TileInfo& tile : kCatalogue)
        if (tile.code == code) return tile.picture;
    return std::nullopt;
}

std::string_view TileName(std::string_view picture) {
    for (const TileInfo& tile : kCatalogue)
        if (tile.picture == picture) return tile.name;
    return picture;
}

const TileInfo& SlotInfo(int slot) {
    for (const TileInfo& tile : kCatalogue)
        if (tile.slot == slot) return tile;
    throw std::out_of_range("no palette slot " + std::to_string(slot));
}

TileCode SlotCode(int slot) { return SlotInfo(slot).code; }

std::optional<int> SlotOf(TileCode code) {
    for (const TileInfo& tile : kCatalogue)
        if (tile.code == code) return tile.slot;
    return std::nullopt;
}

std::string CodeText(TileCode code) { return std::to_string(code); }

}  // namespace kivo
