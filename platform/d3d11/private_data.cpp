// Private data of null device objects.
// Implements: storing, replacing, removing (size 0 with no data) and reading
// named copies of caller data, the size query and the too-small answer.
// Does not: private interface pointers (SetPrivateDataInterface is not declared).
#include "platform/d3d11/private_data.h"

#include <cstring>

#include "platform/d3d11/dxgi.h"

namespace Platform::D3D11 {

HRESULT PrivateData::get(REFGUID name, UINT* dataSize, void* data) const {
    if (dataSize == nullptr) {
        return E_INVALIDARG;
    }
    for (const Entry& entry : m_entries) {
        if (entry.name == name) {
            const auto size = static_cast<UINT>(entry.bytes.size());
            if (data == nullptr) {
                *dataSize = size;
                return S_OK;
            }
            if (*dataSize < size) {
                *dataSize = size;
                return DXGI_ERROR_MORE_DATA;
            }
            if (size != 0) {
                std::memcpy(data, entry.bytes.data(), size);
            }
            *dataSize = size;
            return S_OK;
        }
    }
    *dataSize = 0;
    return DXGI_ERROR_NOT_FOUND;
}

HRESULT PrivateData::set(REFGUID name, UINT dataSize, const void* data) {
    if (data == nullptr && dataSize != 0) {
        return E_INVALIDARG;
    }
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->name == name) {
            m_entries.erase(it);
            break;
        }
    }
    if (data == nullptr) {
        return S_OK;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_entries.push_back(Entry{name, std::vector<std::uint8_t>(bytes, bytes + dataSize)});
    return S_OK;
}

}  // namespace Platform::D3D11
