#include "game/minigames/common/minigame_field_mode.h"

#include "game/camp/active_menu.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace MinigameField {
namespace {

// The role the field gives the party's followers.
constexpr std::uint8_t kFollowerRole = 3;

}  // namespace

void enterMinigameMode(FieldMap& field) {
    field.closeCharaPopups();
    field.stopCharaMarks();
    field.stopEngageMarker();
    field.stopCharaActFx();
    field.getActionMenu().fadeOut(0.5f, FieldHudRoot::kActionMenu);
    field.getNoticeLog().clear();
    field.resetInteractionTarget();
    field.stopPlayerControl();
    field.hideMinimap();
    field.hideFieldHud(0.4f, 255);
    // The party's followers stand idle where they are.
    const CharWork* leader = field.getPlayerChara();
    for (void* entry : field.getCharaList()) {
        auto* character = static_cast<CharWork*>(entry);
        if (character != nullptr && character != leader && character->getKind() == kFollowerRole) {
            (void)character->play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
        }
    }
    field.setRiderWaitAnimations();
    if (field.isPlayerRiding()) {
        field.setRiderSoundVolume(0.1f);
    }
    field.stopEffectA();
    field.stopEffectB();
    field.stopEffectC();
}

}  // namespace MinigameField
