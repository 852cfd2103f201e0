// The non-generated part of the method callers.
#include "engine/core/caller.h"

namespace Zizuz {
namespace PInternal {

void logObjectsCannotBePassedByVarargs() {
    logPrintf(1, "Returning default instance since objects cannot be passed via varargs.\n");
}

}  // namespace PInternal
}  // namespace Zizuz
