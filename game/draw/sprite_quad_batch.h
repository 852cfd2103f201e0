// The sprite renderer's quad batches: plain 2D quads of one texture, sampler,
// depth, alpha threshold and added colour, drawn one after another through one renderer,
// gathered into one instanced draw of the unit quad. Each batch's instances
// go to the device in a data block of three buffers (the quad's two axes and
// origin in the view space, the texture coordinate's scale and offset, and
// the colour: 64 bytes an instance); a batch is used at most once in a list
// the renderer has not kicked yet and only while the render thread is done
// with its next buffer, so that an upload never waits: without such a
// batch a quad is drawn alone.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PGeometry {
class PMeshSegment;
}  // namespace PGeometry
namespace PRendering {
class PRendererBase;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

// A segment whose one data block holds a batch's instances in buffered
// copies: 64 bytes an instance, four streams of four floats (the instance
// transform's three and the instance colour's meaning); null without memory.
constexpr std::uint32_t kSpriteInstanceBytes = 64;
Zizuz::PGeometry::PMeshSegment* makeSpriteInstanceSegment(std::uint32_t capacity, std::uint32_t bufferCount);

// What the quads of one batch share.
struct SpriteQuadKey {
    Zizuz::PRendering::PRendererBase* renderer = nullptr;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    std::int32_t sampler = 0;
    float depth = 0.0f;
    float alphaThreshold = 0.0f;
    // The colour added to every quad's.
    float specular[4] = {};

    bool operator==(const SpriteQuadKey& other) const {
        return renderer == other.renderer && texture == other.texture && sampler == other.sampler &&
               depth == other.depth && alphaThreshold == other.alphaThreshold && specular[0] == other.specular[0] &&
               specular[1] == other.specular[1] && specular[2] == other.specular[2] &&
               specular[3] == other.specular[3];
    }
};

class SpriteQuadBatches {
public:
    static constexpr std::uint32_t kBatchCount = 32;
    static constexpr std::uint32_t kCapacity = 256;
    static constexpr std::uint32_t kElementFloats = 16;
    static constexpr std::uint32_t kElementBytes = kSpriteInstanceBytes;
    static constexpr std::uint32_t kBufferCount = 3;

    // An open batch taken for drawing: its instances uploaded into the
    // segment's data block.
    struct Taken {
        SpriteQuadKey key;
        Zizuz::PGeometry::PMeshSegment* segment = nullptr;
        std::uint32_t count = 0;
    };

    SpriteQuadBatches() = default;
    ~SpriteQuadBatches() { terminate(); }
    SpriteQuadBatches(const SpriteQuadBatches&) = delete;
    SpriteQuadBatches& operator=(const SpriteQuadBatches&) = delete;

    // Makes the batches' data blocks; false (with none) when one cannot be
    // had.
    bool init();
    void terminate();
    bool isReady() const { return m_ready; }

    // Appends the instance to the open batch when the key is the open
    // batch's and it has room; else, with no batch open, opens one for the
    // key when a batch is free. False when the caller must
    // draw the open batch first (or, with none open, the quad alone).
    bool add(const SpriteQuadKey& key, const float* element);
    bool hasOpen() const { return m_openCount != 0; }
    const SpriteQuadKey& openKey() const { return m_openKey; }
    // Closes the open batch and uploads its instances; false (nothing to
    // draw, the instances dropped with a log line) when there is none or the
    // upload fails.
    bool take(Taken& out);
    // Closes an open batch of one quad without an upload, handing out its
    // instance (16 floats) and key; false, changing nothing, for any other.
    bool takeSingle(SpriteQuadKey& key, float* element);

    // Counted since init: batches drawn and instances in them.
    std::uint32_t takenBatches() const { return m_takenBatches; }
    std::uint32_t takenInstances() const { return m_takenInstances; }

private:
    struct Batch {
        Zizuz::PGeometry::PMeshSegment* segment = nullptr;
        // The renderer whose list last drew it, and that renderer's kick
        // count then.
        Zizuz::PRendering::PRendererBase* renderer = nullptr;
        std::uint32_t kick = 0;
    };
    bool isFree(const Batch& batch) const;

    Batch m_batches[kBatchCount];
    bool m_ready = false;
    std::uint32_t m_open = 0;
    std::uint32_t m_openCount = 0;
    SpriteQuadKey m_openKey;
    float m_staging[kCapacity * kElementFloats] = {};
    std::uint32_t m_takenBatches = 0;
    std::uint32_t m_takenInstances = 0;
    bool m_uploadFailureLogged = false;
};
