// The field's answers to the speech bubbles about party scenes: its scene
// kind and layout side, and where the speaker stands in the party.
#include "game/field/field_talk_scene.h"

#include "game/app/kx3_app.h"
#include "game/draw/windows/popup_talk_scene.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

// The application's state flag that turns the party rows off.
constexpr std::uint32_t kNoPartyRows = 0x4000000;
constexpr std::uint8_t kPartyKind = 3;

bool fieldTalkScene(void* context, const CharWork& speaker, PopupTalkScene& out) {
    const FieldMap& field = *static_cast<const FieldMap*>(context);
    const KX3App* app = field.getApp();
    out.sceneKind = field.m_sceneKind;
    out.layoutSide = field.m_partyLayoutSide;
    out.speakerIsPlayer = &speaker == field.getPlayerChara();
    out.partySlot = app != nullptr ? app->getPartyIndex(speaker.getId()) : -1;
    out.speakerInParty = speaker.getKind() == kPartyKind || out.partySlot >= 0;
    out.layoutsOff = app != nullptr && (app->getStateFlags() & kNoPartyRows) != 0;
    return true;
}

}  // namespace

void installFieldTalkScene(FieldMap& field) { setPopupTalkSceneQuery(fieldTalkScene, &field); }

void uninstallFieldTalkScene(FieldMap& field) { clearPopupTalkSceneQuery(&field); }
