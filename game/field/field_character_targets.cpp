// Character pictures, render slots and monitors draw their characters
// through the field's portrait render; an effect attached to a picture is
// prepared in the same pass so that it shows in the picture with the clone.
#include "game/field/field_character_targets.h"

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/draw/field_drawables/chara_render_slots.h"
#include "game/field/field_map.h"

namespace {

FieldMap* s_field = nullptr;

// The attached effect advanced by nothing and drawn with the character.
void drawAttachedEffect(void* user) {
    auto* effect = static_cast<EffectPlayWork*>(user);
    effect->update(0.0f);
    if (effect->isPlaying(false)) {
        effect->drawImmediate(8);
        effect->drawImmediate(0);
    }
}

void renderCharacterIntoTarget(const CharacterTargetRender& render) {
    FieldMap* field = s_field;
    auto* effect = static_cast<EffectPlayWork*>(render.effect);
    if (field == nullptr || render.character == nullptr) {
        return;
    }
    const float aim[3] = {render.aim.getX(), render.aim.getY(), render.aim.getZ()};
    const float angles[3] = {render.rotation.getX(), render.rotation.getY(), render.rotation.getZ()};
    const FieldMap::PortraitHook hook = field->m_portraitPreHook;
    void* const user = field->m_portraitPreHookUser;
    if (effect != nullptr && effect->isPlaying(false)) {
        field->setPortraitPreHook(&drawAttachedEffect, effect);
    }
    (void)field->renderPortrait(render.colour, render.depth, render.mirrored, render.character, aim, angles,
                                render.distance, render.fieldOfView, render.nearClip, render.farClip,
                                static_cast<std::uint32_t>(render.mode), static_cast<std::uint32_t>(render.value1),
                                render.value2);
    field->setPortraitPreHook(hook, user);
}

}  // namespace

void installFieldCharacterTargets(FieldMap& field) {
    s_field = &field;
    setCharacterTargetRenderer(&renderCharacterIntoTarget);
}

void uninstallFieldCharacterTargets(FieldMap& field) {
    if (s_field != &field) {
        return;
    }
    s_field = nullptr;
    setCharacterTargetRenderer(nullptr);
}
