// The clone-kind descriptions of the scene's own classes, which hierarchy
// cloning starts with; other areas install theirs with setCloneKind.
#pragma once

#include "engine/scene/hierarchy_cloning.h"

namespace Zizuz {
namespace PCloning {

// Null for the kinds that other areas install (emitter instances) or whose
// classes are not built yet (lights, sprite animations).
const PCloneKindDescription* getSceneCloneKind(PCloneKind kind);

}  // namespace PCloning
}  // namespace Zizuz
