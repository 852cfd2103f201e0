/*
 * Opens the field's team setting through a script hook and remembers that it is open, so further
 * requests are refused until update learns that the hook has ended.
 */
#include "game/camp/field_menu_host.h"
#include "game/camp/field_menus.h"

namespace {

constexpr std::uint32_t kTeamSettingBarred = 936;
constexpr std::uint16_t kTeamSettingSound = 6098;

}  // namespace

std::int32_t PartySwitchObject::openFieldTeamSetting(FieldMenuHost& host) {
    if (m_state == 1 || host.checkFlag(kTeamSettingBarred)) {
        return 0;
    }
    (void)host.startEventHook("FC_FieldTeamSet");
    host.playSe(kTeamSettingSound);
    m_state = 1;
    return 1;
}

void PartySwitchObject::update(bool hookRuns) {
    if (m_state == 1 && !hookRuns) {
        m_state = 0;
    }
}
