// The mission detail panel on the null device: its roots and widgets with
// their texts, the faces a limited mission draws about the screen centre,
// none for a master mission, and its release; the prompt's bobbing icon.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/kx3_app.h"
#include "game/camp/chr_face.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/screen/ui_mission_info.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Builds the detail panel on blank textures of known size and checks its widgets, its release and
// the draw calls it leaves in the recorder. The sheet and the two faces are separate textures, so
// a recorded call can be told by its texture pointer. The faces sit in the shared ChrFaces store,
// which is emptied before and after each test.
class MissionInfoTest : public PanelTest::PanelTest {
protected:
    std::vector<std::pair<int, std::string>> texts() const override {
        return {{1409, "Mission"}, {1410, "Progress"}, {1411, "Condition"}, {1412, "Rewards"}, {1416, "NEW"}};
    }
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_sheet = UITest::sizedTexture(2048, 1024);
        m_face = UITest::sizedTexture(512, 512);
        m_groupFace = UITest::sizedTexture(512, 512);
        ChrFaces::clear();
        ASSERT_TRUE(ChrFaces::preload(5, m_face.get()));
        ASSERT_TRUE(ChrFaces::preload(UIItem_MissionInfo::kGroupFace, m_groupFace.get()));
        m_info = std::make_unique<UIItem_MissionInfo>();
        m_info->build(m_sheet.get(), nullptr);
    }
    // The panel and the face store let go of the textures here, while the fixture still owns them.
    void TearDown() override {
        m_info.reset();
        ChrFaces::clear();
        PanelTest::PanelTest::TearDown();
    }
    // Renders the panel once into an emptied recorder and keeps the calls that use one of the two
    // face textures, in drawing order.
    std::vector<UIDraw::Call> faces() {
        m_recorder.calls.clear();
        m_info->render();
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : m_recorder.calls) {
            if (call.texture == m_face.get() || call.texture == m_groupFace.get()) {
                out.push_back(call);
            }
        }
        return out;
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_face;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_groupFace;
    std::unique_ptr<UIItem_MissionInfo> m_info;
};

TEST_F(MissionInfoTest, TheWidgetsAndTheirTexts) {
    ASSERT_NE(m_info->content, nullptr);
    EXPECT_EQ(m_info->content->getWorldPosition(true, true).getX(), 0.0f);
    EXPECT_EQ(m_info->content->getWorldPosition(true, true).getY(), 190.0f) << "pivot 540 less 350";
    ASSERT_NE(m_info->headingText, nullptr);
    EXPECT_STREQ(m_info->headingText->getText(), "Mission");
    EXPECT_STREQ(m_info->captionC->getText(), "Rewards");
    EXPECT_STREQ(m_info->noteText->getText(), "NEW");
    EXPECT_EQ(m_info->noteText->shadow, 0);
    EXPECT_EQ(m_info->titleText->align, 3);
    for (UIItem_Text* reward : m_info->rewardTexts) {
        EXPECT_NE(reward, nullptr);
    }
    // After release the pointers are null and a further render must still be possible, with no
    // call recorded.
    m_info->release();
    EXPECT_EQ(m_info->content, nullptr);
    EXPECT_EQ(m_info->plate, nullptr);
    EXPECT_EQ(m_info->texture, nullptr);
    m_recorder.calls.clear();
    m_info->render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "a released panel draws nothing";
}

TEST_F(MissionInfoTest, FacesOfLimitedMissionsOnly) {
    MissionMgr& missions = m_app->getMissionTracker();
    MissionMgr::LimitedMission solo;
    solo.id = 30;
    solo.kind = 0;
    solo.counts[0] = 1;
    missions.tables().addLimitedMission(solo);
    MissionMgr::LimitedMission general = solo;
    general.id = 31;
    general.kind = 3;
    missions.tables().addLimitedMission(general);
    // The slot limit is raised before the missions are created. The two creations then return
    // their slots, 0 and 1, which serve as mission numbers below.
    m_app->setWork(MissionMgr::kSlotLimitWork, 10);
    // The third argument is the character: 5 has a face loaded in SetUp, while -1 in the next call
    // names nobody.
    ASSERT_EQ(missions.createLimitedMission(30, 0, 5, -1), 0);
    ASSERT_EQ(missions.createLimitedMission(31, 0, -1, -1), 1);

    // The number 0 stays the same in both checks, so the tab alone decides whether it means a
    // master mission or the limited mission in slot 0.
    m_info->tab = 1;
    m_info->missionNumber = 0;
    EXPECT_TRUE(faces().empty()) << "a master mission has no faces";

    m_info->tab = 0;
    std::vector<UIDraw::Call> drawn = faces();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture, m_face.get());
    EXPECT_FLOAT_EQ(drawn[0].x, 960.0f + 22.0f);
    EXPECT_FLOAT_EQ(drawn[0].y, 540.0f + 17.0f);

    m_info->missionNumber = 1;
    drawn = faces();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture, m_groupFace.get()) << "nobody: the group face";

    // The face's offset from the screen centre shrinks with the pivot: 22 and 17 become 11 and
    // 8.5, which puts the face at (971, 548.5). The update of zero seconds runs before drawing
    // without letting time pass.
    m_info->pivot->scaleTo(0.5f, 0.5f, 0.0f, 0);
    (void)m_info->update(0.0f);
    drawn = faces();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].x, 960.0f + 22.0f * 0.5f) << "towards the centre with the content";
    EXPECT_FLOAT_EQ(drawn[0].y, 540.0f + 17.0f * 0.5f);
}

}  // namespace
