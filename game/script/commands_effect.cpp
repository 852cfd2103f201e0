// The scene scripts' effect command: effect files loaded into numbered data
// slots of the application or a character, played at characters, points or
// the screen into numbered play slots, stopped, waited for, coloured,
// pre-run and asked about.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/objects/object_base.h"
#include "game/objects/object_work.h"
#include "game/script/chara_refs.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/event_control.h"
#include "game/script/script_text.h"
#include "game/script/script_world.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kDegreesToRadians;

namespace ScriptCommands {

namespace {

// Size of the target array in playEffect. When an effect goes to all characters, those found after
// the 256th are left out.
constexpr std::uint32_t kTargetLimit = 256;

// The effect data of a number: application slots 0-31 and 64-183, the
// character's own 32-63, a registered id from 1000 up.
KX3EffectData* effectData(KX3App& app, ScriptFieldMap* field, ScriptCharacter* character, std::uint32_t number) {
    // Numbers 184 to 999 belong to no range and give null. Number 40 needs both a field and a
    // character. A negative number cast to unsigned, such as -1 becoming 4294967295, is looked up
    // as a registered id.
    if (number < 32 || (number >= 64 && number < 184)) {
        return app.getEffectSlot(static_cast<std::int32_t>(number));
    }
    if (number < 64) {
        KX3EffectData** slot = field != nullptr && character != nullptr
                                   ? field->getCharaEffectData(character, static_cast<std::int32_t>(number))
                                   : nullptr;
        // A missing place and an empty place both come back as null, so callers need a single
        // test.
        return slot != nullptr ? *slot : nullptr;
    }
    return number >= 1000 ? app.getEffectMgr().findEffectById(number) : nullptr;
}

// The place of a play slot: the character's 0-25, the application's 50-102.
EffectPlayWork** playSlot(KX3App& app, ScriptFieldMap* field, ScriptCharacter* character, std::uint32_t slot) {
    // Returns the address of the slot rather than its work, so that callers can empty it or have
    // it filled. Slots from 26 up go to the application whatever character is given.
    if (slot < 26) {
        return field != nullptr && character != nullptr
                   ? field->getCharaEffectSlot(character, static_cast<std::int32_t>(slot))
                   : nullptr;
    }
    return app.getScriptEffectSlotPlace(static_cast<std::int32_t>(slot));
}

// A slot of id 0xFFFF is the application's; others the character's.
EffectPlayWork** ownedSlot(KX3App& app, ScriptFieldMap* field, ScriptCharacter* character, std::uint16_t chrId,
                           std::uint32_t slot) {
    // An application request for a slot below 26 gives null, and so does a character id that could
    // not be resolved. A resolved character with slot 60 still reaches the application's place 60,
    // through playSlot.
    if (chrId == 0xFFFF) {
        return slot >= 26 ? app.getScriptEffectSlotPlace(static_cast<std::int32_t>(slot)) : nullptr;
    }
    return character != nullptr ? playSlot(app, field, character, slot) : nullptr;
}

// Compares without regard to case; missing data or a missing name never matches.
bool sameName(const KX3EffectData* data, const char* name) {
    return data != nullptr && name != nullptr && _stricmp(data->name, name) == 0;
}

// Takes degrees and builds Z * Y * X, so for a column vector the X turn acts first. Changing the
// order changes the result as soon as two angles are non-zero.
Matrix4 eulerMatrix(const float degrees[3]) {
    return Matrix4::rotationZ(degrees[2] * kDegreesToRadians) * Matrix4::rotationY(degrees[1] * kDegreesToRadians) *
           Matrix4::rotationX(degrees[0] * kDegreesToRadians);
}

// Operands of one play command. The owner decides whose data and play slot are used, the target
// where the effect appears. startNode keeps its 0 when the command doesn't carry one.
struct EffectPlayOperands {
    std::uint16_t ownerId = 0xFFFF;
    std::int32_t number = 0;
    std::uint16_t targetId = 0xFFFF;
    std::uint32_t flags = 0;
    char node[kNameCapacity] = {};
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {};
    std::uint8_t slot = 0;
    std::int32_t startNode = 0;
};

// The reading order is the layout in the script code, so no read can be moved or left out without
// shifting those after it. Position and scale are typed operands, rotation is three plain floats,
// and withNode adds one more integer at the end.
void readEffectPlay(KX3Script& script, ScriptThread& thread, std::uint32_t& pos, bool withNode, EffectPlayOperands& op) {
    op.ownerId = thread.readCode<std::uint16_t>(pos);
    op.number = typedInt(script, thread, pos);
    op.targetId = thread.readCode<std::uint16_t>(pos);
    op.flags = thread.readCode<std::uint32_t>(pos);
    readTypedOperand(&script, nullptr, nullptr, op.node, sizeof op.node, pos, &thread);
    for (float& v : op.position) {
        v = typedFloat(script, thread, pos);
    }
    readFloats(thread, pos, op.rotation, 3);
    for (float& v : op.scale) {
        v = typedFloat(script, thread, pos);
    }
    op.slot = thread.readCode<std::uint8_t>(pos);
    if (withNode) {
        op.startNode = thread.readCode<std::int32_t>(pos);
    }
}

// The rotation of an armed aim: from the effect's position towards the
// field's current target object, or without one along the character's
// facing, towards a point 1.5 above it at the aim's length.
Matrix4 aimedRotation(ScriptFieldMap& field, ScriptCharacter& character, const Vector3& at, float length) {
    Vector3 aimAt;
    if (float target[3] = {}; field.getTargetObjectPosition(target)) {
        aimAt = Vector3(target[0], target[1], target[2]);
    } else {
        float facing[2] = {0.0f, 1.0f};
        character.getFacing(facing);
        // With the effect at the origin, facing (0, 1) and length 10, the aim point is (0, 1.5,
        // 10) and the direction becomes about (0, 0.148, 0.989).
        aimAt = at + Vector3(0.0f, 1.5f, 0.0f) + Vector3(facing[0], 0.0f, facing[1]) * length;
    }
    const Vector3 forward = aimAt - at;
    // A target at the effect's own position gives no direction, and normalizing a zero vector
    // would be undefined.
    if (Zizuz::Math::length(forward) < 1e-6f) {
        return Matrix4::identity();
    }
    const Vector3 z = Zizuz::Math::normalize(forward);
    Vector3 x = Zizuz::Math::cross(Vector3(0.0f, 1.0f, 0.0f), z);
    // Looking straight up or down makes the cross product vanish, so a fixed x axis steps in. For
    // forward (0, 5, 0) this gives z (0, 1, 0), x (1, 0, 0) and y (0, 0, -1).
    x = Zizuz::Math::length(x) < 1e-6f ? Vector3(1.0f, 0.0f, 0.0f) : Zizuz::Math::normalize(x);
    const Vector3 y = Zizuz::Math::cross(z, x);
    return Matrix4(Vector4(x, 0.0f), Vector4(y, 0.0f), Vector4(z, 0.0f),
                   Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

// A node of an object that a work is bound to: the node's world matrix,
// which the work follows, and where it stands now.
struct NodeBinding {
    // Null means that nothing is bound; playEffect then passes no node matrix on to the manager.
    const Zizuz::PWorldMatrix* world = nullptr;
    Matrix4 now = Matrix4::identity();
};

void reportMissingNode(const char* owner, std::int32_t number, const char* node) {
    frameworkLog(1, "play_effect(%s, %d): node \"%s\" is not found.\n", owner, static_cast<int>(number), node);
}

// The node of the object at the path binds the work; a missing one is
// reported under the owner's name and binds nothing.
bool bindToNode(const ObjectBase* object, const char* node, const char* owner, std::int32_t number,
                NodeBinding& binding) {
    // A null object is treated like a missing node. The binding is written only on success, so
    // after a failure the caller still has its unbound defaults.
    const Zizuz::PScene::PNode* found = object != nullptr ? object->findNodeByPath(node) : nullptr;
    if (found == nullptr || found->getLocalToWorldMatrix() == nullptr) {
        reportMissingNode(owner, number, node);
        return false;
    }
    binding.world = found->getLocalToWorldMatrix();
    binding.now = binding.world->getMatrix().toMatrix4();
    return true;
}

// A map object as the place (target 0xFE05): "*object:node" binds the work
// to a node of the object, any other text names the object. Bits 0x1 and
// 0x4 take the object's position, 0x2 and 0x8 add its rotation.
void placeOnMapObject(ScriptFieldMap& field, const EffectPlayOperands& op, Vector3& at, Matrix4& rotation,
                      NodeBinding& binding) {
    char name[kNameCapacity];
    const char* node = nullptr;
    // "*door:hinge" gives object "door" and node "hinge", and "*door" gives the object alone.
    // Without the star, "door:hinge" as a whole is the object's name. node points into the local
    // name buffer, which the colon splits in two.
    if (op.node[0] == '*') {
        copyBounded(name, sizeof name, op.node + 1);
        if (char* colon = std::strchr(name, ':')) {
            *colon = 0;
            node = colon + 1;
        }
    } else {
        copyBounded(name, sizeof name, op.node);
    }
    const ObjectWork* object = field.findMapObject(name);
    // Without the object, position and rotation stay as the operands gave them, and the effect is
    // still played.
    if (object == nullptr) {
        return;
    }
    // A successful binding ends the placement here, so the object's own position and rotation are
    // not added on top. If the node is missing, the code below places the effect on the object
    // itself.
    if (node != nullptr && bindToNode(object, node, name, op.number, binding)) {
        // With 0x1 or 0x4 set, at remains an offset; otherwise the node's present position turns
        // it into a world position.
        if ((op.flags & 0x5u) == 0) {
            at = at + binding.now.getTranslation();
        }
        return;
    }
    if ((op.flags & 0x5u) != 0) {
        at = at + object->getPosition();
    }
    if ((op.flags & 0xAu) != 0) {
        const Vector3& turn = object->getRotation();
        // The object's turn is in radians and the operand in degrees, so it is converted before
        // the sum. The angles are added axis by axis: 90 from the operand and a quarter turn of
        // the object about the same axis make 180.
        const float degrees[3] = {op.rotation[0] + turn.getX() / kDegreesToRadians,
                                  op.rotation[1] + turn.getY() / kDegreesToRadians,
                                  op.rotation[2] + turn.getZ() / kDegreesToRadians};
        rotation = eulerMatrix(degrees);
    }
}

// A node of an animated scene (target 0xFE14): "scene:node", or the whole
// text as a node of scene 0; bound, or reported under "maya_scene".
void placeOnSceneNode(ScriptFieldMap& field, const EffectPlayOperands& op, Vector3& at, NodeBinding& binding) {
    constexpr std::size_t kSceneDigits = 15;
    std::uint32_t scene = 0;
    const char* node = op.node;
    // "2:arm" means node "arm" of scene 2. Text before the colon that isn't a number makes strtoul
    // return 0, so "x:arm" looks in scene 0. The copy is cut at 15 characters, and the zeroed
    // buffer keeps it terminated.
    if (const char* colon = std::strchr(op.node, ':')) {
        char digits[kSceneDigits + 1] = {};
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(colon - op.node), kSceneDigits);
        std::memcpy(digits, op.node, length);
        scene = static_cast<std::uint32_t>(std::strtoul(digits, nullptr, 10));
        node = colon + 1;
    }
    const Zizuz::PWorldMatrix* world = field.findMayaSceneNode(scene, node);
    if (world == nullptr) {
        reportMissingNode("maya_scene", op.number, node);
        return;
    }
    binding.world = world;
    binding.now = world->getMatrix().toMatrix4();
    if ((op.flags & 0x5u) == 0) {
        at = at + binding.now.getTranslation();
    }
}

// Works in three steps: find the effect data through the owner, collect the targets, then place
// and play the effect once for each target. The owner's slot is used for all of them, not one slot
// per target.
void playEffect(KX3Script& script, ScriptThread& thread, KX3App& app, ScriptFieldMap* field, EffectPlayOperands& op) {
    ScriptCharacter* owner = script.resolveChara(op.ownerId, &thread, 0);
    ScriptCharacter* target = script.resolveChara(op.targetId, &thread, 0);
    bool sizeScaling = false;
    // A negative x scale is a marker, not a size. The scale is reset to 1 here and later
    // multiplied by the size of the target character.
    if (op.scale[0] < 0.0f) {
        sizeScaling = true;
        op.scale[0] = op.scale[1] = op.scale[2] = 1.0f;
    }
    // An owner id that doesn't resolve yields no data, even for a number in the application's
    // range. Only 0xFFFF may do without an owner.
    KX3EffectData* data = op.ownerId == 0xFFFF || owner != nullptr
                              ? effectData(app, field, owner, static_cast<std::uint32_t>(op.number))
                              : nullptr;
    ScriptCharacter* entries[kTargetLimit];
    std::uint32_t count = 0;
    // Target 0xFE11 means all characters of kind 0 whose flag bit 0x1 is clear.
    if (op.targetId == 0xFE11 && field != nullptr) {
        for (std::uint32_t n = 0; n < field->getCharacterCount() && count < kTargetLimit; ++n) {
            ScriptCharacter* c = field->getCharacter(n);
            if (c != nullptr && c->getKind() == 0 && (c->getFlags() & 0x1u) == 0) {
                entries[count++] = c;
            }
        }
    } else {
        // The single entry may be null. It still counts, because the loop then places the effect
        // by the target id: look point, map object, scene node or a general position.
        entries[count++] = (op.flags & 0x8000000u) != 0 ? owner : target;
    }
    const std::int32_t startNode = op.startNode > 0 ? op.startNode : 0;
    KX3EffectMgr& manager = app.getEffectMgr();
    // Bits 0x1 and 0x4: the work takes its parent's position, so the given
    // position is an offset from it.
    const bool relative = (op.flags & 0x5u) != 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        ScriptCharacter* entry = entries[n];
        if (data == nullptr) {
            const KX3EffectMgr::EffectIdEntry* row = nullptr;
            // The id table is searched just to put a name in the message. There is no break, so
            // the last row with this id supplies it.
            for (std::uint32_t k = 0; k < manager.getIdCount(); ++k) {
                if (manager.getIdEntry(k).id == static_cast<std::uint32_t>(op.number)) {
                    row = &manager.getIdEntry(k);
                }
            }
            frameworkLog(1, "%s:%s: play_effect( %s, %s ): not effect data.  effectId:%d\n", imageScriptName(thread),
                         thread.m_functionName, entry != nullptr ? entry->getDisplayName() : "null",
                         row != nullptr ? row->name : "", static_cast<int>(op.number));
            continue;
        }
        // Position, size and rotation start again from the operands for every target, so the
        // offsets and scaling of one character don't carry over to the next.
        Vector3 at(op.position[0], op.position[1], op.position[2]);
        Vector3 size(op.scale[0], op.scale[1], op.scale[2]);
        Matrix4 rotation = eulerMatrix(op.rotation);
        // The entry is the work's parent; a node of it binds the work there.
        ObjectBase* parent = entry != nullptr && field != nullptr ? field->getCharaObject(entry) : nullptr;
        NodeBinding binding;
        if (entry != nullptr) {
            float base[3] = {};
            entry->getPosition(base);
            Vector3 origin(base[0], base[1], base[2]);
            // A node text shorter than four characters is not looked up, and the three words
            // excluded here select placement modes handled further down. If the node isn't found,
            // the character's own position stays the origin.
            if (std::strlen(op.node) >= 4 && std::strcmp(op.node, "camera") != 0 && std::strcmp(op.node, "scrn") != 0 &&
                std::strcmp(op.node, "force_scrn") != 0 &&
                bindToNode(parent, op.node, entry->getDisplayName(), op.number, binding)) {
                origin = binding.now.getTranslation();
            }
            // Scaling comes before the origin is added, as it would otherwise stretch the world
            // position too. Bit 0x100 scales only the offset, by the object's scale, and takes
            // precedence over the size marker.
            if ((op.flags & 0x100u) != 0) {
                const Vector3 scale = parent != nullptr ? parent->getScale() : Vector3(1.0f, 1.0f, 1.0f);
                at = Zizuz::Math::mulPerElem(at, scale);
            } else if (sizeScaling) {
                // A size of 1.5 gives factor 3: the offset (0, 1, 0) becomes (0, 3, 0) and the
                // effect scale 1 becomes 3.
                const float factor = 2.0f * entry->getSize(0);
                at = at * factor;
                size = size * factor;
            }
            if (!relative) {
                at = at + origin;
            }
        } else if (op.targetId == 0xFE06 && field != nullptr) {
            // A look point named by the node text.
            float point[3] = {};
            // An unknown look point leaves the effect at the position from the operands.
            if (field->getLookPointPosition(op.node, point)) {
                at = at + Vector3(point[0], point[1], point[2]);
            }
        } else if (op.targetId == 0xFE05 && field != nullptr) {
            placeOnMapObject(*field, op, at, rotation, binding);
        } else if (op.targetId == 0xFE14 && field != nullptr) {
            placeOnSceneNode(*field, op, at, binding);
        } else {
            float world[4] = {};
            // The position operand is passed in, and the answer replaces at instead of being added
            // to it.
            getCharaPosition(&script, world, nullptr, op.targetId, op.position, nullptr, &thread);
            at = Vector3(world[0], world[1], world[2]);
        }
        // The camera node: at the camera's target, turned with the camera.
        if (std::strcmp(op.node, "camera") == 0 && field != nullptr) {
            float target[3] = {};
            float angles[3] = {};
            if (field->getCameraTargetAndAngles(target, angles)) {
                // Replaces whatever position was worked out above, including the operand's offset.
                // The camera angles are converted to degrees and added to the operand's rotation.
                at = Vector3(target[0], target[1], target[2]);
                const float degrees[3] = {op.rotation[0] + angles[0] / kDegreesToRadians,
                                          op.rotation[1] + angles[1] / kDegreesToRadians,
                                          op.rotation[2] + angles[2] / kDegreesToRadians};
                rotation = eulerMatrix(degrees);
            }
        }
        EffectPlayWork** place = playSlot(app, field, owner, op.slot);
        // Screen effects use x and y as the pixel and ignore z. They leave the loop before the
        // slot is emptied and before an armed aim is used, so the aim stays armed for a later
        // play. The first letter is enough to tell "force_scrn" from "scrn".
        if (std::strcmp(op.node, "scrn") == 0 || std::strcmp(op.node, "force_scrn") == 0) {
            const float pixel[2] = {at.getX(), at.getY()};
            const float scale[3] = {size.getX(), size.getY(), size.getZ()};
            (void)manager.playEffect2DMatrix(place, pixel, op.rotation, scale, data,
                                             op.node[0] == 'f' ? 8192u : 0u, 0, startNode);
            continue;
        }
        // A work still in the slot plays on without its owner's handle.
        if (place != nullptr && *place != nullptr) {
            (*place)->handleSlot = nullptr;
            *place = nullptr;
        }
        // An aim serves one play. It is copied and disarmed before the owner and slot are
        // compared, so a play that doesn't match uses it up as well. With several targets, only
        // the first can be turned by it.
        if (field != nullptr && field->m_effectAim.armed) {
            const ScriptFieldMap::EffectAim aim = field->m_effectAim;
            field->m_effectAim = ScriptFieldMap::EffectAim();
            if (aim.chrId == op.ownerId && aim.slot == op.slot && owner != nullptr) {
                rotation = aimedRotation(*field, *owner, at, aim.length);
            }
        }
        // Bit 0x4000 is added to every play made here, and 0x400 joins it when the script sets
        // 0x1: script flags 0x1 are passed on as 0x4401.
        std::uint32_t flags = op.flags | 0x4000u;
        if ((op.flags & 0x1u) != 0) {
            flags |= 0x400u;
        }
        ObjectBase* actor = field != nullptr && owner != nullptr ? field->getCharaObject(owner) : nullptr;
        // Two objects go in: actor belongs to the owner of the slot, parent to the character the
        // effect is played at. The node matrix is handed over only when a node was bound.
        EffectPlayWork* work = manager.playEffect(place, actor, &at, &rotation, &size, data, startNode, nullptr, parent,
                                                  binding.world != nullptr ? &binding.now : nullptr, flags, 0, 0.0f);
        if (work == nullptr) {
            continue;
        }
        work->bindWorldMatrix(binding.world);
        // The entry's effects are the entry's: its stop-all and queries find them.
        work->owner = parent;
        // A running mini-game may take the work over; otherwise the field's
        // end handler hears its hits.
        if (!app.getMinigameMgr().hookEffect(work) && field != nullptr) {
            field->adoptScriptEffect(work);
        }
    }
}

// Selects the main or the additive colour of a work and hands it the new value, the time converted
// from milliseconds, and the mode.
void setWorkColour(EffectPlayWork& work, bool second, const float rgba[4], std::int32_t ms, std::uint8_t mode) {
    LerpedValue<Vector4>& colour = second ? work.addColour : work.colour;
    colour.set(Vector4(rgba[0], rgba[1], rgba[2], rgba[3]), seconds(ms), mode);
}

// Runs in two passes over the same sub-command: the first switch reads the operands, the second
// acts on them. Reading everything first puts pos behind the command on every path that goes on,
// even when the character or effect is missing.
int effectCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const std::uint8_t sub = thread.readCode<std::uint8_t>(pos);
    std::uint16_t chrId = 0xFFFF;
    std::uint16_t other = 0xFFFF;
    std::uint32_t number = 0;
    std::uint8_t slot = 0;
    std::uint8_t mode = 0;
    std::uint32_t flags = 0;
    std::uint16_t ms = 0;
    float v[4] = {};
    char name[kNameCapacity] = {};
    EffectPlayOperands play;
    // These helpers all advance the shared pos, so the order in which a case calls them is the
    // operand order in the script code.
    auto chr = [&] { chrId = thread.readCode<std::uint16_t>(pos); };
    auto text = [&] { copyBounded(name, sizeof name, thread.readCodeString(pos)); };
    auto u8 = [&] { return thread.readCode<std::uint8_t>(pos); };
    // Operand widths differ between sub-commands: slot numbers in 10 and 11 are one byte, the
    // numbers in 15, 16, 18, 31 and 33 two, and those in 28, 29 and 34 four. Sub-command 35 has no
    // operands, and an unknown one is passed over behind its sub-command byte.
    switch (sub) {
        case 10: chr(); number = u8(); text(); flags = thread.readCode<std::uint32_t>(pos); break;
        case 11: chr(); number = u8(); break;
        case 12: case 36: readEffectPlay(script, thread, pos, sub == 36, play); break;
        case 13: case 14: chr(); slot = u8(); mode = u8(); break;
        case 15: case 16: chr(); number = thread.readCode<std::uint16_t>(pos); mode = u8(); break;
        case 17: chr(); slot = u8(); break;
        case 18: case 31: chr(); number = thread.readCode<std::uint16_t>(pos); break;
        case 19: chr(); slot = u8(); ms = thread.readCode<std::uint16_t>(pos); break;
        case 20: case 21:
            chr();
            slot = u8();
            readFloats(thread, pos, v, 4);
            ms = thread.readCode<std::uint16_t>(pos);
            mode = u8();
            break;
        case 22: case 26: text(); break;
        case 23: chr(); slot = u8(); v[0] = thread.readCode<float>(pos); break;
        case 24: chr(); slot = u8(); other = thread.readCode<std::uint16_t>(pos); break;
        case 25: chr(); slot = u8(); readFloats(thread, pos, v, 2); break;
        case 27: chr(); break;
        case 28: number = thread.readCode<std::uint32_t>(pos); text(); flags = thread.readCode<std::uint32_t>(pos); break;
        case 29: number = thread.readCode<std::uint32_t>(pos); break;
        case 30: chr(); slot = u8(); v[0] = thread.readCode<float>(pos); break;
        case 33: chr(); number = thread.readCode<std::uint16_t>(pos); mode = u8(); break;
        case 34: chr(); number = thread.readCode<std::uint32_t>(pos); text(); break;
        default: break;
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr) {
        return next(thread, pos);
    }
    ScriptFieldMap* field = getFieldMap();
    KX3EffectMgr& manager = app->getEffectMgr();
    // Null stands both for the application's id 0xFFFF and for a character that wasn't found.
    // Cases that treat the two differently have to look at chrId as well.
    ScriptCharacter* character = chrId != 0xFFFF ? script.resolveChara(chrId, &thread, 0) : nullptr;
    ObjectBase* object = field != nullptr && character != nullptr ? field->getCharaObject(character) : nullptr;
    // Reads the slot afresh at each call and returns null when the place is missing or empty.
    auto work = [&]() -> EffectPlayWork* {
        EffectPlayWork** place = ownedSlot(*app, field, character, chrId, slot);
        return place != nullptr ? *place : nullptr;
    };
    switch (sub) {
        case 10: {
            // The owner tag is the function that asked; flags bit 0 loads at once.
            const char* owner = thread.m_functionName[0] != '\0' ? thread.m_functionName : "-";
            // A character accepts only numbers 32 to 63 and the application only the others, so a
            // request for number 10 on a character loads nothing. Application slots from 64 up are
            // also marked with the event control.
            if (chrId != 0xFFFF) {
                if (ObjectBase* target = character != nullptr ? character->asObject() : nullptr;
                    target != nullptr && number >= 32 && number < 64) {
                    (void)app->loadEffectSlot(target, static_cast<std::int32_t>(number), name,
                                              static_cast<std::int32_t>(flags), owner);
                }
            } else if (number < 32 || number >= 64) {
                (void)app->loadEffectSlot(nullptr, static_cast<std::int32_t>(number), name,
                                          static_cast<std::int32_t>(flags), owner);
                // An event's own effects go when the event is finalised.
                if (EventControl* control = field != nullptr ? field->getSkipControl() : nullptr;
                    control != nullptr && number >= 64) {
                    control->markEffectSlot(nullptr, number);
                }
            }
            break;
        }
        case 11:
            // The script releases the slot itself here, so the mark set at loading is taken back
            // first.
            if (chrId == 0xFFFF) {
                if (EventControl* control = field != nullptr ? field->getSkipControl() : nullptr) {
                    control->unmarkEffectSlot(nullptr, number);
                }
            }
            if (chrId != 0xFFFF) {
                KX3EffectData** data = character != nullptr && field != nullptr
                                           ? field->getCharaEffectData(character, static_cast<std::int32_t>(number))
                                           : nullptr;
                // The place is emptied after the release, so that later lookups of this number
                // find null instead of a pointer to released data.
                if (data != nullptr && *data != nullptr) {
                    manager.releaseEffectFile(*data, true);
                    *data = nullptr;
                }
            } else {
                app->releaseEffectSlot(nullptr, static_cast<std::int32_t>(number));
            }
            break;
        case 12: case 36: playEffect(script, thread, *app, field, play); break;
        case 13: case 14: {
            EffectPlayWork** place = ownedSlot(*app, field, character, chrId, slot);
            if (place != nullptr && *place != nullptr) {
                // The link is cut on both sides before the work is ended: the work forgets its
                // slot and the slot forgets the work. The slot can then take a new effect without
                // the old work reaching into it. Mode 1 stops the work, other modes let the
                // manager finish it.
                EffectPlayWork* playing = *place;
                playing->handleSlot = nullptr;
                *place = nullptr;
                if (mode == 1) {
                    manager.stopEffect(playing, true);
                } else {
                    manager.finishEffect(playing);
                }
            }
            break;
        }
        case 15: case 16:
            if (KX3EffectData* data = effectData(*app, field, character, number)) {
                // The field is told to drop the data before the manager stops the works that play
                // it.
                if (field != nullptr) {
                    field->dropEffectData(data);
                }
                manager.stopEffectsOfData(data, mode == 1);
            }
            break;
        case 17:
            // Waits by returning 0 without next(), so the thread's offset stays on this command
            // and it is evaluated again. Slots from 26 up are not waited for.
            if (slot < 26) {
                if (EffectPlayWork* playing = work(); playing != nullptr && playing->isPlaying(false)) {
                    return 0;
                }
            }
            break;
        case 18:
            // Waits for the data rather than for a slot. No object is passed, so the question
            // isn't narrowed to one character, unlike in sub-command 31.
            if (KX3EffectData* data = effectData(*app, field, character, number);
                data != nullptr && manager.isEffectPlaying(data, nullptr, false)) {
                return 0;
            }
            break;
        case 19:
            // Runs the work forward by the given time at once; an empty slot is ignored.
            if (EffectPlayWork* playing = work()) {
                playing->advance(seconds(ms));
            }
            break;
        case 20: case 21:
            if (EffectPlayWork* playing = work()) {
                setWorkColour(*playing, sub == 21, v, ms, mode);
            }
            break;
        case 22:
            if (field != nullptr) {
                // A name of at most one character is passed on as null instead of as a name.
                field->stopMapEffects(std::strlen(name) <= 1 ? nullptr : name);
            }
            break;
        case 23:
            if (field != nullptr) {
                // Only stores the aim. The next non-screen play that reaches its aim step consumes
                // it, and arming again before that replaces the earlier one.
                field->m_effectAim = {true, chrId, slot, v[0]};
            }
            break;
        case 24:
            // Works for a character's slots 0 to 25 only. The playing work and the second
            // character's object must both exist, otherwise nothing is added.
            if (slot < 26 && character != nullptr && field != nullptr) {
                ScriptCharacter* added = script.resolveChara(other, &thread, 0);
                ObjectBase* addedObject = added != nullptr ? field->getCharaObject(added) : nullptr;
                if (EffectPlayWork* playing = work(); playing != nullptr && addedObject != nullptr) {
                    (void)playing->addTarget(addedObject);
                }
            }
            break;
        case 25:
            if (EffectPlayWork* playing = work()) {
                playing->shaderValues[0] = v[0];
                playing->shaderValues[1] = v[1];
            }
            break;
        case 26:
            if (field != nullptr) {
                field->replayMapEffect(name);
            }
            break;
        case 27:
            if (character != nullptr && field != nullptr) {
                field->stopCharaEffects(character);
            }
            break;
        case 28: (void)manager.loadEffectFileWidtId(number, name); break;
        case 29: manager.releaseEffectById(number); break;
        case 30:
            // Limited to a character's own slots, so a request with id 0xFFFF has no effect.
            if (slot < 26 && character != nullptr) {
                if (EffectPlayWork* playing = work()) {
                    playing->drawValue = v[0];
                }
            }
            break;
        case 31: {
            KX3EffectData* data = effectData(*app, field, character, number);
            // The answer is 1 only if this character's object is playing the data. An unknown
            // character or an empty data slot gives 0.
            script.m_intResult = data != nullptr && object != nullptr && manager.isEffectPlaying(data, object, true) ? 1 : 0;
            break;
        }
        case 33:
            // The object is required, so an unresolved character changes nothing.
            if (KX3EffectData* data = effectData(*app, field, character, number); data != nullptr && object != nullptr) {
                manager.setEffectsVisible(mode != 0, data, object);
            }
            break;
        case 34:
            // Tells whether the slot holds the effect file of this name; an empty slot answers 0.
            script.m_intResult = sameName(effectData(*app, field, character, number), name) ? 1 : 0;
            break;
        case 35:
            // Clears two fixed ranges of the application, play slots 83 to 92 and data slots 174
            // to 183. Works are first detached from their slots, and those still playing are
            // stopped.
            for (std::int32_t n = 83; n <= 92; ++n) {
                EffectPlayWork** place = app->getScriptEffectSlotPlace(n);
                if (place != nullptr && *place != nullptr) {
                    EffectPlayWork* playing = *place;
                    playing->handleSlot = nullptr;
                    *place = nullptr;
                    if (playing->isPlaying(false)) {
                        manager.stopEffect(playing, true);
                    }
                }
            }
            // Stops the remaining works of each data slot, including those no play slot points to
            // any more. The data is not released here.
            for (std::int32_t n = 174; n <= 183; ++n) {
                if (KX3EffectData* data = app->getEffectSlot(n)) {
                    if (field != nullptr) {
                        field->dropEffectData(data);
                    }
                    manager.stopEffectsOfData(data, true);
                }
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

// One opcode of the scene table serves all effect sub-commands; the byte behind the line word
// tells them apart.
void registerEffectCommands(ScriptCommand* scene) { scene[50] = effectCommand; }

}  // namespace ScriptCommands
