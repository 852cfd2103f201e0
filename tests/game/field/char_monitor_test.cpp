// A monitor of a character that rides on another's node (a passenger, a
// rider) looks at that node, not at the rider's own stale position.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/app/kx3_app.h"
#include "game/draw/field_drawables/chara_render_slots.h"
#include "game/draw/field_drawables/monitor_mgr.h"
#include "tests/game/field/char_test_support.h"

namespace {

using CharTest::CharWorkTest;
using Zizuz::Math::Vector3;

// The renderer hook takes a plain function, so the renders land in a file-level list. Each one is
// copied, which lets the test compare both aims after the second render.
std::vector<CharacterTargetRender> s_renders;
void record(const CharacterTargetRender& render) { s_renders.push_back(render); }

TEST_F(CharWorkTest, AMonitorLooksAtTheNodeItsCharacterRidesOn) {
    auto app = std::make_unique<KX3App>();
    Zizuz::PRendering::PTexture2D texture;
    Zizuz::PRendering::PRenderTarget target(&texture);
    // The slot keeps a bare pointer to a local. The app is declared before the target and so
    // outlives it, which is why the slot is emptied at the end of the test.
    app->getCharacterRenderSlot(0).target = &target;
    setCharacterTargetRenderer(&record);
    s_renders.clear();
    CharWork* carrier = makeCharacter(1);
    CharWork* rider = makeCharacter(7);
    // The screen: a bare object whose screen material takes any texture.
    auto screen = std::make_unique<CharWork>(1000);
    ASSERT_TRUE(carrier && rider);
    // The carrier at x 5 and the rider at x 100 stand far enough apart for the aim's x alone to
    // tell which of them was looked at.
    carrier->setPosition(Vector3(5.0f, 0.0f, 0.0f));
    carrier->updateModelMatrix(0);
    carrier->updateModel(0.0f);
    rider->setPosition(Vector3(100.0f, 0.0f, 0.0f));

    MonitorMgr monitors;
    monitors.open(0, rider, screen.get(), "", 3);
    ASSERT_EQ(monitors.get(0).character, rider);
    const float eye[3] = {0.0f, 1.5f, 0.0f};
    const float angles[4] = {};
    monitors.setCamera(0, eye, angles, 1.0f);
    monitors.start(0);
    monitors.render();
    rider->attachToParent(carrier, "", "Body", 1);
    ASSERT_NE(rider->getAttachBinding(), nullptr);
    monitors.render();
    // A hard stop, because both entries are indexed below.
    ASSERT_EQ(s_renders.size(), 2u);
    EXPECT_FLOAT_EQ(s_renders[0].aim.getX(), 100.0f) << "on its own: its position";
    const Vector3 node = rider->getAttachBinding()->getWorldMatrix().getTranslation();
    EXPECT_NEAR(s_renders[1].aim.getX(), node.getX(), 1e-4f) << "riding: the node";
    EXPECT_NEAR(s_renders[1].aim.getY(), node.getY() + 1.5f, 1e-4f);
    // The check against the binding's matrix would also pass if that matrix were stale. This one
    // ties it to the carrier: within 2 of x 5, nowhere near 100.
    EXPECT_LT(std::abs(s_renders[1].aim.getX() - 5.0f), 2.0f) << "the node stands with the carrier";

    monitors.release(10);
    setCharacterTargetRenderer(nullptr);
    app->getCharacterRenderSlot(0).target = nullptr;
}

}  // namespace
