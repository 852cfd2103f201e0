// An application with its field map entered and a sound object whose update
// thread never starts: what the game asks of it stays in its command ring.
#pragma once

#include <gtest/gtest.h>

#include "framework/sound/sound_base.h"
#include "tests/game/app/field_entered_app.h"

namespace GameAppTest {

class FieldApp : public FieldEnteredApp {
protected:
    void SetUp() override {
        FieldEnteredApp::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(m_sound.init(), 0);
        m_app->m_soundManager = &m_sound;
    }
    void TearDown() override {
        if (m_app != nullptr) {
            m_app->m_soundManager = nullptr;
        }
        FieldEnteredApp::TearDown();
    }
    ZizuzTest::RecordingSink m_sink;
    FSoundBase m_sound;
};

}  // namespace GameAppTest
