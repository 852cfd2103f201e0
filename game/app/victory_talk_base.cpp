/*
 * Keeps one lazily made object and the function that makes it; this code owns the object and
 * deletes it on release.
 */
#include "game/app/victory_talk_base.h"

namespace {

VictoryTalkMaker g_talkMaker = nullptr;
VictoryTalkBase* g_victoryTalk = nullptr;

}  // namespace

void setVictoryTalkMaker(VictoryTalkMaker maker) {
    // Installing the same maker again keeps the object; another one deletes it first.
    if (maker != g_talkMaker) {
        releaseVictoryTalk();
    }
    g_talkMaker = maker;
}

VictoryTalkBase* getVictoryTalk() {
    if (g_victoryTalk == nullptr && g_talkMaker != nullptr) {
        g_victoryTalk = g_talkMaker();
    }
    return g_victoryTalk;
}

void releaseVictoryTalk() {
    delete g_victoryTalk;
    g_victoryTalk = nullptr;
}
