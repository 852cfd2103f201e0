// The particle module.
#include "engine/particles/utility_particle.h"

#include "engine/core/object_model.h"
#include "engine/particles/emitter_manager.h"

namespace Zizuz {
namespace PParticle {

PResult PUtilityParticle::initialize() {
    PClassDescriptor* classes[] = {PEmitterInstance::getStaticClassDescriptor()};
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PUtilityParticle& getUtilityParticle() {
    static PUtilityParticle module;
    return module;
}

}  // namespace PParticle
}  // namespace Zizuz
