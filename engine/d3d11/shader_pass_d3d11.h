// The Direct3D 11 part of a shader pass: binding its programs to the six
// pipeline stages through the current-shader records.
#pragma once

#include "engine/core/result.h"
#include "engine/rendering/shader_pass_base.h"

namespace Zizuz {
namespace PRendering {

struct PShaderBindingState;

class PShaderPassD3D11 : public PShaderPassBase {
public:
    // Makes the pass current and sets every stage's shader, creating the
    // programs on first use. A program that cannot be created leaves its
    // stage without a shader. Always 0.
    PResult bindPrograms(PShaderBindingState& binding);
};

}  // namespace PRendering
}  // namespace Zizuz
