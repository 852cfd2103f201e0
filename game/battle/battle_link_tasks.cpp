// The link task still without its cut-scene: the chase and its finishing
// blow. It ends in its first frame the way a link task whose partner is
// gone does: the queued task takes over and nothing is shown. (The burst
// and the rush are in battle_link_rush.cpp, protect in
// battle_link_protect.cpp, the link abilities in battle_link_abilities.cpp.)
#include "game/battle/battle_tasks.h"

namespace BattleTasks {

namespace {

void handOver(BattleCharWork& c) {
    c.setTask(c.nextTaskId);
    c.nextTaskId = BattleCharWork::kNoTask;
}

}  // namespace

void taskLinkChase(BattleCharWork& c, float) { handOver(c); }

}  // namespace BattleTasks
