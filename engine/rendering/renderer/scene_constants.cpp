// The scene-constant pool: keys, block building and the ring.
#include "engine/rendering/renderer/scene_constants.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/memory_base.h"
#include "engine/core/thread.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/parameter_block.h"
#include "engine/rendering/renderer/parameter_layout.h"
#include "engine/rendering/renderer/render_thread_identity.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "engine/rendering/scene_settings.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Fills a ring of fixed-size blocks with per-view shader values and hands a caller the block that
// matches its camera, viewport and settings. initSceneConstantPool copies the table below into the
// pool, lays it out and allocates blocks and constant buffers; until it succeeds there are no
// blocks to hand out. A request condenses its inputs into a key, compares that with the key of the
// current block and, on a difference, builds the next block and makes it current. Requests and
// stereo updates share the index, keys and buffers under the pool lock, while init and release run
// without it.
struct PSceneDefinition {
    const char* m_name;
    std::uint8_t m_code;
    std::uint8_t m_type;
};

// The code, not the position, ties an entry to its value: entry 8 is ViewProjPrev with code 24.
// Each code from 0 to 56 occurs once and has its own case in buildSceneConstants, so a new entry
// needs a new case there and a higher kDefinitionCount.
constexpr PSceneDefinition kSceneDefinitions[PSceneConstantPool::kDefinitionCount] = {
    {"EyeDirWS", 0, 3},
    {"EyePosWS", 1, 3},
    {"Proj", 2, 49},
    {"ProjInv", 3, 49},
    {"View", 4, 49},
    {"ViewInv", 5, 49},
    {"ViewInvTranspose", 6, 49},
    {"ViewProj", 7, 49},
    {"ViewProjPrev", 24, 49},
    {"ProjectionJitter", 25, 1},
    {"ProjectionJitterPrev", 26, 1},
    {"NearFarPlane", 8, 1},
    {"NearTimesFarPlane", 9, 0},
    {"FarMinusNearPlane", 10, 0},
    {"FarMinusNearInv", 11, 0},
    {"AspectRatio", 12, 0},
    {"ViewportWidthHeight", 13, 1},
    {"ViewportWidthHeightInv", 14, 1},
    {"ScreenWidthHeight", 15, 1},
    {"ScreenWidthHeightInv", 16, 1},
    {"Time", 17, 0},
    {"DitherNoiseTexture", 18, 52},
    {"LowResDepthTexture", 22, 52},
    {"PbrPreintegratedDFG", 23, 52},
    {"PbrLtcAmpTex", 27, 52},
    {"PbrLtcMatTex", 28, 52},
    {"RWDeferredLightBuffer", 21, 52},
    {"SceneWideParameterConstantBuffer", 19, 52},
    {"MultiSliceParameterConstantBuffer", 20, 52},
    {"CheckerBoardID", 29, 8},
    {"GlobalTexcoordFactor", 30, 0},
    {"FogRangeParameters", 31, 3},
    {"FogColor", 32, 2},
    {"FakeRimLightDir", 33, 2},
    {"HemiSphereSkyColor", 34, 2},
    {"HemiSphereGndColor", 35, 2},
    {"HemiSphereAxis", 36, 2},
    {"AlphaTestDirection", 37, 0},
    {"LightDirForChar", 38, 2},
    {"GlobalMainLightClamp", 39, 0},
    {"RefractionTexture", 40, 52},
    {"ReflectionTexture", 41, 52},
    {"DepthTexture", 42, 52},
    {"MovieTexture", 43, 52},
    {"UserClipPlane", 44, 3},
    {"GlobalEdgeParameters", 45, 3},
    {"HeightFogRangeParameters", 46, 3},
    {"HeightFogColor", 47, 2},
    {"AdditionalShadowOffset", 48, 0},
    {"Light1_PositionAndCount", 49, 3},
    {"Light1_ColorIntensity", 50, 2},
    {"Light1_Attenuation", 51, 3},
    {"Light2_Position", 52, 2},
    {"Light2_ColorIntensity", 53, 2},
    {"Light2_Attenuation", 54, 3},
    {"ViewportSizeParameters", 55, 3},
    {"CameraNearFarParameters", 56, 3},
};

// Never destroyed: a process that started the module without shutting it
// down keeps its blocks reachable, and nothing is freed into a heap that is
// already gone.
PSceneConstantPool& pool() {
    alignas(PSceneConstantPool) static unsigned char storage[sizeof(PSceneConstantPool)];
    // The language lets one thread run this initialiser while others wait for it. Placement new
    // registers no destructor for process exit.
    static PSceneConstantPool* instance = new (storage) PSceneConstantPool();
    return *instance;
}

void copy3(float* destination, const float* source) {
    std::memcpy(destination, source, 3 * sizeof(float));
}

// Waits until a buffered copy no command uses any more; the render thread
// itself is the one that lowers the counters, so it never waits.
void waitForCopy(const std::int32_t* counter) {
    // A null counter means there is nothing to wait for. The render thread has to leave here,
    // because waiting for a counter that it lowers itself would never end.
    if (counter == nullptr || isRenderThread()) {
        return;
    }
    // The acquire load keeps the caller's writes to the copy from moving ahead of the moment the
    // counter is seen at zero.
    while (__atomic_load_n(counter, __ATOMIC_ACQUIRE) != 0) {
        sleep(1);
    }
}

// Maps the next copy of a constant buffer for writing; null when it cannot
// be mapped. The copy becomes current at unmapNextCopy.
void* mapNextCopy(PConstantBuffer& buffer, std::uint32_t* copy) {
    // Buffers made while there was no device get their resources here, at the first write.
    if (!buffer.isCreated()) {
        (void)buffer.createResources();
    }
    // The copies are used in rotation: with 3 copies and copy 2 current, (2 + 1) % 3 gives copy 0.
    // A count of 0 is replaced by 1, which avoids a modulo by zero and yields copy 0.
    const std::uint32_t count = buffer.getBufferCount();
    *copy = (buffer.m_currentBuffer + 1) % (count == 0 ? 1 : count);
    // The wait comes before the map, so that data a recorded command still reads is not
    // overwritten.
    if (PConstantBufferBufferD3D11* record = buffer.getBuffer(*copy)) {
        waitForCopy(&record->m_useCount);
    }
    void* data = nullptr;
    return buffer.map(*copy, &data) == ZE_RESULT_NO_ERROR ? data : nullptr;
}

// The current index moves only after a successful unmap. After a failed one, records made later
// still name the previous copy.
void unmapNextCopy(PConstantBuffer& buffer, std::uint32_t copy) {
    if (buffer.unmap(copy) == ZE_RESULT_NO_ERROR) {
        buffer.m_currentBuffer = copy;
    }
}

void putMatrix(std::uint8_t* data, std::uint32_t offset, const Math::Matrix4& matrix) {
    std::memcpy(data + offset, &matrix, sizeof matrix);
}

// Packs the values four bytes apart without any alignment gaps, so the caller has to order them to
// match the layout it fills.
void putFloats(std::uint8_t* data, std::uint32_t offset, std::initializer_list<float> values) {
    for (float value : values) {
        std::memcpy(data + offset, &value, sizeof value);
        offset += sizeof value;
    }
}

std::uint32_t currentCopyOf(const PTexture2D* texture) {
    return texture != nullptr ? texture->m_currentBuffer : 0;
}

// The copy index is taken at the moment the record is made, so the record goes on naming that copy
// when the texture later moves to another one. A null texture gives index 0.
PShaderParameterCaptureBufferTexture2D textureRecord(PTexture2D* texture, PSamplerState* sampler) {
    PShaderParameterCaptureBufferTexture2D record;
    record.m_texture = texture;
    record.m_textureBufferIndex = currentCopyOf(texture);
    record.m_samplerState = sampler;
    return record;
}

// Has to run after the buffer's unmapNextCopy, since it reads the current copy which that call
// sets. A null buffer gives a record with a null pointer and index 0.
PShaderParameterCaptureConstantBuffer constantBufferRecord(PConstantBuffer* buffer) {
    PShaderParameterCaptureConstantBuffer record;
    record.m_constantBuffer = buffer;
    record.m_textureBufferIndex = buffer != nullptr ? buffer->m_currentBuffer : 0;
    return record;
}

// Undoes createBuffers step by step: resources, destructor, then memory, because the objects were
// made by placement new. Null entries are skipped, and the array ends up empty.
void releaseBuffers(PArray<PConstantBuffer*>& buffers) {
    for (PConstantBuffer*& buffer : buffers) {
        if (buffer != nullptr) {
            (void)buffer->releaseResources();
            buffer->~PConstantBuffer();
            PMemoryBase::operator delete(buffer);
            buffer = nullptr;
        }
    }
    buffers.reset();
}

// On failure the buffers made so far stay in the array. The caller, initSceneConstantPool, then
// frees them through releaseSceneConstantPool.
PResult createBuffers(PArray<PConstantBuffer*>& buffers, std::uint32_t count, std::uint32_t bytes) {
    if (buffers.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (PConstantBuffer*& buffer : buffers) {
        void* memory = memAlignedAlloc(sizeof(PConstantBuffer), alignof(PConstantBuffer));
        if (memory == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        buffer = new (memory) PConstantBuffer();
        // The size is stored before create, whose result is ignored, so the object already carries
        // it when mapNextCopy calls createResources later.
        buffer->m_size = bytes;
        // Without a device the buffer is made at its first use.
        (void)buffer->create(bytes, nullptr);
    }
    return ZE_RESULT_NO_ERROR;
}

// The common body of both request functions; blocking decides only what happens when the next
// block is still in use. The returned block stays the property of the pool and must not be freed
// by the caller.
PSceneWideParameterBuffer* takeSceneConstants(PSceneConstantPool& pool, const PCamera& camera,
                                              const PRendererSettings& settings, const PRendererBase& renderer,
                                              bool blocking) {
    if (pool.m_blockCount == 0) {
        return nullptr;
    }
    PSceneConstantsKey key;
    // The key is built before the lock is taken, as it touches only the caller's objects and a
    // local variable.
    buildSceneConstantsKey(key, camera, settings, renderer);
    pool.m_lock.lock();
    // Two key slots are enough because only the current block is ever compared. The block count is
    // even, so neighbours in the ring always differ in parity, also at the wrap: with 4 blocks,
    // index 3 uses slot 1 and the following index 0 uses slot 0.
    const std::uint32_t parity = pool.m_currentIndex & 1;
    // The comparison is by bytes, not by float value, so 0.0 and -0.0 count as different and cause
    // a new block to be built.
    if (pool.m_keyValid[parity] && std::memcmp(&pool.m_keys[parity], &key, sizeof key) == 0) {
        PSceneWideParameterBuffer* current = pool.block(pool.m_currentIndex);
        pool.m_lock.unlock();
        return current;
    }
    const std::uint32_t next = (pool.m_currentIndex + 1) % pool.m_blockCount;
    PSceneWideParameterBuffer* block = pool.block(next);
    const auto* counter = reinterpret_cast<const std::int32_t*>(&block->m_fifoReferenceCount);
    // Blocks are rewritten in place, so a count other than zero means that a build now would
    // change values under commands that refer to them.
    if (__atomic_load_n(counter, __ATOMIC_ACQUIRE) != 0) {
        if (!blocking) {
            pool.m_lock.unlock();
            return nullptr;
        }
        waitForCopy(counter);
    }
    // The index and key are set after the build and under the same lock, so no other request can
    // match this key before the block is filled.
    buildSceneConstants(pool, next, key, settings);
    pool.m_currentIndex = next;
    pool.m_keys[next & 1] = key;
    pool.m_keyValid[next & 1] = true;
    pool.m_lock.unlock();
    return block;
}

}  // namespace

PSceneConstantPool& getSceneConstantPool() {
    return pool();
}

// The table is filled by initSceneConstantPool and emptied by releaseSceneConstantPool, so before
// the first call and after the second it has no entries.
const PArray<PShaderParameterDefinition>& getSceneWideDefinitions() {
    return pool().m_definitions;
}

PResult initSceneConstantPool(std::uint32_t requestedBlocks) {
    PSceneConstantPool& pool = getSceneConstantPool();
    // A second init starts from nothing: blocks and buffers handed out earlier are freed here, so
    // nobody may still be using them.
    releaseSceneConstantPool();
    if (pool.m_definitions.resize(PSceneConstantPool::kDefinitionCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t index = 0; index < PSceneConstantPool::kDefinitionCount; ++index) {
        PShaderParameterDefinition& definition = pool.m_definitions[index];
        PString::assign(definition.m_string.m_buffer, kSceneDefinitions[index].m_name);
        definition.m_parameterType = kSceneDefinitions[index].m_code;
        definition.m_dataType = kSceneDefinitions[index].m_type;
        definition.m_arrayElementCount = 0;
    }
    std::uint32_t end = 0;
    // Packing starts at byte 8, which leaves the head of each block to its size word and reference
    // counter. The end offset that comes back decides the block size.
    PResult result = packParameterLayout(PSceneConstantPool::kStartOffset, pool.m_definitions.m_els,
                                         pool.m_definitions.count(), &end);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Rounds up to a multiple of 16, so that every block in the one allocation keeps the 16-byte
    // alignment of the first: an end of 1000 becomes 1008, and 1008 stays 1008.
    pool.m_blockSize = (end + 15) & ~15u;
    // Raises an odd request to the next even number, 3 to 4, which the key slots chosen by parity
    // count on. 0 stays 0, and requests then return null.
    const std::uint32_t count = (requestedBlocks + 1) & ~1u;
    // Widened to 64 bits before multiplying, so the product cannot wrap at 32 bits.
    const std::uint64_t bytes = std::uint64_t{count} * pool.m_blockSize;
    pool.m_blocks = static_cast<std::uint8_t*>(memAlignedAlloc(bytes == 0 ? 16 : bytes, 16));
    if (pool.m_blocks == nullptr) {
        pool.m_blockSize = 0;
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Zeroing also sets the reference counters to 0, without which the first request could take a
    // new block for one in use.
    std::memset(pool.m_blocks, 0, bytes);
    pool.m_blockCount = count;
    result = createBuffers(pool.m_sceneWideBuffers, count, PSceneConstantPool::kSceneWideBufferBytes);
    if (result == ZE_RESULT_NO_ERROR) {
        result = createBuffers(pool.m_multiSliceBuffers, count, PSceneConstantPool::kMultiSliceBufferBytes);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        releaseSceneConstantPool();
        return result;
    }
    // With no valid key the first request always builds, and it builds block 1, the one after
    // index 0.
    pool.m_keyValid[0] = pool.m_keyValid[1] = false;
    pool.m_currentIndex = 0;
    (void)pool.m_lock.initialize();
    // Set last, because sceneConstantPoolOf offers the engine's pool only once this is true, and
    // release terminates the lock only then.
    pool.m_initialized = true;
    return ZE_RESULT_NO_ERROR;
}

void releaseSceneConstantPool() {
    PSceneConstantPool& pool = getSceneConstantPool();
    // Init calls this on a pool that was never set up and on one set up halfway; the flag keeps it
    // from terminating a lock that was not initialised.
    if (pool.m_initialized) {
        pool.m_lock.terminate();
        pool.m_initialized = false;
    }
    pool.m_definitions.reset();
    releaseBuffers(pool.m_sceneWideBuffers);
    releaseBuffers(pool.m_multiSliceBuffers);
    PMemoryBase::operator delete(pool.m_blocks);
    pool.m_blocks = nullptr;
    pool.m_blockSize = 0;
    // With a count of 0, requests and stereo updates return early instead of touching the freed
    // blocks.
    pool.m_blockCount = 0;
    pool.m_currentIndex = 0;
    pool.m_keyValid[0] = pool.m_keyValid[1] = false;
}

// Collects the values that decide whether the current block can be used again. A setting that is
// not copied here does not cause a rebuild when it alone changes.
void buildSceneConstantsKey(PSceneConstantsKey& key, const PCamera& camera, const PRendererSettings& settings,
                            const PRendererBase& renderer) {
    // Padding takes part in the comparison.
    std::memset(static_cast<void*>(&key), 0, sizeof key);
    key.m_projection = getDeviceProjection(camera);
    // Made from the projection stored just above, so the two matrices in the key always agree.
    key.m_viewProjection = key.m_projection * camera.m_viewMatrix.toMatrix4();
    key.m_prevViewProjection = camera.m_prevViewProjectionMatrix;
    key.m_view = camera.m_viewMatrix.toMatrix4();
    key.m_world = camera.getWorldMatrix();
    key.m_jitter[0] = camera.m_projectionJitter[0];
    key.m_jitter[1] = camera.m_projectionJitter[1];
    key.m_prevJitter[0] = camera.m_prevProjectionJitter[0];
    key.m_prevJitter[1] = camera.m_prevProjectionJitter[1];
    key.m_nearPlane = camera.m_nearPlane;
    key.m_farPlane = camera.m_farPlane;
    // Elements 2 and 3 of the viewport are its width and height.
    key.m_viewportWidth = renderer.m_viewport[2];
    key.m_viewportHeight = renderer.m_viewport[3];
    key.m_time = settings.m_totalTime;
    key.m_checkerBoardId = settings.m_checkerBoardId;
    key.m_lowResDepthTexture = settings.m_lowResDepthTexture;
    key.m_pbrTextures[0] = settings.m_pbrPreintegratedDFG.m_texture;
    key.m_pbrTextures[1] = settings.m_pbrLtcAmplitude.m_texture;
    key.m_pbrTextures[2] = settings.m_pbrLtcMatrix.m_texture;
    std::memcpy(key.m_fogRange, settings.m_fogRange, sizeof key.m_fogRange);
    copy3(key.m_fogColour, settings.m_fogColour);
    copy3(key.m_fakeRimLightDirection, settings.m_fakeRimLightDirection);
    copy3(key.m_hemisphereSkyColour, settings.m_hemisphereSkyColour);
    copy3(key.m_hemisphereGroundColour, settings.m_hemisphereGroundColour);
    copy3(key.m_hemisphereAxis, settings.m_hemisphereAxis);
    copy3(key.m_characterLightDirection, settings.m_characterLightDirection);
    key.m_globalTexcoordFactor = settings.m_globalTexcoordFactor;
}

// Fills the block and its scene-wide constant buffer. takeSceneConstants calls it with the pool
// lock held and the block's counter checked. The constant buffer comes first, because the block
// stores a record naming the copy that has just become current.
void buildSceneConstants(PSceneConstantPool& pool, std::uint32_t blockIndex, const PSceneConstantsKey& key,
                         const PRendererSettings& settings) {
    PSceneWideParameterBuffer* head = pool.block(blockIndex);
    head->m_parameterBufferSize = pool.m_blockSize;
    const Math::Matrix4& view = key.m_view;
    // A view matrix is affine, so the affine inverse is enough; the projection is not, and needs
    // the general one.
    const Math::Matrix4 viewInverse = Math::affineInverse(view);
    const Math::Matrix4 projectionInverse = Math::inverse(key.m_projection);
    const float nearPlane = key.m_nearPlane;
    const float farPlane = key.m_farPlane;
    const float width = static_cast<float>(key.m_viewportWidth);
    const float height = static_cast<float>(key.m_viewportHeight);
    // Both sizes start at 1, so without a device the reciprocals further down are 1 instead of a
    // division by zero.
    std::uint32_t screenWidth = 1;
    std::uint32_t screenHeight = 1;
    {
        // The device context lock is held for the size query only and is released before anything
        // is mapped.
        PDeviceContextLockGuard lock;
        PRenderInterface& renderInterface = getRenderInterfaceLocked();
        if (renderInterface.hasDevice()) {
            (void)renderInterface.getBackBufferSize(&screenWidth, &screenHeight, nullptr);
        }
    }
    const float screenW = static_cast<float>(screenWidth);
    const float screenH = static_cast<float>(screenHeight);
    const Math::Vector3 eye = key.m_world.getTranslation();

    PConstantBuffer* sceneWide = blockIndex < pool.m_sceneWideBuffers.count() ? pool.m_sceneWideBuffers[blockIndex] : nullptr;
    std::uint32_t copy = 0;
    if (sceneWide != nullptr) {
        if (auto* data = static_cast<std::uint8_t*>(mapNextCopy(*sceneWide, &copy))) {
            // Matrices go into the constant buffer transposed, while the block's writer gets them
            // as they are. Six of them at 64 bytes each fill bytes 0 to 383.
            putMatrix(data, 0, Math::transpose(key.m_viewProjection));
            putMatrix(data, 64, Math::transpose(key.m_prevViewProjection));
            putMatrix(data, 128, Math::transpose(view));
            putMatrix(data, 192, Math::transpose(key.m_projection));
            putMatrix(data, 256, Math::transpose(viewInverse));
            putMatrix(data, 320, Math::transpose(projectionInverse));
            // These 18 floats take 72 bytes and end at 456, exactly where the checkerboard id
            // follows. Adding or removing one moves everything after it, so the id's offset has to
            // change along with it.
            putFloats(data, 384, {eye.getX(), eye.getY(), eye.getZ(), farPlane * nearPlane, farPlane - nearPlane,
                                  settings.m_totalTime, nearPlane, farPlane, width, height, 1.0f / screenW, 1.0f / screenH,
                                  screenW, screenH, key.m_jitter[0], key.m_jitter[1], key.m_prevJitter[0],
                                  key.m_prevJitter[1]});
            std::memcpy(data + 456, &settings.m_checkerBoardId, sizeof(std::uint32_t));
            unmapNextCopy(*sceneWide, copy);
        }
    }
    // This buffer is only referred to here. Its contents come from updateStereoViewConstants,
    // which has to run before this build so that the record names the copy it wrote.
    PConstantBuffer* multiSlice = blockIndex < pool.m_multiSliceBuffers.count() ? pool.m_multiSliceBuffers[blockIndex] : nullptr;

    const PParameterBlockWriter writer(head, pool.m_blockSize);
    // The size word is the block's own; the counter after it stays.
    for (const PShaderParameterDefinition& definition : pool.m_definitions) {
        // The definition supplies the place and the code picks the value, so the order of the
        // cases has no effect. A code without a case writes nothing and leaves the bytes of the
        // block as they were.
        switch (definition.m_parameterType) {
            // The third column of the world matrix, with w at 0 because it is a direction; the
            // position in the next case has w at 1.
            case 0: (void)writer.write(definition, Math::Vector4(key.m_world.getCol(2).getXYZ(), 0.0f)); break;
            case 1: (void)writer.write(definition, Math::Vector4(eye, 1.0f)); break;
            case 2: (void)writer.write(definition, key.m_projection); break;
            case 3: (void)writer.write(definition, projectionInverse); break;
            case 4: (void)writer.write(definition, view); break;
            case 5: (void)writer.write(definition, viewInverse); break;
            // The inverse is transposed here as a value of its own, apart from the transposing
            // done for the constant buffer.
            case 6: (void)writer.write(definition, Math::transpose(viewInverse)); break;
            case 7: (void)writer.write(definition, key.m_viewProjection); break;
            case 24: (void)writer.write(definition, key.m_prevViewProjection); break;
            case 25: (void)writer.write(definition, key.m_jitter); break;
            case 26: (void)writer.write(definition, key.m_prevJitter); break;
            case 8: {
                const float values[2] = {nearPlane, farPlane};
                (void)writer.write(definition, values);
                break;
            }
            case 9: (void)writer.write(definition, farPlane * nearPlane); break;
            case 10: (void)writer.write(definition, farPlane - nearPlane); break;
            // Finite only while the planes differ: near 0.1 and far 1000 give 1 / 999.9, about
            // 0.001.
            case 11: (void)writer.write(definition, 1.0f / (farPlane - nearPlane)); break;
            case 12:
                (void)writer.write(definition, key.m_projection.getElem(0, 0) / key.m_projection.getElem(1, 1));
                break;
            case 13: {
                const float values[2] = {width, height};
                (void)writer.write(definition, values);
                break;
            }
            case 14: {
                const float values[2] = {1.0f / width, 1.0f / height};
                (void)writer.write(definition, values);
                break;
            }
            case 15: {
                const float values[2] = {screenW, screenH};
                (void)writer.write(definition, values);
                break;
            }
            case 16: {
                const float values[2] = {1.0f / screenW, 1.0f / screenH};
                (void)writer.write(definition, values);
                break;
            }
            case 17: (void)writer.write(definition, settings.m_totalTime); break;
            case 18: (void)writer.write(definition, textureRecord(settings.m_ditherNoiseTexture, settings.m_ditherSampler)); break;
            case 22: (void)writer.write(definition, textureRecord(settings.m_lowResDepthTexture, nullptr)); break;
            case 23: (void)writer.write(definition, settings.m_pbrPreintegratedDFG); break;
            case 27: (void)writer.write(definition, settings.m_pbrLtcAmplitude); break;
            case 28: (void)writer.write(definition, settings.m_pbrLtcMatrix); break;
            case 21: {
                PShaderParameterCaptureBufferRWStructuredBuffer record;
                PStructuredBuffer* buffer = settings.m_deferredLightBuffer;
                // Only a buffer that carries this flag goes into the record; otherwise the record
                // is written as constructed, which still replaces whatever an earlier build left
                // there.
                if (buffer != nullptr && (buffer->m_flags & PStructuredBufferBase::kFlagArgumentBuffer) != 0) {
                    record.m_rwStructuredBuffer = buffer;
                    record.m_textureBufferIndex = buffer->m_currentBuffer;
                }
                (void)writer.write(definition, record);
                break;
            }
            // Read after unmapNextCopy above, so the record names the copy filled in this build.
            case 19: (void)writer.write(definition, constantBufferRecord(sceneWide)); break;
            case 20: (void)writer.write(definition, constantBufferRecord(multiSlice)); break;
            case 29: (void)writer.write(definition, settings.m_checkerBoardId); break;
            case 30: (void)writer.write(definition, settings.m_globalTexcoordFactor); break;
            case 31: (void)writer.write(definition, settings.m_fogRange); break;
            case 32: {
                // The three colour components are widened to four floats, with 0 as the last.
                const float values[4] = {settings.m_fogColour[0], settings.m_fogColour[1], settings.m_fogColour[2], 0.0f};
                (void)writer.write(definition, values);
                break;
            }
            case 33: (void)writer.write(definition, settings.m_fakeRimLightDirection); break;
            case 34: (void)writer.write(definition, settings.m_hemisphereSkyColour); break;
            case 35: (void)writer.write(definition, settings.m_hemisphereGroundColour); break;
            case 36: (void)writer.write(definition, settings.m_hemisphereAxis); break;
            case 38: (void)writer.write(definition, settings.m_characterLightDirection); break;
            case 37: (void)writer.write(definition, settings.m_alphaTestDirection); break;
            case 39: (void)writer.write(definition, settings.m_globalMainLightClamp); break;
            case 48: (void)writer.write(definition, settings.m_additionalShadowOffset); break;
            case 40: (void)writer.write(definition, textureRecord(settings.m_refractionTexture, settings.m_sceneTextureSampler)); break;
            case 41: (void)writer.write(definition, textureRecord(settings.m_reflectionTexture, settings.m_sceneTextureSampler)); break;
            case 42: (void)writer.write(definition, textureRecord(settings.m_depthTexture, settings.m_sceneTextureSampler)); break;
            case 43: (void)writer.write(definition, textureRecord(settings.m_movieTexture, settings.m_sceneTextureSampler)); break;
            case 44: (void)writer.write(definition, settings.m_userClipPlane); break;
            case 45: (void)writer.write(definition, settings.m_globalEdgeParameters); break;
            case 46: (void)writer.write(definition, settings.m_heightFogRange); break;
            case 47: (void)writer.write(definition, settings.m_heightFogColour); break;
            case 49: {
                // The light count travels in the fourth component, next to the position.
                const float values[4] = {settings.m_light1Position[0], settings.m_light1Position[1],
                                         settings.m_light1Position[2], settings.m_light1Count};
                (void)writer.write(definition, values);
                break;
            }
            case 50:
            case 52:
            case 53: {
                // The three codes share one shape, three floats and a 0, and differ only in the
                // source: 50 takes light 1's colour, 52 light 2's position and 53 light 2's
                // colour.
                const float* source = definition.m_parameterType == 50   ? settings.m_light1ColourIntensity
                                      : definition.m_parameterType == 52 ? settings.m_light2Position
                                                                         : settings.m_light2ColourIntensity;
                const float values[4] = {source[0], source[1], source[2], 0.0f};
                (void)writer.write(definition, values);
                break;
            }
            case 51: (void)writer.write(definition, settings.m_light1Attenuation); break;
            case 54: (void)writer.write(definition, settings.m_light2Attenuation); break;
            case 55: {
                // A 1920 by 1080 viewport gives 1920, 1080, about 0.000521 and about 0.000926.
                const float values[4] = {width, height, 1.0f / width, 1.0f / height};
                (void)writer.write(definition, values);
                break;
            }
            case 56: {
                // Near 0.1 and far 1000 give 0.1, 1000, 100 and 999.9.
                const float values[4] = {nearPlane, farPlane, farPlane * nearPlane, farPlane - nearPlane};
                (void)writer.write(definition, values);
                break;
            }
            default:
                break;
        }
    }
}

PSceneWideParameterBuffer* getSceneConstants(PSceneConstantPool& pool, const PCamera& camera,
                                             const PRendererSettings& settings, const PRendererBase& renderer) {
    return takeSceneConstants(pool, camera, settings, renderer, false);
}

PSceneWideParameterBuffer* getSceneConstantsBlocking(PSceneConstantPool& pool, const PCamera& camera,
                                                     const PRendererSettings& settings, const PRendererBase& renderer) {
    return takeSceneConstants(pool, camera, settings, renderer, true);
}

// Leaves the current index alone: it prepares the buffer of the block that the next build will
// fill, so it belongs before the request that triggers that build.
void updateStereoViewConstants(PSceneConstantPool& pool, std::uint32_t viewCount, PCamera* const* cameras) {
    if (pool.m_blockCount == 0 || cameras == nullptr) {
        return;
    }
    pool.m_lock.lock();
    const std::uint32_t next = (pool.m_currentIndex + 1) % pool.m_blockCount;
    PConstantBuffer* buffer = next < pool.m_multiSliceBuffers.count() ? pool.m_multiSliceBuffers[next] : nullptr;
    std::uint32_t copy = 0;
    if (buffer != nullptr) {
        if (auto* data = static_cast<std::uint8_t*>(mapNextCopy(*buffer, &copy))) {
            // The buffer has 256 bytes and a view takes 128, so further views are ignored.
            const std::uint32_t views = viewCount < 2 ? viewCount : 2;
            for (std::uint32_t view = 0; view < views; ++view) {
                if (cameras[view] == nullptr) {
                    continue;
                }
                // View 1 puts its view-projection at byte 128 and its view matrix at byte 192. A
                // null camera leaves its own 128 bytes unwritten without shifting the other view.
                putMatrix(data, view * 128, Math::transpose(getDeviceViewProjection(*cameras[view])));
                putMatrix(data, view * 128 + 64, Math::transpose(cameras[view]->m_viewMatrix.toMatrix4()));
            }
            unmapNextCopy(*buffer, copy);
        }
    }
    pool.m_lock.unlock();
}

PSceneConstantPool* sceneConstantPoolOf(const PRendererBase& renderer) {
    // A source set on the renderer wins and is returned without looking at its m_initialized; that
    // check applies to the engine's pool alone.
    if (renderer.m_sceneConstantsSource != nullptr) {
        return renderer.m_sceneConstantsSource;
    }
    PSceneConstantPool& pool = getSceneConstantPool();
    return pool.m_initialized ? &pool : nullptr;
}

const PRendererSettings& sceneSettingsOf(const PRendererBase& renderer) {
    // One shared constant object, built at the first call, so the returned reference stays valid
    // after the function returns.
    static const PRendererSettings kDefaults;
    return renderer.m_sceneSettings != nullptr ? *renderer.m_sceneSettings : kDefaults;
}

}  // namespace PRendering
}  // namespace Zizuz
