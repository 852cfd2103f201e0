// Shared by the null device tests: an owning interface pointer, a device and
// context per test, and read-back of any subresource through a staging copy.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d11/null_device.h"

namespace D3D11Test {

// Holds one reference and gives it back once. Nothing here calls AddRef, so a raw pointer handed
// in must carry a reference that the caller gives up. Copying is deleted, and that also rules out
// assignment from a temporary: a held object is replaced through put().
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* object) : m_object(object) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    // Going through detach() leaves the source null, so its destructor has nothing left to
    // release.
    Ref(Ref&& other) noexcept : m_object(other.detach()) {}
    ~Ref() { reset(); }

    // The pointer is nulled after Release so that a later put(), reset() or the destructor cannot
    // release the same reference twice.
    void reset() {
        if (m_object != nullptr) {
            m_object->Release();
            m_object = nullptr;
        }
    }
    // Releases the held object before exposing the slot, because a creation call overwrites the
    // pointer without releasing what was there. If the call writes nothing, the Ref stays empty
    // and tests as false.
    T** put() {
        reset();
        return &m_object;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // Gives the reference up without releasing it.
    T* detach() {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

private:
    T* m_object = nullptr;
};

// The description of a staging twin of a texture, with the CPU access given.
inline D3D11_TEXTURE2D_DESC stagingTwin(ID3D11Texture2D* texture, UINT access) {
    D3D11_TEXTURE2D_DESC desc;
    texture->GetDesc(&desc);
    // Size, format, mip count and array size stay untouched because CopyResource needs both
    // textures to match. Staging textures may have no bindings, and only the cube bit of the misc
    // flags survives: mip generation, for one, is refused for staging.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = access;
    desc.MiscFlags &= D3D11_RESOURCE_MISC_TEXTURECUBE;
    return desc;
}

class NullDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a body only runs once
        // both pointers are filled.
        ASSERT_EQ(Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_0, m_device.put(), m_context.put()), S_OK);
        log()->clear();
    }

    Platform::D3D11::NullCommandLog* log() { return Platform::D3D11::nullCommandLog(m_context.get()); }
    const Platform::D3D11::NullPipelineState* pipeline() { return Platform::D3D11::nullPipelineState(m_context.get()); }

    // Passing 0 for mips asks for the full chain down to 1 x 1. Fields not set here, such as the
    // CPU access and misc flags, stay zero for the test to change.
    static D3D11_TEXTURE2D_DESC texture2D(UINT width, UINT height, DXGI_FORMAT format, UINT mips = 1, UINT arraySize = 1,
                                          UINT bindFlags = D3D11_BIND_SHADER_RESOURCE) {
        D3D11_TEXTURE2D_DESC desc{};
        desc.Width = width;
        desc.Height = height;
        desc.MipLevels = mips;
        desc.ArraySize = arraySize;
        desc.Format = format;
        desc.SampleDesc.Count = 1;
        desc.Usage = D3D11_USAGE_DEFAULT;
        desc.BindFlags = bindFlags;
        return desc;
    }

    static D3D11_BUFFER_DESC buffer(UINT bytes, D3D11_USAGE usage = D3D11_USAGE_DEFAULT, UINT bindFlags = D3D11_BIND_VERTEX_BUFFER,
                                    UINT cpuAccess = 0) {
        D3D11_BUFFER_DESC desc{};
        desc.ByteWidth = bytes;
        desc.Usage = usage;
        desc.BindFlags = bindFlags;
        desc.CPUAccessFlags = cpuAccess;
        return desc;
    }

    // The subresource's rows packed without padding, read through a staging copy and Map.
    std::vector<std::uint8_t> readBack(ID3D11Resource* resource, UINT subresource) {
        // Copies the whole resource but maps only the subresource asked for. Failures are reported
        // with EXPECT because ASSERT returns without a value, which a function returning bytes
        // cannot do.
        D3D11_RESOURCE_DIMENSION dimension;
        resource->GetType(&dimension);
        Ref<ID3D11Resource> staging;
        if (dimension == D3D11_RESOURCE_DIMENSION_BUFFER) {
            D3D11_BUFFER_DESC desc;
            static_cast<ID3D11Buffer*>(resource)->GetDesc(&desc);
            // Misc flags and stride become zero too, so a raw or structured source is read back
            // through a plain buffer of the same size.
            desc = {desc.ByteWidth, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
            EXPECT_EQ(m_device->CreateBuffer(&desc, nullptr, reinterpret_cast<ID3D11Buffer**>(staging.put())), S_OK);
        } else if (dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D) {
            const D3D11_TEXTURE2D_DESC desc = stagingTwin(static_cast<ID3D11Texture2D*>(resource), D3D11_CPU_ACCESS_READ);
            EXPECT_EQ(m_device->CreateTexture2D(&desc, nullptr, reinterpret_cast<ID3D11Texture2D**>(staging.put())), S_OK);
        } else {
            D3D11_TEXTURE3D_DESC desc;
            static_cast<ID3D11Texture3D*>(resource)->GetDesc(&desc);
            desc.Usage = D3D11_USAGE_STAGING;
            desc.BindFlags = 0;
            desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
            desc.MiscFlags = 0;
            EXPECT_EQ(m_device->CreateTexture3D(&desc, nullptr, reinterpret_cast<ID3D11Texture3D**>(staging.put())), S_OK);
        }
        if (!staging) {
            return {};
        }
        m_context->CopyResource(staging.get(), resource);
        // Zeroed so that a failed Map that writes nothing leaves a null pointer and a DepthPitch
        // of 0, which gives an empty result.
        D3D11_MAPPED_SUBRESOURCE mapped{};
        EXPECT_EQ(m_context->Map(staging.get(), subresource, D3D11_MAP_READ, 0, &mapped), S_OK);
        // DepthPitch spans one depth slice: level 0 of a 4 x 2 x 3 R16 volume gives 16 x 3 = 48
        // bytes. Slices are copied whole, so the result is packed only as long as the mapped rows
        // carry no padding.
        std::vector<std::uint8_t> bytes(mapped.DepthPitch * depthOf(resource, subresource));
        if (mapped.pData != nullptr) {
            std::memcpy(bytes.data(), mapped.pData, bytes.size());
        }
        m_context->Unmap(staging.get(), subresource);
        return bytes;
    }

    static UINT depthOf(ID3D11Resource* resource, UINT subresource) {
        D3D11_RESOURCE_DIMENSION dimension;
        resource->GetType(&dimension);
        if (dimension != D3D11_RESOURCE_DIMENSION_TEXTURE3D) {
            return 1;
        }
        D3D11_TEXTURE3D_DESC desc;
        static_cast<ID3D11Texture3D*>(resource)->GetDesc(&desc);
        // Volumes have no array slices, so the remainder is simply the mip level. Depth halves per
        // level and stops at 1: a depth of 3 gives 3, then 3 >> 1 = 1, and a further level would
        // shift to 0 and be raised to 1.
        const UINT depth = desc.Depth >> (subresource % desc.MipLevels);
        return depth == 0 ? 1 : depth;
    }

    // Members are destroyed in reverse order, so the context is released before the device.
    Ref<ID3D11Device> m_device;
    Ref<ID3D11DeviceContext> m_context;
};

// A run of bytes of one value, for the contents tests expect.
inline std::vector<std::uint8_t> repeated(const std::vector<std::uint8_t>& unit, std::size_t times) {
    std::vector<std::uint8_t> bytes;
    // The unit {1, 2} taken 3 times gives 1, 2, 1, 2, 1, 2; zero times gives an empty vector.
    for (std::size_t i = 0; i < times; ++i) {
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    }
    return bytes;
}

// The smallest well-formed shader code: a SPIR-V header without
// instructions, which any stage accepts and which has no inputs.
inline std::vector<std::uint8_t> minimalShaderCode() {
    // The five header words are magic number, version, generator, id bound and schema. A bound of
    // 1 leaves no usable id, which fits a module that defines nothing.
    const std::uint32_t words[5] = {0x07230203, 0x00010000, 0, 1, 0};
    std::vector<std::uint8_t> bytes(sizeof words);
    std::memcpy(bytes.data(), words, sizeof words);
    return bytes;
}

}  // namespace D3D11Test
