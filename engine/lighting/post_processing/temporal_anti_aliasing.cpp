// Temporal anti-aliasing's buffers, material and the two passes of a frame.
#include "engine/lighting/post_processing/temporal_anti_aliasing.h"
#include "engine/lighting/post_processing/deferred_lighting_base.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Blends each frame with the ones before it to smooth edges, in two passes: TemporalFilter writes
// the new history, TemporalRender puts it on the output. Two history buffers swap roles every
// frame, one read while the other is written, and rings of colour and velocity buffers keep the
// last few frames for the filter to look back on. initialize makes the buffers and updateMaterials
// the material and samplers, so both must come before render. New materials or a new size set
// m_resetPending, which makes the next filtered frame clear the velocity ring first. Orthographic
// cameras bypass all this and get a single unjitter pass.
ZIZUZ_DEFINE_CLASS(PTAABase, PClassDescriptorAbstract, PPostEffectBase, "PTAABase")
ZIZUZ_DEFINE_CLASS(PTAAD3D11, PClassDescriptorAbstract, PTAABase, "PTAAD3D11")
ZIZUZ_DEFINE_CLASS(PTAA, PPostEffectClassDescriptor, PTAAD3D11, "PTAA")

void PTAABase::describeClass(PClassDescriptor* descriptor) {
    // The user's settings are reflected under their member names; buffers, indices and the reset
    // flag are left out. The sample count may hold a number out of range, which usableSampleCount
    // limits when a frame is drawn.
    ZIZUZ_DATA_MEMBER(PTAABase, m_useClipping, 0);
    ZIZUZ_DATA_MEMBER(PTAABase, m_useVarianceClipping, 0);
    ZIZUZ_DATA_MEMBER(PTAABase, m_useYCoCg, 0);
    ZIZUZ_DATA_MEMBER(PTAABase, m_gamma, 0);
    ZIZUZ_DATA_MEMBER(PTAABase, m_sampleCount, 0);
    ZIZUZ_DATA_MEMBER(PTAABase, m_sharpness, 0);
    ZIZUZ_DATA_MEMBER(PTAABase, m_velocityWeight, 0);
    ZIZUZ_DATA_MEMBER(PTAABase, m_debugType, 0);
}
void PTAAD3D11::describeClass(PClassDescriptor*) {}
void PTAA::describeClass(PClassDescriptor*) {}

// Each debug type is a function-local static, made on first use and living at one address from
// then on. PTAA compares these addresses, not the names, so a second object named "None" would
// count as a debug mode.
PTAADebugType* getTAADebugNone() {
    static PTAADebugType value("None");
    return &value;
}
PTAADebugType* getTAADebugShowClipped() {
    static PTAADebugType value("ShowClipped");
    return &value;
}
PTAADebugType* getTAADebugShowDisoccluded() {
    static PTAADebugType value("ShowDisoccluded");
    return &value;
}
PNamedSemanticDescriptor* getTAADebugTypeDescriptor() {
    static PNamedSemanticDescriptorForType<PTAADebugType> descriptor("PTAADebugType");
    return &descriptor;
}

namespace {

// Indexed by PParameter, in the enumerator order. The array length is fixed by kParameterCount, so
// a name too few would leave a null pointer at the end rather than fail to compile.
const char* const kTAAParameterNames[PTAABase::kParameterCount] = {
    "ColorBuffer", "DepthBuffer", "HistoryBuffer", "VelocityBuffer", "PreviousColorBuffer", "PreviousVelocityBuffer1",
    "PreviousVelocityBuffer2", "PreviousVelocityBuffer3", "DebugBuffer", "Gamma", "SampleCount", "Sharpness", "TexelSize",
    "VelocityWeight"};

// Process-wide: the warnings are written once whoever meets them.
bool s_orthographicWarned = false;
bool s_sampleCountWarned = false;

// Wraps an index that has gone below zero by adding the ring size once, so it takes values down to
// minus the ring size. With five slots, -2 becomes 3 and 2 stays 2. A plain remainder would not
// do, as it stays negative in C++.
std::int32_t ringSlot(std::int32_t index) {
    return index < 0 ? index + static_cast<std::int32_t>(kTAARingSize) : index;
}

// A buffer of the effect: made in the cluster, named, with its resources.
PResult makeBuffer(PRenderTarget** slot, char** name, const char* format, std::uint32_t index, const char* textureFormat,
                   std::uint32_t width, std::uint32_t height) {
    PResult result = ZE_RESULT_NO_ERROR;
    PRenderTarget* target =
        createRenderTarget(getPostProcessingCluster(), width, height, findTextureFormat(textureFormat), 0, 0, &result);
    // Any failure to make the target is reported as out of memory; the exact result is not passed
    // on.
    if (target == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    *slot = target;
    // With a name slot, format is a pattern filled with the index, and the text is allocated and
    // owned by that slot. Without one, format itself is the name and must be a string that
    // outlives the target, such as a literal.
    if (name != nullptr) {
        char text[48];
        std::snprintf(text, sizeof text, format, index);
        FreeMem(*name);
        // The length includes the terminator: "ZizuzTAAVelocityBuffer4" has 23 characters and
        // takes 24 bytes, well within the 48 of the local array.
        const std::size_t length = std::strlen(text) + 1;
        *name = static_cast<char*>(AllocMem(length));
        if (*name == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        std::memcpy(*name, text, length);
        target->m_name = *name;
    } else {
        target->m_name = format;
    }
    // The texture's resources come first because the target's view is created on top of them. The
    // target is already in its slot, so a failure from here on leaves it for the destructor to
    // release.
    if ((result = createTextureResources(getTargetTexture(target))) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PDeviceContextLockGuard lock;
    return target->isCreated() ? ZE_RESULT_NO_ERROR : target->createResources();
}

// Releases a buffer's resources, gives it its new size and makes them again.
PResult remakeBuffer(PRenderTarget* target, std::uint32_t width, std::uint32_t height, bool reportResources) {
    PResult result = ZE_RESULT_NO_ERROR;
    {
        // The inner scope ends the lock before the resize; it is taken again below to create the
        // resources.
        PDeviceContextLockGuard lock;
        if (target != nullptr && target->isCreated()) {
            result = target->releaseResources();
        }
    }
    // With reportResources false, errors from releasing and creating resources are dropped and
    // only a refused resize is returned. PTAA::resize asks for the strict form for the history
    // buffers alone.
    if (result != ZE_RESULT_NO_ERROR && reportResources) {
        return result;
    }
    if ((result = resizeRenderTarget(target, width, height)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PDeviceContextLockGuard lock;
    result = target->isCreated() ? ZE_RESULT_NO_ERROR : target->createResources();
    return reportResources ? result : ZE_RESULT_NO_ERROR;
}

PResult makeSampler(PSamplerState** slot, bool linear) {
    // A sampler does not depend on the effect, so one made by an earlier updateMaterials is kept.
    if (*slot != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PClassDescriptor* samplerClass = PSamplerState::getStaticClassDescriptor();
    void* base = getPostProcessingCluster()->create(1, samplerClass, 0);
    if (base == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The cluster hands back the base of the allocation; the class descriptor finds where the
    // object itself starts in it.
    auto* sampler = static_cast<PSamplerState*>(samplerClass->objectStart(base));
    sampler->m_minFilter = linear ? 1 : 0;
    sampler->m_magFilter = linear ? 1 : 0;
    sampler->m_wrapS = 0;
    sampler->m_wrapT = 0;
    *slot = sampler;
    PDeviceContextLockGuard lock;
    return sampler->createResource();
}

}  // namespace

// Starting at the None object keeps m_debugType from being null and the debug switches off until a
// user picks another type.
PTAABase::PTAABase() : m_debugType(getTAADebugNone()) {}

PTAA::PTAA() {
    m_classDescriptor = getStaticClassDescriptor();
}

PTAA::~PTAA() {
    // Goes through the cluster-checking release, because the cluster may have been released before
    // this effect, and its targets with it.
    for (PRenderTarget** target : {&m_historyBuffers[0], &m_historyBuffers[1], &m_debugBuffer}) {
        releaseOwnRenderTarget(getPostProcessingCluster(), target);
    }
    for (std::uint32_t index = 0; index < kTAARingSize; ++index) {
        releaseOwnRenderTarget(getPostProcessingCluster(), &m_colourBuffers[index]);
        releaseOwnRenderTarget(getPostProcessingCluster(), &m_velocityBuffers[index]);
        // The name texts are freed after the targets that were given them, here and for the
        // history buffers below.
        FreeMem(m_colourNames[index]);
        FreeMem(m_velocityNames[index]);
    }
    FreeMem(m_historyNames[0]);
    FreeMem(m_historyNames[1]);
}

// Brings the setting into the range the ring can serve: 0 becomes 1, 9 becomes 5. The setting
// itself is not changed, so the limit is applied anew each frame, while the warning is logged once
// per process.
std::uint32_t PTAA::usableSampleCount() const {
    if (m_sampleCount >= 1 && m_sampleCount <= kTAARingSize) {
        return m_sampleCount;
    }
    if (!s_sampleCountWarned) {
        s_sampleCountWarned = true;
        logPrintf(1, "Temporal anti-aliasing takes 1 to 5 samples, not %u\n", m_sampleCount);
    }
    return m_sampleCount < 1 ? 1 : kTAARingSize;
}

PResult PTAA::initialize(std::uint32_t width, std::uint32_t height) {
    // Only the side that is zero is taken from the back buffer: 0 x 600 with a 1280 x 720 back
    // buffer becomes 1280 x 600.
    if (width == 0 || height == 0) {
        std::uint32_t backWidth = 0;
        std::uint32_t backHeight = 0;
        getBackBufferSize(&backWidth, &backHeight);
        width = width == 0 ? backWidth : width;
        height = height == 0 ? backHeight : height;
    }
    // Checked before anything is made, since the velocity ring cannot exist without this
    // two-channel float format.
    if (findTextureFormat("RG16F") == nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    PResult result = ZE_RESULT_NO_ERROR;
    // The result in the loop conditions stops this loop and skips the later ones after the first
    // failure. Buffers made by then stay in their slots, and the base class is not initialized.
    for (std::uint32_t index = 0; index < kTAARingSize && result == ZE_RESULT_NO_ERROR; ++index) {
        result = makeBuffer(&m_colourBuffers[index], &m_colourNames[index], "ZizuzTAAColorBuffer%u", index, "RGBA8", width, height);
    }
    for (std::uint32_t index = 0; index < kTAARingSize && result == ZE_RESULT_NO_ERROR; ++index) {
        result = makeBuffer(&m_velocityBuffers[index], &m_velocityNames[index], "ZizuzTAAVelocityBuffer%u", index, "RG16F", width,
                            height);
    }
    for (std::uint32_t index = 0; index < 2 && result == ZE_RESULT_NO_ERROR; ++index) {
        result = makeBuffer(&m_historyBuffers[index], &m_historyNames[index], "ZizuzTAAHistoryBuffer%u", index, "RGBA8", width, height);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = makeBuffer(&m_debugBuffer, nullptr, "ZizuzTAADebugBuffer", 0, "RGBA8", width, height);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return PPostEffectBase::initialize(width, height);
}

PResult PTAA::updateMaterials() {
    if (PEffectVariant* effect = getEffect()) {
        PMaterial* made = effect->createMaterial(getPostProcessingCluster());
        if (made == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Carries over the values of the effect's own material, so parameters this class does not
        // write keep what was set there.
        copyMaterialValues(made, m_effectMaterial);
        m_material = made;
        // The pointers belong to this effect variant and must be refreshed together with the
        // material.
        for (std::uint32_t index = 0; index < kParameterCount; ++index) {
            m_parameters[index] = findMaterialParameter(effect, kTAAParameterNames[index]);
        }
        PResult result = makeSampler(&m_pointSampler, false);
        if (result == ZE_RESULT_NO_ERROR) {
            result = makeSampler(&m_linearSampler, true);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        setFullScreenMaterial(made);
        // The next filtered frame clears the velocity ring instead of trusting what was stored
        // under the old material.
        m_resetPending = true;
    }
    return PPostEffectBase::updateMaterials();
}

PResult PTAA::resize(std::uint32_t width, std::uint32_t height) {
    if (m_initialized) {
        // Set before the first buffer is touched, so the velocity ring is cleared on the next
        // filtered frame even if a later buffer fails and the resize returns early.
        m_resetPending = true;
        for (PRenderTarget* history : m_historyBuffers) {
            if (PResult result = remakeBuffer(history, width, height, true); result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        if (PResult result = remakeBuffer(m_debugBuffer, width, height, false); result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        for (std::uint32_t index = 0; index < kTAARingSize; ++index) {
            if (PResult result = remakeBuffer(m_colourBuffers[index], width, height, false); result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        for (std::uint32_t index = 0; index < kTAARingSize; ++index) {
            if (PResult result = remakeBuffer(m_velocityBuffers[index], width, height, false); result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    return PPostEffectBase::resize(width, height);
}

PResult PTAA::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    PTexture2D* colour = nullptr;
    PTexture2D* depth = nullptr;
    if (PResult result = renderPreambleWithDepth(inputs, &colour, &depth); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The velocity target may be missing: its texture is then null, and frame decides whether that
    // matters, since the unjitter path does not need it.
    return frame(renderer, colour, depth, getTargetTexture(inputs.m_velocity), output);
}

// Must run before the filter is drawn, as the switches select the shader code for the current
// settings. DEBUG_TEMPORAL is on for any type but None, while each SHOW switch follows its own
// type, so at most one of those two is on.
void PTAA::setSwitches() {
    const bool debug = m_debugType != getTAADebugNone();
    setSwitchValue("DEBUG_TEMPORAL", debug);
    setSwitchValue("USE_CLIPPING", m_useClipping);
    setSwitchValue("USE_SHARPENING", m_sharpness > 0.0f);
    setSwitchValue("USE_VARIANCE_CLIPPING", m_useVarianceClipping);
    setSwitchValue("USE_YCOCG", m_useYCoCg);
    setSwitchValue("SHOW_CLIPPED", m_debugType == getTAADebugShowClipped());
    setSwitchValue("SHOW_DISOCCLUDED", m_debugType == getTAADebugShowDisoccluded());
}

PResult PTAA::drawPass(PRenderer& renderer, const char* technique) {
    PSceneGuard scene(renderer, 0);
    if (scene.result() != ZE_RESULT_NO_ERROR) {
        return scene.result();
    }
    // The technique has to be set before the draw, which takes the pass from the renderer.
    renderer.m_sceneRenderPass = findTechnique(technique);
    if (PResult result = drawFullScreenTriangle(renderer, &m_materialSet); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The scene is closed explicitly here so that an error in closing it reaches the caller.
    return scene.end();
}

// Fills every velocity slot with the largest float, far beyond any real motion, so that stored
// velocities from before a reset cannot pass for valid ones. Nothing is drawn: opening a scene
// with clearing and ending it at once does the work.
PResult PTAA::clearVelocityRing(PRenderer& renderer) {
    const float largest = std::numeric_limits<float>::max();
    PResult result = renderer.setClearColour(largest, largest, largest, largest);
    for (std::uint32_t index = 0; index < kTAARingSize && result == ZE_RESULT_NO_ERROR; ++index) {
        if ((result = bindColourSlot(renderer, m_velocityBuffers[index], 0)) == ZE_RESULT_NO_ERROR &&
            (result = renderer.beginScene(1)) == ZE_RESULT_NO_ERROR) {
            result = renderer.endScene();
        }
    }
    if (result == ZE_RESULT_NO_ERROR && (result = renderer.setColourTarget(nullptr, 0)) == ZE_RESULT_NO_ERROR) {
        // Dropped only when every slot was cleared and the target unbound; after a failure the
        // flag stays set and the next frame tries again.
        m_resetPending = false;
    }
    return result;
}

// The fallback for orthographic cameras. It needs the colour alone, and touches neither the
// history nor the rings, so their indices stay where they were.
PResult PTAA::unjitter(PRenderer& renderer, PTexture2D* colour, PRenderTarget* output) {
    PResult result = renderer.setViewport(0, 0, static_cast<std::int32_t>(getWidth()), static_cast<std::int32_t>(getHeight()));
    if (result != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(m_material, m_parameters[kColorBuffer], colour, m_pointSampler)) != ZE_RESULT_NO_ERROR ||
        (result = bindOutput(renderer, output)) != ZE_RESULT_NO_ERROR || (result = drawPass(renderer, "TemporalUnjitter")) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return renderer.setColourTarget(nullptr, 0);
}

PResult PTAA::frame(PRenderer& renderer, PTexture2D* colour, PTexture2D* depth, PTexture2D* velocity, PRenderTarget* output) {
    const PCamera* camera = renderer.m_cameras[0];
    if (camera == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // The last diagonal element of a projection matrix is 0 for a perspective camera and 1 for an
    // orthographic one; the small threshold absorbs rounding.
    if (camera->m_projectionMatrix.getElem(3, 3) >= 0.01f) {
        if (!s_orthographicWarned) {
            s_orthographicWarned = true;
            logPrintf(1, "Temporal anti-aliasing is not supported for orthographic cameras\n");
        }
        return unjitter(renderer, colour, output);
    }
    // Tested only after the orthographic branch, which works without velocity.
    if (velocity == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    PResult result = renderer.setViewport(0, 0, static_cast<std::int32_t>(getWidth()), static_cast<std::int32_t>(getHeight()));
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // One history buffer is written and the other read. With m_historyIndex 0 this frame writes
    // buffer 0 and reads buffer 1; the next writes 1 and reads 0, which is this frame's result.
    const std::uint32_t written = m_historyIndex;
    m_historyIndex = 1 - written;
    const std::int32_t ring = m_ringIndex;
    const std::uint32_t samples = usableSampleCount();
    PTexture2D* history0 = getTargetTexture(m_historyBuffers[0]);
    // The size of one texel in texture coordinates: 1280 x 720 gives about 0.00078 and 0.00139.
    // The history buffers share their size, so the first stands for both.
    const float texel[2] = {history0 != nullptr ? 1.0f / static_cast<float>(history0->m_width) : 0.0f,
                            history0 != nullptr ? 1.0f / static_cast<float>(history0->m_height) : 0.0f};
    // The shader gets scaled settings: a sharpness of 1 arrives as 0.25 and a velocity weight of 1
    // as 20. setSwitches tests the unscaled sharpness, which has the same sign.
    const float sharpness = m_sharpness * 0.25f;
    const float velocityWeight = m_velocityWeight * 20.0f;
    struct {
        PParameter m_parameter;
        PTexture2D* m_texture;
        PSamplerState* m_sampler;
    } const textures[] = {
        {kColorBuffer, colour, m_pointSampler},
        {kDepthBuffer, depth, m_pointSampler},
        {kHistoryBuffer, getTargetTexture(m_historyBuffers[1 - written]), m_linearSampler},
        {kVelocityBuffer, velocity, m_pointSampler},
        // Five frames back is the slot this frame writes: the oldest one
        // the filter can read is four frames back.
        {kPreviousColorBuffer,
         getTargetTexture(m_colourBuffers[ringSlot(ring - static_cast<std::int32_t>(samples < kTAARingSize ? samples : kTAARingSize - 1))]),
         m_pointSampler},
        {kPreviousVelocityBuffer1, getTargetTexture(m_velocityBuffers[ringSlot(ring - 1)]), m_pointSampler},
        {kPreviousVelocityBuffer2, getTargetTexture(m_velocityBuffers[ringSlot(ring - 2)]), m_pointSampler},
        {kPreviousVelocityBuffer3, getTargetTexture(m_velocityBuffers[ringSlot(ring - 3)]), m_pointSampler},
        {kDebugBuffer, getTargetTexture(m_debugBuffer), m_pointSampler}};
    // Parameters the effect lacks, or that are not textures, are passed over; setTextureParameter
    // would answer the latter with an error and end the frame. As an example of the ring lookup
    // above, ring 1 with three samples gives 1 - 3 = -2, which is slot 3.
    for (const auto& texture : textures) {
        const PShaderParameterDefinition* parameter = m_parameters[texture.m_parameter];
        if (parameter != nullptr && isTextureParameterType(parameter->m_parameterType) &&
            (result = setTextureParameter(m_material, parameter, texture.m_texture, texture.m_sampler)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if ((result = setParameterValue(m_material, m_parameters[kGamma], &m_gamma, sizeof m_gamma)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_material, m_parameters[kSampleCount], &samples, sizeof samples)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_material, m_parameters[kSharpness], &sharpness, sizeof sharpness)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_material, m_parameters[kTexelSize], texel, sizeof texel)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_material, m_parameters[kVelocityWeight], &velocityWeight, sizeof velocityWeight)) !=
            ZE_RESULT_NO_ERROR) {
        return result;
    }
    setSwitches();
    // Has to happen before the targets are bound below, because clearing uses colour slot 0 and
    // leaves it empty.
    if (m_resetPending && (result = clearVelocityRing(renderer)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    const bool debug = m_debugType != getTAADebugNone();
    // The filter fills up to four targets in one draw: this frame's colour slot, the new history,
    // this frame's velocity slot and, in a debug mode, the debug buffer. Otherwise a null is bound
    // to slot 3.
    if ((result = bindColourSlot(renderer, m_colourBuffers[ring], 0)) != ZE_RESULT_NO_ERROR ||
        (result = bindColourSlot(renderer, m_historyBuffers[written], 1)) != ZE_RESULT_NO_ERROR ||
        (result = bindColourSlot(renderer, m_velocityBuffers[ring], 2)) != ZE_RESULT_NO_ERROR ||
        (result = bindColourSlot(renderer, debug ? m_debugBuffer : nullptr, 3)) != ZE_RESULT_NO_ERROR ||
        (result = drawPass(renderer, "TemporalFilter")) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // All four slots are emptied before the second pass, which samples the history just written;
    // Direct3D 11 would not bind it as an input while it is still a target.
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        if ((result = renderer.setColourTarget(nullptr, slot)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Until now HistoryBuffer named the previous frame's result; the second pass must read the one
    // the filter has just made.
    if ((result = setTextureParameter(m_material, m_parameters[kHistoryBuffer], getTargetTexture(m_historyBuffers[written]),
                                      m_linearSampler)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Moves on only after the filter has filled its slot, so a frame that failed earlier reuses
    // the same slot. After slot 4 comes slot 0, overwriting the oldest frame.
    m_ringIndex = (ring + 1) % static_cast<std::int32_t>(kTAARingSize);
    if ((result = bindOutput(renderer, output)) != ZE_RESULT_NO_ERROR || (result = drawPass(renderer, "TemporalRender")) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return renderer.setColourTarget(nullptr, 0);
}

}  // namespace PPostProcessing
}  // namespace Zizuz
