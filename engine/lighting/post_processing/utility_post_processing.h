// The post-processing module: at engine start-up it registers the post
// effects' classes; at shutdown it releases the post-processing cluster.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PPostProcessing {

class PUtilityPostProcessing : public PUtility {
public:
    PUtilityPostProcessing() : PUtility("PostProcessing") {}

    PResult initialize() override;
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityPostProcessing& getUtilityPostProcessing();

}  // namespace PPostProcessing
}  // namespace Zizuz
