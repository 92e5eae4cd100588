/*
 * Keeps the selection single by clearing every flag before setting one, and finds it by scanning.
 */
#include "model/Palette.h"

namespace kivo {

Palette::Palette() {
    for (int slot = 0; slot < kSlotCount; ++slot) slots_[slot].enabled = SlotInfo(slot).enabledAtStart;
    slots_[kBlankSlot].selected = true;
}

void Palette::Select(int slot) {
    slots_.at(slot);  // range check before touching anything
    for (Slot& s : slots_) s.selected = false;
    slots_[slot].selected = true;
}

std::optional<int> Palette::SelectedSlot() const {
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (slots_[slot].selected) return slot;
    // Reached when ClearSelected has taken the only selection away.
    return std::nullopt;
}

}  // namespace kivo
