// Encounters and the hand-over to battle: the monster bank of a map, the
// field characters' step, monster contact, and the end of a battle, which
// runs the battle script's result hook and goes back to the field.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

void FieldMap::createMonsterBank() { noteStep("createMonsterBank"); }

void FieldMap::updateFieldCharacters(float) { noteStep("updateFieldCharacters"); }

void FieldMap::updateContacts(float) {
    noteStep("updateContacts");
    // After the encounter steps: what the action input would act on.
    updateInteractionTargets();
}

void FieldMap::endBattle() {
    noteStep("endBattle");
    runHook(m_scripts[kBattleSystemScript], "BattleResult");
    // End code 13 leads to the title map; any other back to the field.
    m_returningFromBattle = m_battleResult == 13 ? 0 : 1;
    const char* back = m_battleResult == 13 ? "title" : app->getCurrentMapName();
    char map[8] = {};
    std::memcpy(map, back, strnlen(back, sizeof map - 1));
    (void)app->requestMapChange(map, nullptr, m_mapChangeFade, false, false);
}

void FieldMap::parkFieldCharacters() { noteStep("parkFieldCharacters"); }

void FieldMap::disableFlaggedMonsters() { noteStep("disableFlaggedMonsters"); }
