// Shared by the geometry tests that need Direct3D objects: the render
// interface on the null device, the geometry module started, and the log
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/dynamic/utility_dynamic_geometry.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/utility_geometry.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/geometry/geometry_cluster_fixture.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/platform/d3d11/null_device_fixture.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace GeometryTest {

inline void ensureGeometryStarted() {
    startGeometryForClusters();
}

// Tests share the process-wide render interface, so the first one to need a device creates it and
// later ones reuse it.
class GeometryDeviceTest : public D3D11Test::NullDeviceTest {
protected:
    void SetUp() override {
        ensureGeometryStarted();
        Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterface();
        if (!renderInterface.hasDevice()) {
            // The device context lock is held just for the creation. A failed ASSERT returns from
            // SetUp, and the guard releases the lock on that path too.
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(renderInterface.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr),
                      Zizuz::ZE_RESULT_NO_ERROR);
        }
        // The raw store through put() adds no reference, so one is taken by hand. It balances the
        // release that the smart pointer makes when it lets go.
        renderInterface.m_device->AddRef();
        *m_device.put() = renderInterface.m_device;
        renderInterface.m_context->AddRef();
        *m_context.put() = renderInterface.m_context;
        // Cleared last, so a test sees neither the calls that created the device nor lines logged
        // during set-up.
        log()->clear();
        m_sink.clear();
    }

    Zizuz::PRendering::PRenderInterface& ri() { return Zizuz::PRendering::getRenderInterface(); }

    std::vector<std::uint8_t> bufferBytes(ID3D11Buffer* buffer) { return readBack(buffer, 0); }

    // A null buffer gives a zeroed description, so a test can compare fields without a null check.
    static D3D11_BUFFER_DESC describe(ID3D11Buffer* buffer) {
        D3D11_BUFFER_DESC description{};
        if (buffer != nullptr) {
            buffer->GetDesc(&description);
        }
        return description;
    }

    // Matches a whole recorded line, not a part of it.
    bool logged(const std::string& text) {
        for (const std::string& line : m_sink.lines()) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }

    ZizuzTest::RecordingSink m_sink;
};

}  // namespace GeometryTest
