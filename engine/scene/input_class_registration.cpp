// The registration tables of the input-mapping classes and semantic types.
#include "engine/scene/input_class_registration.h"

#include "engine/core/object_model.h"
#include "engine/core/type.h"
#include "engine/scene/input_action.h"
#include "engine/scene/input_map.h"
#include "engine/scene/input_semantic.h"
#include "engine/scene/input_source.h"

namespace Zizuz {
namespace PInputs {

// Gathers the class descriptors into one array, the source classes first and the action and map
// classes in the two slots after them, and passes it to initializeClasses in a single call. The
// semantic types follow, each checked against the type tree before it is inserted, so a repeated
// call inserts none twice. The game configuration class is registered by a separate function that
// does not depend on the first having run.
void registerInputClasses() {
    PClassDescriptor* classes[kInputSourceClassCount + 2];
    getInputSourceClasses(classes);
    classes[kInputSourceClassCount] = PInputAction::getStaticClassDescriptor();
    classes[kInputSourceClassCount + 1] = PInputMap::getStaticClassDescriptor();
    initializeClasses(classes);

    PType* semantics[] = {
        PInputAxisSemantic::getNamedSemanticDescriptor(),
        PInputChannelSemantic::getNamedSemanticDescriptor(),
        PInputJoypadButtonSemantic::getNamedSemanticDescriptor(),
        PInputKeySemantic::getNamedSemanticDescriptor(),
        PInputMouseButtonSemantic::getNamedSemanticDescriptor(),
        PInputTypeSemantic::getNamedSemanticDescriptor(),
        PInputMotionControllerButtonSemantic::getNamedSemanticDescriptor(),
    };
    for (PType* semantic : semantics) {
        if (!semantic->isInTypeTree()) {
            PType::insertIntoTypeTree(semantic);
        }
    }
}

}  // namespace PInputs

namespace PGame {

void registerGameClasses() {
    PClassDescriptor* classes[] = {PTessaly::getStaticClassDescriptor()};
    initializeClasses(classes);
}

}  // namespace PGame
}  // namespace Zizuz
