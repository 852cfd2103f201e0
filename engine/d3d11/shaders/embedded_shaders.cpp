// The tables of the embedded shaders over the arrays the build generates.
#include "engine/d3d11/shaders/embedded_shaders.h"

namespace Zizuz {
namespace PRendering {

// Declares a shader's bytes and its length as two symbols. The array has no size here, so sizeof
// cannot give the length, and the build must supply a second variable with the suffix
// StoredLength.
#define ZIZUZ_SHADER_ARRAY(Name)             \
    extern const unsigned char Name[];       \
    extern const std::uint32_t Name##StoredLength;

ZIZUZ_SHADER_ARRAY(kDebugDrawVertexShaderCode)
ZIZUZ_SHADER_ARRAY(kDebugDrawPixelShaderCode0)
ZIZUZ_SHADER_ARRAY(kDebugDrawPixelShaderCode1)
ZIZUZ_SHADER_ARRAY(kDebugDrawPixelShaderCode2)
ZIZUZ_SHADER_ARRAY(kDebugDrawPixelShaderCode3)
ZIZUZ_SHADER_ARRAY(kDebugDrawPixelShaderCode4)
ZIZUZ_SHADER_ARRAY(kClearVertexShaderCode)
ZIZUZ_SHADER_ARRAY(kClearPixelShaderCode1)
ZIZUZ_SHADER_ARRAY(kClearPixelShaderCode2)
ZIZUZ_SHADER_ARRAY(kClearPixelShaderCode3)
ZIZUZ_SHADER_ARRAY(kClearPixelShaderCode4)
ZIZUZ_SHADER_ARRAY(kClearPixelShaderCode5)
ZIZUZ_SHADER_ARRAY(kClearPixelShaderCode6)
ZIZUZ_SHADER_ARRAY(kClearPixelShaderCode7)
ZIZUZ_SHADER_ARRAY(kClearPixelShaderCode8)
ZIZUZ_SHADER_ARRAY(kDrawArgsComputeShaderCode)

#undef ZIZUZ_SHADER_ARRAY

#define ZIZUZ_SHADER(Name) {Name, Name##StoredLength}

const PEmbeddedShader kDebugDrawVertexShader = ZIZUZ_SHADER(kDebugDrawVertexShaderCode);
// The index equals the digit at the end of the code's name. The lengths are read from variables
// defined elsewhere, so constant initialization is not guaranteed; static initializers in other
// sources should not depend on these tables.
const PEmbeddedShader kDebugDrawPixelShaders[5] = {
    ZIZUZ_SHADER(kDebugDrawPixelShaderCode0), ZIZUZ_SHADER(kDebugDrawPixelShaderCode1), ZIZUZ_SHADER(kDebugDrawPixelShaderCode2),
    ZIZUZ_SHADER(kDebugDrawPixelShaderCode3), ZIZUZ_SHADER(kDebugDrawPixelShaderCode4)};
const PEmbeddedShader kClearVertexShader = ZIZUZ_SHADER(kClearVertexShaderCode);
// Here the digit is the number of targets written, one more than the index: entry 0 holds code 1
// and writes target 0, and entry 7 holds code 8 and writes targets 0 to 7.
const PEmbeddedShader kClearPixelShaders[8] = {
    ZIZUZ_SHADER(kClearPixelShaderCode1), ZIZUZ_SHADER(kClearPixelShaderCode2), ZIZUZ_SHADER(kClearPixelShaderCode3),
    ZIZUZ_SHADER(kClearPixelShaderCode4), ZIZUZ_SHADER(kClearPixelShaderCode5), ZIZUZ_SHADER(kClearPixelShaderCode6),
    ZIZUZ_SHADER(kClearPixelShaderCode7), ZIZUZ_SHADER(kClearPixelShaderCode8)};
const PEmbeddedShader kDrawArgsComputeShader = ZIZUZ_SHADER(kDrawArgsComputeShaderCode);

#undef ZIZUZ_SHADER

}  // namespace PRendering
}  // namespace Zizuz
