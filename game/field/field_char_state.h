// What the field's characters read of the field map beyond its lists: the
// pending request monsters wait on, the footstep variant cycling with the
// player's step count, and the popup draw lists the balloons join.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class Popup;

struct FieldCharState {
    // -1 none; field monsters wait while a request is pending.
    std::int32_t pendingRequest = -1;
    // Footstep variants in turn rather than at random, and the player's steps.
    std::uint8_t footstepCycling = 0;
    std::uint32_t playerSteps = 0;
    // Balloons drawn in the extra passes go to list 3 or 1, the others to 0;
    // each popup once per list (the pool keeps them, so the entries stay valid).
    static constexpr std::uint32_t kPopupDrawListCount = 4;
    Zizuz::PArray<Popup*> popupDrawLists[kPopupDrawListCount];
    void addPopup(Popup& popup, std::uint32_t list) {
        if (list < kPopupDrawListCount && !popupDrawLists[list].contains(&popup)) {
            (void)popupDrawLists[list].pushBack(&popup);
        }
    }
    void clearPopupDrawLists() {
        for (Zizuz::PArray<Popup*>& list : popupDrawLists) {
            list.reset();
        }
    }
};
