#include "game/app/victory_talk_base.h"

namespace {

VictoryTalkMaker g_maker = nullptr;
VictoryTalkBase* g_talk = nullptr;

}  // namespace

void setVictoryTalkMaker(VictoryTalkMaker maker) {
    if (maker != g_maker) {
        releaseVictoryTalk();
    }
    g_maker = maker;
}

VictoryTalkBase* getVictoryTalk() {
    if (g_talk == nullptr && g_maker != nullptr) {
        g_talk = g_maker();
    }
    return g_talk;
}

void releaseVictoryTalk() {
    delete g_talk;
    g_talk = nullptr;
}
