// The statistics module.
#include "engine/core/utility_statistics.h"

#include "engine/core/profile_statistics.h"

namespace Zizuz {
namespace PStatistics {

PResult PUtilityStatistics::terminate() {
    clearFrameStatistics();
    return ZE_RESULT_NO_ERROR;
}

PUtilityStatistics& getUtilityStatistics() {
    // Built on the first call and shared by later ones, so a list link to it stays valid between
    // calls.
    static PUtilityStatistics module;
    return module;
}

}  // namespace PStatistics
}  // namespace Zizuz
