// The platform-independent roots of shader programs and of the fixed
// function state of shader passes.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PRendering {

class PShaderProgramBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();
};

class alignas(16) PShaderPassStateBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The render-state groups that the pass sets itself.
    std::uint32_t m_importantState = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
