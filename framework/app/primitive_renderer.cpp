// The primitive renderer's program-wide state, its look-ups and parameter
// writes, and the publish of dynamic meshes before their draw.
#include "framework/app/primitive_renderer.h"

#include <cstring>
#include <mutex>

#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/system_mutex.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "framework/app/dynamic_primitive_mesh.h"

using namespace Zizuz::PRendering;

namespace {

constexpr std::uint32_t kPolygonModeOn = 1;
constexpr std::uint32_t kPolygonModeOff = 2;
// Texture indices below this number are paired with the sampler parameter of the same index in
// setTextureParameter().
constexpr std::uint32_t kSamplerSlots = 3;
const char* const kSamplerNames[kSamplerSlots] = {"VariableSamplerState", "VariableSamplerState1",
                                                  "VariableSamplerState2"};

// A fixed array whose indices serve as handles. Entries are not removed one by one, so an index
// stays good until clearLists(). Null entries are allowed and use up an index like any other.
template <class T>
struct List {
    T* entries[FPrimitiveRenderer::kListCapacity] = {};
    std::uint32_t count = 0;

    // The entry's index, or -1 when full (logged).
    std::int32_t append(T* entry, const char* what) {
        if (count == FPrimitiveRenderer::kListCapacity) {
            Zizuz::logPrintf(6, "FPrimitiveRenderer: the %s list is full\n", what);
            return -1;
        }
        entries[count] = entry;
        return static_cast<std::int32_t>(count++);
    }
    // Null for an index out of range, including the -1 of a full list, and also for an empty
    // entry, so callers need one test for both.
    T* at(std::int32_t index) const {
        return index >= 0 && static_cast<std::uint32_t>(index) < count ? entries[index] : nullptr;
    }
};

// The cluster, mesh and instance are owned here and deleted by terminate(); the material lives in
// the cluster. The shader, the renderer and the list entries are borrowed and must outlive their
// use here.
struct PrimitiveState {
    Zizuz::PSystemMutex mutex;
    bool mutexCreated = false;
    Zizuz::PCluster* cluster = nullptr;
    PEffectVariant* shader = nullptr;
    PMaterial* material = nullptr;
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    PMeshInstance* instance = nullptr;
    PRendererBase* renderer = nullptr;
    List<PSceneRenderPass> techniques;
    List<const PShaderParameterDefinition> parameters;
    List<const PShaderParameterDefinition> textures;
    List<const PShaderParameterDefinition> samplers;
    // Of each texture parameter, its record's capture code (-1: none); of
    // each sampler parameter, whether it takes a sampler record. A parameter
    // keeps its type, so both are found once, when it is added.
    std::int32_t textureCodes[FPrimitiveRenderer::kListCapacity] = {};
    bool samplerRecords[FPrimitiveRenderer::kListCapacity] = {};
    std::int32_t technique = 0;
    bool primitiveMode = false;
};

// Built on the first call, so it is ready whatever the order in which other static objects are
// initialised.
PrimitiveState& state() {
    static PrimitiveState s;
    return s;
}

// Guards the creation and destruction of the engine mutex, which cannot guard its own.
std::mutex& creationLock() {
    static std::mutex lock;
    return lock;
}

// Can be called any number of times. When creation fails the flag stays false and the next call
// tries again.
void ensureMutex() {
    std::lock_guard<std::mutex> guard(creationLock());
    PrimitiveState& s = state();
    if (!s.mutexCreated) {
        s.mutexCreated = s.mutex.create("FPrimitiveRenderer") == Zizuz::ZE_RESULT_NO_ERROR;
    }
}

// Null before initialize() has made the material and after terminate(); the setters use that as
// their test for a usable renderer.
PParameterBuffer* buffer() { return state().material != nullptr ? state().material->m_parameterBuffer : nullptr; }

const PShaderParameterDefinition* findIn(PEffectVariant* shader, const char* name) {
    return shader != nullptr && name != nullptr ? shader->findParameter(name) : nullptr;
}

// Chooses by the record class the engine assigns to the parameter's type, comparing class
// descriptors by address. Any type other than the three texture kinds, a sampler for example,
// gives -1.
std::int32_t captureCodeOf(const PShaderParameterDefinition& parameter) {
    Zizuz::PClassDescriptor* kind = getCaptureClassOfParameterType(parameter.m_parameterType);
    if (kind == PShaderParameterCaptureBufferTexture2D::getStaticClassDescriptor()) {
        return kCaptureTexture2D;
    }
    if (kind == PShaderParameterCaptureBufferTexture3D::getStaticClassDescriptor()) {
        return kCaptureTexture3D;
    }
    if (kind == PShaderParameterCaptureBufferTextureCubeMap::getStaticClassDescriptor()) {
        return kCaptureTextureCubeMap;
    }
    return -1;
}

// The record the texture setters write: the three record kinds share their
// layout, head then the texture.
PShaderParameterCaptureBufferTexture2D textureRecord(std::int32_t code, PTextureCommonBase* texture,
                                                     PSamplerState* sampler, std::uint32_t option) {
    PShaderParameterCaptureBufferTexture2D record;
    record.m_parameterType = static_cast<std::uint32_t>(code);
    record.m_textureBufferIndex = option;
    record.m_samplerState = sampler;
    // The cast passes through void because a 3D or cube texture is stored in the same field;
    // m_parameterType is what tells a reader the real kind.
    record.m_texture = static_cast<PTexture2D*>(static_cast<void*>(texture));
    return record;
}

PShaderParameterCaptureBufferSampler samplerRecord(PSamplerState* sampler) {
    PShaderParameterCaptureBufferSampler record;
    record.m_samplerState = sampler;
    return record;
}

// True when writing the record to the parameter's slot would succeed and
// change no byte.
template <class Record>
bool slotHolds(const PParameterBuffer& buffer, const PShaderParameterDefinition& parameter, const Record& record) {
    const std::uint32_t offset = parameter.m_bufferLoc.m_offset;
    const std::uint32_t size = parameter.m_bufferLoc.size();
    // The first test is the one the record setters make, so a write they would refuse is not taken
    // for one already done. The second keeps the comparison below inside the buffer.
    if (!buffer.isSlotValid(offset, sizeof(Record)) || !buffer.isSlotValid(offset, size)) {
        return false;
    }
    // A slot narrower than the record holds only its head.
    const std::size_t compared = size < sizeof(Record) ? size : sizeof(Record);
    // With a 16-byte slot and a 24-byte record, for instance, the first 16 bytes decide. A
    // mismatch costs no more than the ordinary write.
    return std::memcmp(buffer.bytes() + offset, &record, compared) == 0;
}

// textureCodes and samplerRecords may keep old values: they are read only after the matching list
// has returned an entry, and adding that entry has rewritten them.
void clearLists() {
    PrimitiveState& s = state();
    s.techniques = {};
    s.parameters = {};
    s.textures = {};
    s.samplers = {};
    s.technique = 0;
}

}  // namespace

// Creates the mutex on demand, so the lock can be taken before initialize(). The
// FPrimitiveRenderer functions do not take it themselves; a caller whose sequence of calls must
// not be interleaved with another thread's holds one of these around it.
FPrimitiveMutexLock::FPrimitiveMutexLock() {
    ensureMutex();
    (void)state().mutex.lock();
}

FPrimitiveMutexLock::~FPrimitiveMutexLock() { (void)state().mutex.unlock(); }

namespace FPrimitiveRenderer {

// Builds one material, a one-segment mesh that uses it and an instance of that mesh. The shader
// stays the caller's and must outlive the renderer, since the lists point into it. A null shader
// is refused before anything changes; a second call tears down the first setup, so all indices
// handed out earlier are void.
Zizuz::PResult initialize(PEffectVariant* shader) {
    if (shader == nullptr) {
        return Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    if (isInitialized()) {
        terminate();
    }
    ensureMutex();
    PrimitiveState& s = state();
    clearLists();
    s.cluster = new Zizuz::PCluster;
    // From here isInitialized() is true, although the rest is still to be built. Each failure
    // below therefore goes through terminate(), which copes with a half-built state and clears the
    // shader again.
    s.shader = shader;
    s.material = s.cluster != nullptr ? shader->createMaterial(s.cluster) : nullptr;
    if (s.material == nullptr) {
        terminate();
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    s.mesh = new Zizuz::PGeometry::PMesh;
    if (s.mesh == nullptr || s.mesh->m_meshSegments.resize(1) != Zizuz::ZE_RESULT_NO_ERROR) {
        terminate();
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    // The set's one entry lies inline.
    s.mesh->m_defaultMaterials.m_materials.m_count = 1;
    s.mesh->m_defaultMaterials.m_materials.m_u.m_single = s.material;
    s.instance = new PMeshInstance(s.mesh);
    if (s.instance == nullptr) {
        terminate();
        return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
    }
    // Fills the sampler list from index 0, where setTextureParameter() looks for the partner of a
    // texture. The result is ignored, so a shader that lacks one of the names still initialises.
    for (const char* name : kSamplerNames) {
        (void)addSamplerParameter(name);
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Takes things down in the reverse order of their use: the instance refers to the mesh, the mesh
// to the material, and the material lies in the cluster. Members not yet created are null and are
// passed over, so it also serves a failed initialize() and a repeated call.
Zizuz::PResult terminate() {
    PrimitiveState& s = state();
    delete s.instance;
    s.instance = nullptr;
    // The material set is emptied before the mesh is deleted, so that the mesh's destructor does
    // not find a material it does not own.
    if (s.mesh != nullptr) {
        // The set's entry belongs to the cluster.
        s.mesh->m_defaultMaterials.m_materials.m_count = 0;
        s.mesh->m_defaultMaterials.m_materials.m_u.m_els = nullptr;
    }
    delete s.mesh;
    s.mesh = nullptr;
    // Not deleted here, as it goes with the cluster's contents just below.
    s.material = nullptr;
    if (s.cluster != nullptr) {
        s.cluster->releaseContents();
        delete s.cluster;
        s.cluster = nullptr;
    }
    s.shader = nullptr;
    s.renderer = nullptr;
    s.primitiveMode = false;
    clearLists();
    // The engine mutex goes last, and ensureMutex() makes it anew at the next initialize() or
    // lock.
    std::lock_guard<std::mutex> guard(creationLock());
    if (s.mutexCreated) {
        (void)s.mutex.destroy();
        s.mutexCreated = false;
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

bool isInitialized() { return state().shader != nullptr; }

// Looks for the first pass whose type bears this name. Passes without a type or a name are
// skipped, which also keeps null out of strcmp.
std::int32_t addTechnique(const char* name) {
    PrimitiveState& s = state();
    if (s.shader != nullptr && name != nullptr) {
        for (PSceneRenderPass& pass : s.shader->m_sceneRenderPasses) {
            if (pass.m_passType != nullptr && pass.m_passType->getName() != nullptr &&
                std::strcmp(pass.m_passType->getName(), name) == 0) {
                // The list keeps the address of the shader's own pass, not a copy, so it is good
                // only as long as the shader is.
                return s.techniques.append(&pass, "technique");
            }
        }
    }
    Zizuz::logPrintf(3, "shader technique \"%s\" is not found", name != nullptr ? name : "");
    return -1;
}

std::int32_t AddShaderParameter(const char* name) {
    const PShaderParameterDefinition* parameter = findIn(state().shader, name);
    if (parameter == nullptr) {
        Zizuz::logPrintf(3, "failed: FPrimitiveRenderer::AddShaderParameter [%s]\n", name != nullptr ? name : "");
        return 9;
    }
    // Duplicates are not looked for: adding a name twice gives two indices for the same
    // definition.
    return state().parameters.append(parameter, "parameter");
}

std::int32_t addTextureParameter(const char* name) {
    const PShaderParameterDefinition* parameter = findIn(state().shader, name);
    if (parameter == nullptr) {
        return 9;
    }
    const std::int32_t index = state().textures.append(parameter, "texture parameter");
    // The test keeps the -1 of a full list from being used as an array index.
    if (index >= 0) {
        state().textureCodes[index] = captureCodeOf(*parameter);
    }
    return index;
}

std::int32_t addSamplerParameter(const char* name) {
    const PShaderParameterDefinition* parameter = findIn(state().shader, name);
    if (parameter == nullptr) {
        return 9;
    }
    const std::int32_t index = state().samplers.append(parameter, "sampler parameter");
    if (index >= 0) {
        // Kept so that the shortcut in setTextureParameter() need not ask for the class again at
        // each bind.
        state().samplerRecords[index] = getCaptureClassOfParameterType(parameter->m_parameterType) ==
                                        PShaderParameterCaptureBufferSampler::getStaticClassDescriptor();
    }
    return index;
}

// The empty entries hold an index open, so that later entries keep the numbers a caller expects.
// Setting an empty parameter gives ARGUMENT_OUT_OF_RANGE, and drawing with an empty technique
// gives NOT_INITIALIZED.
std::int32_t addEmptyTechnique() { return state().techniques.append(nullptr, "technique"); }
std::int32_t addEmptyShaderParameter() { return state().parameters.append(nullptr, "parameter"); }
std::int32_t addEmptyTextureParameter() {
    const std::int32_t index = state().textures.append(nullptr, "texture parameter");
    if (index >= 0) {
        state().textureCodes[index] = -1;
    }
    return index;
}

std::uint32_t getTechniqueCount() { return state().techniques.count; }
std::uint32_t getShaderParameterCount() { return state().parameters.count; }
std::uint32_t getTextureParameterCount() { return state().textures.count; }
PSceneRenderPass* getTechnique(std::int32_t index) { return state().techniques.at(index); }

// The index is not checked here; a bad one shows up in drawTechnique(), which then returns
// NOT_INITIALIZED.
void setTechnique(std::int32_t index) { state().technique = index; }
std::int32_t getTechnique() { return state().technique; }
void setRenderer(PRendererBase* renderer) { state().renderer = renderer; }
PRendererBase* getRenderer() { return state().renderer; }

// The mode is remembered even without a renderer, but setRenderer() does not apply it. After a
// change of renderer this must be called again for the new one to receive it.
Zizuz::PResult setPrimitiveMode(bool on) {
    PrimitiveState& s = state();
    s.primitiveMode = on;
    if (s.renderer == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return s.renderer->setPolygonMode(on ? kPolygonModeOn : kPolygonModeOff);
}

bool getPrimitiveMode() { return state().primitiveMode; }

// No length goes with the values, so the array must hold as many floats as the parameter takes.
Zizuz::PResult setParameter(std::int32_t index, const float* values) {
    if (values == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    const PShaderParameterDefinition* parameter = state().parameters.at(index);
    if (parameter == nullptr || buffer() == nullptr) {
        return Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    return setMaterialParameter(buffer(), parameter, values);
}

Zizuz::PResult setFloatParameter(std::int32_t index, float value) {
    const PShaderParameterDefinition* parameter = state().parameters.at(index);
    if (parameter == nullptr || buffer() == nullptr) {
        return Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // The size of 4 bytes is passed along because there is just this one float to read.
    return setMaterialParameter(buffer(), parameter, &value, sizeof(value));
}

// Binds a texture with its sampler. For indices 0-2 the sampler is written twice: inside the
// texture's record and to the sampler parameter of the same index. Higher indices write the
// texture's record alone.
Zizuz::PResult setTextureParameter(std::int32_t index, PTextureCommonBase* texture, PSamplerState* sampler,
                                   std::uint32_t option) {
    PrimitiveState& s = state();
    const PShaderParameterDefinition* parameter = s.textures.at(index);
    if (parameter == nullptr) {
        return Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // Most binds put back what the slot holds (the sprite renderer rebinds
    // its default texture after every draw): a bind that would change no
    // byte is seen from the kept codes, without making the records again.
    const PShaderParameterDefinition* samplerParameter =
        index < static_cast<std::int32_t>(kSamplerSlots) ? s.samplers.at(index) : nullptr;
    // A code of -1 skips the shortcut, and the setter below then reports the unsuitable type.
    if (const PParameterBuffer* b = buffer(); b != nullptr && s.textureCodes[index] >= 0) {
        const auto record = textureRecord(s.textureCodes[index], texture, sampler, option);
        if (slotHolds(*b, *parameter, record)) {
            if (samplerParameter == nullptr) {
                return Zizuz::ZE_RESULT_NO_ERROR;
            }
            const auto second = samplerRecord(sampler);
            // Both slots must already match to skip the bind. If the sampler parameter alone
            // differs, the texture record is written again as well, which does no harm.
            if (s.samplerRecords[index] && slotHolds(*b, *samplerParameter, second)) {
                return Zizuz::ZE_RESULT_NO_ERROR;
            }
        }
    }
    Zizuz::PResult result = setTextureParameterRecord(buffer(), parameter, texture, sampler, option);
    // The sampler follows only a successful texture write. If the sampler then fails, its error is
    // returned and the new texture stays in place.
    if (result == Zizuz::ZE_RESULT_NO_ERROR && samplerParameter != nullptr) {
        result = setSamplerParameterRecord(buffer(), samplerParameter, sampler);
    }
    return result;
}

PParameterBuffer* getParameterBuffer() { return buffer(); }
PMeshInstance* getPrimitiveInstance() { return state().instance; }

// A null renderer means the one given to setRenderer(); if that is null too, drawMeshInstance()
// returns the error.
Zizuz::PResult drawPrimitive(PMeshInstance* instance, PRendererBase* renderer) {
    if (instance == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (renderer == nullptr) {
        renderer = state().renderer;
    }
    if (instance->m_dynamicMeshInstance != nullptr) {
        // The cast is unchecked: a dynamic mesh on an instance drawn here must be an FDynamicMesh.
        // Publishing comes before the draw so that the draw uses the current contents, and its
        // result does not stop the draw.
        auto* mesh = static_cast<FDynamicMesh*>(instance->m_dynamicMeshInstance->m_dynamicMesh);
        if (mesh != nullptr) {
            (void)mesh->publish();
        }
    }
    return drawMeshInstance(instance, renderer);
}

// Draws with the technique chosen by setTechnique(), by lending its pass type to the renderer for
// the length of one draw.
Zizuz::PResult drawTechnique(PMeshInstance* instance, PRendererBase* renderer) {
    if (renderer == nullptr) {
        renderer = state().renderer;
    }
    PSceneRenderPass* technique = state().techniques.at(state().technique);
    if (instance == nullptr || renderer == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (technique == nullptr) {
        return Zizuz::ZE_RESULT_NOT_INITIALIZED;
    }
    Zizuz::PRendering::PSceneRenderPassType* own = renderer->m_sceneRenderPass;
    renderer->m_sceneRenderPass = technique->m_passType;
    const Zizuz::PResult result = drawPrimitive(instance, renderer);
    // Put back whether or not the draw succeeded, so later draws with this renderer keep their own
    // pass.
    renderer->m_sceneRenderPass = own;
    return result;
}

// Draws the instance as it stands, without publishing and without falling back to the stored
// renderer; drawPrimitive() does both first.
Zizuz::PResult drawMeshInstance(PMeshInstance* instance, PRendererBase* renderer) {
    if (instance == nullptr || renderer == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return renderMeshInstance(*renderer, instance, nullptr, nullptr, getFrameStamp(*renderer));
}

}  // namespace FPrimitiveRenderer

// Works on any parameter buffer, not just the renderer's own, and needs no initialize(). The
// record code is worked out from the parameter at each call.
Zizuz::PResult setTextureParameterRecord(PParameterBuffer* buffer, const PShaderParameterDefinition* parameter,
                                         PTextureCommonBase* texture, PSamplerState* sampler, std::uint32_t option) {
    if (buffer == nullptr || parameter == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    const std::int32_t code = captureCodeOf(*parameter);
    if (code < 0) {
        return Zizuz::ZE_RESULT_INVALID_ARGUMENT;
    }
    const PShaderParameterCaptureBufferTexture2D record = textureRecord(code, texture, sampler, option);
    // The whole record must fit in the buffer at the parameter's offset; otherwise nothing is
    // written.
    if (!buffer->isSlotValid(parameter->m_bufferLoc.m_offset, sizeof(record))) {
        return Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    return setMaterialParameter(buffer, parameter, &record, sizeof(record));
}

Zizuz::PResult setSamplerParameterRecord(PParameterBuffer* buffer, const PShaderParameterDefinition* parameter,
                                         PSamplerState* sampler) {
    if (buffer == nullptr || parameter == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // Keeps a sampler record out of a slot whose type expects something else.
    if (getCaptureClassOfParameterType(parameter->m_parameterType) !=
        PShaderParameterCaptureBufferSampler::getStaticClassDescriptor()) {
        return Zizuz::ZE_RESULT_INVALID_ARGUMENT;
    }
    const PShaderParameterCaptureBufferSampler record = samplerRecord(sampler);
    if (!buffer->isSlotValid(parameter->m_bufferLoc.m_offset, sizeof(record))) {
        return Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    return setMaterialParameter(buffer, parameter, &record, sizeof(record));
}

// Searches the effect the buffer itself belongs to, which need not be the shader given to
// initialize().
const PShaderParameterDefinition* findShaderParameter(const PParameterBuffer* buffer, const char* name) {
    return buffer != nullptr ? findIn(buffer->m_effectVariant, name) : nullptr;
}

// Looks the name up at each call, where the index functions do so once. A null buffer or name also
// ends as OBJECT_NOT_FOUND.
Zizuz::PResult setParameterByName(PParameterBuffer* buffer, const char* name, const float* values) {
    const PShaderParameterDefinition* parameter = findShaderParameter(buffer, name);
    return parameter == nullptr ? Zizuz::ZE_RESULT_OBJECT_NOT_FOUND : setMaterialParameter(buffer, parameter, values);
}

// Writes the texture's record at each call, without the comparison setTextureParameter() makes,
// and leaves any separate sampler parameter alone.
Zizuz::PResult setTextureByName(PParameterBuffer* buffer, const char* name, PTextureCommonBase* texture,
                                PSamplerState* sampler, std::uint32_t option) {
    const PShaderParameterDefinition* parameter = findShaderParameter(buffer, name);
    return parameter == nullptr ? Zizuz::ZE_RESULT_OBJECT_NOT_FOUND
                                : setTextureParameterRecord(buffer, parameter, texture, sampler, option);
}
