// Scene render passes: the shaders an effect variant draws with in one kind
// of scene pass, one shader per context variant in the effect's key order.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_pass_base.h"

namespace Zizuz {
namespace PRendering {

class PSceneRenderPass {
    ZIZUZ_REFLECTED_CLASS();

    // Bit 0 of m_flags: the pass lights its draws, so the draw's candidate
    // lights are gathered before its key is built.
    static constexpr std::uint32_t kFlagLit = 0x1;

    PSceneRenderPass() : m_passType(getNullSceneRenderPassType()) {}
    PSceneRenderPass(const PSceneRenderPass&) = delete;
    PSceneRenderPass& operator=(const PSceneRenderPass&) = delete;

    bool isLit() const { return (m_flags & kFlagLit) != 0; }
    // The shader of context variant index; null at or beyond the shader count.
    PShader* getShader(std::uint32_t index) { return index < m_shaders.count() ? &m_shaders[index] : nullptr; }

    PSceneRenderPassType* m_passType;
    PArray<PShader> m_shaders;
    std::uint32_t m_flags = kFlagLit;
    PArray<PShaderPassInfo> m_entryPoints;
    PArray<PContextVariantFoldingTable, 4> m_variantsFoldingTable;
    PArray<PString> m_platforms;
};

}  // namespace PRendering
}  // namespace Zizuz
