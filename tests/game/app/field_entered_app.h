// An application on the heap with its field map entered: scene 0 in a
// scratch per-user folder and a working folder holding the first map, with
// the first map's change request taken.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/field/field_map.h"
#include "tests/game/app/kx3_app_fixture.h"

namespace GameAppTest {

class FieldEnteredApp : public ::testing::Test {
protected:
    void SetUp() override {
        m_app = std::make_unique<TestApp>();
        m_app->requestScene(0);
        ASSERT_EQ(m_app->initScene(), Zizuz::ZE_RESULT_NO_ERROR);
        m_field = static_cast<FieldMap*>(m_app->getFieldMap());
        ASSERT_NE(m_field, nullptr);
        // Entering the field asks for the first map; that request is taken.
        m_app->clearMapChangePending();
    }
    void TearDown() override {
        if (m_app != nullptr) {
            (void)m_app->exitScene();
        }
    }

    UserFolder m_user;
    FirstMapFolder m_firstMap;
    std::unique_ptr<TestApp> m_app;
    FieldMap* m_field = nullptr;
};

}  // namespace GameAppTest
