/*
 * Describes the movie effect as data: four parameters and one technique that pairs a full-screen
 * vertex program with the video pixel program. The caller gets the description by value, built
 * afresh on each call.
 */
#include "tools/demo/demo_video.h"

#include <cstdint>

#include "engine/rendering/shader_definitions.h"
#include "tools/cluster/pass_building.h"

namespace Zizuz {
namespace PRendering {
// Declared without a bound, these arrays carry no size here, so each program is passed on with its
// stored length. Names and namespace must match the definitions for the link to succeed.
extern const unsigned char kPostFullScreenVertex[];
extern const std::uint32_t kPostFullScreenVertexStoredLength;
extern const unsigned char kDemoVideoPixel[];
extern const std::uint32_t kDemoVideoPixelStoredLength;
}  // namespace PRendering
}  // namespace Zizuz

namespace DemoTool {

ZizuzTools::PostEffectDescription videoEffectDescription() {
    using namespace Zizuz::PRendering;
    ZizuzTools::PostEffectDescription description;
    description.m_file = "video.fx";
    // The order the program reads them in: b0 row 0, t0, t1, s0.
    description.m_parameters = {
        {"VideoParam", ZizuzTools::kPostParameterValue, ZizuzTools::kDataFloat4, 16},
        {"VideoScreenTexture", ZizuzTools::kPostParameterTexture, kShaderDataTypeNone, 24},
        {"VideoScreenTexture2", ZizuzTools::kPostParameterTexture, kShaderDataTypeNone, 24},
        {"LinearClampSamplerState", ZizuzTools::kPostParameterSampler, kShaderDataTypeNone, 24},
    };
    description.m_techniques = {{"VideoScreen",
                                 {kPostFullScreenVertex, kPostFullScreenVertexStoredLength},
                                 {kDemoVideoPixel, kDemoVideoPixelStoredLength},
                                 {},
                                 {}}};
    return description;
}

}  // namespace DemoTool
