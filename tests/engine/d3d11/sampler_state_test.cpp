// Sampler states as a case table of settings and the device description
// they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "engine/d3d11/sampler_state_d3d11.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

class SamplerStates : public D3D11EngineTest::RenderInterfaceTest {
protected:
    // Samplers need a device to be made, and the size of its surface plays no part in these tests.
    void SetUp() override { ASSERT_EQ(makeDevice(16, 16, 1, nullptr), ZE_RESULT_NO_ERROR); }
};

TEST_F(SamplerStates, SettingsBecomeTheDeviceDescription) {
    struct Case {
        std::uint8_t min;
        std::uint8_t mag;
        bool compare;
        float anisotropy;
        std::uint32_t filter;
        std::uint32_t maxAnisotropy;
    };
    // Filter values are D3D11_FILTER bits: 0x01 linear between mips, 0x04 linear magnification,
    // 0x10 linear minification, 0x40 anisotropic, 0x80 comparison. Row {3, 1} gives 0x10 + 0x04 =
    // 0x14. Full trilinear, 0x15, is raised to 0x55 without comparison, but stays 0x95 with it
    // unless the sampler's own anisotropy is above 1. That anisotropy overrides both filter codes,
    // and 8.5 is cut to 8. Code 9 falls back to nearest throughout, even with mag 1.
    const Case cases[] = {
        {5, 1, false, 1.0f, 0x55, 2},  // the default: trilinear becomes anisotropic at the global level
        {5, 1, true, 1.0f, 0x95, 1},
        {5, 1, true, 2.0f, 0xD5, 2},
        {1, 0, false, 1.0f, 0x10, 1},
        {3, 1, false, 1.0f, 0x14, 1},
        {0, 0, false, 1.0f, 0x00, 1},
        {2, 1, false, 1.0f, 0x04, 1},
        {4, 0, false, 1.0f, 0x01, 1},
        {4, 1, false, 1.0f, 0x05, 1},
        {5, 0, false, 1.0f, 0x11, 1},
        {9, 1, false, 1.0f, 0x00, 1},
        {0, 0, false, 8.0f, 0x55, 8},
        {1, 0, false, 8.5f, 0x55, 8},
    };
    for (const Case& c : cases) {
        PSamplerState sampler;
        // The fields are written directly and before createResource(), which is the point where
        // they are turned into a device description.
        sampler.m_minFilter = c.min;
        sampler.m_magFilter = c.mag;
        sampler.m_maxAnisotropy = c.anisotropy;
        sampler.m_flags = c.compare ? 0x40u : 0u;
        ASSERT_EQ(sampler.createResource(), ZE_RESULT_NO_ERROR);
        ASSERT_TRUE(sampler.isCreated());
        D3D11_SAMPLER_DESC description{};
        sampler.m_samplerState->GetDesc(&description);
        EXPECT_EQ(static_cast<std::uint32_t>(description.Filter), c.filter) << int(c.min) << " " << int(c.mag) << " " << c.compare;
        EXPECT_EQ(description.MaxAnisotropy, c.maxAnisotropy) << int(c.min);
        // Without comparison the function is NEVER, not a leftover LESS_EQUAL.
        EXPECT_EQ(description.ComparisonFunc, c.compare ? D3D11_COMPARISON_LESS_EQUAL : D3D11_COMPARISON_NEVER);
        EXPECT_EQ(description.MipLODBias, -1.0f);
    }
}

TEST_F(SamplerStates, WrapModesAndBorderColourConvert) {
    struct Case {
        std::uint8_t wrap;
        D3D11_TEXTURE_ADDRESS_MODE mode;
    };
    // Codes 0 and 2 both clamp, and so does 7, which has no mode of its own.
    const Case cases[] = {{0, D3D11_TEXTURE_ADDRESS_CLAMP},  {1, D3D11_TEXTURE_ADDRESS_WRAP},   {2, D3D11_TEXTURE_ADDRESS_CLAMP},
                          {3, D3D11_TEXTURE_ADDRESS_BORDER}, {4, D3D11_TEXTURE_ADDRESS_MIRROR}, {7, D3D11_TEXTURE_ADDRESS_CLAMP}};
    for (const Case& c : cases) {
        PSamplerState sampler;
        // S and R are changed while T keeps its default. The check on AddressV then shows that the
        // axes do not leak into each other.
        sampler.m_wrapS = c.wrap;
        sampler.m_wrapR = c.wrap;
        // Red sits in the lowest byte and alpha in the highest: 0x01 gives 1/255, 0xFF gives blue
        // 1.0, and 0x80 gives alpha 128/255.
        sampler.m_borderColor = 0x80FF0001u;
        ASSERT_EQ(sampler.createResource(), ZE_RESULT_NO_ERROR);
        D3D11_SAMPLER_DESC description{};
        sampler.m_samplerState->GetDesc(&description);
        EXPECT_EQ(description.AddressU, c.mode) << int(c.wrap);
        EXPECT_EQ(description.AddressW, c.mode) << int(c.wrap);
        EXPECT_EQ(description.AddressV, D3D11_TEXTURE_ADDRESS_WRAP);
        EXPECT_FLOAT_EQ(description.BorderColor[0], 1.0f / 255.0f);
        EXPECT_FLOAT_EQ(description.BorderColor[2], 1.0f);
        EXPECT_FLOAT_EQ(description.BorderColor[3], 128.0f / 255.0f);
        // This is the lowest finite float, so the sampler sets no lower limit on the level of
        // detail.
        EXPECT_EQ(description.MinLOD, -3.4028235e38f);
    }
}

TEST_F(SamplerStates, ASecondCreateKeepsTheSamplerAndReleaseAllowsNewSettings) {
    PSamplerState sampler;
    ASSERT_EQ(sampler.createResource(), ZE_RESULT_NO_ERROR);
    ID3D11SamplerState* first = sampler.m_samplerState;
    // A sampler that exists is kept as it is and the call still succeeds. New settings need
    // releaseResource() first.
    ASSERT_EQ(sampler.createResource(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(sampler.m_samplerState, first);
    EXPECT_EQ(sampler.releaseResource(), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(sampler.isCreated());
    EXPECT_EQ(sampler.m_samplerState, nullptr);
    {
        // The device is released while the device-context lock is held, and the scope drops the
        // lock before the next create.
        PDeviceContextLockGuard lock;
        ri().releaseDevice();
    }
    EXPECT_EQ(sampler.createResource(), ZE_RESULT_NO_ERROR) << "no device: nothing made, no error";
    // Success from createResource() does not promise a sampler, so callers have to ask
    // isCreated().
    EXPECT_FALSE(sampler.isCreated());
}

TEST_F(SamplerStates, SettersReachTheDeviceAndLockOnceItExists) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. In a row that calls two
        // setters, the result is that of the last one.
        PResult (*set)(PSamplerState&);
        PResult result;
        std::uint32_t filter;
        std::uint32_t maxAnisotropy;
    };
    // Rows change one default at a time and show the effect in the description. The refused mag
    // code leaves the defaults in place, so that row ends with the same 0x55 and 2 as the first.
    const Case cases[] = {
        {"default", [](PSamplerState&) { return ZE_RESULT_NO_ERROR; }, ZE_RESULT_NO_ERROR, 0x55, 2},
        {"compare", [](PSamplerState& s) { return s.setEnableCompare(true); }, ZE_RESULT_NO_ERROR, 0x95, 1},
        {"1.9 truncates",
         [](PSamplerState& s) {
             // Leaving trilinear first matters: the default would be raised to anisotropic anyway
             // and hide the truncation. With code 1, a cut from 1.9 to 1 is not above 1 and the
             // filter stays 0x14.
             s.setMinFilter(1);
             return s.setMaxAnisotropy(1.9f);
         }, ZE_RESULT_NO_ERROR, 0x14, 1},
        {"codes 0 and 2 alike", [](PSamplerState& s) { return s.setMinFilter(2); }, ZE_RESULT_NO_ERROR, 0x04, 1},
        {"codes 1 and 3 alike", [](PSamplerState& s) { return s.setMinFilter(3); }, ZE_RESULT_NO_ERROR, 0x14, 1},
        {"mag 2 refused", [](PSamplerState& s) { return s.setMagFilter(2); }, ZE_RESULT_INVALID_ARGUMENT, 0x55, 2},
        {"min 9 nearest", [](PSamplerState& s) { return s.setMinFilter(9); }, ZE_RESULT_NO_ERROR, 0x00, 1},
        {"mag nearest", [](PSamplerState& s) { return s.setMagFilter(0); }, ZE_RESULT_NO_ERROR, 0x11, 1},
    };
    for (const Case& c : cases) {
        PSamplerState sampler;
        EXPECT_EQ(c.set(sampler), c.result) << c.what;
        ASSERT_EQ(sampler.createResource(), ZE_RESULT_NO_ERROR);
        D3D11_SAMPLER_DESC description{};
        sampler.m_samplerState->GetDesc(&description);
        EXPECT_EQ(static_cast<std::uint32_t>(description.Filter), c.filter) << c.what;
        EXPECT_EQ(description.MaxAnisotropy, c.maxAnisotropy) << c.what;
    }

    PSamplerState sampler;
    ASSERT_EQ(sampler.createResource(), ZE_RESULT_NO_ERROR);
    // An untouched sampler supplies the default values that the created one must still hold after
    // all the refused setters.
    const PSamplerState before;
    EXPECT_EQ(sampler.setMinFilter(0), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setMagFilter(0), ZE_RESULT_ALREADY_SET);
    // 7 is also a bad code, yet the answer is ALREADY_SET: the check for an existing sampler comes
    // before the check of the argument.
    EXPECT_EQ(sampler.setMagFilter(7), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setWrapS(3), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setWrapT(3), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setWrapR(3), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setLodBias(2.0f), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setMaxAnisotropy(8.0f), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setBorderColor(1), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setBaseLevel(1), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setMaxLevel(1), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.setEnableCompare(true), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(sampler.m_minFilter, before.m_minFilter);
    EXPECT_EQ(sampler.m_wrapR, before.m_wrapR);
    EXPECT_EQ(sampler.m_maxLevel, before.m_maxLevel);
    // The created bit is the single difference allowed, so the refused setEnableCompare(true) must
    // not have left its own bit behind.
    EXPECT_EQ(sampler.m_flags, before.m_flags | PSamplerStateBase::kFlagCreated);

    char name[64] = {};
    // The size goes in as the buffer's capacity and comes back as the number of bytes stored. The
    // string below is built from that length and does not rely on a terminator.
    UINT size = sizeof name;
    ASSERT_EQ(sampler.m_samplerState->GetPrivateData(WKPDID_D3DDebugObjectName, &size, name), S_OK);
    char expected[64];
    // The name is 14 characters plus the object's address as 16 upper-case hex digits, 30 in all,
    // which fits the 64-byte buffers.
    std::snprintf(expected, sizeof expected, "PSamplerState_%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&sampler)));
    EXPECT_EQ(std::string(name, size), expected);
}

TEST_F(SamplerStates, ALoadedAnisotropyOutsideTheIntegerRangeSaturatesAndTheDeviceRefusesIt) {
    struct Case {
        float anisotropy;
        PResult result;
        std::uint32_t filter;
        bool logged;
    };
    // NaN is logged and ends up as no anisotropy, so a plain 0x10 sampler is made. 3.0e9 is beyond
    // 2147483647 and is logged, saturated and refused. -2147483648 is exactly the smallest int, so
    // nothing is logged, but the device refuses it all the same. 16.9 is cut to 16, the highest
    // value Direct3D 11 takes.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), ZE_RESULT_NO_ERROR, 0x10, true},
        {3.0e9f, ZE_RESULT_RESOURCE_UNAVAILABLE, 0, true},
        {std::numeric_limits<float>::infinity(), ZE_RESULT_RESOURCE_UNAVAILABLE, 0, true},
        {-3.0e9f, ZE_RESULT_RESOURCE_UNAVAILABLE, 0, true},
        {-2147483648.0f, ZE_RESULT_RESOURCE_UNAVAILABLE, 0, false},
        {16.9f, ZE_RESULT_NO_ERROR, 0x55, false},
    };
    for (const Case& c : cases) {
        // A new sink in each round keeps one row's message from counting for the next.
        ZizuzTest::RecordingSink sink;
        PSamplerState sampler;
        sampler.m_minFilter = 1;
        sampler.m_magFilter = 0;
        // The value is written past setMaxAnisotropy(), as loaded data would be, so
        // createResource() has to do the range check itself.
        sampler.m_maxAnisotropy = c.anisotropy;
        EXPECT_EQ(sampler.createResource(), c.result) << c.anisotropy;
        EXPECT_EQ(sink.contains(1, "maximum anisotropy"), c.logged) << c.anisotropy;
        // The description can be read only when a sampler was made. The filter of 0 in the refused
        // rows is never compared.
        if (c.result == ZE_RESULT_NO_ERROR) {
            ASSERT_TRUE(sampler.isCreated());
            D3D11_SAMPLER_DESC description{};
            sampler.m_samplerState->GetDesc(&description);
            EXPECT_EQ(static_cast<std::uint32_t>(description.Filter), c.filter) << c.anisotropy;
        } else {
            EXPECT_FALSE(sampler.isCreated());
        }
    }
}

}  // namespace
