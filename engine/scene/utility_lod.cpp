// The level-of-detail module.
#include "engine/scene/utility_lod.h"

#include "engine/core/object_model.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/level_of_detail_semantic.h"

namespace Zizuz {
namespace PLOD {

PResult PUtilityLOD::initialize() {
    initializeLODSemantics();
    PClassDescriptor* classes[] = {
        PLODLevel::getStaticClassDescriptor(),
        PLODGroup::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PUtilityLOD& getUtilityLOD() {
    static PUtilityLOD module;
    return module;
}

}  // namespace PLOD
}  // namespace Zizuz
