// The reference count and interface answers shared by every object of the null
// device and of its DXGI side.
#pragma once

#include <atomic>

#include "platform/d3d11/windows_types.h"

namespace Platform::D3D11 {

// Answers IUnknown, the family's base interface and what answers() adds; the
// object is destroyed by its last Release.
template <class Interface, const IID& kFamily>
class ComObject : public Interface {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (riid == IID_IUnknown || riid == kFamily || answers(riid)) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return m_references.fetch_add(1) + 1; }
    ULONG Release() override {
        const ULONG left = m_references.fetch_sub(1) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    virtual ~ComObject() = default;
    virtual bool answers(REFIID) const { return false; }

private:
    std::atomic<ULONG> m_references{1};
};

}  // namespace Platform::D3D11
