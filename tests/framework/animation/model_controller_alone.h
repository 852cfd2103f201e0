// The start-up of a model controller outside the tests (the fuzz targets,
// their seed writers and the settings checker):
// the engine modules a controller runs on, cluster reading and the scene
// classes, without the test framework.
#pragma once

#include "engine/core/class_descriptor.h"
#include "engine/core/matrix4x3_reflection.h"
#include "engine/core/object_model.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tests/framework/animation/dae_modules.h"
#include "tests/tools/cluster/sample_clusters.h"

inline bool startModelControllerAlone() {
    ZizuzTest::registerModelControllerModules();
    ZizuzTest::ensureClusterReading();
    Zizuz::getPMatrix4x3ClassDescriptor();
    Zizuz::PClassDescriptor* sceneClasses[] = {
        Zizuz::PWorldMatrix::getStaticClassDescriptor(),
        Zizuz::PScene::PNode::getStaticClassDescriptor(),
    };
    Zizuz::initializeClasses(sceneClasses);
    return ZizuzTest::startModelControllerModules();
}
