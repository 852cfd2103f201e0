// The field frame with its 2D layer for the button prompt's pictures: the
// text and item tables the prompt reads (the field's own when it loaded
// them, else empty ones this fixture owns), the entry's fade-in over before
// the test draws, and the button popup let go after it.
#pragma once

#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace FieldPixelTest {

class FieldPromptPixelsFixture : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        if (m_app.getTables().text == nullptr) {
            m_app.getTables().text = new TextTable();
            m_ownText = true;
        }
        if (m_app.getTables().item == nullptr) {
            m_app.getTables().item = new ItemTable();
            m_ownItems = true;
        }
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
        ASSERT_EQ(m_app.getFadeBusy(), 0) << "the field entry's fade-in is over";
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_field->m_buttonPopup.release();
        if (m_ownText) {
            delete m_app.getTables().text;
            m_app.getTables().text = nullptr;
        }
        if (m_ownItems) {
            delete m_app.getTables().item;
            m_app.getTables().item = nullptr;
        }
        FieldLayerPixels::TearDown();
    }

private:
    bool m_ownText = false;
    bool m_ownItems = false;
};

}  // namespace FieldPixelTest
