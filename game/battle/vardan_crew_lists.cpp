/*
 * Gathers the units of the active and reserve parties with their pilots and partner ids, and hands
 * out selections of them. Building empties all five lists first, extra partners included, so it
 * has to come before extra partners are added or pilots collected. An id of 0xFFFF means that
 * there is no such character.
 */
#include "game/battle/vardan_crew_lists.h"

#include <utility>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"

namespace {

template <class T>
bool holds(const Zizuz::PArray<T>& list, T value) {
    for (const T& entry : list) {
        if (entry == value) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isPlaceholderPartner(const BattleCharWork* character) {
    return character != nullptr && character->getModelId() == VardanCrewLists::kPlaceholderPartner;
}

void VardanCrewLists::clear() {
    (void)units.reset();
    (void)pilots.reset();
    (void)pilotPartnerIds.reset();
    (void)partnerIds.reset();
    (void)extraPartnerIds.reset();
}

void VardanCrewLists::build(const BattleProc& battle, const KX3App& game) {
    clear();
    for (const BattleCharList* side : {&battle.activeParty, &battle.reserveParty}) {
        for (BattleCharWork* unit : *side) {
            (void)units.pushBack(unit);
            const std::uint16_t pilotId = game.getVardanPilotOf(unit->getModelId());
            const std::uint16_t partnerId = game.getVardanPartnerOf(unit->getModelId());
            BattleCharWork* pilot = pilotId != 0xFFFF ? battle.findBattleChar(pilotId) : nullptr;
            // Both lists grow together, so one index names a pilot and its unit's partner id;
            // 0xFFFF is stored too, to keep them in step. A unit without a found pilot adds to
            // neither, so with three units and two pilots found, these lists hold two entries.
            if (pilot != nullptr) {
                (void)pilots.pushBack(pilot);
                (void)pilotPartnerIds.pushBack(partnerId);
            }
            if (partnerId != 0xFFFF) {
                (void)partnerIds.pushBack(partnerId);
            }
        }
    }
}

void VardanCrewLists::collectPilots(const KX3App&, Zizuz::PArray<BattleCharWork*>& out) const {
    (void)out.reset();
    for (BattleCharWork* pilot : pilots) {
        if (!isPlaceholderPartner(pilot)) {
            (void)out.pushBack(pilot);
        }
    }
}

void VardanCrewLists::collectCrewForRestore(const BattleProc& battle, const KX3App& game,
                                            Zizuz::PArray<BattleCharWork*>& out) const {
    // This has to come first, since it empties the output list before filling it; partners
    // appended earlier would be lost.
    collectPilots(game, out);
    const CharacterList& partners = game.getVardanExcludedList();
    for (std::uint32_t n = 0; n < partners.m_count; ++n) {
        BattleCharWork* partner = partners.at(n) != 0xFFFF ? battle.findBattleChar(partners.at(n)) : nullptr;
        if (partner != nullptr) {
            (void)out.pushBack(partner);
        }
    }
}

void VardanCrewLists::addExtraPartner(const BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    const std::uint16_t id = character->getCharId();
    // Checking both lists keeps out partners already assigned to units as well as repeats.
    if (!holds(partnerIds, id) && !holds(extraPartnerIds, id)) {
        (void)extraPartnerIds.pushBack(id);
    }
}

void VardanCrewLists::swapFirstTwo() {
    if (units.count() < 3 || pilots.count() < 3) {
        return;
    }
    std::swap(units[0], units[1]);
    std::swap(pilots[0], pilots[1]);
    if (pilotPartnerIds.count() >= 2) {
        std::swap(pilotPartnerIds[0], pilotPartnerIds[1]);
    }
}
