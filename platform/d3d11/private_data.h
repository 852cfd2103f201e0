// Named blobs that every device object keeps for its users, such as debug names.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d11/windows_types.h"

namespace Platform::D3D11 {

class PrivateData {
public:
    HRESULT get(REFGUID name, UINT* dataSize, void* data) const;
    HRESULT set(REFGUID name, UINT dataSize, const void* data);

private:
    struct Entry {
        GUID name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Entry> m_entries;
};

}  // namespace Platform::D3D11
