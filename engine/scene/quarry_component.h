// Quarries: the entity components that triggers detect, each a box in its
// entity's space that follows the entity's world matrix.
#pragma once

#include "engine/core/vector_math.h"
#include "engine/scene/component.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PGameplay {

class PQuarryComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    // Identity as the previous transform, an empty box at the origin.
    PQuarryComponent() : PComponent(getStaticClassDescriptor()) {}

    // The transform at the last trigger pass, written by the pass alone.
    PWorldMatrix m_previousLocalToWorldMatrix;
    // The box runs from m_min to m_min + m_size.
    Math::Vector3 m_min;
    Math::Vector3 m_size;
};

}  // namespace PGameplay
}  // namespace Zizuz
