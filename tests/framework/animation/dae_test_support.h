// The model controller tests' start-up: the worker pool, the scene,
// rendering, level-of-detail, occluder, physics and animation classes, the
// preprocess ring and the physics interface on Bullet.
#pragma once

#include "engine/core/cluster.h"
#include "tools/cluster/model_kit.h"

namespace ZizuzTest {

void ensureDaeTestsStarted();

}  // namespace ZizuzTest
