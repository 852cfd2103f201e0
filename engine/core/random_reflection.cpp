// The reflected face of the script random generator: the abstract class
// "PRandomGenerator" and its script function "GenerateRandomFloat01".
#include "engine/core/caller.h"
#include "engine/core/class_registration.h"
#include "engine/core/random.h"

namespace Zizuz {
namespace PRandom {
namespace {

void describeRandomGenerator(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "GenerateRandomFloat01", &PRandomGenerator::GenerateRandomFloat01);
}

}  // namespace

PClassDescriptor* PRandomGenerator::getStaticClassDescriptor() {
    static PStaticClassRegistration<PClassDescriptorAbstract<PRandomGenerator>, PRandomGenerator, PBase> registration(
        "PRandomGenerator", &describeRandomGenerator);
    return &registration.m_descriptor;
}

namespace {

// The descriptor exists before the program's entry point, like every static
// class of the engine; its completion waits for the class initialisation.
[[maybe_unused]] PClassDescriptor* const g_randomGeneratorClass = PRandomGenerator::getStaticClassDescriptor();

}  // namespace
}  // namespace PRandom
}  // namespace Zizuz
