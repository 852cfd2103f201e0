#include "game/objects/object_work.h"

#include <cstring>

#include "framework/core/math_helpers.h"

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
    m_flags = flags;
    copyBounded(m_assetName, kAssetNameLength, asset);
    copyBounded(m_name, kNameLength, name);
    m_mainModel = std::strncmp(m_assetName, "M_", 2) == 0 || std::strcmp(m_name, "map") == 0;
}

void ObjectWork::setPlacement(const float position[3], const float rotation[3], const float scale[3]) {
    std::memcpy(m_position, position, sizeof m_position);
    std::memcpy(m_rotation, rotation, sizeof m_rotation);
    std::memcpy(m_scale, scale, sizeof m_scale);
}

void ObjectWork::rebuildModelMatrix() {
    FMath::Matrix4 m;
    composeTransform(m, FMath::Vector3(m_position[0], m_position[1], m_position[2]),
                     FMath::Vector3(m_rotation[0], m_rotation[1], m_rotation[2]),
                     FMath::Vector3(m_scale[0], m_scale[1], m_scale[2]));
    for (int c = 0; c < 4; ++c) {
        const FMath::Vector4 column = m.getCol(c);
        for (int r = 0; r < 4; ++r) {
            m_modelMatrix[c * 4 + r] = column[r];
        }
    }
    ++m_matrixBuilds;
}
