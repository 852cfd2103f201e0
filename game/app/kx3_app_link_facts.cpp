// What the link data ask of the application: the link-level thresholds, the
// front line (the camp menu's working party while it edits), the report of
// the highest link level and the battle's kind.
#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/camp_menu_base.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/tables/character_tables.h"

namespace {

bool inCampParty(std::uint16_t id, std::uint32_t limit) {
    const Zizuz::PArray<std::uint16_t>& members = CampParty::members();
    for (std::uint32_t n = 0; n < members.count() && n < limit; ++n) {
        if (members[n] == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::int32_t KX3App::SaveAreas::LinkFacts::getLinkLevelExp(std::uint8_t level) const {
    const LinkAbilityTable* table = m_app.getTables().linkAbility;
    return table != nullptr ? table->getLevelExp(level) : 9999;
}

bool KX3App::SaveAreas::LinkFacts::isFrontMember(std::uint16_t id, bool editing) const {
    if (editing) {
        const std::int32_t front = CampParty::frontCount();
        return inCampParty(id, front > 0 ? static_cast<std::uint32_t>(front) : 0);
    }
    return m_app.isFrontMember(id);
}

bool KX3App::SaveAreas::LinkFacts::isPartyMember(std::uint16_t id, bool editing) const {
    return editing ? inCampParty(id, 0xFFFFFFFFu) : m_app.isPartyMember(id);
}

// The character data's order column is the link index; without the table
// index i is character i.
std::uint16_t KX3App::SaveAreas::LinkFacts::getLinkIndexCharacter(std::uint32_t index) const {
    if (index >= LinkLevelData::kIds) {
        return 0xFFFF;
    }
    const CharDataTable* chars = m_app.getTables().charData;
    return chars != nullptr ? chars->findIdByOrder(static_cast<std::int32_t>(index)) : static_cast<std::uint16_t>(index);
}

void KX3App::SaveAreas::LinkFacts::reportHighestLinkLevel() {
    (void)::reportHighestLinkLevel(m_areas.linkData, m_app.checkFlag(826), m_areas.highestLinkLevel);
}

bool KX3App::SaveAreas::LinkFacts::isVardanBattle() const {
    const BattleProcBase* battle = m_app.getBattleProc();
    return battle != nullptr && battle->isVardanBattle();
}

std::uint32_t KX3App::SaveAreas::LinkFacts::getLikeCharaCount() const {
    const LikeLvTable* table = m_app.getTables().likeLv;
    return table != nullptr ? table->getCount() : 0;
}

bool KX3App::SaveAreas::LinkFacts::getLikeChara(std::uint32_t index, LikeCharaRow& out) const {
    const LikeLvTable* table = m_app.getTables().likeLv;
    if (table == nullptr || index >= table->m_charas.count() || !table->m_charas[index].used) {
        return false;
    }
    const LikeLvTable::LikeChara& row = table->m_charas[index];
    out.slot = static_cast<std::uint16_t>(row.slot);
    out.chrId = row.chrId;
    out.stage1Flag = row.unlockFlag;
    out.stage2Flag = row.secondStageFlag;
    out.markFlag = row.eventFlag;
    out.activeFlag = row.partnerFlag;
    out.maxLevel = row.maxLevel;
    return true;
}

std::int32_t KX3App::SaveAreas::LinkFacts::getLikeLevelPoints(std::uint8_t level) const {
    const LikeLvTable* table = m_app.getTables().likeLv;
    return table != nullptr ? table->getLevelExp(level) : 0;
}

// The input and sound go through the running application, which owns them.
void KX3App::SaveAreas::LinkFacts::playSe(std::uint16_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

bool KX3App::SaveAreas::LinkFacts::isConfirmPressed() {
    KX3App* app = getApp();
    return app != nullptr && (app->checkAction(1000, 1) || app->checkAction(1001, 1));
}

bool KX3App::SaveAreas::LinkFacts::isPadPressed(std::uint32_t action) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(action, 1, false);
}

void KX3App::SaveAreas::LinkFacts::setAutoWaitTimer(float seconds) {
    if (KX3App* app = getApp()) {
        app->setAutoWaitTimer(seconds);
    }
}

bool KX3App::SaveAreas::LinkFacts::toggleAutoMode() {
    KX3App* app = getApp();
    return app != nullptr && app->toggleHudByAction();
}
