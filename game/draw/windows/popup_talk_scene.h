// What a speech bubble's placement asks of the field in a party scene: the
// scene kind, the speaker's place in the party and the map's layout side.
// The field installs its answers (with its own context); without them no
// party layout applies.
#pragma once

#include <cstdint>

class CharWork;

struct PopupTalkScene {
    // The field map's scene kind (10-13, 20-22 and 30 are party scenes).
    std::int32_t sceneKind = 0;
    // The map's party layout side: 1 the first four on the right, 2 reversed.
    std::int32_t layoutSide = 0;
    // The speaker's party slot, -1 outside the party.
    std::int32_t partySlot = -1;
    bool speakerIsPlayer = false;
    // A party member: character kind 3 or the party's own answer.
    bool speakerInParty = false;
    // The application's system flag 0x4000000: no party layout.
    bool layoutsOff = false;
    // The speaker stands in the camera's view, and on its right.
    bool inView = false;
    bool rightOfCamera = false;
};

using PopupTalkSceneQuery = bool (*)(void* context, const CharWork& speaker, PopupTalkScene& out);
void setPopupTalkSceneQuery(PopupTalkSceneQuery query, void* context);
// The query is cleared only by the context that installed it.
void clearPopupTalkSceneQuery(void* context);
bool queryPopupTalkScene(const CharWork& speaker, PopupTalkScene& out);
// The party-talk kind of a scene: 0 none, 1 the player speaks, 2 a party
// member, 3 anyone else.
std::int32_t popupTalkKind(const PopupTalkScene& scene);
