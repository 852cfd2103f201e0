// The chatter the camp menu leaves for the field: its three speaker lists
// are the candidates of chatter kinds 24-26, and once the menu has closed
// the kind it recorded is asked and the lists are emptied.
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/field/field_map.h"

namespace {

constexpr std::int32_t kFirstListKind = 24;
constexpr std::uint32_t kListCount = 3;

}  // namespace

std::uint32_t FieldMap::getTalkObjectIds(std::uint32_t list, std::uint16_t* out, std::uint32_t capacity) const {
    const CampMenu* camp = m_heap.campMenu;
    if (camp == nullptr || list >= kListCount) {
        return 0;
    }
    const Zizuz::PArray<std::uint16_t>& ids = camp->m_reactionMembers[list];
    std::uint32_t count = 0;
    for (; count < ids.count() && count < capacity; ++count) {
        out[count] = ids[count];
    }
    return count;
}

void FieldMap::finishCampChatter(CampMenu& camp) {
    const std::int32_t kind = camp.m_reactionKind;
    if (app != nullptr && kind >= kFirstListKind && kind < kFirstListKind + static_cast<std::int32_t>(kListCount)) {
        (void)app->triggerActiveVoice(kind);
    }
    camp.m_reactionKind = 0;
    for (Zizuz::PArray<std::uint16_t>& ids : camp.m_reactionMembers) {
        (void)ids.reset();
    }
}
