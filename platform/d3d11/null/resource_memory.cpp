// Null resource memory: pending clears filled in on the first read or
// partial write, replaced by a later full clear, merged with a later clear of
// some bits (a depth-only clear over a pending depth-stencil clear), dropped
// by a write of the whole subresource.
#include "platform/d3d11/null/resource_memory.h"

#include <cstring>
#include <new>

#include "platform/d3d11/null/texel_fill.h"

namespace Platform::D3D11 {

// Every table entry starts zeroed, so a subresource marked uniform below already has the all-zero
// texel that matches its zeroed bytes. Those it does not mark keep texelBytes 0, meaning unknown
// contents.
bool ResourceMemory::allocate() {
    if (!layOutSubresources(*this)) {
        return false;
    }
    m_bytes.reset(new (std::nothrow) std::uint8_t[byteSize == 0 ? 1 : byteSize]());
    m_uniform.reset(new (std::nothrow) Uniform[subresources.empty() ? 1 : subresources.size()]());
    if (m_bytes == nullptr || m_uniform == nullptr) {
        return false;
    }
    // Zeroed texels: one texel throughout, already stored.
    for (UINT subresource = 0; format != nullptr && subresource < subresourceCount(); ++subresource) {
        if (texelRows(subresource, format->bytes)) {
            // The cast cannot lose anything, since texelRows has just limited the size to 16.
            m_uniform[subresource].texelBytes = static_cast<std::uint8_t>(format->bytes);
            m_uniform[subresource].stored = true;
        }
    }
    return true;
}

// Forgets the uniform marks that allocate made, because the caller is about to write varied data
// behind their back. A mark left standing would make a later partial clear merge with a zero texel
// that is no longer there.
std::uint8_t* ResourceMemory::initialBytes() {
    for (UINT subresource = 0; subresource < subresourceCount(); ++subresource) {
        m_uniform[subresource].texelBytes = 0;
    }
    return m_bytes.get();
}

// True when rows hold texels and nothing else: 5 texels of 4 bytes need a rowPitch of exactly 20.
// Only then can a subresource be filled as one unbroken run of texels.
bool ResourceMemory::texelRows(UINT subresource, std::size_t texelBytes) const {
    const SubresourceLayout& layout = subresources[subresource];
    return texelBytes != 0 && texelBytes <= kMaxTexelBytes && layout.rowPitch == static_cast<std::size_t>(layout.width) * texelBytes;
}

void ResourceMemory::storedBytesChanging() {
    if (m_watcher != nullptr) {
        StoredBytesWatcher* watcher = m_watcher;
        // Unhooked before the call, so the watcher is told once and may register again from inside
        // it.
        m_watcher = nullptr;
        watcher->storedBytesChanging(*this);
    }
}

void ResourceMemory::settle(UINT subresource) {
    Uniform& uniform = m_uniform[subresource];
    if (uniform.texelBytes == 0 || uniform.stored) {
        return;
    }
    // Must come before the fill, which overwrites the bytes the watcher still wants. A read can
    // therefore trigger the watcher too, when it brings in a pending clear.
    storedBytesChanging();
    const SubresourceLayout& layout = subresources[subresource];
    TexelFill(uniform.texel, uniform.texelBytes).fill(m_bytes.get() + layout.offset, layout.size / uniform.texelBytes);
    uniform.stored = true;
}

const std::uint8_t* ResourceMemory::read(UINT subresource) {
    settle(subresource);
    return stored(subresource);
}

std::uint8_t* ResourceMemory::change(UINT subresource) {
    // The watcher is told even when no clear is pending, because the caller writes through the
    // returned pointer. The texel is forgotten after settling, since those writes may leave the
    // contents varied.
    storedBytesChanging();
    settle(subresource);
    m_uniform[subresource].texelBytes = 0;
    return m_bytes.get() + subresources[subresource].offset;
}

std::uint8_t* ResourceMemory::replace(UINT subresource) {
    storedBytesChanging();
    m_uniform[subresource].texelBytes = 0;
    return m_bytes.get() + subresources[subresource].offset;
}

// Leaves the stored bytes alone, so no watcher is told here; that waits until the clear is filled
// in or the bytes are written.
bool ResourceMemory::clearLater(UINT subresource, const std::uint8_t* texel, std::size_t texelBytes, const std::uint8_t* keep) {
    if (!texelRows(subresource, texelBytes)) {
        return false;
    }
    Uniform& uniform = m_uniform[subresource];
    std::uint8_t cleared[kMaxTexelBytes];
    bool keeps = false;
    for (std::size_t i = 0; i < texelBytes; ++i) {
        const std::uint8_t kept = keep != nullptr ? keep[i] : 0;
        keeps |= kept != 0;
        // Merges byte by byte: old texel 00 00 00 05 with keep 00 00 00 ff and new texel ff ff ff
        // 00 gives ff ff ff 05. Without kept bits the old texel drops out, whatever it was.
        cleared[i] = static_cast<std::uint8_t>((uniform.texel[i] & kept) | (texel[i] & ~kept));
    }
    // Kept bits need a known old texel of the same size. Otherwise the merge above means nothing,
    // and the caller has to clear the real bytes.
    if (keeps && uniform.texelBytes != texelBytes) {
        return false;
    }
    // Clearing again to the same texel changes nothing, so a subresource already filled with it
    // stays marked as stored and is not filled twice.
    if (uniform.texelBytes != texelBytes || std::memcmp(uniform.texel, cleared, texelBytes) != 0) {
        std::memcpy(uniform.texel, cleared, texelBytes);
        uniform.texelBytes = static_cast<std::uint8_t>(texelBytes);
        uniform.stored = false;
    }
    return true;
}

// The caller's buffer needs room for kMaxTexelBytes. With unknown contents nothing is copied and 0
// comes back.
std::size_t ResourceMemory::uniformTexel(UINT subresource, std::uint8_t* texel) const {
    const Uniform& uniform = m_uniform[subresource];
    std::memcpy(texel, uniform.texel, uniform.texelBytes);
    return uniform.texelBytes;
}

}  // namespace Platform::D3D11
