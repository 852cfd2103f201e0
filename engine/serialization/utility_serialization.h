// The serialization module: registers the cluster header classes at engine
// start-up and empties the type-conversion registry at shutdown.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PSerialization {

class PUtilitySerialization : public PUtility {
public:
    PUtilitySerialization() : PUtility("Serialization", kDefaultPriority) {}

    PResult initialize() override;
    PResult terminate() override;

    // The module object that the engine's module list holds.
    static PUtilitySerialization& getInstance();
};

// True between the module's initialize and terminate.
bool isSerializationInitialized();

}  // namespace PSerialization
}  // namespace Zizuz
