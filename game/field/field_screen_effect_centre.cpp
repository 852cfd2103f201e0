// Where the application's radial blur centres on the field: a world point
// or a character as the field camera sees it.
#include <cmath>

#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

// A target id with this value says that the point is already in world space; other ids are looked
// up as characters.
constexpr std::uint16_t kWorldPoint = 0xFE05;

// Through the camera's view-projection (row vectors), divided by w.
bool project(const Zizuz::PCamera& camera, const float point[3], float centre[2]) {
    // The translation sits in elements 12 to 15, so each sum takes every fourth element. The depth
    // sum is left out, since only x and y are needed: x = 2 with w = 4 gives 0.5.
    const float* m = reinterpret_cast<const float*>(&camera.m_viewProjectionMatrix);
    const float x = point[0] * m[0] + point[1] * m[4] + point[2] * m[8] + m[12];
    const float y = point[0] * m[1] + point[1] * m[5] + point[2] * m[9] + m[13];
    const float w = point[0] * m[3] + point[1] * m[7] + point[2] * m[11] + m[15];
    if (w == 0.0f || !std::isfinite(w)) {
        return false;
    }
    centre[0] = x / w;
    centre[1] = y / w;
    return true;
}

}  // namespace

// On failure the centre is (0, 0), the middle of the view: it is set before any test, and project
// writes to it only when it succeeds.
bool FieldMap::findScreenEffectCentre(std::uint16_t targetId, const float point[3], const char* nodeName,
                                      float centre[2]) const {
    centre[0] = centre[1] = 0.0f;
    if (targetId == kWorldPoint) {
        return project(getCamera(), point, centre);
    }
    const CharWork* character = findChara(targetId, 1);
    if (character == nullptr) {
        return false;
    }
    const Zizuz::Math::Vector3 base = character->getPosition();
    // This unturned offset is what remains when a node is named but its matrix cannot be had.
    float world[3] = {base.getX() + point[0], base.getY() + point[1], base.getZ() + point[2]};
    if (nodeName != nullptr && nodeName[0] != '\0') {
        Zizuz::Math::Matrix4 node;
        if (CharWork::nodeWorldMatrix(character->findNode(nodeName), node)) {
            // The offset along the node's own (normalised) axes, from the node.
            const Zizuz::Math::Vector3 x = Zizuz::Math::normalize(node.getCol(0).getXYZ());
            const Zizuz::Math::Vector3 y = Zizuz::Math::normalize(node.getCol(1).getXYZ());
            const Zizuz::Math::Vector3 z = Zizuz::Math::normalize(node.getCol(2).getXYZ());
            const Zizuz::Math::Vector3 at = node.getTranslation() + x * point[0] + y * point[1] + z * point[2];
            world[0] = at.getX();
            world[1] = at.getY();
            world[2] = at.getZ();
        }
    } else {
        const float angle = character->getRotationY();
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // The offset turns with the character about Y, its height unchanged: at a quarter turn,
        // (0, 0, 1) lands one unit along +X.
        world[0] = base.getX() + point[0] * c + point[2] * s;
        world[2] = base.getZ() - point[0] * s + point[2] * c;
    }
    return project(getCamera(), world, centre);
}
