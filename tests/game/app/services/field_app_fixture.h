// An application with its field map entered and a sound object whose update
// thread never starts: what the game asks of it stays in its command ring.
#pragma once

#include <gtest/gtest.h>

#include "framework/sound/sound_base.h"
#include "game/field/field_map.h"
#include "tests/game/app/kx3_app_fixture.h"

namespace GameAppTest {

class FieldApp : public ::testing::Test {
protected:
    void SetUp() override {
        m_app.requestScene(0);
        ASSERT_EQ(m_app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
        m_field = static_cast<FieldMap*>(m_app.getFieldMap());
        ASSERT_NE(m_field, nullptr);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        // Entering the field asks for the first map; that request is taken.
        m_app.clearMapChangePending();
    }
    void TearDown() override {
        m_app.m_soundManager = nullptr;
        (void)m_app.exitScene();
    }
    UserFolder m_user;
    FirstMapFolder m_firstMap;
    ZizuzTest::RecordingSink m_sink;
    FSoundBase m_sound;
    TestApp m_app;
    FieldMap* m_field = nullptr;
};

}  // namespace GameAppTest
