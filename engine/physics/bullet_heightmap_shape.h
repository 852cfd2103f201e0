// The height field that samples its heights from a terrain heightmap. For the
// physics library's own sources only.
#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace Zizuz {

namespace PTerrain {
class PHeightmapBase;
}

namespace PPhysics {
namespace PInternal {

class PBulletHeightmapShape : public btHeightfieldTerrainShape {
public:
    // The heights span 0 to 255; grid point (0, 0) at height 0 lies half the
    // full grid from the shape's centre, so that the body's offset brings it
    // to the body's origin.
    explicit PBulletHeightmapShape(const PTerrain::PHeightmapBase& heightmap);

    const PTerrain::PHeightmapBase& getHeightmap() const { return m_heightmap; }
    float getCentringWidth() const { return m_width; }
    float getCentringLength() const { return m_length; }
    float getHeightAt(int x, int z) const { return getRawHeightFieldValue(x, z); }

protected:
    btScalar getRawHeightFieldValue(int x, int z) const override;

private:
    const PTerrain::PHeightmapBase& m_heightmap;
};

}  // namespace PInternal
}  // namespace PPhysics
}  // namespace Zizuz
