// The material-set selector.
#include "engine/rendering/material_selector.h"

#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"

namespace Zizuz {
namespace PRendering {

// Looks the segment's material index up in the set on each call, and answers null when no set is
// bound.
PMaterial* PMaterialSelectorMaterialSet::selectMaterial(const PGeometry::PMeshSegment& segment) {
    return m_materialSet != nullptr ? m_materialSet->getMaterial(segment.m_materialIndex) : nullptr;
}

}  // namespace PRendering
}  // namespace Zizuz
