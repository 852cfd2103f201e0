// The inputs module.
#include "engine/scene/utility_inputs.h"

#include "engine/scene/input_class_registration.h"

namespace Zizuz {
namespace PInputs {

PResult PUtilityInputs::initialize() {
    registerInputClasses();
    return ZE_RESULT_NO_ERROR;
}

PUtilityInputs& getUtilityInputs() {
    static PUtilityInputs module;
    return module;
}

}  // namespace PInputs
}  // namespace Zizuz
