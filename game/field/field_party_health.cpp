// The party's health as the active voices ask about it: the members low on
// health (or the weakest one), and the low-health voice's candidate filter.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

// One pass over the party fills list with members at or under a fifth of their health, and tracks
// the weakest living member and the front members' average for the two fallbacks after the loop.
// Returns the number of ids written.
std::uint32_t FieldMap::collectLowHealthMembers(std::uint16_t* list, std::uint32_t capacity) const {
    if (app == nullptr || list == nullptr || capacity == 0) {
        return 0;
    }
    KX3App& application = *app;
    std::uint32_t count = 0;
    bool living = false;
    float frontSum = 0.0f;
    std::uint32_t frontCount = 0;
    // Starts above a full ratio of 1.0 so that a member at full health can still become the
    // weakest.
    float weakestRatio = 1.1f;
    std::uint16_t weakest = 0xFFFF;
    const auto& party = application.getPartyList();
    for (std::uint32_t n = 0; n < party.m_count; ++n) {
        const std::uint16_t id = party.m_ids[n];
        const KX3App::CharacterStatus* status = application.getCharacterStatus(id);
        if (status == nullptr) {
            continue;
        }
        const float ratio = status->maxHp > 0 ? static_cast<float>(status->hp) / static_cast<float>(status->maxHp)
                                              : 0.0f;
        if (application.isFrontMember(id) && status->maxHp > 0) {
            frontSum += ratio;
            ++frontCount;
        }
        if (status->hp > 0 && ratio < weakestRatio) {
            weakestRatio = ratio;
            weakest = id;
        }
        // The cast drops the fraction: with maxHp 99 the limit is 19. A fallen member at 0 passes
        // as well.
        const auto limit = static_cast<std::int32_t>(static_cast<float>(status->maxHp) * 0.2f);
        if (status->hp <= limit && count < capacity) {
            list[count++] = id;
            living = living || status->hp > 0;
        }
    }
    if (count != 0 && living) {
        return count;
    }
    // Everyone listed has fallen, so the weakest living member replaces them, whatever their
    // health: members at 0/100 and 100/100 give the second one. With nobody living the list
    // becomes empty.
    if (count != 0) {
        count = 0;
        if (weakest != 0xFFFF) {
            list[count++] = weakest;
        }
        return count;
    }
    // Nobody is low, but a front line at 0.5 and 0.25 averages 0.375, under 0.4, and puts the
    // weakest member on the list.
    if (weakest != 0xFFFF && frontCount != 0 && frontSum / static_cast<float>(frontCount) < 0.4f) {
        list[count++] = weakest;
    }
    return count;
}

bool FieldMap::lowHpVoiceFilter(const std::uint16_t* chrId) const {
    if (app == nullptr || chrId == nullptr) {
        return false;
    }
    const KX3App::CharacterStatus* status = app->getCharacterStatus(*chrId);
    std::uint16_t candidates[32];
    // The member asked about must be living but need not be on the list: one low member lets the
    // others pass too.
    return status != nullptr && status->hp > 0 && collectLowHealthMembers(candidates, 32) != 0;
}

const Zizuz::PArray<CharWork*>* FieldMap::getMenuPreviewSet() const {
    if (m_heap.campMenu != nullptr && m_heap.campMenu->isOpen()) {
        return &m_heap.campMenu->m_figures;
    }
    if (m_heap.shopMenu != nullptr && m_heap.shopMenu->isOpen()) {
        return &m_heap.shopMenu->m_figures;
    }
    return nullptr;
}
