// The link tasks still without their cut-scenes: the chase and its
// finishing blow, the link-ability supports, self abilities, boost arts,
// protect and counters. Each ends in its first frame the way a link task
// whose partner is gone does: the queued task takes over and nothing is
// shown. (The burst and the rush are in battle_link_rush.cpp.)
#include "game/battle/battle_tasks.h"

namespace BattleTasks {

namespace {

void handOver(BattleCharWork& c) {
    c.setTask(c.nextTaskId);
    c.nextTaskId = BattleCharWork::kNoTask;
}

}  // namespace

void taskLinkChase(BattleCharWork& c, float) { handOver(c); }
void taskLinkSupport(BattleCharWork& c, float) { handOver(c); }
void taskLinkSelf(BattleCharWork& c, float) { handOver(c); }
void taskBoostArts(BattleCharWork& c, float) { handOver(c); }
void taskProtect(BattleCharWork& c, float) { handOver(c); }
void taskLinkCounter(BattleCharWork& c, float) { handOver(c); }

}  // namespace BattleTasks
