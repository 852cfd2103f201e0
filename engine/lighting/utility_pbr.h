// The PBR module ("PBR", order key 255): registers the light probe and
// radiance volume with their helper classes, and owns the probe update
// queue and the capture-context slot, which it empties when it terminates.
#pragma once

#include "engine/core/utility.h"

namespace Zizuz {
namespace PPBR {

class PPBRLightProbeUpdater;

// What a probe-capture pipeline keeps between frames (its clusters, the
// lighter that lights the captures, buffers and samplers); no operation
// here makes one.
class PPBRCaptureContext {
public:
    virtual ~PPBRCaptureContext() = default;
    // Releases the GPU resources and the capture objects, in the order the
    // pipeline made them.
    virtual void releaseResources() = 0;
};

class PUtilityPBR : public PUtility {
public:
    PUtilityPBR() : PUtility("PBR", 255) {}

    // Starts the rendering module when it is not started, then registers
    // the classes; always 0.
    PResult initialize() override;
    // Empties the update queue and releases the capture context; always 0.
    PResult terminate() override;
};

PUtilityPBR& getUtilityPBR();
PPBRLightProbeUpdater& getLightProbeUpdater();
// The capture context a pipeline installs (null when none).
PPBRCaptureContext* getCaptureContext();
void setCaptureContext(PPBRCaptureContext* context);

}  // namespace PPBR
}  // namespace Zizuz
