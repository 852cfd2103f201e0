// The memory of a null resource, with full-surface clears kept as a pending
// texel per subresource: nothing rasterises on the null device, so most
// clears are never read, and a clear that is read is filled in first, giving
// the bytes the clear would have written at once. A subresource known to hold
// one texel throughout (zeroed at creation, cleared, or filled in since) is
// remembered as such, so a later clear of some bits of each texel (depth
// only) stays pending too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/d3d11/resource_shape.h"

namespace Platform::D3D11 {

class ResourceMemory;

// Told once, before the stored bytes of a resource first change, by one that
// still needs them as they are (a swap chain's presented picture).
class StoredBytesWatcher {
public:
    virtual void storedBytesChanging(ResourceMemory& memory) = 0;

protected:
    ~StoredBytesWatcher() = default;
};

// A resource of the null device: its shape and the memory in that layout.
// Not for concurrent use: the immediate context is its only user.
class ResourceMemory : public ResourceShape {
public:
    static constexpr std::size_t kMaxTexelBytes = 16;

    // Lays out the subresources and allocates zeroed memory; false when it cannot be had.
    bool allocate();
    // The whole memory before any use, for the initial data: nothing is
    // known of the contents after.
    std::uint8_t* initialBytes();

    // A subresource to read, a pending clear filled in.
    const std::uint8_t* read(UINT subresource);
    // A subresource to change in part (or to hand out mapped), a pending clear filled in.
    std::uint8_t* change(UINT subresource);
    // A subresource the caller writes every byte of: a pending clear is dropped.
    std::uint8_t* replace(UINT subresource);

    // Clears every texel of a subresource to texel, keeping the bits set in
    // keep (null: none), without touching memory when it can: with no kept
    // bits, or over contents of one texel. False when the subresource must be
    // filled now (kept bits over varied contents, or rows that are not texels
    // alone).
    bool clearLater(UINT subresource, const std::uint8_t* texel, std::size_t texelBytes, const std::uint8_t* keep);
    // The texel a subresource holds throughout (pending or stored); 0 when
    // its contents are not known to be one texel.
    std::size_t uniformTexel(UINT subresource, std::uint8_t* texel) const;

    // The bytes as they are stored, a pending clear not applied.
    const std::uint8_t* stored(UINT subresource) const { return m_bytes.get() + subresources[subresource].offset; }
    // One watcher at a time; null stops watching.
    void watch(StoredBytesWatcher* watcher) { m_watcher = watcher; }
    StoredBytesWatcher* watcher() const { return m_watcher; }

private:
    struct Uniform {
        std::uint8_t texel[kMaxTexelBytes];
        std::uint8_t texelBytes;  // 0: the contents are the stored bytes, whatever they are
        bool stored;              // the stored bytes hold the texel already
    };

    bool texelRows(UINT subresource, std::size_t texelBytes) const;
    void storedBytesChanging();
    void settle(UINT subresource);

    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::unique_ptr<Uniform[]> m_uniform;
    StoredBytesWatcher* m_watcher = nullptr;
};

}  // namespace Platform::D3D11
