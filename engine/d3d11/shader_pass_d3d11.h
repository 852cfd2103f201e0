// The Direct3D 11 part of a shader pass: its fixed-function state block,
// the constant-buffer location tables of each stage (values and resources),
// and binding its programs to the six pipeline stages through the
// current-shader records; and the registered pass class.
#pragma once

#include "engine/core/result.h"
#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "engine/rendering/shader_pass_base.h"

namespace Zizuz {
namespace PRendering {

struct PRenderInstance;
struct PShaderBindingState;

class PShaderPassD3D11 : public PShaderPassBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kStageCount = 6;

    // Empties the binding's current pass and programs.
    static void clearBinding(PShaderBindingState& binding);
    // Makes the pass current and sets every stage's shader, creating the
    // programs on first use. A program that cannot be created leaves its
    // stage without a shader. Always 0.
    PResult bindPrograms(PShaderBindingState& binding);

    // The per-instance steps, each for the stages the binding has a program
    // for, with the tables of the instance's pass; all 0. Constants go into
    // the programs' images, resources into the stages' pending slots.
    static PResult uploadConstants(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t level);
    static PResult bindResources(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t level);
    static PResult bindStreams(PShaderBindingState& binding, const PRenderInstance& instance);
    static PResult unbindResources(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t level);
    // The same steps for every level whose bit is set in levels (bit i:
    // level i), walking the stages once: per stage the levels go in order,
    // and each level's constants are uploaded before its resources are bound.
    static void unbindResourceLevels(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t levels);
    static void uploadAndBindLevels(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t levels);
    // Sends each bound stage to the device: its constant image, its
    // unordered-access views, its shader and its pending slots.
    static void commit(PShaderBindingState& binding, const PRenderInstance& instance);

    // The constant and resource location tables of a stage (PShaderStage order).
    const PShaderPassParameterLocationTypesConstantBuffer& constantTable(std::uint32_t stage) const;
    const PShaderPassParameterLocationTypesConstantBuffer& resourceTable(std::uint32_t stage) const;

    PShaderPassStateD3D11 m_state;
    PShaderPassParameterLocationTypesConstantBuffer m_vertexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_fragmentParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_geometryParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_computeParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_hullParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_domainParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_vertexTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_fragmentTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_geometryTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_computeTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_hullTexParameterLocation;
    PShaderPassParameterLocationTypesConstantBuffer m_domainTexParameterLocation;

private:
    static constexpr std::uint32_t kStepUnbind = 0x1;
    static constexpr std::uint32_t kStepUpload = 0x2;
    static constexpr std::uint32_t kStepBind = 0x4;
    // Bit level, none for a level past the 32 a mask holds.
    static std::uint32_t levelBit(std::uint32_t level) { return level < 32 ? 1u << level : 0; }
    static void runLevelSteps(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t levels,
                              std::uint32_t steps);
};

// Destroying a pass leaves its programs alone: other passes may share them.
class PShaderPass : public PShaderPassD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

}  // namespace PRendering
}  // namespace Zizuz
