// Commands 198 and 215: the characters' like levels (their points, levels,
// stages and the panels that show them) and the battle-record counters (one
// at a time during a battle, any amount outside one).
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/battle_proc_base.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/script/chara_refs.h"
#include "game/script/command_support.h"

namespace ScriptCommands {

namespace {

constexpr std::int64_t kRecordMax = 999999;

// Mode byte, then by mode a character id, a byte or 32-bit value, or the
// panel's three bytes; every operand is read before the like levels are
// asked.
int likeLevel(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto mode = thread.readCode<std::uint8_t>(pos);
    std::uint16_t id = 0;
    std::uint32_t value = 0;
    std::uint8_t panel[3] = {};
    switch (mode) {
        case 0: value = thread.readCode<std::uint8_t>(pos); break;
        case 2:
        case 3:
            id = thread.readCode<std::uint16_t>(pos);
            value = thread.readCode<std::uint8_t>(pos);
            break;
        case 4:
        case 5:
            id = thread.readCode<std::uint16_t>(pos);
            value = thread.readCode<std::uint32_t>(pos);
            break;
        case 6:
        case 7:
        case 9: id = thread.readCode<std::uint16_t>(pos); break;
        case 8:
            id = thread.readCode<std::uint16_t>(pos);
            for (std::uint8_t& b : panel) {
                b = thread.readCode<std::uint8_t>(pos);
            }
            break;
        default: break;
    }
    KX3App* app = getApp();
    LikeLvMgr* likes = app != nullptr ? app->getLikeLvMgr() : nullptr;
    if (thread.m_codeFault || likes == nullptr) {
        return next(thread, pos);
    }
    id = mapCharaId(id);
    switch (mode) {
        // On: the pending points counted on the panel; off: taken at once.
        case 0: (void)likes->openWindow(value == 0); break;
        case 1:
            if (likes->isWindowActive()) {
                return 0;
            }
            break;
        case 2: likes->setLikeLevel(id, value); break;
        case 3: likes->addPendingLevels(id, value); break;
        case 4: likes->setLikePoints(id, value); break;
        case 5: likes->setPendingLikePoints(id, value); break;
        case 6: script.m_intResult = likes->getLikeLevel(id); break;
        case 7: script.m_intResult = static_cast<std::int32_t>(likes->getLikePoints(id)); break;
        case 9: script.m_intResult = static_cast<std::int32_t>(likes->getLikeStage(id)); break;
        case 8:
            if (panel[2] != 0) {
                likes->showPointInfo(id, panel[0], panel[1]);
            } else {
                likes->hidePointInfo(false);
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

// During a battle only one at a time, through the battle's own count;
// outside one the sum is kept within 0 to 999999.
int addBattleCount(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto counter = thread.readCode<std::uint8_t>(pos);
    const auto amount = thread.readCode<std::int32_t>(pos);
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr || counter >= KX3App::kBattleRecordCount) {
        return next(thread, pos);
    }
    if (battleRunning(*app)) {
        if (amount == 1) {
            app->getBattleProc()->countBattleRecord(counter);
        } else {
            frameworkLog(1, "add_battle_count(): 戦闘中は+1しか出来ません。\n");
        }
        return next(thread, pos);
    }
    std::uint32_t& record = app->m_battleRecords[counter];
    if (amount != 0 && record < kRecordMax) {
        const std::int64_t sum = static_cast<std::int64_t>(record) + amount;
        record = static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 0, kRecordMax));
    }
    return next(thread, pos);
}

}  // namespace

void registerBattleRecordCommands(ScriptCommand* scene) {
    scene[198] = likeLevel;
    scene[215] = addBattleCount;
}

}  // namespace ScriptCommands
