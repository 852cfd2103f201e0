// The field attack on the demo's walkable map, played by the program itself:
// Enter where no look point's button shows swings the hero's attack, which
// takes his control away; the attack's function gives it back once its clip
// has played, and he walks on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "tests/game/title/program_run_fixture.h"

namespace {

// Title, New Game and a difficulty into "demo01"; at the entry, where no
// look point or talk is near, Enter; a second later W is held.
constexpr const char* kSwingAndWalk = R"(Timestep(0.0333333)
Frames(135)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(50)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(25)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(70)
KeyDown(Enter)
Frames(3)
KeyUp(Enter)
Frames(40)
KeyDown(W)
Frames(30)
KeyUp(W)
Frames(5)
Quit()
)";

struct AttackFrame {
    std::string map;
    float position[3] = {};
    bool steerable = false;
    std::int32_t action = -1;
};

class AttackWatchApp : public KX3App {
public:
    void addPlaySessionState(Zizuz::PFramework::PSessionState& state) override {
        KX3App::addPlaySessionState(state);
        AttackFrame frame;
        frame.map = getCurrentMapName();
        const auto* field = static_cast<const FieldMap*>(getFieldMap());
        const CharWork* player = field != nullptr ? field->getPlayerChara() : nullptr;
        if (player != nullptr) {
            player->getPosition(frame.position);
            frame.steerable = field->m_playerControl.m_controlEnabled != 0;
            frame.action = player->getActionState();
        }
        m_frames.push_back(frame);
    }
    std::vector<AttackFrame> m_frames;
};

class DemoFieldAttack : public ProgramTest::ProgramRun {
protected:
    DemoFieldAttack() { m_extraArguments = {"-session", "-log=" + m_scratch.file("attack.session")}; }
    std::unique_ptr<KX3App> makeApp() override {
        auto app = std::make_unique<AttackWatchApp>();
        m_app = app.get();
        return app;
    }
    void afterRun(KX3App&) override { m_frames = m_app->m_frames; }

    AttackWatchApp* m_app = nullptr;
    std::vector<AttackFrame> m_frames;
};

TEST_F(DemoFieldAttack, TheSwingGivesControlBackAndThePlayerWalksOn) {
    ASSERT_EQ(run(kSwingAndWalk), 0);
    // The swing: control taken away on the walkable map, in the field
    // attack's action state.
    std::size_t swing = m_frames.size();
    for (std::size_t n = 1; n < m_frames.size(); ++n) {
        if (m_frames[n].map == "demo01" && m_frames[n - 1].steerable && !m_frames[n].steerable) {
            swing = n;
            break;
        }
    }
    ASSERT_LT(swing, m_frames.size()) << "Enter swings the field attack";
    EXPECT_EQ(m_frames[swing].action, kFieldAttack) << "the swing plays while control is away";

    // Control comes back within a second and a half and W walks him on.
    std::size_t back = m_frames.size();
    for (std::size_t n = swing; n < m_frames.size() && n < swing + 45; ++n) {
        if (m_frames[n].steerable && m_frames[n].action == kFreeControl) {
            back = n;
            break;
        }
    }
    ASSERT_LT(back, m_frames.size()) << "the attack gives the control back";
    const AttackFrame& last = m_frames.back();
    EXPECT_EQ(last.map, "demo01");
    EXPECT_TRUE(last.steerable);
    EXPECT_GT(std::hypot(last.position[0] - m_frames[back].position[0], last.position[2] - m_frames[back].position[2]),
              2.0f)
        << "the player walks on after the swing";
}

}  // namespace
