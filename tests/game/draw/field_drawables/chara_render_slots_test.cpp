// The character render slots: four slots sharing the application's two
// targets, the four updates a released slot keeps its target, the eased
// position and colour, the render request handed to field rendering, and
// the layers as a player sees them on the Vulkan device.
#include "game/draw/field_drawables/chara_render_slots.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using DrawTest::near;
using Zizuz::PRendering::PRenderTarget;

// The hook is a plain function pointer that carries no context, so the recorder writes to this
// file-level vector; SetUp empties it so that each test counts from zero.
std::vector<CharacterTargetRender> s_rendered;
void recordSlotRender(const CharacterTargetRender& render) { s_rendered.push_back(render); }

class RenderSlotsVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        // A failed assertion in the base SetUp only leaves that function, so without this check
        // the textures would be made on a device that did not come up.
        if (HasFatalFailure()) {
            return;
        }
        // Each target shows its own colour on its upper half and green below.
        const std::uint32_t tops[2] = {0xFFFF0000u, 0xFF0000FFu};
        for (std::uint32_t n = 0; n < 2; ++n) {
            std::vector<std::uint32_t> texels(64 * 36);
            // The row i / 64 decides the colour: texels 0 to 1151 are rows 0 to 17 and take the
            // target's own colour, texels 1152 to 2303 are green.
            for (std::uint32_t i = 0; i < texels.size(); ++i) {
                texels[i] = i / 64 < 18 ? tops[n] : 0xFF00FF00u;
            }
            m_targets[n] = std::make_unique<PRenderTarget>(makeTexture(64, 36, texels));
            m_app.getPostProcessTargets().offscreen[n] = m_targets[n].get();
        }
        s_rendered.clear();
    }
    void TearDown() override {
        // The hook is not a member of the fixture, so it is taken out here; otherwise the next
        // test would start with the recorder installed.
        setCharacterTargetRenderer(nullptr);
        // The loop variable is a reference so that the application's own entries are nulled; they
        // are raw pointers to objects that m_targets destroys with the fixture.
        for (PRenderTarget*& target : m_app.getPostProcessTargets().offscreen) {
            target = nullptr;
        }
        SpriteVulkanFixture::TearDown();
    }
    Image drawLayer(std::int32_t layer) {
        return drawFrame([&] { m_slots.draw(layer); });
    }

    KX3App m_app;
    std::unique_ptr<PRenderTarget> m_targets[2];
    CharaRenderSlots m_slots;
    CharWork m_a{1};
    CharWork m_b{2};
    CharWork m_c{3};
};

TEST_F(RenderSlotsVulkan, TwoTargetsServeTwoCharactersAndAThirdIsNotDrawn) {
    CharaRenderSlot* a = m_slots.acquire(&m_a, 0, 0, 1920, 1080, 0, 0, 0);
    CharaRenderSlot* b = m_slots.acquire(&m_b, 960, 540, 1920, 1080, 0, 0, 0);
    // The third acquire still returns a slot, but one without a target and not active. Such a slot
    // counts as held, and find returns it only when its second argument is true.
    CharaRenderSlot* c = m_slots.acquire(&m_c, 0, 0, 1920, 1080, 0, 0, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->target, m_targets[0].get());
    EXPECT_EQ(b->target, m_targets[1].get());
    EXPECT_EQ(c->target, nullptr) << "both targets in use";
    EXPECT_EQ(c->active, 0);
    EXPECT_EQ(m_slots.acquire(&m_a, 5, 5, 1, 1, 0, 0, 0), a) << "an active slot is kept as it is";
    EXPECT_EQ(a->x.current, 0);
    EXPECT_EQ(m_slots.find(&m_c, false), nullptr);
    EXPECT_EQ(m_slots.find(&m_c, true), c);
    EXPECT_TRUE(m_slots.isHeld(&m_c));
    EXPECT_EQ(m_slots.inUse, 1);

    // Slot a covers the whole 1920 by 1080 frame, so its two colours meet at y = 540: the sample
    // at y = 200 lies in one half and the one at y = 800 in the other.
    const Image image = drawLayer(0);
    ASSERT_FALSE(image.empty());
    // The target is shown upside down: its lower (green) half on top.
    EXPECT_TRUE(near(pixelAt(image, 400, 200), 0, 255, 0)) << "a's lower half, turned over";
    EXPECT_TRUE(near(pixelAt(image, 400, 800), 255, 0, 0)) << "a's upper half";
    // Slot b reaches from y = 540 to 1620, so only its first 540 rows are on screen. Turned over,
    // those are all green, which is why y = 700 and y = 1000 give the same colour and b's blue
    // half is not seen.
    EXPECT_TRUE(near(pixelAt(image, 1400, 700), 0, 255, 0)) << "b from (960, 540), turned over";
    EXPECT_TRUE(near(pixelAt(image, 1400, 1000), 0, 255, 0));
    expectMatchesGolden("render_slots_layers", image);
    EXPECT_TRUE(near(pixelAt(drawLayer(1), 400, 200), 40, 40, 40, 2)) << "the slots draw in layer 0 only";

    // Off screen to the left: nothing of it shows.
    m_slots.setPosition(&m_a, -1920, 0, 0.0f, 0);
    // With a at x = -1920 and 1920 wide, its right edge lies at 0. No update runs before the draw,
    // so a duration of 0 must move the slot at once, and b's release must hide it at once.
    m_slots.release(&m_b);
    const Image gone = drawLayer(0);
    EXPECT_TRUE(near(pixelAt(gone, 10, 10), 40, 40, 40, 2));
    EXPECT_TRUE(near(pixelAt(gone, 1910, 1070), 40, 40, 40, 2));
}

TEST_F(RenderSlotsVulkan, AReleasedSlotKeepsItsTargetForFourUpdates) {
    CharaRenderSlot* a = m_slots.acquire(&m_a, 0, 0, 1920, 1080, 0, 0, 0);
    (void)m_slots.acquire(&m_b, 0, 0, 1920, 1080, 0, 0, 0);
    m_slots.release(&m_a);
    EXPECT_EQ(a->active, 0);
    // Alpha drops to 0 with the release, while the character and the target stay in the slot until
    // the fourth update.
    EXPECT_EQ(a->colour[3], 0.0f);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(m_slots.find(&m_a, true), n < 5 ? a : nullptr) << "before update " << n;
        m_slots.update(1.0f / 60.0f);
        EXPECT_EQ(a->target != nullptr, n < 4) << "after update " << n;
    }
    EXPECT_EQ(m_slots.find(&m_a, true), nullptr);
    EXPECT_FALSE(m_slots.isHeld(&m_a));
    // m_b still holds the second target, so the one that m_a gave up is the only one left for m_c.
    CharaRenderSlot* c = m_slots.acquire(&m_c, 0, 0, 1920, 1080, 0, 0, 0);
    EXPECT_EQ(c->target, m_targets[0].get()) << "the freed target serves the next";

    // A release of all clears every slot at once; the update then frees
    // the targets and drops the in-use mark.
    m_slots.release(nullptr);
    for (const CharaRenderSlot& slot : m_slots.slots) {
        EXPECT_EQ(slot.character, nullptr);
        EXPECT_EQ(slot.active, 0);
    }
    EXPECT_FALSE(m_slots.isHeld(&m_b));
    for (int n = 0; n < 4; ++n) {
        m_slots.update(1.0f / 60.0f);
    }
    EXPECT_EQ(m_slots.inUse, 0);
}

TEST_F(RenderSlotsVulkan, PositionAndColourEaseAndTheRenderGoesToFieldRendering) {
    CharaRenderSlot* a = m_slots.acquire(&m_a, 100, 50, 1920, 1080, 90.0f, 0.1f, -0.2f);
    m_slots.setPosition(&m_a, 300, 250, 1.0f, 0);
    m_slots.setColour(&m_a, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0);
    // Both eases are linear. A quarter of the one-second move gives 100 + 200 * 0.25 = 150, and
    // half of the 0.5 second fade takes green from 1 to 0.5 and alpha from 1 to 0.75.
    m_slots.update(0.25f);
    EXPECT_EQ(a->x.current, 150);
    EXPECT_FLOAT_EQ(a->colour[1], 0.5f);
    EXPECT_FLOAT_EQ(a->colour[3], 0.75f);
    // The fade has now had 1.0 second for its 0.5, and alpha stops at its goal instead of running
    // past it.
    m_slots.update(0.75f);
    EXPECT_EQ(a->y.current, 250);
    EXPECT_FLOAT_EQ(a->colour[3], 0.5f);
    m_slots.setColour(&m_a, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    EXPECT_EQ(a->colourStart[3], 1.0f) << "at once";

    m_slots.renderCharacters(2.5f);
    EXPECT_TRUE(s_rendered.empty()) << "no field rendering installed";
    setCharacterTargetRenderer(&recordSlotRender);
    m_slots.renderCharacters(2.5f);
    ASSERT_EQ(s_rendered.size(), 1u);
    const CharacterTargetRender& render = s_rendered[0];
    EXPECT_EQ(render.colour, m_targets[0].get());
    EXPECT_EQ(render.character, &m_a);
    // The last two acquire arguments shift the aim point from the head, and the 90 degrees are
    // subtracted from the character's yaw in radians.
    const Zizuz::Math::Vector3 head = m_a.getHeadPosition();
    EXPECT_FLOAT_EQ(render.aim.getX(), head.getX() + 0.1f);
    EXPECT_FLOAT_EQ(render.aim.getY(), head.getY() - 0.2f);
    EXPECT_NEAR(render.rotation.getY(), m_a.getRotation().getY() - 1.5707963f, 1e-5f) << "the yaw offset";
    EXPECT_FLOAT_EQ(render.distance, 1.2f);
    EXPECT_FLOAT_EQ(render.fieldOfView, 0.6108652f);
    EXPECT_FLOAT_EQ(render.farClip, 5.2f);
    EXPECT_EQ(render.mode, 4);
    EXPECT_FLOAT_EQ(render.value2, 2.5f);
    // A transparent slot is not rendered.
    m_slots.setColour(&m_a, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    m_slots.renderCharacters(2.5f);
    EXPECT_EQ(s_rendered.size(), 1u);
    // The effect index counts from zero, so index 1 fills effects[1] and leaves effects[0] empty.
    // The vector's address is used only as a pointer that can be recognised again.
    m_slots.setEffect(&m_a, &s_rendered, 1);
    m_slots.setEffect(&m_a, &s_rendered, 2);
    EXPECT_EQ(a->effects[1], &s_rendered);
    EXPECT_EQ(a->effects[0], nullptr);
}

}  // namespace
