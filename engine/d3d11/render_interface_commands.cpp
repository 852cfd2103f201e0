// What the render commands that are not draws do on the device: clear
// values, target slots, scene begin and end, and the fixed-function state
// written into the override and requested state, and debug markers.
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_stage_bindings.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Splits a packed colour into floats in the order red, green, blue, alpha, although alpha sits in
// the top byte of the input. Each byte is divided by 255, so 0 gives 0.0 and 255 gives exactly
// 1.0. For example 0x80FF4000 gives red 1.0, green 64/255 (about 0.251), blue 0.0 and alpha
// 128/255 (about 0.502).
void unpackColour(std::uint32_t argb, float colour[4]) {
    colour[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    colour[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    colour[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    colour[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

// Compares field by field rather than with memcmp: the write mask is a single byte at the end of
// the structure, and the padding after it could differ between two equal descriptions.
bool sameTargetBlend(const D3D11_RENDER_TARGET_BLEND_DESC& a, const D3D11_RENDER_TARGET_BLEND_DESC& b) {
    return a.BlendEnable == b.BlendEnable && a.SrcBlend == b.SrcBlend && a.DestBlend == b.DestBlend && a.BlendOp == b.BlendOp &&
           a.SrcBlendAlpha == b.SrcBlendAlpha && a.DestBlendAlpha == b.DestBlendAlpha && a.BlendOpAlpha == b.BlendOpAlpha &&
           a.RenderTargetWriteMask == b.RenderTargetWriteMask;
}

}  // namespace

// Beside the state commands that use them, so they are inlined there.
D3D11_COMPARISON_FUNC toComparisonFunc(std::uint32_t value) {
    // The order is not that of the D3D11 enumeration, which starts at 1 and puts EQUAL before
    // LESS_EQUAL, so a cast with an offset would pick wrong functions. Here 2 gives LESS_EQUAL and
    // 3 gives EQUAL.
    static constexpr D3D11_COMPARISON_FUNC kFunctions[] = {
        D3D11_COMPARISON_NEVER,   D3D11_COMPARISON_LESS,      D3D11_COMPARISON_LESS_EQUAL,    D3D11_COMPARISON_EQUAL,
        D3D11_COMPARISON_GREATER, D3D11_COMPARISON_NOT_EQUAL, D3D11_COMPARISON_GREATER_EQUAL, D3D11_COMPARISON_ALWAYS,
    };
    // Values from 8 up fall back to ALWAYS, the comparison that rejects nothing.
    return value < sizeof kFunctions / sizeof kFunctions[0] ? kFunctions[value] : D3D11_COMPARISON_ALWAYS;
}

D3D11_STENCIL_OP toStencilOp(std::uint32_t value) {
    // Entries 5 to 7 are INCR, DECR and INVERT, while D3D11 numbers INVERT before the other two,
    // so adding an offset to the value would give wrong operations. Values from 8 up give KEEP,
    // which leaves the stencil as it is.
    static constexpr D3D11_STENCIL_OP kOperations[] = {
        D3D11_STENCIL_OP_KEEP,     D3D11_STENCIL_OP_ZERO, D3D11_STENCIL_OP_REPLACE, D3D11_STENCIL_OP_INCR_SAT,
        D3D11_STENCIL_OP_DECR_SAT, D3D11_STENCIL_OP_INCR, D3D11_STENCIL_OP_DECR,    D3D11_STENCIL_OP_INVERT,
    };
    return value < sizeof kOperations / sizeof kOperations[0] ? kOperations[value] : D3D11_STENCIL_OP_KEEP;
}

D3D11_BLEND toBlendFactor(std::uint32_t value) {
    // Positions 12 and 13 both give ONE and must stay in the table, since they keep SRC_ALPHA_SAT
    // at 14. Values from 15 up give ONE as well.
    static constexpr D3D11_BLEND kFactors[] = {
        D3D11_BLEND_ZERO,        D3D11_BLEND_ONE,          D3D11_BLEND_SRC_COLOR,    D3D11_BLEND_INV_SRC_COLOR,
        D3D11_BLEND_DEST_COLOR,  D3D11_BLEND_INV_DEST_COLOR, D3D11_BLEND_SRC_ALPHA,  D3D11_BLEND_INV_SRC_ALPHA,
        D3D11_BLEND_DEST_ALPHA,  D3D11_BLEND_INV_DEST_ALPHA, D3D11_BLEND_BLEND_FACTOR, D3D11_BLEND_INV_BLEND_FACTOR,
        D3D11_BLEND_ONE,         D3D11_BLEND_ONE,          D3D11_BLEND_SRC_ALPHA_SAT,
    };
    return value < sizeof kFactors / sizeof kFactors[0] ? kFactors[value] : D3D11_BLEND_ONE;
}

D3D11_BLEND_OP toBlendOp(std::uint32_t value) {
    // The D3D11 operations run from ADD = 1 to MAX = 5 without a gap, so adding 1 is enough: 0
    // gives ADD, 1 gives SUBTRACT and 4 gives MAX. Larger values give ADD.
    return value <= 4 ? static_cast<D3D11_BLEND_OP>(value + 1) : D3D11_BLEND_OP_ADD;
}

void PRenderInterface::setClearColour(const float colour[4]) {
    // One copy of the colour first, so the slots are written without
    // reading it again after each store.
    float value[4];
    std::memcpy(value, colour, sizeof value);
    for (float* slot : m_clearColours) {
        std::memcpy(slot, value, sizeof value);
    }
}

void PRenderInterface::setClearColourPacked(std::uint32_t argb) {
    float colour[4];
    unpackColour(argb, colour);
    setClearColour(colour);
}

PResult PRenderInterface::setClearColourOfSlot(const float colour[4], std::uint32_t slot) {
    if (slot >= kColourSlotCount) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    for (int channel = 0; channel < 4; ++channel) {
        m_clearColours[slot][channel] = colour[channel];
    }
    return ZE_RESULT_NO_ERROR;
}

// The slot is checked by setClearColourOfSlot, so a slot out of range returns its error and
// changes no stored colour.
PResult PRenderInterface::setClearColourOfSlotPacked(std::uint32_t argb, std::uint32_t slot) {
    float colour[4];
    unpackColour(argb, colour);
    return setClearColourOfSlot(colour, slot);
}

void PRenderInterface::setClearDepth(float depth) {
    m_clearDepth = depth;
}

void PRenderInterface::setClearStencil(std::uint32_t stencil) {
    // Keeps the low eight bits, the width of a D3D11 stencil value: 0x1FF is stored as 0xFF.
    m_clearStencil = static_cast<std::uint8_t>(stencil & 0xFF);
}

// Records a copy of the binding for later; the device is not touched here. A null binding, or one
// without a render target, empties the slot.
PResult PRenderInterface::setColourTarget(const PRenderTargetBinding* binding, std::uint32_t slot) {
    // The slot is checked before anything is stored.
    if (slot >= kColourSlotCount) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    m_colourTargetSlots[slot] = binding != nullptr ? *binding : PRenderTargetBinding{};
    if (m_colourTargetSlots[slot].m_renderTarget != nullptr) {
        // The mask has one bit per slot and must agree with the slot array, so both change
        // together. With slot 0 in use the mask is 1; filling slot 2 adds 1 << 2 and makes it 5,
        // and emptying slot 0 then leaves 4.
        m_colourSlotMask = static_cast<std::uint8_t>(m_colourSlotMask | (1u << slot));
    } else {
        m_colourSlotMask = static_cast<std::uint8_t>(m_colourSlotMask & ~(1u << slot));
    }
    return ZE_RESULT_NO_ERROR;
}

void PRenderInterface::setDepthTarget(const PRenderTargetBinding* binding) {
    m_depthTargetSlot = binding != nullptr ? *binding : PRenderTargetBinding{};
    m_depthBound = m_depthTargetSlot.m_renderTarget != nullptr ? 1 : 0;
}

// Clears the target from both sets of records: the slots asked for by commands and the bindings
// noted as bound. The same target may sit in several places, so the search goes on after a match.
void PRenderInterface::forgetRenderTarget(const PRenderTargetD3D11* target) {
    // The slots' targets may already be gone: compared as addresses only.
    const auto holds = [target](const PRenderTargetBinding& binding) {
        return binding.m_renderTarget != nullptr && static_cast<const PRenderTargetD3D11*>(binding.m_renderTarget) == target;
    };
    // Without this return nothing would change either, since empty bindings never match; it just
    // saves the search.
    if (target == nullptr) {
        return;
    }
    for (std::uint32_t slot = 0; slot < kColourSlotCount; ++slot) {
        if (holds(m_colourTargetSlots[slot])) {
            (void)setColourTarget(nullptr, slot);
        }
        // Only the record is emptied. No call is made on the context, so this does not unbind
        // anything on the device.
        if (holds(m_boundColourBindings[slot])) {
            m_boundColourBindings[slot] = PRenderTargetBinding{};
        }
    }
    if (holds(m_depthTargetSlot)) {
        setDepthTarget(nullptr);
    }
    if (holds(m_boundDepthBinding)) {
        m_boundDepthBinding = PRenderTargetBinding{};
    }
}

// Marks the scene as open and counts it before the targets are bound, so both changes stand even
// when bindRenderTargets returns false.
bool PRenderInterface::beginScene(std::uint32_t clearFlags) {
    m_sceneFlags |= 1u;
    ++m_sceneCount;
    return bindRenderTargets(clearFlags);
}

// Clears bit 0 of the scene flags, which beginScene set, and leaves the other bits alone. The
// result is that of resolveTargets.
bool PRenderInterface::endScene() {
    m_sceneFlags &= ~1u;
    return resolveTargets();
}

void PRenderInterface::setBlendMode(bool enable, std::uint32_t source, std::uint32_t destination) {
    // Alpha gets fixed factors whatever the colour factors are: 6 is SRC_ALPHA and 7 is
    // INV_SRC_ALPHA in the table of toBlendFactor. Use setSeparateBlendMode to choose them.
    setSeparateBlendMode(enable, source, destination, 6, 7);
}

void PRenderInterface::setSeparateBlendMode(bool enable, std::uint32_t source, std::uint32_t destination, std::uint32_t alphaSource,
                                            std::uint32_t alphaDestination) {
    const D3D11_BLEND sourceFactor = toBlendFactor(source);
    const D3D11_BLEND destinationFactor = toBlendFactor(destination);
    const D3D11_BLEND alphaSourceFactor = toBlendFactor(alphaSource);
    const D3D11_BLEND alphaDestinationFactor = toBlendFactor(alphaDestination);
    // Each state command writes both states. The override state is what applyStateAfterCommand and
    // restoreOverrideState go back to; the requested state is what applyPassState compares with
    // the applied one. Nothing reaches the context until applyPassState runs.
    for (PShaderPassStateD3D11* state : {&m_overrideState, &m_requestedState}) {
        D3D11_RENDER_TARGET_BLEND_DESC& target = state->m_blendDesc.RenderTarget[0];
        target.BlendEnable = enable ? TRUE : FALSE;
        target.SrcBlend = sourceFactor;
        target.DestBlend = destinationFactor;
        target.SrcBlendAlpha = alphaSourceFactor;
        target.DestBlendAlpha = alphaDestinationFactor;
    }
    updateIndependentBlend();
}

void PRenderInterface::updateIndependentBlend() {
    // Commands set target 0 alone: targets 1 to 7 keep the values the state
    // was made with, all alike, so the targets differ exactly when target 0
    // differs from target 1. Every command that changes target 0 decides it
    // again: a flag left behind would give targets 1 to 7 target 0's write
    // mask or not depending on the order of the commands.
    const D3D11_RENDER_TARGET_BLEND_DESC* targets = m_overrideState.m_blendDesc.RenderTarget;
    const bool independent = !sameTargetBlend(targets[0], targets[1]);
    // With this flag FALSE, D3D11 uses target 0's description for all eight targets and ignores
    // the others.
    m_overrideState.m_blendDesc.IndependentBlendEnable = independent ? TRUE : FALSE;
    m_requestedState.m_blendDesc.IndependentBlendEnable = m_overrideState.m_blendDesc.IndependentBlendEnable;
}

// Coverage belongs to the whole blend description and not to target 0, so independent blending
// need not be decided again here.
void PRenderInterface::setAlphaToCoverage(bool enable) {
    m_overrideState.m_blendDesc.AlphaToCoverageEnable = enable ? TRUE : FALSE;
    m_requestedState.m_blendDesc.AlphaToCoverageEnable = enable ? TRUE : FALSE;
}

void PRenderInterface::setBlendOperations(std::uint32_t colour, std::uint32_t alpha) {
    for (PShaderPassStateD3D11* state : {&m_overrideState, &m_requestedState}) {
        state->m_blendDesc.RenderTarget[0].BlendOp = toBlendOp(colour);
        state->m_blendDesc.RenderTarget[0].BlendOpAlpha = toBlendOp(alpha);
    }
    updateIndependentBlend();
}

// The function is stored even when the test is switched off, so a caller that switches it on again
// must pass the wanted function again.
void PRenderInterface::setDepthTest(bool enable, std::uint32_t function) {
    for (PShaderPassStateD3D11* state : {&m_overrideState, &m_requestedState}) {
        state->m_depthDesc.DepthEnable = enable ? TRUE : FALSE;
        state->m_depthDesc.DepthFunc = toComparisonFunc(function);
    }
}

void PRenderInterface::setDepthWrite(bool enable) {
    for (PShaderPassStateD3D11* state : {&m_overrideState, &m_requestedState}) {
        state->m_depthDesc.DepthWriteMask = enable ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
    }
}

void PRenderInterface::setCullMode(std::uint32_t mode) {
    static constexpr D3D11_CULL_MODE kModes[] = {D3D11_CULL_NONE, D3D11_CULL_FRONT, D3D11_CULL_BACK};
    for (PShaderPassStateD3D11* state : {&m_overrideState, &m_requestedState}) {
        // A mode of 3 or more keeps the cull mode set before, while the winding below is still
        // written.
        if (mode < 3) {
            state->m_rasterDesc.CullMode = kModes[mode];
        }
        // Clockwise triangles are the front faces, which gives FRONT and BACK above their meaning.
        state->m_rasterDesc.FrontCounterClockwise = FALSE;
    }
}

void PRenderInterface::setFillMode(std::uint32_t mode) {
    for (PShaderPassStateD3D11* state : {&m_overrideState, &m_requestedState}) {
        // Only 1 gives wireframe; every other value is solid. applyPassState reads this field of
        // the override state to choose between its two rasterizer objects.
        state->m_rasterDesc.FillMode = mode == 1 ? D3D11_FILL_WIREFRAME : D3D11_FILL_SOLID;
    }
}

void PRenderInterface::setColourWriteMask(bool red, bool green, bool blue, bool alpha) {
    // The weights 1, 2, 4 and 8 are the D3D11 write-enable bits for red, green, blue and alpha.
    // Red and alpha alone give 1 + 8 = 9.
    const auto mask = static_cast<UINT8>((red ? 1 : 0) + (green ? 2 : 0) + (blue ? 4 : 0) + (alpha ? 8 : 0));
    m_overrideState.m_blendDesc.RenderTarget[0].RenderTargetWriteMask = mask;
    m_requestedState.m_blendDesc.RenderTarget[0].RenderTargetWriteMask = mask;
    updateIndependentBlend();
}

void PRenderInterface::setStencil(const std::uint32_t values[14]) {
    for (PShaderPassStateD3D11* state : {&m_overrideState, &m_requestedState}) {
        D3D11_DEPTH_STENCIL_DESC& depth = state->m_depthDesc;
        depth.StencilEnable = values[0] != 0 ? TRUE : FALSE;
        depth.FrontFace.StencilFunc = toComparisonFunc(values[1]);
        // D3D11 has one read mask and one write mask for both faces, so values 3 and 7 serve front
        // and back alike.
        depth.StencilReadMask = static_cast<UINT8>(values[3]);
        depth.FrontFace.StencilFailOp = toStencilOp(values[4]);
        depth.FrontFace.StencilDepthFailOp = toStencilOp(values[5]);
        depth.FrontFace.StencilPassOp = toStencilOp(values[6]);
        depth.StencilWriteMask = static_cast<UINT8>(values[7]);
        depth.BackFace.StencilFunc = toComparisonFunc(values[8]);
        depth.BackFace.StencilFailOp = toStencilOp(values[11]);
        depth.BackFace.StencilDepthFailOp = toStencilOp(values[12]);
        depth.BackFace.StencilPassOp = toStencilOp(values[13]);
    }
}

// Hands the context what the current pass owns and gives back what it no longer owns. With a last
// mask of 0x5 and an owned mask of 0x4, bit 0x1 (blend) returns to the override state and bit 0x4
// (depth) comes from the pass.
void PRenderInterface::applyStateAfterCommand(PShaderBindingState& binding) {
    const PShaderPassStateD3D11* pass = binding.m_currentPassState;
    if (pass == nullptr) {
        return;
    }
    const std::uint32_t owned = pass->m_importantState;
    // Runs even when the mask is 0: nothing is copied then, but changes that commands made to the
    // requested state are still compared and applied.
    applyPassState(m_overrideState, binding.m_lastAppliedMask & ~owned);
    // Must come second, so that the pass's stencil reference is the one left on the context.
    applyPassState(*pass, owned);
    binding.m_lastAppliedMask = owned;
}

void PRenderInterface::restoreOverrideState(PShaderBindingState& binding) {
    if (binding.m_lastAppliedMask != 0) {
        applyPassState(m_overrideState, binding.m_lastAppliedMask);
        // With the mask cleared, a second restore does nothing until a pass has been applied
        // again.
        binding.m_lastAppliedMask = 0;
    }
}

void PRenderInterface::setDebugMarker(const char* text) {
    std::size_t length = 0;
    if (text != nullptr) {
        // Stops one place before the end of the array so that the terminator fits; longer text is
        // cut. A null text leaves length at 0 and stores an empty marker.
        for (; text[length] != '\0' && length + 1 < sizeof m_debugMarker / sizeof m_debugMarker[0]; ++length) {
            // The step through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes
            // 0x00E9, where a signed char would give 0xFFE9.
            m_debugMarker[length] = static_cast<char16_t>(static_cast<unsigned char>(text[length]));
        }
    }
    m_debugMarker[length] = u'\0';
}

}  // namespace PRendering
}  // namespace Zizuz
