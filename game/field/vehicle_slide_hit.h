// What the vehicle sweep (CharWork::moveWithSlide) reports of its hit.
#pragma once

#include "engine/core/vector_math.h"

class CharWork;
struct CollisionOwner;

struct VehicleSlideHit {
    Zizuz::Math::Vector3 m_point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_normal = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    CollisionOwner* m_record = nullptr;
    CharWork* m_other = nullptr;
    // The final position, the unit direction from the start and the final rotation.
    Zizuz::Math::Vector3 m_position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_direction = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_rotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};
