// The scene module.
#include "engine/scene/utility_scene.h"

#include "engine/core/object_model.h"
#include "engine/scene/node.h"

namespace Zizuz {
namespace PScene {

// Passes the PNode descriptor to initializeClasses and then reports success; the module object
// itself is constructed on the first call of getUtilityScene.
PResult PUtilityScene::initialize() {
    PClassDescriptor* classes[] = {PNode::getStaticClassDescriptor()};
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PUtilityScene& getUtilityScene() {
    static PUtilityScene module;
    return module;
}

}  // namespace PScene
}  // namespace Zizuz
