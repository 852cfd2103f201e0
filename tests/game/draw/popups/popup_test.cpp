// Balloons on a created effect manager (null device): what a kind plays and
// sounds, the reopen rule, closing at once and with a fade, the effect's end,
// the grey kinds, the disable mark, the pool and the draw layers' order.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/camera_effects/effect_node_work.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/draw/popups/popup_fixture.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// Characters take their balloons from the test's pool, as from the field's.
class PoolWorld : public CharWorld {
public:
    // Only a reference to the pool is kept, so the pool must outlive the world. In the fixture
    // below, m_pool is declared before m_world and is therefore built first and destroyed last.
    explicit PoolWorld(PopupPool& pool) : m_pool(pool) {}
    Popup* getPopupWork() override { return m_pool.getPopupWork(); }
    void addPopupToDrawList(Popup& popup, std::uint32_t list) override { m_pool.addToDrawLayer(&popup, list); }

private:
    PopupPool& m_pool;
};

class Popups : public ::testing::Test {
protected:
    void SetUp() override {
        // The world found here is kept and put back in TearDown; otherwise the global would go on
        // pointing at m_world after the fixture is destroyed.
        m_previousWorld = setCharWorld(&m_world);
        m_env.setUp("popups", {{1053, 0.0f, {1, 1, 1, 1}},
                               {1030, 0.0f, {1, 1, 1, 1}},
                               {1039, 0.0f, {1, 1, 1, 1}},
                               {1046, 0.0f, {1, 1, 1, 1}},
                               {1050, 0.5f, {1, 1, 1, 1}}});
        // A position away from the origin, so that an effect placed without regard to its
        // character misses the expected point.
        m_chara.setPosition(Vector3(1.0f, 0.0f, 2.0f));
    }
    void TearDown() override {
        // The layers are emptied first because their popups hold effects of the manager, which
        // m_env.tearDown() destroys.
        m_pool.releaseDrawLayers();
        (void)setCharWorld(m_previousWorld);
        m_env.tearDown();
    }
    // The height is the final one, with the kind's own delta already in it. Kind 23 opened at 0.2
    // is expected at 0.2 - 0.015 = 0.185, so with an offset of (0, 0.5, 0.25) the point lies (0,
    // 0.685, 0.25) from the anchor. The anchor itself is asked for by kind.
    static Vector3 expectedPoint(const CharWork& c, std::int32_t kind, const Vector3& offset, float height) {
        return c.getPopupAnchor(static_cast<std::uint8_t>(kind)) + offset + Vector3(0.0f, height, 0.0f);
    }

    PopupTest::PopupApp m_env;
    CharWork m_chara{11};
    PopupPool m_pool;
    PoolWorld m_world{m_pool};
    CharWorld* m_previousWorld = nullptr;
};

TEST_F(Popups, AKindPlaysItsEffectOverTheCharacterAndItsSound) {
    const Vector3 offset(0.0f, 0.5f, 0.25f);
    const struct {
        std::int32_t kind;
        bool sound;
        bool effect;
        float height;
        std::vector<int> sounds;
    } cases[] = {
        {3, true, true, 0.2f, {12062}},
        {3, false, true, 0.2f, {}},
        // The low row adds its height delta.
        {23, true, true, 0.2f - 0.015f, {}},
        // Its effect id was never loaded: open, nothing shown or heard.
        {4, true, false, 0.2f, {}},
        // No row.
        {40, true, false, 0.2f, {}},
    };
    for (const auto& c : cases) {
        Popup& popup = *m_pool.getPopupWork();
        popup.open(&m_chara, offset, 0.2f, c.kind, 1.5f, c.sound, 0x100);
        EXPECT_TRUE(popup.isOpen()) << c.kind;
        // The caller's 0x100 is kept and open() adds bit 0x1, even for the kinds that show
        // nothing.
        EXPECT_EQ(popup.getFlags(), 0x101) << c.kind;
        // takeSounds() also empties the queue, so each case sees just the sounds of its own
        // open().
        EXPECT_EQ(m_env.takeSounds(), c.sounds) << c.kind;
        ASSERT_EQ(popup.getEffect() != nullptr, c.effect) << c.kind;
        if (c.effect) {
            EXPECT_NEAR(popup.getHeightOffset(), c.height, 1e-5f) << c.kind;
            const Vector3 at = expectedPoint(m_chara, c.kind, offset, c.height);
            EXPECT_LT(Zizuz::Math::length(popup.getEffect()->position - at), 1e-5f) << c.kind;
            EXPECT_FLOAT_EQ(popup.getEffect()->baseScale.getX(), 1.5f);
            EXPECT_NE(popup.getEffect()->playFlags & EffectPlayWork::kImmediateOnly, 0u) << "drawn by the popup only";
        }
        // Closing over zero seconds frees the entry at once, so no case leaves an open balloon on
        // the character for the next one.
        popup.close(0.0f);
    }
}

TEST_F(Popups, TheSameKindStaysWhileShownAndRestartsWhileFading) {
    Popup& popup = *m_pool.getPopupWork();
    popup.open(&m_chara, Vector3(0, 0, 0), 0.0f, 3, 1.0f, true, 0);
    // This pointer is read again after the popup has let the effect go. The later isPlaying check
    // therefore also needs the restart to take another effect work: if the stopped one were used
    // again at once, it would be playing.
    EffectPlayWork* first = popup.getEffect();
    ASSERT_NE(first, nullptr);
    (void)m_env.takeSounds();
    // The scale differs from the first call's, which makes an ignored open() visible: it stays at
    // 1.
    popup.open(&m_chara, Vector3(0, 0, 0), 0.0f, 3, 2.0f, true, 0);
    EXPECT_EQ(popup.getEffect(), first);
    EXPECT_FLOAT_EQ(popup.getScale(), 1.0f) << "shown: nothing changes";
    EXPECT_TRUE(m_env.takeSounds().empty());

    popup.close(0.5f);
    // Half of the half-second fade has passed, so the alpha is 1 - 0.25 / 0.5 = 0.5 and the popup
    // is still open with the same kind and character.
    popup.update(0.25f);
    EXPECT_NEAR(popup.getAlpha(), 0.5f, 1e-5f);
    popup.open(&m_chara, Vector3(0, 0, 0), 0.0f, 3, 2.0f, true, 0);
    EXPECT_FALSE(popup.isFadingOut()) << "fading out: it starts again";
    EXPECT_FLOAT_EQ(popup.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(popup.getScale(), 2.0f);
    EXPECT_FALSE(first->isPlaying(false)) << "the old effect was stopped";
    EXPECT_EQ(m_env.takeSounds(), std::vector<int>{12062});

    // Another character with the same kind is another balloon.
    CharWork other{12};
    EffectPlayWork* second = popup.getEffect();
    popup.open(&other, Vector3(0, 0, 0), 0.0f, 3, 2.0f, false, 0);
    EXPECT_EQ(popup.getTarget(), &other);
    EXPECT_FALSE(second->isPlaying(false));
    // This popup is in no layer, so TearDown would not release it. It is closed here, while its
    // target, the local character, still exists.
    popup.close(0.0f);
}

TEST_F(Popups, ClosingFreesAtOnceOrAfterItsFade) {
    // At once: the character lets go, the layer loses it, the effect stops.
    m_chara.openPopup(3, Vector3(0, 0, 0), 0.2f, 1.0f, 0x8);
    Popup* popup = m_chara.getPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(m_pool.getLayer(1), popup) << "flag 0x8 puts it in layer 1";
    // Taken before the close, since the popup gives up its effect then. The popup pointer stays
    // usable afterwards because its entry belongs to the pool: being free is a state, not a
    // deletion.
    EffectPlayWork* effect = popup->getEffect();
    ASSERT_NE(effect, nullptr);
    popup->close(0.0f);
    EXPECT_TRUE(popup->isFree());
    EXPECT_EQ(popup->getKind(), Popup::kFree);
    EXPECT_EQ(m_chara.getPopup(), nullptr);
    EXPECT_EQ(m_pool.getLayer(1), nullptr);
    EXPECT_FALSE(effect->isPlaying(false));

    // Over half a second, linearly, then free; a second close changes nothing.
    Popup& fading = *m_pool.getPopupWork();
    fading.open(&m_chara, Vector3(0, 0, 0), 0.2f, 3, 1.0f, false, 0);
    m_pool.addToDrawLayer(&fading, 0);
    fading.close(0.5f);
    // The alpha is 1 - elapsed / 0.5: after 0.1 s it is 0.8, after 0.3 s 0.4 and after 0.45 s 0.1.
    // The last step reaches 0.55 s, past the end, so the popup is free and its alpha is not
    // compared.
    const struct {
        float dt;
        float alpha;
        bool open;
    } steps[] = {{0.1f, 0.8f, true}, {0.2f, 0.4f, true}, {0.15f, 0.1f, true}, {0.1f, 0.0f, false}};
    for (const auto& s : steps) {
        m_pool.updateDrawLayers(s.dt);
        if (s.open) {
            EXPECT_NEAR(fading.getAlpha(), s.alpha, 1e-4f);
            // If this call restarted the fade over five seconds, the next step of 0.2 s would
            // leave the alpha near 0.96 instead of 0.4.
            fading.close(5.0f);
        }
        EXPECT_EQ(fading.isOpen(), s.open);
    }
    EXPECT_EQ(m_pool.getLayer(0), nullptr);
}

TEST_F(Popups, TheEffectsEndFreesThePopup) {
    // Kind 0 plays an effect of half a second.
    Popup& popup = *m_pool.getPopupWork();
    popup.open(&m_chara, Vector3(0, 0, 0), 0.0f, 0, 1.0f, false, 0);
    m_pool.addToDrawLayer(&popup, 2);
    ASSERT_NE(popup.getEffect(), nullptr);
    // The limit of 60 frames is two seconds, four times the effect's life, so a popup that is
    // never freed fails the test instead of hanging it. The effects step before the layers, which
    // lets the popup find the ended effect in the same frame.
    for (int frame = 0; frame < 60 && popup.isOpen(); ++frame) {
        m_env.effects().update(1.0f / 30.0f);
        m_pool.updateDrawLayers(1.0f / 30.0f);
    }
    EXPECT_TRUE(popup.isFree());
    EXPECT_EQ(popup.getEffect(), nullptr);
    EXPECT_EQ(m_pool.getLayer(2), nullptr);
}

TEST_F(Popups, KindsTwentyNineAndThirtyEightStayGreyUntilWorkTen) {
    m_chara.setColor(Vector4(1, 1, 1, 0.5f), 0.0f, 0);
    const struct {
        std::int32_t kind;
        std::int32_t work;
        float shade;
    } cases[] = {{29, 0, 0.65f}, {38, 0, 0.65f}, {29, 1, 1.0f}, {38, 3, 1.0f}, {3, 0, 1.0f}, {23, 0, 1.0f}};
    for (const auto& c : cases) {
        m_env.m_app->setWork(10, c.work);
        Popup& popup = *m_pool.getPopupWork();
        popup.open(&m_chara, Vector3(0, 0, 0), 0.0f, c.kind, 1.0f, false, 0);
        ASSERT_NE(popup.getEffect(), nullptr) << c.kind;
        popup.close(1.0f);
        // A quarter of the one-second fade leaves 0.75, which the character's alpha of 0.5 brings
        // to 0.375. The shade changes the colour channels and leaves this alpha alone.
        popup.update(0.25f);
        const Vector4 colour = popup.getEffect()->colour.current;
        EXPECT_NEAR(colour.getX(), c.shade, 1e-5f) << c.kind << " " << c.work;
        EXPECT_NEAR(colour.getZ(), c.shade, 1e-5f) << c.kind << " " << c.work;
        EXPECT_NEAR(colour.getW(), 0.75f * 0.5f, 1e-5f) << "its own fade times the character's alpha";
        popup.release();
    }
}

TEST_F(Popups, TheDisableMarkAndUsability) {
    Popup& popup = *m_pool.getPopupWork();
    popup.open(&m_chara, Vector3(0, 0, 0), 0.0f, 3, 1.0f, false, 0);
    ASSERT_NE(popup.getEffect(), nullptr);
    // The root spawns the mark node on the effect's first step.
    m_env.effects().update(1.0f / 60.0f);
    // No time passes, so the fade does not move. The call has to follow the effect's step, because
    // the mark node does not exist before it.
    popup.update(0.0f);
    const EffectNodeWork* mark = popup.getEffect()->findNode("disableMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_NE(mark->state & EffectNodeWork::kDummy, 0u) << "hidden when opened";
    EXPECT_TRUE(popup.isUsable());
    popup.showDisableMark();
    EXPECT_EQ(mark->state & EffectNodeWork::kDummy, 0u);
    EXPECT_FALSE(popup.isUsable());
    popup.hideDisableMark();
    EXPECT_NE(mark->state & EffectNodeWork::kDummy, 0u);
    EXPECT_TRUE(popup.isUsable());
    // With the mark hidden again, the fade alone decides: usable at an alpha of 0.6 and no longer
    // at 0.4, so the limit lies between them.
    popup.close(1.0f);
    popup.update(0.4f);
    EXPECT_TRUE(popup.isUsable()) << "0.6 faded in";
    popup.update(0.2f);
    EXPECT_FALSE(popup.isUsable()) << "0.4 faded in";
    popup.release();
}

TEST_F(Popups, ThePoolGivesOutTwoHundredFiftySixThenLogs) {
    ZizuzTest::RecordingSink sink;
    std::vector<Popup*> taken;
    // Each entry is opened before the next is asked for. Kind 40 has no row and so plays no
    // effect, and a null character is accepted. The call that finds no free entry returns null,
    // which ends the loop and writes the log line.
    for (Popup* p = m_pool.getPopupWork(); p != nullptr; p = m_pool.getPopupWork()) {
        p->open(nullptr, Vector3(0, 0, 0), 0.0f, 40, 1.0f, false, 0);
        taken.push_back(p);
    }
    EXPECT_EQ(taken.size(), PopupPool::kPopupCount);
    EXPECT_TRUE(sink.contains(1, "getPopupWork::not enough\n"));
    // With the other 255 entries still open, this is the one the pool can give out, so the next
    // result is certain.
    taken[100]->close(0.0f);
    EXPECT_EQ(m_pool.getPopupWork(), taken[100]);
    m_pool.initPopupWorks();
    EXPECT_EQ(m_pool.getPopupWork(), taken[0]);
    EXPECT_EQ(taken[255]->getKind(), Popup::kFree);
}

// A popup that records its draws instead of drawing.
class CountedPopup : public Popup {
public:
    void render() override { order->push_back(this); }
    // Must be set before a layer draws the popup, as render() uses it unchecked.
    std::vector<const Popup*>* order = nullptr;
};

TEST_F(Popups, ALayerDrawsItsFirst256FartherFirstInListOrderOnTies) {
    // 300 marks in the world at distances that repeat: later ones are not drawn.
    std::vector<std::unique_ptr<CountedPopup>> marks;
    std::vector<const Popup*> order;
    for (std::uint32_t n = 0; n < 300; ++n) {
        marks.push_back(std::make_unique<CountedPopup>());
        CountedPopup& mark = *marks.back();
        mark.order = &order;
        mark.open(nullptr, Vector3(static_cast<float>(n % 5), 0.0f, 0.0f), 0.0f, 3, 1.0f, false, 0);
        m_pool.addToDrawLayer(&mark, 2);
    }
    m_pool.updateDrawLayers(0.0f);
    m_pool.renderDrawLayer(2);
    ASSERT_EQ(order.size(), PopupPool::kPopupCount);
    std::vector<const Popup*> expected;
    for (const auto& mark : marks) {
        expected.push_back(mark.get());
    }
    // Cut before sorting, because the limit follows list order and not distance: mark 299 at x = 4
    // is dropped although it is among the farthest, while mark 0 at x = 0 is kept.
    expected.resize(PopupPool::kPopupCount);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Popup* a, const Popup* b) { return a->getSortKey() > b->getSortKey(); });
    EXPECT_EQ(order, expected);
    // Guards the comparison above, which would also hold if the sort keys were all equal.
    EXPECT_GT(order.front()->getSortKey(), order.back()->getSortKey());
    // Layer 4 is never drawn; numbers past it do nothing.
    order.clear();
    m_pool.addToDrawLayer(marks[0].get(), 9);
    m_pool.renderDrawLayer(4);
    EXPECT_TRUE(order.empty());
    // The marks belong to this test and not to the pool. They are released before the vector
    // deletes them, so that TearDown does not find deleted popups in layer 2.
    for (auto& mark : marks) {
        mark->release();
    }
}

TEST_F(Popups, ReleasingTheLayersFreesWhatTheyHold) {
    Popup& a = *m_pool.getPopupWork();
    a.open(&m_chara, Vector3(0, 0, 0), 0.0f, 3, 1.0f, false, 0);
    m_pool.addToDrawLayer(&a, 0);
    Popup& b = *m_pool.getPopupWork();
    b.open(nullptr, Vector3(0, 0, 0), 0.0f, 23, 1.0f, false, 0);
    // Layer 4 is not drawn, but what it holds must be freed like the rest; this popup also has no
    // character to let go of it.
    m_pool.addToDrawLayer(&b, 4);
    m_pool.releaseDrawLayers();
    EXPECT_TRUE(a.isFree());
    EXPECT_TRUE(b.isFree());
    for (std::uint32_t layer = 0; layer < PopupPool::kLayerCount; ++layer) {
        EXPECT_EQ(m_pool.getLayer(layer), nullptr) << layer;
    }
}

}  // namespace
