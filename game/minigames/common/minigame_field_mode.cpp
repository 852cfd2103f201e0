/*
 * Quiets the field before a mini-game takes it over. enterMinigameMode runs the steps in a fixed
 * order, and the smaller ones can also be called alone. They act on the FieldMap passed in and
 * keep no state of their own.
 */
#include "game/minigames/common/minigame_field_mode.h"

#include "game/camp/active_menu.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace MinigameField {
namespace {

// The role the field gives the party's followers.
constexpr std::uint8_t kFollowerRole = 3;

}  // namespace

void stopHeldEffects(FieldMap& field, bool proximity) {
    // The flag picks one group, not both: false stops the engage marker, true the three effects.
    // That is why enterMinigameMode calls this twice.
    if (!proximity) {
        field.stopEngageMarker();
        return;
    }
    field.stopEffectA();
    field.stopEffectB();
    field.stopEffectC();
}

void hideActiveMenu(FieldMap& field, float time) { field.getActionMenu().fadeOut(time, FieldHudRoot::kActionMenu); }

void clearEventQueues(FieldMap& field) { field.getNoticeLog().clear(); }

void clearInteractTargets(FieldMap& field) { field.resetInteractionTarget(); }

void idleFollowers(FieldMap& field) {
    const CharWork* leader = field.getPlayerChara();
    for (void* entry : field.getCharaList()) {
        auto* character = static_cast<CharWork*>(entry);
        // Entries can be other kinds of character, so the role is checked, and the leader is left
        // out whatever its role.
        if (character != nullptr && character != leader && character->getKind() == kFollowerRole) {
            (void)character->play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
        }
    }
}

void fadeRideSound(FieldMap& field, float value) {
    if (field.isPlayerRiding()) {
        field.setRiderSoundVolume(value);
    }
}

void enterMinigameMode(FieldMap& field) {
    field.closeCharaPopups();
    field.stopCharaMarks();
    stopHeldEffects(field, false);
    field.stopCharaActFx();
    hideActiveMenu(field, 0.5f);
    clearEventQueues(field);
    clearInteractTargets(field);
    field.stopPlayerControl();
    field.hideMinimap();
    field.hideFieldHud(0.4f, 255);
    idleFollowers(field);
    field.setRiderWaitAnimations();
    fadeRideSound(field, 0.1f);
    stopHeldEffects(field, true);
}

}  // namespace MinigameField
