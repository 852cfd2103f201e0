// The running battle's part of the frame's state record: its state, step,
// wave, turn, result code and quick display, then the first fighters; while
// turns run (states 2 to 5) also the command step, the current actor and the
// AT bar's active icons with their order keys.
#include "framework/core/math_helpers.h"
#include "game/app/frame_state_record.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/ui_btl_at_icon.h"

namespace {

// The record holds a fixed number of bytes: the first fighters only.
constexpr std::uint32_t kRecordedFighters = 16;

}  // namespace

// Writes the values in a fixed order, with the same names repeated for each fighter, so a reader
// must go by position as well as name. The record ends early outside states 2 to 5 or without an
// AT bar, so its length varies.
void BattleProc::writeFrameState(FrameStateWriter& w) const {
    w.addU32("randomCounter", getRandomCounter());
    // Signed values are stored by their bit pattern: a -1 reads back as 0xFFFFFFFF.
    w.addU32("battleState", static_cast<std::uint32_t>(phase));
    w.addU32("battleSubState", static_cast<std::uint32_t>(phaseStep));
    w.addU32("waveIndex", static_cast<std::uint32_t>(waveIndex));
    // Without a result manager the turn is written as 0 and the result code as 1.
    w.addU32("turnCount", static_cast<std::uint32_t>(resultManager != nullptr ? resultManager->turnCount : 0));
    w.addU32("resultCode", static_cast<std::uint32_t>(resultManager != nullptr ? resultManager->resultCode : 1));
    w.addU32("quickStage", static_cast<std::uint32_t>(quickStage));
    // The full count, not the number of blocks that follow: 20 fighters give 20 here but only 16
    // blocks.
    w.addU32("fighterCount", chars.count());
    for (std::uint32_t n = 0; n < chars.count() && n < kRecordedFighters; ++n) {
        const BattleCharWork* c = chars[n];
        w.addU32("fighterId", c->getCharId());
        const Zizuz::Math::Vector3 at = c->getPosition();
        w.addFloat("fighterX", at.getX());
        w.addFloat("fighterY", at.getY());
        w.addFloat("fighterZ", at.getZ());
        const BattleCharWork::CharacterStatus& status = c->getStatus();
        w.addU32("fighterHp", static_cast<std::uint32_t>(status.hp));
        w.addU32("fighterEp", static_cast<std::uint32_t>(status.ep));
        w.addU32("fighterCp", static_cast<std::uint32_t>(status.cp));
        w.addU32("fighterBreak", static_cast<std::uint32_t>(status.breakGauge));
        // Missing magic work reads as no conditions, and missing AI work as state 0.
        w.addU32("fighterConditions", c->magicWork != nullptr ? c->magicWork->getConditionFlags(false) : 0u);
        w.addU32("fighterConditions2", c->magicWork != nullptr ? c->magicWork->getCond2Flags() : 0u);
        w.addU32("fighterAiState", c->aiWork != nullptr ? c->aiWork->state : 0u);
        // 0xFFFF rather than 0 marks a fighter without AI work, which keeps it apart from an
        // action numbered 0.
        w.addU32("fighterAction", c->aiWork != nullptr ? c->aiWork->preparedActionId() : 0xFFFFu);
        w.addU32("fighterTask", c->taskId);
        w.addU32("fighterTaskStep", static_cast<std::uint32_t>(c->taskStep));
        // Without an AT manager the delay is -1, stored as 0xFFFFFFFF.
        w.addU32("fighterAt", static_cast<std::uint32_t>(atManager != nullptr ? atManager->getDelay(c, false) : -1));
    }
    if (phase < 2 || phase > 5) {
        return;
    }
    w.addU32("commandStep", static_cast<std::uint32_t>(commandStep));
    const BattleCharWork* actor = getCurrentActor();
    // 0xFFFF stands for no current actor.
    w.addU32("currentActor", actor != nullptr ? actor->getCharId() : 0xFFFFu);
    if (atManager == nullptr || atManager->icons == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < atManager->icons->strip.count; ++n) {
        const UIBtlAtIcon* icon = atManager->icons->strip[n];
        // Icons without a fighter and inactive ones are skipped, and no count is written, so the
        // pairs simply run to the end of the record. They come in strip order, not sorted by key.
        if (icon->actor == nullptr || !atManager->isIconActive(icon)) {
            continue;
        }
        w.addU32("atOrderId", icon->actor->getCharId());
        w.addU32("atOrderKey", static_cast<std::uint32_t>(icon->orderKey()));
    }
}
