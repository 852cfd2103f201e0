// Meshes are geometry classes; rendering code names them here too.
#pragma once

#include "engine/geometry/mesh.h"

namespace Zizuz {
namespace PRendering {

using PGeometry::PMesh;

}  // namespace PRendering
}  // namespace Zizuz
