// The scene-constant pool: the process-wide ring of scene-wide constant
// blocks (camera, viewport, screen, time, fog, lights and scene textures)
// and their constant buffers, shared by every renderer. A renderer asks for
// the block of its camera, viewport and settings; the pool hands back the
// current block while nothing that identifies it changed, else builds the
// next one, never one that a recorded command still refers to.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/mutex.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
class PCamera;

namespace PRendering {

class PConstantBuffer;
class PRendererBase;
class PSceneWideParameterBuffer;
class PTexture2D;
struct PRendererSettings;

// Everything that identifies a block; built zero-filled, compared byte for
// byte.
struct PSceneConstantsKey {
    Math::Matrix4 m_projection;
    Math::Matrix4 m_viewProjection;
    Math::Matrix4 m_prevViewProjection;
    Math::Matrix4 m_view;
    Math::Matrix4 m_world;
    float m_jitter[2];
    float m_prevJitter[2];
    float m_nearPlane;
    float m_farPlane;
    std::int32_t m_viewportWidth;
    std::int32_t m_viewportHeight;
    float m_time;
    std::uint32_t m_checkerBoardId;
    const PTexture2D* m_lowResDepthTexture;
    const PTexture2D* m_pbrTextures[3];
    float m_fogRange[4];
    float m_fogColour[3];
    float m_fakeRimLightDirection[3];
    float m_hemisphereSkyColour[3];
    float m_hemisphereGroundColour[3];
    float m_hemisphereAxis[3];
    float m_characterLightDirection[3];
    float m_globalTexcoordFactor;
};

struct PSceneConstantPool {
    static constexpr std::uint32_t kDefinitionCount = 57;
    static constexpr std::uint32_t kSceneWideBufferBytes = 464;
    static constexpr std::uint32_t kMultiSliceBufferBytes = 256;
    static constexpr std::uint32_t kStartOffset = 8;

    PArray<PShaderParameterDefinition> m_definitions;
    std::uint32_t m_blockSize = 0;
    std::uint32_t m_blockCount = 0;
    std::uint8_t* m_blocks = nullptr;
    PArray<PConstantBuffer*> m_sceneWideBuffers;
    PArray<PConstantBuffer*> m_multiSliceBuffers;
    std::uint32_t m_currentIndex = 0;
    // The key of the current block by the parity of its index.
    PSceneConstantsKey m_keys[2];
    bool m_keyValid[2] = {false, false};
    PMutex m_lock;
    bool m_initialized = false;

    PSceneWideParameterBuffer* block(std::uint32_t index) const {
        return reinterpret_cast<PSceneWideParameterBuffer*>(m_blocks + std::uint64_t{index} * m_blockSize);
    }
};

// The engine's pool, which setBuffers hands to every renderer.
PSceneConstantPool& getSceneConstantPool();

// Builds the definition table, lays it out from byte 8, and makes count
// (raised to even) zeroed blocks with a 464-byte scene-wide and a 256-byte
// multi-slice constant buffer each. 13 when the blocks cannot be had.
PResult initSceneConstantPool(std::uint32_t requestedBlocks);
void releaseSceneConstantPool();

void buildSceneConstantsKey(PSceneConstantsKey& key, const PCamera& camera, const PRendererSettings& settings,
                            const PRendererBase& renderer);
void buildSceneConstants(PSceneConstantPool& pool, std::uint32_t blockIndex, const PSceneConstantsKey& key,
                         const PRendererSettings& settings);
// The block for the camera: the current one for an equal key, else the next
// one built; null while the next block is still referenced (the caller
// kicks and goes on without). The blocking form waits for that block.
PSceneWideParameterBuffer* getSceneConstants(PSceneConstantPool& pool, const PCamera& camera,
                                             const PRendererSettings& settings, const PRendererBase& renderer);
PSceneWideParameterBuffer* getSceneConstantsBlocking(PSceneConstantPool& pool, const PCamera& camera,
                                                     const PRendererSettings& settings, const PRendererBase& renderer);
// Writes each view's view-projection and view (transposed) into the
// multi-slice buffer of the block after the current one.
void updateStereoViewConstants(PSceneConstantPool& pool, std::uint32_t viewCount, PCamera* const* cameras);

// The pool a renderer takes its blocks from: its own source, else the
// engine's pool once that is initialised; null otherwise. The settings are
// the renderer's, or the defaults.
PSceneConstantPool* sceneConstantPoolOf(const PRendererBase& renderer);
const PRendererSettings& sceneSettingsOf(const PRendererBase& renderer);
// The scene-wide definition table (the definitions of parameter set 0).
const PArray<PShaderParameterDefinition>& getSceneWideDefinitions();

}  // namespace PRendering
}  // namespace Zizuz
