// The field's character picture slots: their clone characters made on the
// map far above it and given back, and the scripts' picture commands run on
// them.
#include "game/field/field_clone_slots.h"

#include <cmath>

#include "engine/core/angles.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/draw/windows/popup_picture_anchor.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/tables/text_tables.h"

using Zizuz::Math::kDegreesToRadians;

namespace {

// Both sizes are fixed for clones, whatever the source character measures; createClone hands them
// to createChara in place of the source's own radius and height.
constexpr float kCloneRadius = 0.48f;
constexpr float kCloneHeight = 1.6f;
// Kept out of the field's own logic and drawn only into its picture.
constexpr std::uint32_t kCloneFlags = 0x240;
// An effect attached to a picture.
constexpr std::uint32_t kPictureEffectFlags = 0x880000;

// The bridge by which the picture slots make, turn and give back characters on the map. It keeps
// only a reference to the field, so it must not be used once that field is gone.
class FieldCloneHost : public CharaCloneHost {
public:
    explicit FieldCloneHost(FieldMap& field) : m_field(field) {}

    CharWork* createClone(std::int16_t sourceId, std::int16_t cloneId, float headYaw, float headPitch) override {
        const auto id = static_cast<std::uint16_t>(cloneId);
        // An id already on the map is handed back untouched: the source and both head angles are
        // ignored, and no second character is made under the same id.
        if (CharWork* existing = m_field.findChara(id)) {
            return existing;
        }
        const char* model = nullptr;
        const char* name = nullptr;
        const char* script = nullptr;
        KX3App* app = getApp();
        const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
        // The name table's row wins; a live character is looked up only when there is no row. A
        // row with an empty model or script therefore ends in null below, without trying the live
        // character. The three pointers are borrowed from the row or the character, not copied
        // here.
        if (const NameTableData* row = names != nullptr ? names->find(sourceId) : nullptr) {
            model = row->m_model.c_str();
            name = row->m_name.c_str();
            script = row->m_animationScript.c_str();
        } else if (const CharWork* source = m_field.findChara(static_cast<std::uint16_t>(sourceId))) {
            model = source->getModelName();
            name = source->getName();
            script = source->getAniScript() != nullptr ? source->getAniScript()->m_name : nullptr;
        }
        // A clone needs both a model and an animation script, so either one missing or empty gives
        // up before anything is created. The name is not checked.
        if (model == nullptr || model[0] == '\0' || script == nullptr || script[0] == '\0') {
            return nullptr;
        }
        const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
        CharWork* clone = m_field.createChara(model, name, id, zero, zero, Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f),
                                              kCloneRadius, kCloneHeight, 1, 1, 3, 8, true, 0, false);
        if (clone == nullptr) {
            return nullptr;
        }
        (void)clone->loadAniScript(script, false, false);
        clone->setFlags(kCloneFlags, true);
        clone->setPosition(Zizuz::Math::Vector3(0.0f, 1000.0f, 0.0f));
        // A time of zero makes this an instant turn, which also resets the spring joints after the
        // jump to the new height.
        turnHead(*clone, headYaw, headPitch, 0.0f);
        return clone;
    }

    void releaseClone(CharWork* clone) override { m_field.releaseCharacter(clone); }

    void turnHead(CharWork& clone, float headYaw, float headPitch, float time) override {
        const float yaw = headYaw * kDegreesToRadians;
        const float pitch = headPitch * kDegreesToRadians;
        // Angles become a direction of length 1, with w at 0. Yaw 0 and pitch 0 give (0, 0, 1),
        // yaw 90 gives (1, 0, 0), and pitch 90 gives (0, 1, 0) whatever the yaw.
        clone.lookAtDirection(Zizuz::Math::Vector4(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                                   std::cos(yaw) * std::cos(pitch), 0.0f),
                              time);
        // Only an instant turn resets the springs; a turn spread over time leaves them running.
        if (time <= 0.0f) {
            clone.resetSpringJoints();
        }
    }

private:
    FieldMap& m_field;
};

float word(const ScriptCloneCommand& command, std::uint32_t n) { return command.values[n]; }

// The face table's preset of the slot's source for the kind, else of the
// -1 row; the kind's side is the row's own when it matched the first kind.
CharaCloneFacePreset facePreset(const FieldMap& field, const CharaCloneSlots& slots, std::int32_t id,
                                std::int32_t kind) {
    // Returned with its defaults when there is no face table, or neither row is found.
    CharaCloneFacePreset preset;
    const FaceTable* faces = field.getFaceTable();
    if (faces == nullptr) {
        return preset;
    }
    // A slot without a recorded source is taken to show the character whose number is the slot's
    // own id.
    const std::uint16_t source = slots.getSourceId(id);
    const std::int16_t character = source != CharaCloneSlots::kNone ? static_cast<std::int16_t>(source)
                                                                    : static_cast<std::int16_t>(id);
    const FaceTable::Detail* row = faces->findCutinDetail(character, kind);
    if (row == nullptr) {
        row = faces->findCutinDetail(-1, kind);
    }
    if (row != nullptr) {
        preset.values = row->values;
        // The callers mask the kind to 0-255, so it is narrowed to a signed byte before comparing:
        // kind 255 is compared as -1. The test applies to the fallback row too.
        preset.ownSide = row->kindA == static_cast<std::int8_t>(kind);
    }
    return preset;
}

// The effect a character keeps in its play slot, or for -1 (the scripts'
// 0xFFFF) the application's play slot of that number (50-102): the
// scripts' "system image" of a picture command. The application's system
// slots hold effect data, not playing effects, so they are not meant.
EffectPlayWork* ownedEffect(FieldMap& field, std::int32_t owner, std::uint32_t index) {
    // Any negative owner takes this branch. The index is bounded before its cast, so a large
    // unsigned value cannot turn negative, and an empty place yields null just as a missing one
    // does.
    if (owner < 0) {
        KX3App* app = getApp();
        EffectPlayWork** place =
            app != nullptr && index <= 0xFFFF ? app->getScriptEffectSlotPlace(static_cast<std::int32_t>(index)) : nullptr;
        return place != nullptr ? *place : nullptr;
    }
    const CharWork* character = field.findChara(static_cast<std::uint16_t>(owner));
    return character != nullptr ? character->getEffectSlot(static_cast<std::int32_t>(index)) : nullptr;
}

// The context must be the CharaCloneSlots pointer registered by installFieldCloneSlots, since the
// cast is unchecked.
bool pictureAnchor(void* context, const CharWork& speaker, float out[2]) {
    return static_cast<const CharaCloneSlots*>(context)->getPopupAnchor(speaker.getId(), out);
}

}  // namespace

void installFieldCloneSlots(FieldMap& field) {
    field.m_cloneSlots.setHost(new FieldCloneHost(field));
    // The address of a member of the field is registered here, so uninstallFieldCloneSlots has to
    // run while the field still exists.
    setPopupPictureAnchor(pictureAnchor, &field.m_cloneSlots);
}

void uninstallFieldCloneSlots(FieldMap& field) { clearPopupPictureAnchor(&field.m_cloneSlots); }

// Runs one command to completion. The result is true only for sub 6 while the slot is busy; every
// other command, unknown ones included, returns false.
bool runCloneCommand(FieldMap& field, const ScriptCloneCommand& c) {
    CharaCloneSlots& slots = field.m_cloneSlots;
    const std::int32_t id = c.id;
    switch (c.sub) {
    case 0:
    case 1:
        slots.setPoint(id, c.words[0], word(c, 1), word(c, 2), &c.values[3], c.time, c.curve, c.sub == 1);
        break;
    case 2: slots.createPicture(id, c.words[0] != 0); break;
    case 3: slots.releasePicture(id); break;
    case 4: slots.fadeIn(id, c.time, c.curve); break;
    case 5: slots.fadeOut(id, c.time, c.curve); break;
    case 6: return slots.isBusy(id);
    case 7: slots.moveBy(id, word(c, 0), word(c, 1), c.time, c.curve); break;
    // The one command that takes no id: it switches the slots as a whole.
    case 8: slots.setActive(c.words[0] != 0); break;
    case 9:
        slots.setCamera(id, word(c, 0), word(c, 1), word(c, 2), word(c, 3), word(c, 4), word(c, 5), c.time, c.curve);
        break;
    case 10: slots.setPopupOffset(id, word(c, 0), word(c, 1)); break;
    case 11:
        slots.applyFacePreset(id, facePreset(field, slots, id, static_cast<std::int32_t>(c.words[0] & 0xFF)));
        break;
    case 12: slots.setLayer(id, 0, c.text, word(c, 0), word(c, 1)); break;
    case 13: slots.setDrawLayer(id, static_cast<std::int32_t>(c.words[0])); break;
    case 14: slots.copyPicture(id, c.other, c.time, c.curve); break;
    case 15: {
        // The picture's target as the first texture of the effect's node.
        EffectPlayWork* effect = ownedEffect(field, c.other, c.words[1]);
        // Here c.other names the effect's owner and c.words[1] its slot, while id stays the
        // picture. A missing effect, node, slot or target makes the command do nothing.
        EffectNodeWork* node = effect != nullptr ? effect->findNode(c.text) : nullptr;
        const CharaCloneSlot* slot = slots.findOrCreateSlot(id, false);
        if (node != nullptr && slot != nullptr && slot->target != nullptr) {
            node->setOverrideTexture(0, static_cast<Zizuz::PRendering::PTexture2D*>(slot->target->m_texture));
        }
        break;
    }
    case 16:
        slots.applyHeadAngles(id, facePreset(field, slots, id, static_cast<std::int32_t>(c.words[0] & 0xFF)),
                              static_cast<std::int32_t>(c.words[1] & 0xFF), c.time);
        break;
    case 17: slots.setLayer(id, 1, c.text, word(c, 0), word(c, 1)); break;
    case 18: slots.setLayer(id, 2, c.text, word(c, 0), word(c, 1)); break;
    case 19: slots.setLayer(id, 3, c.text, word(c, 0), word(c, 1)); break;
    case 20: slots.setSimpleDraw(id, static_cast<std::int16_t>(c.words[0] != 0 ? 1 : 0)); break;
    case 21: slots.setBlendKind(id, static_cast<std::int32_t>(c.words[0])); break;
    case 22:
        // The id serves as both picture and effect owner, so a negative id picks the application's
        // play slot. The flags are added to those already set before the slot receives the effect;
        // with no effect found, the slot keeps what it had.
        if (EffectPlayWork* effect = ownedEffect(field, id, c.words[0])) {
            effect->playFlags |= kPictureEffectFlags;
            slots.setEffect(id, effect);
        }
        break;
    // This and the yaw command below pass neither time nor curve, unlike the move of sub 7.
    case 23: slots.setPlaceNow(id, word(c, 0), word(c, 1)); break;
    case 24: slots.setYawNow(id, word(c, 0)); break;
    case 25: slots.setLookNode(id, c.text); break;
    default: break;
    }
    return false;
}
