// The giant-robot battle's unit slots: one per unit of the front, then of
// the reserve, pairing it with its partner; the current slot names the
// partner whose face the unit's icons carry. The seek moves the current
// slot over the front units only; the preview swap lets the current unit's
// second icon show the partner that would act next while a robot command
// of the press-command menu's second page is prepared.
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/field/char_work.h"
#include "game/ui/ui_script.h"

namespace {

// 0xFFFF is the one value for "no partner": a missing application or a null unit gives it too, so
// findVardanPartner needs a single test before it looks the id up.
std::uint16_t partnerIdOf(const BattleCharWork* unit) {
    const KX3App* app = getApp();
    return app != nullptr && unit != nullptr ? app->getVardanPartnerOf(unit->getModelId()) : 0xFFFF;
}

// The battle character itself is not touched; the change goes into the application's saved status.
// A partner saved at 0 HP of 500 is set to 500 there, while one saved at 1 HP keeps it.
void fillFromSaved(BattleCharWork* c) {
    KX3App* app = getApp();
    KX3App::CharacterStatus* saved = app != nullptr ? app->getCharacterStatus(c->getCharId()) : nullptr;
    if (saved != nullptr && saved->hp <= 0) {
        saved->hp = saved->maxHp;
    }
}

}  // namespace

// The lookup goes through the application's pairing and the battle's character list, not through
// the slots, so it also works while the slots are still being built.
BattleCharWork* BattleProc::findVardanPartner(const BattleCharWork* unit) const {
    const std::uint16_t id = partnerIdOf(unit);
    return id != 0xFFFF ? findBattleChar(id) : nullptr;
}

// Rebuilds all slots from nothing. The place in the array carries meaning: with a front of 4 and a
// reserve of 2, slots 0 to 3 are the front and 4 and 5 the reserve, and refreshVardanSlots relies
// on that layout.
void BattleProc::buildVardanSlots() {
    for (std::uint32_t n = 0; n < vardanSlotCount; ++n) {
        // The image number is kept in the slot, so the image has to be released before the slot is
        // overwritten below. 0 means that no image was loaded.
        if (vardanSlots[n].atFaceSlot != 0 && ui != nullptr) {
            ui->releaseImage(vardanSlots[n].atFaceSlot);
        }
        vardanSlots[n] = VardanSlot();
    }
    vardanSlotIndex = 0;
    vardanSlotCount = 0;
    partnerPreviewSwapped = 0;
    reserveTakeOver = 0;
    // The counters are already zero here, so an empty front leaves no slots at all, even if the
    // reserve has members.
    if (activeParty.empty()) {
        return;
    }
    const std::uint32_t total = activeParty.count() + reserveParty.count();
    if (total > kVardanSlots) {
        Zizuz::logPrintf(1, "buildVardanSlots: %u units, %u slots\n", total, kVardanSlots);
    }
    for (std::uint32_t n = 0; n < total && n < kVardanSlots; ++n) {
        // With a front of 3, n = 4 takes reserveParty[1].
        BattleCharWork* unit = n < activeParty.count() ? activeParty[n] : reserveParty[n - activeParty.count()];
        VardanSlot& slot = vardanSlots[n];
        slot.index = static_cast<std::int16_t>(n);
        // A unit without a partner still uses up its slot, with only the index set, so that the
        // later units stay at the place their party order gives them.
        if (BattleCharWork* partner = findVardanPartner(unit)) {
            slot.partnerSpeed = partner->getStatus().spd;
            slot.partner = partner;
            slot.unit = unit;
            fillFromSaved(partner);
        }
        // Raised inside the loop, so it ends as the smaller of total and kVardanSlots; units
        // beyond that, counted from the end of the reserve, get no slot.
        vardanSlotCount = n + 1;
    }
}

// Works in three stages, each building on the one before: units are read again by party place,
// partners are looked up from those units, then the seek settles the current slot. In phase 0 none
// of it runs, the seek included.
void BattleProc::refreshVardanSlots(bool refreshUnits, bool refreshPartners, bool requireListed) {
    if (phase == 0) {
        return;
    }
    const std::uint32_t front = activeParty.count();
    if (refreshUnits) {
        // Both limits are needed because the party may have changed size since the build; no slot
        // is added here.
        for (std::uint32_t n = 0; n < front && n < vardanSlotCount; ++n) {
            vardanSlots[n].unit = activeParty[n];
        }
        for (std::uint32_t n = 0; n < reserveParty.count() && front + n < vardanSlotCount; ++n) {
            vardanSlots[front + n].unit = reserveParty[n];
        }
    }
    if (refreshPartners) {
        for (std::uint32_t n = 0; n < vardanSlotCount; ++n) {
            VardanSlot& slot = vardanSlots[n];
            if (slot.unit == nullptr) {
                continue;
            }
            // A failed lookup leaves the earlier partner in place. A found partner also notes the
            // model id of its unit in ownerId.
            if (BattleCharWork* partner = findVardanPartner(slot.unit)) {
                slot.partner = partner;
                partner->ownerId = static_cast<std::int16_t>(slot.unit->getModelId());
            }
        }
    }
    BattleCharList listed;
    if (requireListed) {
        collectActiveMembers(listed);
    }
    // Two passes over the front slots at most, from the current one.
    const std::uint32_t seekEnd = front < vardanSlotCount ? front : vardanSlotCount;
    // The first pass runs from the current slot to the end of the front, the second from slot 0.
    // With a front of 4 and index 2 it tries 2, 3, then 0 to 3. An index already past the end goes
    // straight to the second pass. If nothing fits, the index ends at 0, so slot 0 need not meet
    // the conditions then.
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        while (vardanSlotIndex < seekEnd) {
            const VardanSlot& slot = vardanSlots[vardanSlotIndex];
            if (slot.partner != nullptr && slot.unit != nullptr && !slot.unit->isIncapacitated(false) &&
                (!requireListed || listed.contains(slot.unit))) {
                return;
            }
            ++vardanSlotIndex;
        }
        vardanSlotIndex = 0;
    }
}

// With refresh set this is no plain read: the seek may move the current slot. The result can be
// null, as a slot may have no partner.
BattleCharWork* BattleProc::getCurrentPartner(bool refresh) {
    if (activeParty.empty()) {
        return nullptr;
    }
    if (refresh) {
        refreshVardanSlots(true, true, false);
    }
    return vardanSlotIndex < vardanSlotCount ? vardanSlots[vardanSlotIndex].partner : nullptr;
}

// Runs the same step and seek as advanceVardanSlot, then puts the index back. Only the index is
// restored; units and partners refreshed on the way stay refreshed. With one front unit the seek
// starts at 0 again, so that unit's own partner can be the answer.
BattleCharWork* BattleProc::peekNextPartner() {
    const std::uint32_t kept = vardanSlotIndex;
    vardanSlotIndex = activeParty.count() > 1 ? vardanSlotIndex + 1 : 0;
    refreshVardanSlots(true, true, false);
    BattleCharWork* partner = getCurrentPartner(true);
    vardanSlotIndex = kept;
    return partner;
}

// The step may go one past the front; the seek does the wrapping. With a front of 3 and index 2 it
// becomes 3, the first pass finds nothing, and the second starts at 0.
void BattleProc::advanceVardanSlot(bool requireListed) {
    vardanSlotIndex = activeParty.count() > 1 ? vardanSlotIndex + 1 : 0;
    refreshVardanSlots(true, true, requireListed);
}

BattleCharWork* BattleProc::findPartnerOfUnit(const BattleCharWork* unit) const {
    for (std::uint32_t n = 0; n < vardanSlotCount; ++n) {
        if (unit != nullptr && vardanSlots[n].unit == unit) {
            return vardanSlots[n].partner;
        }
    }
    return nullptr;
}

// The arguments are partners, not units. If either has no slot, nothing is moved.
void BattleProc::swapVardanSlots(const BattleCharWork* a, const BattleCharWork* b) {
    if (isVardan == 0 || a == nullptr || b == nullptr || a == b) {
        return;
    }
    std::uint32_t slotA = 255;
    std::uint32_t slotB = 255;
    for (std::uint32_t n = 0; n < vardanSlotCount; ++n) {
        if (vardanSlots[n].partner == b && slotB == 255) {
            slotB = n;
        }
        if (vardanSlots[n].partner == a && slotA == 255) {
            slotA = n;
        }
    }
    if (slotA == 255 || slotB == 255) {
        return;
    }
    // Whole slots change places, so unit, speed and face image travel with the partner; only index
    // is numbered again afterwards. A later refresh reads the units by party order once more, so
    // the party lists must agree with the swap for it to last.
    const VardanSlot kept = vardanSlots[slotA];
    vardanSlots[slotA] = vardanSlots[slotB];
    vardanSlots[slotB] = kept;
    for (std::uint32_t n = 0; n < vardanSlotCount; ++n) {
        vardanSlots[n].index = static_cast<std::int16_t>(n);
    }
}

// Returns the image slot loaded for the new partner, or 0 if nothing was handed over. The main
// icon is required, the second one optional.
std::uint16_t BattleProc::handOverPartnerIcons(BattleCharWork* from, BattleCharWork* to, std::uint16_t faceSlot,
                                               bool store) {
    if (isVardan == 0 || from == nullptr || to == nullptr || from == to || atManager == nullptr) {
        return 0;
    }
    UIBtlAtIcon* main = atManager->findIcon(from, false);
    if (main == nullptr) {
        return 0;
    }
    // Both icons are looked up by the old partner before either is given the new one.
    UIBtlAtIcon* second = atManager->findIcon(from, true);
    main->actor = to;
    if (second != nullptr) {
        second->actor = to;
    }
    const auto loaded = static_cast<std::uint16_t>(atManager->loadFaceImage(to, faceSlot));
    if (store && vardanSlotIndex < vardanSlotCount) {
        vardanSlots[vardanSlotIndex].atFaceSlot = loaded;
    }
    return loaded;
}

void BattleProc::resolvePartnerToUnit(BattleCharWork*& ref) const {
    if (isVardan != 0 && ref != nullptr && (ref->workFlags & BattleCharWork::kVardanPartner) != 0) {
        ref = getOwnerChar(ref);
    }
}

// Counts nested entries so that only the outermost pair asks for a swap: enter, enter, leave,
// leave gives depths 1, 2, 1, 0, with a request at the first and the last step. Away from page 2
// the depth drops to 0 without a request.
void BattleProc::countPartnerPreview(bool entering) {
    if (isVardan == 0 || pressCmd == nullptr || pressCmd->page != 2) {
        partnerPreviewDepth = 0;
        return;
    }
    const std::uint8_t old = partnerPreviewDepth;
    if (entering) {
        partnerPreviewDepth = static_cast<std::uint8_t>(old + 1);
        if (old == 0) {
            partnerPreviewRequest = 1;
        }
        return;
    }
    partnerPreviewDepth = static_cast<std::uint8_t>(old - 1);
    // The depth is an unsigned byte, so leaving at 0 would wrap to 255; this test brings it back
    // to 0.
    if (old < 2 || old > 128) {
        partnerPreviewDepth = 0;
        partnerPreviewRequest = 1;
    }
}

// Each request flips the state: the first shows the next partner, the following one puts the saved
// character back. The caller's ref follows the icon. The request is used up even when no fitting
// icon was found.
void BattleProc::updatePartnerPreview(BattleCharWork*& ref) {
    if (isVardan == 0 || partnerPreviewRequest == 0) {
        return;
    }
    if (partnerPreviewSwapped != 0) {
        // The icon now carries the previewed partner, so it has to be searched for by that one and
        // not by the saved character.
        UIBtlAtIcon* icon = atManager != nullptr ? atManager->findIcon(previewPartner, true) : nullptr;
        if (icon != nullptr && icon->actor != nullptr &&
            (icon->actor->workFlags & BattleCharWork::kVardanPartner) != 0) {
            icon->actor = previewSavedChar;
            ref = previewSavedChar;
        }
        partnerPreviewSwapped = 0;
    } else {
        BattleCharWork* q = ref;
        BattleCharWork* r = peekNextPartner();
        UIBtlAtIcon* icon = atManager != nullptr && q != nullptr ? atManager->findIcon(q, true) : nullptr;
        if (icon != nullptr && r != nullptr && icon->actor != nullptr &&
            (icon->actor->workFlags & BattleCharWork::kVardanPartner) != 0) {
            previewPartner = r;
            previewSavedChar = q;
            ref = r;
            icon->actor = r;
            VardanSlot* slot = nullptr;
            for (std::uint32_t n = 0; n < vardanSlotCount; ++n) {
                if (vardanSlots[n].partner == r) {
                    slot = &vardanSlots[n];
                    break;
                }
            }
            // An image slot loaded earlier is used again; otherwise the new number is kept, so
            // that a later preview can reuse it and buildVardanSlots can release it.
            if (slot != nullptr && slot->atFaceSlot != 0) {
                (void)atManager->loadFaceImage(r, slot->atFaceSlot);
            } else {
                const auto loaded = static_cast<std::uint16_t>(atManager->loadFaceImage(r, 0));
                (slot != nullptr ? *slot : vardanSlots[0]).atFaceSlot = loaded;
            }
            partnerPreviewSwapped = 1;
        }
    }
    partnerPreviewRequest = 0;
}

// Forgets the preview without touching the icon, so the icon keeps the actor it has.
void BattleProc::clearPreviewForPartnerTurn() {
    partnerPreviewSwapped = 0;
    previewSavedChar = nullptr;
    previewPartner = nullptr;
}

// Tells whether a preview is on while c is a partner; c is not compared with the previewed one.
bool BattleProc::isPreviewSwapped(const BattleCharWork* c) const {
    return isVardan != 0 && c != nullptr && (c->workFlags & BattleCharWork::kVardanPartner) != 0 &&
           partnerPreviewSwapped != 0;
}
