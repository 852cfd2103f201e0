// The title's objects on the demo data: a freshly generated game root, the
// title's makers installed, a real application started on it (heap) and its
// field on the boot map "tlogo", stepped by frames of a sixtieth of a second.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/field/field_map.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/platform/d3d11/null_device_fixture.h"
#include "tools/demo/demo_maps.h"

namespace TitleTest {

class TitleOnDemo : public D3D11Test::NullDeviceTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    // Runs before the application starts: settings, save files.
    virtual void beforeStart() {}

    void startApplication();
    // One frame of the field (1/60 s).
    void step(float dt = 1.0f / 60.0f);
    // Frames until the map is current (at most the count); false when not.
    bool stepUntilMap(const char* map, int frames = 120);
    // The title hooks the current map's script ran, in order (digits).
    std::int32_t titleHooks(const char* map) const;
    static std::int32_t hookDigits(std::initializer_list<const char*> hooks);
    FieldMap& field() { return *static_cast<FieldMap*>(m_app->getFieldMap()); }

    GameAppTest::UserFolder m_user;
    ZizuzTest::RecordingSink m_sink;
    std::string m_root;
    std::unique_ptr<GameAppTest::TestApp> m_app;
    bool m_started = false;
    char m_previousDirectory[4096] = {};
};

}  // namespace TitleTest
