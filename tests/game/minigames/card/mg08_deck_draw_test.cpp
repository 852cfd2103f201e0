// What the deck menu draws, its calls recorded: the deck count in its
// colours, the button hints enabled and greyed by the cursor's area, and
// the scroll bar with its thumb.
#include <memory>

#include "engine/d3d11/texture_d3d11.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"
#include "tests/game/minigames/card/mg08_deck_fixture.h"

namespace Mg08DeckTest {
namespace {

class DeckDraw : public DeckMenu {
protected:
    void SetUp() override {
        DeckMenu::SetUp();
        // The system window image, for its size only.
        m_window->m_width = 1024;
        m_window->m_height = 1024;
        m_slot = m_app.getSystemTextureSlot(nullptr, 50 + UIServices::kImageWindow1);
        ASSERT_NE(m_slot, nullptr);
        m_saved = *m_slot;
        *m_slot = KX3App::SystemImage{m_window.get(), 1024.0f, 1024.0f};
        UIDraw::setRecorder(&m_recorder);
    }
    void TearDown() override {
        UIDraw::setRecorder(nullptr);
        if (m_slot != nullptr) {
            *m_slot = m_saved;
        }
        DeckMenu::TearDown();
    }
    std::vector<UIDraw::Call> draw() {
        m_recorder.calls.clear();
        menu().draw();
        return m_recorder.ofKind(UIDraw::Call::kText);
    }
    // The text drawn at (x, y), or null.
    static const UIDraw::Call* textAt(const std::vector<UIDraw::Call>& texts, float x, float y) {
        for (const UIDraw::Call& c : texts) {
            if (c.x == x && c.y == y) {
                return &c;
            }
        }
        return nullptr;
    }
    static bool grey(const UIDraw::Call* c) { return c != nullptr && c->colour[0] == 0.6f && c->colour[3] == 1.0f; }
    static bool white(const UIDraw::Call* c) { return c != nullptr && c->colour[0] == 1.0f && c->colour[1] == 1.0f; }

    UIDraw::Recorder m_recorder;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_window = std::make_unique<Zizuz::PRendering::PTexture2D>();
    KX3App::SystemImage* m_slot = nullptr;
    KX3App::SystemImage m_saved;
};

TEST_F(DeckDraw, TheDeckCountIsRedBelowTheCapacity) {
    std::vector<std::uint8_t> cards;
    for (std::uint8_t id = 0; id < 24; ++id) {
        own(id, 1);
        if (id < 12) {
            cards.push_back(id);
        }
    }
    setDeck(0, cards);
    open(Mg08SelectMenu::kEdit);
    frame();
    const auto texts = draw();
    const UIDraw::Call* count = textAt(texts, 1280.0f, 472.0f);
    const UIDraw::Call* capacity = textAt(texts, 1315.0f, 472.0f);
    ASSERT_NE(count, nullptr);
    ASSERT_NE(capacity, nullptr);
    EXPECT_EQ(count->text, "12");
    EXPECT_FLOAT_EQ(count->colour[0], 1.0f);
    EXPECT_FLOAT_EQ(count->colour[1], 0.4f);
    EXPECT_FLOAT_EQ(count->colour[2], 0.4f);
    EXPECT_EQ(capacity->text, "/ 20");
    EXPECT_TRUE(white(capacity));
    EXPECT_EQ(textAt(texts, 160.0f, 1000.0f)->text, "Text 180");
}

TEST_F(DeckDraw, TheHintsFollowTheCursorsArea) {
    own(1, 1);
    setDeck(0, {1});
    open(Mg08SelectMenu::kEdit);
    frame();
    // On the strip, card 1 with its only copy in the deck: nothing to add.
    auto texts = draw();
    EXPECT_EQ(textAt(texts, 1366.0f, 1000.0f)->text, "Text 52");
    EXPECT_TRUE(grey(textAt(texts, 1366.0f, 1000.0f)));
    EXPECT_TRUE(white(textAt(texts, 1100.0f, 1000.0f)));
    EXPECT_TRUE(white(textAt(texts, 1485.0f, 1000.0f)));
    // The grid's first slot holds card 1: removing is offered.
    press(kUp);
    press(kUp);
    texts = draw();
    EXPECT_EQ(textAt(texts, 1366.0f, 1000.0f)->text, "Text 53");
    EXPECT_TRUE(white(textAt(texts, 1366.0f, 1000.0f)));
    // The sub-menu from the grid: 53 stays, grey, 52 is not drawn; every
    // hint is grey.
    press(kMenu);
    frame();
    texts = draw();
    const UIDraw::Call* removing = textAt(texts, 1366.0f, 1000.0f);
    ASSERT_NE(removing, nullptr);
    EXPECT_EQ(removing->text, "Text 53");
    EXPECT_TRUE(grey(removing));
    for (float x : {1100.0f, 1485.0f, 1668.0f}) {
        EXPECT_TRUE(grey(textAt(texts, x, 1000.0f))) << x;
    }
    (void)menu().close();
    // The select screen: its two hints, always enabled.
    open(Mg08SelectMenu::kSelect);
    texts = draw();
    EXPECT_TRUE(white(textAt(texts, 1300.0f, 1000.0f)));
    EXPECT_TRUE(white(textAt(texts, 1490.0f, 1000.0f)));
    EXPECT_EQ(textAt(texts, 1475.0f, 739.0f)->text, "1");
}

TEST_F(DeckDraw, TheScrollBarShowsPastFiveCardsWithItsThumbWhereTheStripStands) {
    ASSERT_EQ(UIServices::systemTexture(UIServices::kImageWindow1), m_window.get());
    const auto quads = [this](float top, float last) {
        m_recorder.calls.clear();
        menu().drawScrollBar(static_cast<std::int32_t>(top), static_cast<std::int32_t>(last), 165.0f, 971.0f);
        return m_recorder.ofKind(UIDraw::Call::kTexture);
    };
    EXPECT_TRUE(quads(0, 4).empty()) << "five cards: no bar";
    const auto bar = quads(2, 6);
    ASSERT_EQ(bar.size(), 6u);
    // The track from (165, 971) to 1200 wide; the thumb 5/7 of it less 48.
    EXPECT_FLOAT_EQ(bar[0].x, 165.0f);
    EXPECT_FLOAT_EQ(bar[2].x, 165.0f + 1176.0f);
    const float thumbX = 165.0f + 1200.0f / 7.0f * 2.0f;
    const float middle = 5.0f / 7.0f * 1200.0f - 48.0f;
    EXPECT_NEAR(bar[3].x, thumbX, 1e-3);
    EXPECT_NEAR(bar[4].x, thumbX + 24.0f, 1e-3);
    EXPECT_NEAR(bar[4].right - bar[4].left, middle, 1e-3);
    EXPECT_NEAR(bar[5].x, thumbX + 24.0f + middle, 1e-3);
}

}  // namespace
}  // namespace Mg08DeckTest
