#pragma once
// The sixteen palette slots the user picks a tile from. Exactly one slot is selected at a time.

#include <array>
#include <optional>

#include "model/TileCode.h"

namespace kivo {

class Palette {
public:
    Palette();  // the start state: slot 1 selected, slots 7 to 10 disabled

    TileCode Code(int slot) const { return SlotCode(slot); }
    bool Enabled(int slot) const { return slots_.at(slot).enabled; }
    bool Selected(int slot) const { return slots_.at(slot).selected; }

    void Select(int slot);  // clears every other slot's selection
    void ClearSelected(int slot) { slots_.at(slot).selected = false; }
    void SetEnabled(int slot, bool enabled) { slots_.at(slot).enabled = enabled; }

    // The first selected slot in slot order.
    std::optional<int> SelectedSlot() const;

    friend bool operator==(const Palette&, const Palette&) = default;

private:
    struct Slot {
        bool enabled = true;
        bool selected = false;
        friend bool operator==(const Slot&, const Slot&) = default;
    };
    std::array<Slot, kSlotCount> slots_{};
};

}  // namespace kivo
