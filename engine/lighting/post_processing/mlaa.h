// MLAA: a reflected, constructible family without passes of its own; it
// records its size on first render and draws nothing.
#pragma once

#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PPostProcessing {

class PMLAABase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PMLAAD3D11 : public PMLAABase {
    ZIZUZ_REFLECTED_CLASS();
};

class PMLAA : public PMLAAD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PMLAA();
    ~PMLAA() override;

    PRendering::PRenderTarget* m_targets[3] = {};
};

}  // namespace PPostProcessing
}  // namespace Zizuz
