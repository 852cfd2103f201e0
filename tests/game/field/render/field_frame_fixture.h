// A field map entered by a real application whose renderer records into
// memory of its own and whose post-process targets exist, as the field
// frame needs them: the maps hold "m0100" with the entry "EN_a".
#pragma once

#include <cstdint>
#include <cstdlib>

#include "tests/game/field/field_app_fixture.h"

namespace FieldTest {

class FieldFrameOnMaps : public FieldOnMaps {
protected:
    static constexpr std::uint32_t kDataBytes = 8u << 20;
    static constexpr std::uint32_t kCommandBytes = 2u << 20;

    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_memory = std::aligned_alloc(64, kDataBytes + kCommandBytes);
        ASSERT_NE(m_memory, nullptr);
        ASSERT_EQ(m_app.renderer.initialize(m_memory, kDataBytes, kCommandBytes), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
        enter("m0100", "EN_a");
    }
    void TearDown() override {
        (void)m_app.releasePostProcessTargets();
        (void)m_app.renderer.terminate();
        FieldOnMaps::TearDown();
        std::free(m_memory);
        m_memory = nullptr;
    }

    void* m_memory = nullptr;
};

}  // namespace FieldTest
