// The field's answers about party scenes for the speech bubbles.
#include "game/draw/windows/popup_talk_scene.h"

namespace {

PopupTalkSceneQuery g_query = nullptr;
void* g_queryContext = nullptr;

bool isPartyScene(std::int32_t kind) {
    switch (kind) {
    case 10: case 11: case 12: case 13: case 20: case 21: case 22: case 30: return true;
    default: return false;
    }
}

}  // namespace

void setPopupTalkSceneQuery(PopupTalkSceneQuery query, void* context) {
    g_query = query;
    g_queryContext = context;
}

// Leaves the query alone when another context has installed its own since.
void clearPopupTalkSceneQuery(void* context) {
    if (g_queryContext == context) {
        g_query = nullptr;
        g_queryContext = nullptr;
    }
}

// The answer is reset first, so without a query the caller still gets the defaults, such as party
// slot -1.
bool queryPopupTalkScene(const CharWork& speaker, PopupTalkScene& out) {
    out = PopupTalkScene();
    return g_query != nullptr && g_query(g_queryContext, speaker, out);
}

// The player is tested before party membership, so a player who is also in the party gives 1, not
// 2.
std::int32_t popupTalkKind(const PopupTalkScene& scene) {
    if (!isPartyScene(scene.sceneKind) || scene.layoutsOff) {
        return 0;
    }
    if (scene.speakerIsPlayer) {
        return 1;
    }
    return scene.speakerInParty ? 2 : 3;
}
