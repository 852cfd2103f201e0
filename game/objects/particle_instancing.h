// Camera-facing textured quads drawn with one instanced draw: every live
// particle gives 64 bytes of instance data (position, size, rotation, texel
// rectangle, colour) to a triple-buffered data block, and the shared unit
// quad is drawn once per record with the simple-particle shader. World
// space faces the camera (optionally about the vertical axis only); screen
// space places quads in pixels of the virtual screen.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/list_element.h"
#include "engine/core/result.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/core/vector_math.h"
#include "framework/core/intrusive_list.h"

class FAssetLoader;

namespace Zizuz {
namespace PRendering {
class PEffectVariant;
class PMaterial;
class PMeshInstance;
class PRendererBase;
class PSamplerState;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

// Base of every particle in a list: what the fill reads.
class ParticleElementBase : public Zizuz::PMemoryBase, public Zizuz::PSimpleListElement<ParticleElementBase> {
public:
    ParticleElementBase() = default;
    // Frees the particle's own memory and nothing else.
    virtual ~ParticleElementBase() = default;
    ParticleElementBase(const ParticleElementBase&) = delete;
    ParticleElementBase& operator=(const ParticleElementBase&) = delete;
    // -1 to be removed.
    virtual std::int32_t update(float dt) = 0;

    // World units, or screen pixels (x, y) in screen space.
    Zizuz::Math::Vector3 m_position{0.0f, 0.0f, 0.0f};
    // World distance towards the camera when drawn.
    float m_zBias = 0.0f;
    // Degrees.
    float m_rotation = 0.0f;
    float m_size[2] = {1.0f, 1.0f};
    // In texture units: width, height, left, top.
    float m_texel[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_colour[3] = {1.0f, 1.0f, 1.0f};
    // 0 is not drawn.
    float m_alpha = 1.0f;
    std::uint8_t m_additive = 0;
    std::uint8_t m_yOnly = 0;
};

// One record of the instance data, the four float4 streams in order.
struct ParticleInstanceRecord {
    // x, y, z, 1 for alpha blending / 0 for additive.
    float m_transform0[4];
    // size x, size y, rotation (radians), y_only.
    float m_transform1[4];
    // texel width, height, left, 1 - (top + height).
    float m_transform2[4];
    float m_colour[4];
};
static_assert(sizeof(ParticleInstanceRecord) == 64, "an instance record is 64 bytes");

class ParticleInstancing {
public:
    static constexpr std::uint32_t kRecordBytes = 64;
    static constexpr std::uint32_t kBufferCopies = 3;

    ParticleInstancing() = default;
    virtual ~ParticleInstancing();
    ParticleInstancing(const ParticleInstancing&) = delete;
    ParticleInstancing& operator=(const ParticleInstancing&) = delete;

    // ---- Shared by every instance, from start-up to shutdown ----
    // Finds the effect of the loaded "SIMPLE_PARTICLE_SHADER" (7 when it is
    // absent), creates the quad, its mesh instance and material, and the
    // texture sampler state.
    static Zizuz::PResult initializeShared(Zizuz::PRendering::PRendererBase* renderer, const FAssetLoader* loader,
                                           const char* assetName = "SIMPLE_PARTICLE_SHADER");
    static Zizuz::PResult initializeShared(Zizuz::PRendering::PRendererBase* renderer,
                                           Zizuz::PRendering::PEffectVariant* effect);
    static void setScreenSize(float width, float height);
    static void terminateShared();
    static bool isSharedInitialized();
    static Zizuz::PRendering::PMeshInstance* getSharedMeshInstance();
    static Zizuz::PRendering::PSamplerState* getSharedSamplerState();
    static Zizuz::PRendering::PMaterial* getSharedMaterial();

    // ---- The instance ----
    // Stores them and (re)creates the instance data block.
    virtual Zizuz::PResult setup(Zizuz::PRendering::PTexture2D* texture, std::uint32_t capacity, bool screenSpace);
    // Frees the instance data block array and deletes every particle.
    virtual void clear();
    // Updates every particle in list order, deleting those that return -1.
    virtual void update(float dt);
    // Draws the filled instances; colourWriteAlpha says whether the draw
    // writes the target's alpha.
    virtual void draw(bool colourWriteAlpha);

    // Appends; the list owns the particle.
    void addElement(ParticleElementBase* element);
    // Unlinks and deletes it when it is in the list.
    void removeElement(ParticleElementBase* element);
    void clearElements();
    // This frame's instance data into the next buffered copy; a failed map
    // keeps last frame's count.
    void fillInstances();
    // The records of this frame as the fill writes them: at most capacity
    // particles visited from the head (alpha 0 skipped but counted), at most
    // maxRecords written; the number written.
    std::uint32_t writeRecords(ParticleInstanceRecord* out, std::uint32_t maxRecords) const;

    ParticleElementBase* getFirstElement() const { return m_elements.first(); }
    std::uint32_t getElementCount() const;
    std::uint32_t getCapacity() const { return m_capacity; }
    std::uint32_t getInstanceCount() const { return m_instanceCount; }
    Zizuz::PRendering::PTexture2D* getTexture() const { return m_texture; }
    bool isScreenSpace() const { return m_screenSpace != 0; }
    bool isDrawingEnabled() const { return m_drawingEnabled != 0; }
    void setDrawingEnabled(bool on) { m_drawingEnabled = on ? 1 : 0; }
    Zizuz::PGeometry::PMeshSegment& getDrawDescription() { return m_drawDescription; }

protected:
    FList::TailList<ParticleElementBase> m_elements;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_maxInstances = 0;
    std::uint32_t m_instanceCount = 0;
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    // One instance stream block of capacity records, 3 buffered copies.
    Zizuz::PGeometry::PMeshSegment m_drawDescription;
    std::uint8_t m_screenSpace = 0;
    std::uint8_t m_drawingEnabled = 1;
};
