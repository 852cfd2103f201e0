// The formation board's markers placed from the stored stand places, and
// the pick-up / drop-target state while the player moves one.
#include <cstdint>

#include "game/app/kx3_app.h"
#include "game/ui/ui_tactics.h"

using Zizuz::Math::Vector2;

namespace {

// Fills the board's main and reserve slots from the party order and keeps the state of a character
// being moved. placeFormationMembers rewrites the slot ids and sets the markers without easing.
// setFormationPick switches the panel between idle (0), carrying (1) and over a drop target (2).
// Both write the slots' carried flag, so placing the members again puts down the marker of a
// filled slot.
constexpr std::uint32_t kAwayFromFormation = 0x1000000u;
constexpr float kReserveShade = 0.55f;

}  // namespace

void placeFormationMembers(UIItem_Tactics* panel) {
    if (panel == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    constexpr std::uint32_t kPlaces = UIItem_Tactics::kMainSlots + UIItem_Tactics::kSubSlots;
    std::uint16_t members[kPlaces];
    std::uint32_t count = 0;
    if (app != nullptr) {
        const CharacterList& party = app->getPartyList();
        for (std::uint32_t n = 0; n < party.m_count && count < kPlaces; ++n) {
            const std::uint16_t id = party.m_ids[n];
            // Skipped ids leave no gap: a party of 5, kNone, 7 gives members 5 and 7, and 7 takes
            // the second place.
            if (id != UIItem_Tactics::kNone && !app->check_menu_chr_flag(id, kAwayFromFormation, -1)) {
                members[count++] = id;
            }
        }
    }
    const std::uint32_t reserves = panel->usedSubSlots();
    for (std::uint32_t n = 0; n < kPlaces; ++n) {
        const bool front = n < UIItem_Tactics::kMainSlots;
        UIItem_Tactics::Slot& slot = front ? panel->mainSlots[n] : panel->subSlots[n - UIItem_Tactics::kMainSlots];
        // A reserve place past usedSubSlots() stays empty even if a member is left for it.
        const bool used = n < count && (front || n - UIItem_Tactics::kMainSlots < reserves);
        // Written before the marker test, so a slot without a marker still gets its id.
        slot.id = used ? members[n] : UIItem_Tactics::kNone;
        if (slot.marker == nullptr) {
            continue;
        }
        if (!used) {
            slot.marker->fadeTo(0.0f, 0.0f, 0);
            continue;
        }
        float fx = 0.0f;
        float fy = 0.0f;
        UIItem_Tactics::standPosition(slot.id, &fx, &fy);
        slot.marker->moveTo(UIItem_Tactics::boardX(fx), UIItem_Tactics::boardY(fy), 0.0f, 0);
        slot.marker->fadeTo(1.0f, 0.0f, 0);
        slot.carried = 0;
        const float c = front ? 1.0f : kReserveShade;
        slot.marker->colorTo(c, c, c, 1.0f, 0.0f, 0);
    }
}

void setFormationPick(UIItem_Tactics* panel, std::uint16_t chr, bool dropTarget) {
    if (panel == nullptr) {
        return;
    }
    if (chr == UIItem_Tactics::kNone) {
        panel->pickedChr = UIItem_Tactics::kNone;
        panel->targetChr = UIItem_Tactics::kNone;
        panel->pickState = 0;
        // The added colour is cleared while heldItem still points at the marker; after the reset
        // below it could not be reached from here.
        if (panel->heldItem != nullptr) {
            panel->heldItem->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        }
        panel->heldItem = nullptr;
        return;
    }
    UIItem_Tactics::Slot* under = panel->slotAt(-1.0f, -1.0f);
    if (dropTarget) {
        // pickedChr and pickedEntry are left alone, so both ends of the move stay known.
        panel->pickState = 2;
        panel->targetChr = chr;
        if (under != nullptr) {
            panel->heldItem = under->marker;
        }
        return;
    }
    panel->pickState = 1;
    panel->pickedChr = chr;
    if (under == nullptr) {
        return;
    }
    // The earlier entry is released before the new one is marked. When both are the same slot, the
    // reverse order would clear the flag just set.
    if (panel->pickedEntry != nullptr) {
        panel->pickedEntry->carried = 0;
        panel->pickedEntry->animating = 0;
    }
    panel->heldItem = under->marker;
    if (under->marker != nullptr) {
        const Vector2 at = under->marker->getWorldPosition(true, true);
        // The cast drops the fraction: 103.7 is kept as 103.
        panel->grabOrigin[0] = static_cast<std::int32_t>(at.getX());
        panel->grabOrigin[1] = static_cast<std::int32_t>(at.getY());
    }
    panel->pickedEntry = under;
    under->carried = 1;
}
