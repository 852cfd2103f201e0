// The render thread's record of the pass being drawn, as the state
// commands see it: the current pass's fixed-function state and the mask of
// the fields applied for the last pass.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {

class PShaderPassD3D11;
class PShaderPassStateD3D11;
class PShaderProgramD3D11;

struct PShaderBindingState {
    PShaderPassD3D11* m_currentPass = nullptr;
    // Vertex, fragment, geometry, compute, hull, domain.
    PShaderProgramD3D11* m_programs[6] = {};
    // The current pass's state, null without a pass; its m_importantState
    // names the fields the pass owns.
    const PShaderPassStateD3D11* m_currentPassState = nullptr;
    std::uint32_t m_lastAppliedMask = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
