// The values a limited mission's title, summary and description put in
// place of their tags.
#include "game/missions/mission_mgr.h"

// Resets params first, so text from an earlier slot can't linger; an empty slot (id -1) or a
// missing definition then leaves the defaults plus the style.
void MissionMgr::fillLimitedTextParams(const LimitedMissionState& slot, const LimitedMission* definition,
                                            MissionTextParams& params, std::int32_t style) const {
    params = MissionTextParams();
    setMissionTextStyle(params, style);
    if (definition == nullptr || slot.id == -1) {
        return;
    }
    // Gives null for a negative character number or when no displayName callback is set, so unused
    // places carry no name.
    const auto name = [&](std::int16_t chr) -> const char* {
        return chr >= 0 && m_works.displayName != nullptr
                   ? m_works.displayName(m_works.owner, static_cast<std::uint32_t>(chr))
                   : nullptr;
    };
    switch (definition->kind) {
        case 0:
            params.chr[0] = name(slot.chr1);
            params.memberCount = 1;
            break;
        case 1:
            params.chr[0] = name(slot.chr1);
            params.chr[1] = name(slot.chr2);
            params.memberCount = 2;
            break;
        case 2:
            // An unknown group leaves the name, count and characters at their defaults.
            if (const CharGroup* group = m_tables.findCharGroup(slot.group); group != nullptr) {
                params.groupName = group->name.text();
                params.memberCount = group->memberCount;
                for (std::uint32_t n = 0; n < MissionTextParams::kCharacters; ++n) {
                    params.chr[n] = name(group->members[n]);
                }
            }
            break;
        default:
            break;
    }
    // Guards the index into counts; a larger level leaves targetCount at its default.
    if (slot.level <= 4) {
        params.targetCount = definition->counts[slot.level];
    }
    // The slot's own arts value wins. At -1 the craft set decides: the first learned craft,
    // otherwise the first entry that isn't -1. Crafts {-1, 12, 15} with just 15 learned give 15;
    // with none learned they give 12.
    std::int16_t magic = slot.arts;
    if (magic == -1) {
        if (const CraftSet* set = m_tables.findCraftSet(slot.craftSet); set != nullptr) {
            for (const std::int16_t craft : set->crafts) {
                if (craft != -1 && isCraftLearned(set->chr, craft)) {
                    magic = craft;
                    break;
                }
            }
            for (const std::int16_t craft : set->crafts) {
                if (magic == -1 && craft != -1) {
                    magic = craft;
                }
            }
        }
    }
    if (magic >= 0 && m_works.magic != nullptr) {
        const char* magicName = nullptr;
        std::uint16_t icon = 0;
        // Name and icon are taken over together, and only when the lookup succeeds.
        if (m_works.magic(m_works.owner, static_cast<std::uint32_t>(magic), &magicName, &icon)) {
            params.magicName = magicName;
            params.magicIcon = icon;
        }
    }
}
