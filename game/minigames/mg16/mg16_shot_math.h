// Small vector helpers of the shooter's shots and hits: the facing angles
// of a direction and back, a unit vector with a fallback, and where a
// model node stands in the world.
#pragma once

#include "engine/core/vector_math.h"

namespace Zizuz::PScene {
class PNode;
}

namespace Mg16 {

// Pitch -asin(y), yaw atan2(x, z), no roll, of the normalised direction;
// zero for a zero or non-finite one.
Zizuz::Math::Vector3 facingAngles(const Zizuz::Math::Vector3& direction);
// The unit direction those angles face.
Zizuz::Math::Vector3 forwardOf(const Zizuz::Math::Vector3& angles);
Zizuz::Math::Vector3 unitOr(const Zizuz::Math::Vector3& v, const Zizuz::Math::Vector3& fallback);
// The node's world position (the origin without a node).
Zizuz::Math::Vector3 nodePosition(const Zizuz::PScene::PNode* node);

}  // namespace Mg16
