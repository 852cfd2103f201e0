// The serialization module's start-up and shutdown.
#include "engine/serialization/utility_serialization.h"

#include "engine/serialization/cluster_format.h"
#include "engine/serialization/type_conversion.h"

namespace Zizuz {
namespace PSerialization {
namespace {

// Runs the module's start-up and shutdown: initialize registers the cluster classes before it sets
// the flag that isSerializationInitialized reads, and terminate empties the conversion registry
// before clearing it.
bool s_initialized = false;

}  // namespace

PResult PUtilitySerialization::initialize() {
    PBinary::registerClusterFormatClasses();
    s_initialized = true;
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilitySerialization::terminate() {
    clearTypeConversions();
    s_initialized = false;
    return ZE_RESULT_NO_ERROR;
}

PUtilitySerialization& PUtilitySerialization::getInstance() {
    // Built on the first call, so it does not depend on static initialisation order.
    static PUtilitySerialization instance;
    return instance;
}

bool isSerializationInitialized() {
    return s_initialized;
}

}  // namespace PSerialization
}  // namespace Zizuz
