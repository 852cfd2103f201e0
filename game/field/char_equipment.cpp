// The character's equipment: the models worn at its nodes, kept in
// attachment order, found by model or node name, shown and hidden by kind,
// advanced and coloured with the character, and the packages it holds for
// them.
#include <cstring>

#include "framework/animation/dae_objects.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_shared_helpers.h"

namespace {

// Keeps a list of equip objects that the character owns and hands its own time, colours and
// visibility down to them. Removal can leave a null slot so that indices stay valid, which is why
// the loops over the list test an entry before using it. The finders return the first match in
// list order, or null, and what they return is a borrowed pointer that dies with its entry.
constexpr std::uint16_t kEveryKind = 255;

}  // namespace

// On success the list owns the object, since removal deletes it. On false, for a null object or a
// failed push, it still belongs to the caller.
bool CharWork::addEquipment(EquipObject* object) {
    return object != nullptr && m_equipment.pushBack(object) == Zizuz::ZE_RESULT_NO_ERROR;
}

void CharWork::removeEquipmentAt(std::uint32_t n, bool compact) {
    if (n >= m_equipment.count()) {
        return;
    }
    if (EquipObject* object = m_equipment[n]) {
        // The node handle is read from the object, so it has to leave the model before the object
        // is deleted.
        if (m_model != nullptr && object->getAttachPoint() != nullptr) {
            (void)m_model->removeNodeHandle(object->getAttachPoint());
        }
        delete object;
        m_equipment[n] = nullptr;
    }
    if (compact) {
        FDaeObjects::removeSwapLast(m_equipment, n);
    }
}

void CharWork::releaseEquipment() {
    // Slots are nulled rather than compacted here, so count() stays put and n reaches every entry;
    // the reset afterwards drops the empty slots.
    for (std::uint32_t n = 0; n < m_equipment.count(); ++n) {
        removeEquipmentAt(n, false);
    }
    m_equipment.reset();
}

EquipObject* CharWork::findEquipmentByModel(const char* modelName) const {
    for (EquipObject* object : m_equipment) {
        if (object != nullptr && sameNoCase(object->getModelName(), modelName)) {
            return object;
        }
    }
    return nullptr;
}

EquipObject* CharWork::findEquipmentByNode(const char* nodeName) const {
    for (EquipObject* object : m_equipment) {
        if (object != nullptr && sameNoCase(object->getAttachPointName(), nodeName)) {
            return object;
        }
    }
    return nullptr;
}

ObjectBase* CharWork::findAttachedAt(const char* nodeName) const { return findEquipmentByNode(nodeName); }

// The node name is matched through sameNoCase, but the model has to equal the asset name exactly.
// A null modelName accepts whatever hangs at the node.
EquipObject* CharWork::findEquipment(const char* nodeName, const char* modelName) const {
    for (EquipObject* object : m_equipment) {
        if (object != nullptr && sameNoCase(object->getAttachPointName(), nodeName) &&
            (modelName == nullptr || std::strcmp(object->getAssetName(), modelName) == 0)) {
            return object;
        }
    }
    return nullptr;
}

void CharWork::showEquipmentOfKind(bool show, std::uint16_t kind) {
    for (CharWork* character = this; character != nullptr; character = character->m_subCharacter) {
        for (EquipObject* object : character->m_equipment) {
            // Kind 255 matches every object, whatever its own slot kind.
            if (object != nullptr && (kind == kEveryKind || object->m_slotKind == kind)) {
                object->m_hiddenByName = show ? 0 : 1;
                object->setMeshVisible("", show ? 1 : 0, 1);
            }
        }
    }
}

void CharWork::refreshMaterials(std::uint8_t flags, bool skipHandPoints) {
    // Without a model of its own the character refreshes no equipment either.
    if (m_model == nullptr) {
        return;
    }
    refreshNodeMaterials(flags, m_model, m_model->getRootNode(), true);
    for (EquipObject* object : m_equipment) {
        FDaeController* model = object != nullptr ? object->getModel() : nullptr;
        if (model == nullptr) {
            continue;
        }
        const char* point = object->getAttachPointName();
        if (skipHandPoints && (std::strcmp(point, "R_hand_point") == 0 || std::strcmp(point, "L_hand_point") == 0)) {
            continue;
        }
        refreshNodeMaterials(flags, model, model->getRootNode(), true);
    }
}

std::uint32_t CharWork::requestAsset(const char* name, std::int32_t value) {
    // A null or empty name loads nothing and gives 0.
    return name != nullptr && name[0] != '\0' ? loadPackage(name, value, -1) : 0;
}

void CharWork::releaseAssetRef(const char* name) {
    if (name != nullptr && name[0] != '\0') {
        unloadPackage(name, 0, 1);
    }
}

void CharWork::updateEquipment(float dt) {
    for (EquipObject* object : m_equipment) {
        if (object != nullptr) {
            object->update(dt, -1);
        }
    }
}

void CharWork::updateEquipmentColours(float dt) {
    // The character's colour times its multiplier; its additive plus its offset.
    const Zizuz::Math::Vector4& c = m_colour.current;
    // Each channel is a plain product: a current red of 0.5 with a scale of 0.5 gives 0.25.
    const Zizuz::Math::Vector4 colour(c.getX() * m_colourScale.getX(), c.getY() * m_colourScale.getY(),
                                      c.getZ() * m_colourScale.getZ(), c.getW() * m_colourScale.getW());
    const Zizuz::Math::Vector3 additive = m_addColour.current + m_colourOffset;
    for (EquipObject* object : m_equipment) {
        if (object == nullptr) {
            continue;
        }
        // An object with its own colour is not overwritten, but its updateColors below still runs
        // so that its fades go on.
        if (object->m_ownColour == 0) {
            object->setColor(colour, 0.0f, 0);
            object->setAddColor(additive, 0.0f, 0);
        }
        (void)object->updateColors(dt);
    }
}
