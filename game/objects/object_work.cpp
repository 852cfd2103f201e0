// Map objects: their names, flags and placement.
#include "game/objects/object_work.h"

#include <cstring>

namespace {

void copyBounded(char* out, std::uint32_t length, const char* text) {
    if (text == nullptr) {
        out[0] = '\0';
        return;
    }
    std::strncpy(out, text, length);
    out[length] = '\0';
}

}  // namespace

ObjectWork::ObjectWork(const char* asset, const char* name, std::uint32_t flags) {
    m_kind = kKindMapObject;
    m_option2 = 1;
    m_stateBits = flags;
    char model[kAssetNameLength + 1];
    copyBounded(model, kAssetNameLength, asset);
    setModelName(model);
    copyBounded(m_name, kNameLength, name);
    m_role = std::strncmp(m_modelName, "M_", 2) == 0 || std::strcmp(m_name, "map") == 0 ? kRoleMapModel
                                                                                          : kRoleMapObject;
    m_slotCount = 2;
    m_blendChannels = 1;
}

void ObjectWork::setPlacement(const float position[3], const float rotation[3], const float scale[3]) {
    setPosition(Zizuz::Math::Vector3(position[0], position[1], position[2]));
    setRotation(Zizuz::Math::Vector3(rotation[0], rotation[1], rotation[2]));
    setScale(Zizuz::Math::Vector3(scale[0], scale[1], scale[2]));
}

void ObjectWork::hideAllNodes() {
    m_nodesHidden = true;
    setMeshVisible(nullptr, 0, 1);
}
