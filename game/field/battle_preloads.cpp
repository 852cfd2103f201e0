/*
 * Unloads the asset groups loaded ahead for a battle and deletes their records, once per fill
 * because release clears the mark it tests.
 */
#include "game/field/battle_preloads.h"

#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"

bool BattlePreloads::release(FAssetLoader* loader) {
    if (filled == 0) {
        return false;
    }
    frameworkLog(2, "★戦闘関連の先読みアセット破棄\n");
    if (loader != nullptr) {
        for (std::uint32_t group : groups) {
            (void)loader->unload(group, 0);
        }
    }
    groups.reset();
    deleteRecords();
    filled = 0;
    return true;
}

void BattlePreloads::deleteRecords() {
    for (BattlePreloadRecord* record : records) {
        delete record;
    }
    // The array holds bare pointers, so it must be emptied or a second call would delete them
    // again.
    records.reset();
}
