// The sprite module: registers the sprite classes and owns the unit quad
// that every sprite collection draws with.
#pragma once

#include "engine/core/utility.h"
#include "engine/geometry/mesh.h"

namespace Zizuz {
namespace PSprite {

class PUtilitySprite : public PUtility {
public:
    PUtilitySprite() : PUtility("Sprite") {}

    PResult initialize() override;
    // Empties the quad, freeing its segments and arrays.
    PResult terminate() override;

    // (Re)builds the quad, writing its vertices and indices into the next
    // buffered copy of its blocks, and returns it.
    PGeometry::PMesh* getSpriteQuadMesh();

    PGeometry::PMesh m_quadMesh;
};

// The module object that the start-up table links.
PUtilitySprite& getUtilitySprite();
// The module's quad, rebuilt.
PGeometry::PMesh* getSpriteQuadMesh();

}  // namespace PSprite
}  // namespace Zizuz
