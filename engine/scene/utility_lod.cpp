// The level-of-detail module.
#include "engine/scene/utility_lod.h"

#include "engine/core/object_model.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/level_of_detail_semantic.h"

namespace Zizuz {
namespace PLOD {
namespace {

// Hands level-of-detail classes to initializeClasses at start-up and lends rendering a table of
// three reader functions, which lets it query level state through pointers. The reader defined
// here returns a view's blend factor from the instance's level. It falls back to 1 when the
// instance or its level is null, the view is kViewWithoutLOD, or the level keeps no state at that
// view index.
float blendValueOf(const PRendering::PMeshInstance* instance, std::uint32_t view) {
    const PLODLevel* level = instance != nullptr ? instance->m_lodLevel : nullptr;
    if (level == nullptr || view == kViewWithoutLOD || view >= level->m_viewStates.count()) {
        return 1.0f;
    }
    return level->m_viewStates[view].m_blendFactor;
}

const PRendering::PMeshInstanceLODReaders kReaders{&getLODBlendSwitchValue, &getShaderLODLevelSwitchValue,
                                                   &blendValueOf};

}  // namespace

PResult PUtilityLOD::initialize() {
    initializeLODSemantics();
    PClassDescriptor* classes[] = {
        PLODLevel::getStaticClassDescriptor(),
        PLODGroup::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    PRendering::setMeshInstanceLODLevelClass(PLODLevel::getStaticClassDescriptor());
    PRendering::setMeshInstanceLODReaders(&kReaders);
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilityLOD::terminate() {
    // Undoes initialize in reverse order: the readers are withdrawn while the level class is still
    // set.
    PRendering::setMeshInstanceLODReaders(nullptr);
    PRendering::setMeshInstanceLODLevelClass(nullptr);
    return ZE_RESULT_NO_ERROR;
}

PUtilityLOD& getUtilityLOD() {
    static PUtilityLOD module;
    return module;
}

}  // namespace PLOD
}  // namespace Zizuz
