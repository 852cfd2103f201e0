// The battle system's own effects: a fixed table of files registered under
// fixed ids, so that any battle code plays them by id. The table is
// preloaded once with the sub-objects; two rows load only on request. The
// release list gives the ids back when the controller is released; four
// table ids stay registered for the next field.
#include "game/app/kx3_app.h"
#include "game/battle/battle_effect_table.h"
#include "game/battle/battle_proc.h"
#include "game/camera_effects/kx3_effect_mgr.h"

namespace {

constexpr std::size_t kShortestEffectFile = 3;

std::size_t effectFileLength(const char* file) {
    std::size_t n = 0;
    while (n < sizeof BattleEffectRow::file && file[n] != '\0') {
        ++n;
    }
    return n;
}

}  // namespace

void BattleProc::loadEffect(std::uint32_t key) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    KX3EffectMgr& effects = app->getEffectMgr();
    for (const BattleEffectRow& row : kBattleEffectRows) {
        const bool taken = key == 0 ? row.preload != 0 : key == static_cast<std::uint32_t>(row.id);
        if (!taken || effectFileLength(row.file) <= kShortestEffectFile) {
            continue;
        }
        const auto id = static_cast<std::uint32_t>(row.id);
        if (effects.findEffectById(id) != nullptr) {
            continue;
        }
        (void)effects.loadEffectFileWidtId(id, row.file);
    }
}

void BattleProc::releaseEffect(std::uint32_t id) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    for (const std::uint32_t listed : kBattleEffectReleaseIds) {
        if (id == 0 || id == listed) {
            app->getEffectMgr().releaseEffectById(listed);
        }
    }
}
