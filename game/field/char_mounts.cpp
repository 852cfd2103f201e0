// The mount rules of a character (horses and bikes by their t_horse row's
// type byte) and the spinning wheels of a bike.
#include <cmath>

#include "engine/core/angles.h"
#include "engine/scene/node.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::kDegreesToRadians;

// Tests for exactly 0, because a negative type means the id has no row and must not pass as a
// horse.
bool CharWork::isHorseId(std::uint16_t chrId) { return getCharWorld().getMountType(chrId) == 0; }

bool CharWork::isBike() const { return getCharWorld().getMountType(m_chrId) > 0; }

bool CharWork::isTiltingBike() const { return getCharWorld().getMountType(m_chrId) >= 2; }

// Type 1 is accepted when the flag is false and types 2 and up with either value; horses and ids
// without a row are refused.
bool CharWork::mountAllows(std::uint16_t chrId, bool flag) {
    const std::int32_t type = getCharWorld().getMountType(chrId);
    if (type <= 0) {
        return false;  // no row, or a horse
    }
    return type == 1 ? !flag : true;
}

void CharWork::spinWheels(float dt) {
    if (m_model == nullptr) {
        return;
    }
    CharWorld& world = getCharWorld();
    const bool player = world.isPlayerVehicle(*this);
    const float rate = player ? 150.0f : 120.0f;
    Zizuz::PScene::PNode* front = findNode("tire_01");
    Zizuz::PScene::PNode* rear[2] = {findNode("tire_02"), findNode("tire_03")};
    const auto turn = [](Zizuz::PScene::PNode* node, float angle) {
        if (node != nullptr) {
            // Replacing just the three rotation columns keeps column 3, the wheel's offset in its
            // parent.
            Matrix4 local = node->getLocalMatrix().toMatrix4();
            const Matrix4 spin = Matrix4::rotationX(angle);
            local.setCol(0, spin.getCol(0));
            local.setCol(1, spin.getCol(1));
            local.setCol(2, spin.getCol(2));
            node->setLocalMatrix(Zizuz::PMatrix4(local));
        }
    };
    if (rear[0] != nullptr || rear[1] != nullptr) {
        // The angle wraps at one full turn so that it stays small and keeps its precision. At
        // speed 2, rate 120 and dt 1/60 it grows by 4 degrees.
        m_rearWheelAngle = std::fmod(m_rearWheelAngle + m_moveSpeed * rate * dt * kDegreesToRadians, 6.2831853f);
        turn(rear[0], m_rearWheelAngle);
        turn(rear[1], m_rearWheelAngle);
    }
    if (front != nullptr) {
        float speed = m_moveSpeed;
        if (player) {
            // The player's front wheel follows the faster of the two speeds, so it can still turn
            // while m_moveSpeed is 0.
            speed = std::fmax(speed, world.getPlayerSpeed());
        }
        m_frontWheelAngle = std::fmod(m_frontWheelAngle + speed * rate * dt * kDegreesToRadians, 6.2831853f);
        turn(front, m_frontWheelAngle);
    }
}
