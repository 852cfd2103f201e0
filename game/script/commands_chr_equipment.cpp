// Scene commands that change what a character or map object carries and
// shows: equipment hung on named nodes (attach_equip), characters and map
// objects attached to each other's nodes with their joint controllers and IK
// joints (attach_chr), and meshes, node flags and extra nodes
// (chr_mesh_node). None of them waits; a missing object leaves the command
// without effect after its operands.
#include <cstdint>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/missions/field_windows.h"
#include "game/missions/minimap_work.h"
#include "game/objects/object_work.h"
#include "game/script/command_constants.h"
#include "game/script/command_support.h"
#include "game/script/script_world.h"

using Zizuz::Math::kDegreesToRadians;

namespace ScriptCommands {

namespace {

// Goes to attachEquip together with the kind below for equipment hung by this command, whatever
// the asset; the script's operands carry neither value.
constexpr std::uint16_t kScriptEquipId = 9999;
constexpr std::uint16_t kScriptEquipKind = 255;

// Null passes straight through, so callers can wrap resolveChara or getPartnerObject directly and
// test the result once.
ObjectBase* objectOf(ScriptCharacter* c) { return c != nullptr ? c->asObject() : nullptr; }

// Without a field map the result is null, which callers handle just like an object that is
// missing.
ObjectBase* mapObject(const char* name) {
    ScriptFieldMap* field = getFieldMap();
    return field != nullptr ? field->findMapObject(name) : nullptr;
}

// The nine floats of the code: translation, three angles in degrees (the
// third about X, the second about Y, the first about Z), then the scale. A
// point is scaled, turned, then moved.
struct AttachTransform {
    // All zero until read() runs, the scale included, so matrix() on an unread transform would
    // collapse every point onto the origin. Both commands call read() before matrix().
    float values[9] = {};

    // Takes the floats in code order and moves pos past all nine, so the position handed to next()
    // afterwards lies behind the transform.
    void read(ScriptThread& thread, std::uint32_t& pos) {
        for (float& value : values) {
            value = thread.readCode<float>(pos);
        }
    }
    Zizuz::Math::Matrix4 matrix() const {
        using Zizuz::Math::Vector3;
        Zizuz::Math::Matrix4 out;
        // The angle operands go in reversed: values[5] fills X, values[4] Y and values[3] Z.
        // Operands 90, 0, 0 therefore give (0, 0, pi/2), a quarter turn about Z and not about X.
        composeTransform(out, Vector3(values[0], values[1], values[2]),
                         Vector3(values[5] * kDegreesToRadians, values[4] * kDegreesToRadians,
                                 values[3] * kDegreesToRadians),
                         Vector3(values[6], values[7], values[8]));
        return out;
    }
};

// Every sub has the same operand layout, so all of it is read up front, even the transform that
// only subs 0 and 5 use. Each exit can then pass next() a position behind the operands. The sub
// hangs equipment (0, 5), takes it off (1), moves it (2) or answers a query in m_intResult (3, 4).
int attachEquipCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    const char* asset = thread.readCodeString(pos);
    const char* node = thread.readCodeString(pos);
    AttachTransform transform;
    transform.read(thread, pos);
    ScriptFieldMap* field = getFieldMap();
    // Tested after the last read and before the first use, so operands from a faulted read never
    // reach the field map or the character lookup.
    if (thread.m_codeFault || field == nullptr) {
        return next(thread, pos);
    }
    ScriptCharacter* c = script.resolveChara(id, &thread, 0);
    // The queries leave here as well: with no character, subs 3 and 4 keep whatever m_intResult
    // held before.
    if (c == nullptr) {
        return next(thread, pos);
    }
    switch (sub) {
        case 0:
        case 5: {
            // The same asset already at the node is left as it hangs. A repeated command with a
            // different transform therefore does not move it; the script has to take it off first.
            if (field->hasEquip(c, node, asset)) {
                frameworkLog(2, "attach_equip %.71s %s %s 既にアタッチ済み\n", c->getDisplayName(), node, asset);
                break;
            }
            // Whatever else hangs at the node comes off before the new asset goes on, so this
            // command does not stack two pieces at one node.
            field->detachEquipAt(c, node);
            const Zizuz::PMatrix4 matrix(transform.matrix());
            (void)field->attachEquip(c, node, asset, kScriptEquipId, kScriptEquipKind, matrix.m_elements);
            break;
        }
        case 1:
            // An empty asset clears the node whatever hangs there. A named asset must be the one
            // at the node; otherwise nothing is removed and the mismatch is logged.
            if (asset[0] == '\0' || field->hasEquip(c, node, asset)) {
                field->detachEquipAt(c, node);
            } else {
                frameworkLog(1, "detach_equip ノード %s に %s は付いていません。キャラ(%s)(%d)\n", node, asset,
                             c->getDisplayName(), static_cast<int>(c->getId()));
            }
            break;
        // The asset operand names the node the equipment leaves.
        case 2: field->moveEquip(c, asset, node); break;
        // Both queries answer through m_intResult: here the id found at the node, below 1 or 0 for
        // whether this very asset hangs there.
        case 3: script.m_intResult = field->getEquipId(c, node); break;
        case 4: script.m_intResult = field->hasEquip(c, node, asset) ? 1 : 0; break;
        default: break;
    }
    return next(thread, pos);
}

// The child leaves whatever holds it, then hangs at the parent's node.
void reattach(ObjectBase* child, ObjectBase* parent, const char* childNode, const char* parentNode,
              std::uint8_t flag) {
    // Checked before the detach, so a missing new parent leaves the child hanging where it was
    // instead of dropping it loose.
    if (child == nullptr || parent == nullptr) {
        return;
    }
    // The old parent may be the new one too. The child is then taken off and hung again, which is
    // how a script changes nodes or flag on the same parent.
    if (ObjectBase* old = child->getParent()) {
        ObjectBase::detachObject(child, old);
    }
    child->attachToParent(parent, childNode, parentNode, flag);
}

// The parent is looked up from the child, so the script need not name it. A child that hangs
// nowhere is left alone.
void detachFromParent(ObjectBase* child) {
    if (child != nullptr && child->getParent() != nullptr) {
        ObjectBase::detachObject(child, child->getParent());
    }
}

// The IK joint at the node fades in (positive rate) or out over the
// seconds, at once for 0; a joint fading out starts a fade in afresh.
void fadeIkJoint(ObjectBase* object, const char* node, float seconds, bool in) {
    FDaeController* model = object != nullptr ? object->getModel() : nullptr;
    FDaeIkJoint* joint = model != nullptr ? model->findIkJoint(node) : nullptr;
    // The joint must carry exactly this goal name, compared with case. A joint that findIkJoint
    // returns under another goal name is not touched.
    if (joint == nullptr || std::strcmp(joint->getGoalName(), node) != 0) {
        return;
    }
    // A target near zero means the joint is off or on its way out, so it starts over. A joint
    // already heading in skips the reset and keeps its progress, taking only the new seconds. The
    // hold time has to be cleared after reset(), not before, because reset() sets it.
    if (in && joint->m_blend.target < 0.00001f) {
        joint->reset();
        // The reset's hold would make the new fade instant.
        joint->m_holdTime = 0.0f;
    }
    joint->setEnabled(in, seconds);
}

// Works in two passes over the sub: the first switch reads that sub's operands, the second acts on
// them, with the fault check between. A new sub needs a case in both, and its reads must match the
// script's layout exactly, or next() gets a wrong position.
int attachChrCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    // Operands that a sub does not read keep these defaults: no character, empty strings rather
    // than null, and zero for the flag and the seconds.
    std::uint16_t first = kNoCharacter;
    std::uint16_t second = kNoCharacter;
    const char* name = "";
    const char* node1 = "";
    const char* node2 = "";
    std::uint8_t flag = 0;
    float seconds = 0.0f;
    AttachTransform transform;
    switch (sub) {
        case 0:
            // The child comes first, then the parent, and the node names follow in the same order.
            first = thread.readCode<std::uint16_t>(pos);
            second = thread.readCode<std::uint16_t>(pos);
            node1 = thread.readCodeString(pos);
            node2 = thread.readCodeString(pos);
            flag = thread.readCode<std::uint8_t>(pos);
            break;
        case 1:
        case 2:
            first = thread.readCode<std::uint16_t>(pos);
            second = thread.readCode<std::uint16_t>(pos);
            break;
        case 3:
            first = thread.readCode<std::uint16_t>(pos);
            transform.read(thread, pos);
            break;
        case 10:
        case 12:
            // Subs 10 and 12 share this layout, with the character's node before the map object's.
            // Which of the two becomes the child is decided in the second switch.
            first = thread.readCode<std::uint16_t>(pos);
            name = thread.readCodeString(pos);
            node1 = thread.readCodeString(pos);
            node2 = thread.readCodeString(pos);
            flag = thread.readCode<std::uint8_t>(pos);
            break;
        case 11: first = thread.readCode<std::uint16_t>(pos); break;
        // The only sub without a character operand; the map object's name stands alone.
        case 13: name = thread.readCodeString(pos); break;
        case 50:
        case 51:
            first = thread.readCode<std::uint16_t>(pos);
            name = thread.readCodeString(pos);
            break;
        case 254:
        case 255:
            first = thread.readCode<std::uint16_t>(pos);
            name = thread.readCodeString(pos);
            seconds = thread.readCode<float>(pos);
            break;
        default: break;
    }
    if (thread.m_codeFault) {
        return next(thread, pos);
    }
    // The condition groups as (sub is not 13 and first is set), so a missing id is never looked
    // up. Subs that read no first operand end up with a null character and a null child.
    ScriptCharacter* c = sub != 13 && first != kNoCharacter ? script.resolveChara(first, &thread, 0) : nullptr;
    ObjectBase* child = objectOf(c);
    switch (sub) {
        case 0: reattach(child, objectOf(script.resolveChara(second, &thread, 0)), node1, node2, flag); break;
        case 1: ObjectBase::detachObject(child, objectOf(script.resolveChara(second, &thread, 0))); break;
        case 2: {
            const ObjectBase* parent = objectOf(script.resolveChara(second, &thread, 0));
            // Gives 1 only when both objects exist and the child has an attachment to this parent;
            // a missing character answers 0 and not an error.
            script.m_intResult = child != nullptr && parent != nullptr && child->findAttachment(parent) != nullptr;
            break;
        }
        case 3:
            // Needs a child that is attached already. The new offset replaces the old one outright
            // instead of adding to it, and the model matrix is updated after the store so that it
            // can take the offset in.
            if (child != nullptr && child->getAttachBinding() != nullptr) {
                child->getAttachBinding()->m_offset = transform.matrix();
                child->updateModelMatrix(1);
            }
            break;
        // The map object is looked up only when the character exists. Here the character is the
        // child; in sub 12 the roles are swapped.
        case 10: reattach(child, child != nullptr ? mapObject(name) : nullptr, node1, node2, flag); break;
        case 11: detachFromParent(child); break;
        // The map object hangs at the character: node 2 is its own node.
        case 12: reattach(child != nullptr ? mapObject(name) : nullptr, child, node2, node1, flag); break;
        case 13: detachFromParent(mapObject(name)); break;
        case 50:
        case 51:
            // Tests the character and not the child object, because setJointEnabled is called on
            // the character. Sub 50 enables the joint, 51 disables it.
            if (c != nullptr) {
                c->setJointEnabled(name, sub == 50);
            }
            break;
        case 254:
        // Sub 254 fades in and 255 fades out.
        case 255: fadeIkJoint(child, name, seconds, sub == 254); break;
        default: break;
    }
    return next(thread, pos);
}

// The character, or the map object the target string names.
ObjectBase* meshTarget(ScriptCharacter* c, const char* target) {
    // An existing character wins and the target string is then ignored. An id that resolves to
    // nothing falls back to the string, so the command may still reach a map object.
    if (ObjectBase* object = objectOf(c)) {
        return object;
    }
    return target[0] != '\0' ? mapObject(target) : nullptr;
}

// Shown or hidden, and remembered so that a visibility reset keeps it.
void showMesh(ObjectBase* object, const char* mesh, bool show) {
    // Both calls get the same value, 1 for shown and 0 for hidden; keepNodeHidden does not take
    // the inverse.
    object->setMeshVisible(mesh, show ? 1 : 0, 1);
    object->keepNodeHidden(mesh, show ? 1 : 0);
}

// A given id confines the command to that character: if it is missing, nothing happens and the
// target is not tried as a map object, unlike in meshTarget. Without an id, the target selects all
// map objects, the minimap or one named object.
void meshVisibility(ScriptCharacter* c, std::uint16_t id, const char* target, const char* mesh, bool show) {
    ScriptFieldMap* field = getFieldMap();
    if (id != kNoCharacter) {
        // The "face" target is the face double alone, not remembered: the
        // double's model is made again with the character's.
        ObjectBase* face = c != nullptr && std::strcmp(target, "face") == 0 ? objectOf(c->getPartnerObject()) : nullptr;
        // With target "face" but no face double, the test fails and the change goes to the
        // character itself, where it is remembered.
        if (face != nullptr) {
            face->setMeshVisible(mesh, show ? 1 : 0, 1);
        } else if (ObjectBase* object = objectOf(c)) {
            showMesh(object, mesh, show);
        }
        return;
    }
    // Only the targets below need the field map; the character branch above works without one.
    if (field == nullptr) {
        return;
    }
    // Reaches every map object and passes over empty slots. The mesh operand is not used here, and
    // the change is not remembered, since showMesh is bypassed.
    if (std::strcmp(target, "__map__") == 0) {
        for (std::uint32_t n = 0; n < field->getMapObjectCount(); ++n) {
            if (ObjectWork* object = field->getMapObject(n)) {
                object->setMeshVisible("", show ? 1 : 0, 1);
            }
        }
    } else if (std::strcmp(target, "__mmp__") == 0) {
        // The settings and the live minimap work are told separately, so either one may be absent
        // without holding back the other.
        if (FieldMinimapSettings* minimap = field->getMinimap()) {
            minimap->setMeshVisible(mesh, show);
        }
        if (MinimapWork* work = field->getMinimapWork()) {
            work->showAreaByName(mesh, show);
        }
    } else if (ObjectBase* object = field->findMapObject(target)) {
        showMesh(object, mesh, show);
    }
}

// Sub, id and target open every layout; the rest depends on the sub. Sub 0 finds its own target,
// sub 4 accepts only a character, and the others go through meshTarget, with the minimap taking
// precedence in subs 1 and 2.
int chrMeshNodeCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    const auto id = thread.readCode<std::uint16_t>(pos);
    const char* target = thread.readCodeString(pos);
    const char* name = "";
    const char* parent = "";
    std::uint8_t value = 0;
    switch (sub) {
        case 0:
        case 1:
        case 2:
        case 3:
            // Sub 3 has no use for the name, but it must still be read so that value comes from
            // the right place.
            name = thread.readCodeString(pos);
            value = thread.readCode<std::uint8_t>(pos);
            break;
        case 4:
            // The script gives the new node's name before the parent's, the reverse of the order
            // addLocatorNode takes.
            name = thread.readCodeString(pos);
            parent = thread.readCodeString(pos);
            break;
        case 5: name = thread.readCodeString(pos); break;
        default: break;
    }
    if (thread.m_codeFault || sub > 5) {
        return next(thread, pos);
    }
    ScriptCharacter* c = id != kNoCharacter ? script.resolveChara(id, &thread, 0) : nullptr;
    ScriptFieldMap* field = getFieldMap();
    // Depends on the target alone, not on the id: with "__mmp__" and a minimap present, subs 1 and
    // 2 change the minimap even if a character was given. Without a minimap they fall back to the
    // object found by meshTarget.
    FieldMinimapSettings* minimap = field != nullptr && std::strcmp(target, "__mmp__") == 0 ? field->getMinimap() : nullptr;
    ObjectBase* object = sub != 0 && sub != 4 ? meshTarget(c, target) : nullptr;
    switch (sub) {
        case 0: meshVisibility(c, id, target, name, value != 0); break;
        case 1:
            if (minimap != nullptr) {
                minimap->setNodeFlag(name, value);
                // A non-null minimap implies a non-null field, so field needs no test of its own.
                // The work is reached only when the settings exist, unlike in sub 0.
                if (MinimapWork* work = field->getMinimapWork()) {
                    work->setAreaFlagsByName(name, value);
                }
            } else if (object != nullptr) {
                object->setNodeFlag(name, value);
            }
            break;
        case 2:
            if (minimap != nullptr) {
                minimap->resetNodeFlag(name, value);
                if (MinimapWork* work = field->getMinimapWork()) {
                    work->clearAreaFlagsByName(name, value);
                }
            } else if (object != nullptr) {
                object->resetNodeFlag(name, value);
            }
            break;
        case 3:
            if (object != nullptr) {
                // Any nonzero value is passed on as 1.
                object->setOption2(value != 0 ? 1 : 0);
            }
            break;
        case 4:
            // Refused while the character's asset loads are queued; the
            // model controller refuses short and taken names itself.
            if (ObjectBase* own = objectOf(c); own != nullptr && !own->isDeferringPackageLoads()) {
                (void)own->addLocatorNode(parent, name);
            }
            break;
        case 5:
            // Removal also works on a map object named by the target, while adding in sub 4 is for
            // characters only.
            if (object != nullptr) {
                object->removeLocatorNode(name);
            }
            break;
        default: break;
    }
    return next(thread, pos);
}

}  // namespace

// The indexes are the command numbers used by the script code, so they cannot be changed freely.
// The table must reach at least index 138; other slots are left untouched.
void registerChrEquipmentCommands(ScriptCommand* scene) {
    scene[42] = chrMeshNodeCommand;
    scene[48] = attachEquipCommand;
    scene[138] = attachChrCommand;
}

}  // namespace ScriptCommands
