/*
 * Answers lookups between code, picture, name and slot from kCatalogue: searches by code or
 * picture walk the list, while lookups by slot use a pointer table built on first use.
 */
#include "model/TileCode.h"

#include <array>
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

// Asked at every placement: the catalogue's entries by slot, found once.
const TileInfo& SlotInfo(int slot) {
    static const std::array<const TileInfo*, kSlotCount> bySlot = [] {
        std::array<const TileInfo*, kSlotCount> found{};
        // The sixteen entries have distinct slots 0 to 15, so no pointer stays null. A repeated
        // slot would leave another one empty, and the dereference below would fail there.
        for (const TileInfo& tile : kCatalogue) found.at(static_cast<std::size_t>(tile.slot)) = &tile;
        return found;
    }();
    // The array's operator[] does not check its index.
    if (slot < 0 || slot >= kSlotCount) throw std::out_of_range("no palette slot " + std::to_string(slot));
    return *bySlot[static_cast<std::size_t>(slot)];
}

TileCode SlotCode(int slot) { return SlotInfo(slot).code; }

std::optional<int> SlotOf(TileCode code) {
    for (const TileInfo& tile : kCatalogue)
        if (tile.code == code) return tile.slot;
    return std::nullopt;
}

std::string CodeText(TileCode code) { return std::to_string(code); }

}  // namespace kivo
