// The rules both devices apply to maps, updates, copies and resolves before
// they touch memory: a call that breaks one is dropped, as the interface drops it.
#pragma once

#include <cstddef>

#include "platform/d3d11/resource_shape.h"

namespace Platform::D3D11 {

// A box in texels (bytes for buffers) of one subresource.
struct Region {
    UINT left, top, front, right, bottom, back;
    bool empty() const { return left >= right || top >= bottom || front >= back; }
};

// The bytes a region covers in a subresource's rows: the offset into a row,
// the bytes of each row, the first row (of blocks) and the row count.
struct Span {
    std::size_t xBytes;
    std::size_t rowBytes;
    UINT firstRow;
    UINT rows;
};
Span spanOf(const ResourceShape& shape, const Region& region);

// The map type against usage and CPU access; the subresource and flags are the caller's.
bool mapAllowed(const ResourceShape& shape, D3D11_MAP type);
bool mapCallValid(const ResourceShape& shape, UINT subresource, D3D11_MAP type, UINT flags);

// UpdateSubresource: the region written (empty when the box is empty); false drops the call.
bool checkUpdate(const ResourceShape& shape, UINT subresource, const D3D11_BOX* box, const void* data, Region& region);
bool checkCopyResource(const ResourceShape& to, const ResourceShape& from);
// CopySubresourceRegion: the source region and where it lands.
bool checkCopyRegion(const ResourceShape& to, UINT toSubresource, UINT x, UINT y, UINT z, const ResourceShape& from, UINT fromSubresource,
                     const D3D11_BOX* box, Region& source, Region& target);
bool checkResolve(const ResourceShape& to, UINT toSubresource, const ResourceShape& from, UINT fromSubresource, DXGI_FORMAT format);
// CopyStructureCount into a buffer at that offset.
bool checkStructureCountTarget(const ResourceShape& to, UINT offset);

}  // namespace Platform::D3D11
