// The assist portrait frame by frame: the character borrowed from the field
// map (and never released) or refused without its row, the panel of each
// layout with its frames and camera offsets, the slide in and out, the dim
// and brighten requests held back by the timer, the speaking portrait that
// leaves once no voice plays, and the effect let go with a new model.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/hud/battle_assist_char.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_sprite.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

using ResultTest::layoutRow;

// Step counts below follow from this: a move of 0.25 s takes 15 updates and a timer of 0.5 s takes
// 30.
constexpr float kPortraitFrame = 1.0f / 60.0f;

// Puts a real field map in the app as the current scene, with character 5 standing on it, because
// that scene is where the portrait looks for a character to borrow.
class BattleAssistCharTest : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultPanelTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that call, so it has to be checked
        // here before the half-built app is used.
        ASSERT_FALSE(HasFatalFailure());
        std::vector<TblTool::Row> names;
        // The ids are chosen for the refusal cases: 5 has a row and stands on the field, 6 has a
        // row but is not on the field, and 9, asked for later, has no row at all.
        for (std::int64_t id : {5, 6}) {
            names.push_back(TblTool::schemaRow(
                "NameTableData", {{"id", id}, {"name", "Member " + std::to_string(id)}, {"model", std::string("C_NONE")}}));
        }
        writeTable("t_name", names);
        // The app holds the table by raw pointer, so the old one is deleted by hand. The new table
        // is constructed after writeTable so that it can find the rows written above.
        delete m_app->getTables().name;
        m_app->getTables().name = new NameTable();
        ASSERT_EQ(m_app->createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
        m_field = std::make_unique<FieldMap>(0, m_app.get());
        // The scene pointer does not own the field. The fixture does, so TearDown has to clear
        // this pointer before it destroys the map.
        m_app->m_currentScene = m_field.get();
        m_standing = m_field->addCharacter(5);
        ASSERT_NE(m_standing, nullptr);
        m_assist = std::make_unique<BattleAssistChar>(m_table.get(), nullptr);
    }
    void TearDown() override {
        // The portrait goes first because it may still point at a character that belongs to the
        // field. The render targets are released only after both are gone.
        m_assist.reset();
        m_app->m_currentScene = nullptr;
        m_field.reset();
        EXPECT_EQ(m_app->releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
        ResultPanelTest::TearDown();
    }
    std::vector<TblTool::Row> layoutRows() const override {
        std::vector<TblTool::Row> rows = ResultTest::resultLayoutRows();
        // All eight rows hold the same rectangle, so any difference the tests see between layouts,
        // such as y 600 against 679, comes from the portrait's own code and not from the table.
        for (std::int64_t id = 10704; id <= 10711; ++id) {
            rows.push_back(layoutRow(id, {0, 0, 400, 280, 0, 0, 400, 280, 0, -10, 0}));
        }
        return rows;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            (void)m_assist->update(kPortraitFrame);
        }
    }
    // Frames until the state leaves the one it is in.
    int stepWhile(std::uint16_t state) {
        int n = 0;
        // The limit of 600 updates is ten seconds of play, so a state that never ends fails the
        // check that follows instead of hanging the run. A state already left gives 0.
        for (; n < 600 && m_assist->state == state; ++n) {
            (void)m_assist->update(kPortraitFrame);
        }
        return n;
    }

    std::unique_ptr<FieldMap> m_field;
    // Points into the field map and is valid only while m_field lives.
    CharWork* m_standing = nullptr;
    std::unique_ptr<BattleAssistChar> m_assist;
};

TEST_F(BattleAssistCharTest, BorrowsTheFieldsCharacterAndRefusesOneWithoutARow) {
    ZizuzTest::RecordingSink log;
    m_assist->createChar(5, -30.0f, 0.5f, 0.25f, 0.93f);
    EXPECT_TRUE(log.contains(2, "BattleAssistChar::createChar(5) : use field chr\n"));
    EXPECT_EQ(m_assist->renderChar, m_standing);
    // This flag separates a borrowed character from one the portrait made itself. With it false,
    // release() drops the pointer and the field can still find character 5 afterwards.
    EXPECT_FALSE(m_assist->ownsFieldChar);
    EXPECT_TRUE(m_assist->isShowingChar(5));
    EXPECT_FLOAT_EQ(m_assist->yaw, -30.0f);
    EXPECT_FLOAT_EQ(m_assist->scale, 0.93f);
    m_assist->release();
    EXPECT_EQ(m_field->findChara(5), m_standing) << "a borrowed character stays on the field";
    EXPECT_EQ(m_assist->renderChar, nullptr);

    log.clear();
    m_assist->createChar(9, -35.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(log.contains(1, "BattleAssistChar：t_nameからデータが取得できませんでした。(chrid:9)\n"));
    EXPECT_EQ(m_assist->renderChar, nullptr);
    m_assist->show(0);
    EXPECT_EQ(m_assist->strip, nullptr) << "nothing to show";

    // A row whose model cannot be made.
    log.clear();
    // Character 6 passes the row check but is not on the field, so there is nothing to borrow and
    // one has to be created. The failure must leave neither a pointer nor a claim of ownership.
    m_assist->createChar(6, -35.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(log.contains(1, "BattleAssistChar：キャラの作成に失敗しました。(chrid:6)\n"));
    EXPECT_EQ(m_assist->renderChar, nullptr);
    EXPECT_FALSE(m_assist->ownsFieldChar);
}

TEST_F(BattleAssistCharTest, EachLayoutsPanelFramesAndCameraOffsets) {
    struct Case {
        std::uint16_t asked;
        std::uint16_t layout;
        float y;
        float cameraX, cameraY;
    };
    // The last case asks for layout 7, which does not exist, and expects the values of layout 0:
    // an unknown number falls back instead of being refused.
    for (const Case& c : {Case{0, 0, 600, 0.1f, -0.17f}, Case{1, 1, 600, 0.075f, -0.13f}, Case{2, 2, 679, 0.0f, -0.17f},
                          Case{3, 3, 679, 0.0f, -0.17f}, Case{7, 0, 600, 0.1f, -0.17f}}) {
        SCOPED_TRACE(c.asked);
        // The scale passed is 0, which stands for "not given"; the zoom check below expects it to
        // become 1 and not an empty picture.
        m_assist->createChar(5, -30.0f, 0.0f, 0.0f, 0.0f);
        m_assist->show(c.asked);
        ASSERT_NE(m_assist->strip, nullptr);
        EXPECT_EQ(m_assist->layout, c.layout);
        EXPECT_FLOAT_EQ(m_assist->offsetX, c.cameraX);
        EXPECT_FLOAT_EQ(m_assist->offsetY, c.cameraY);
        EXPECT_FLOAT_EQ(m_assist->strip->view.cameraOffset[1], c.cameraY);
        EXPECT_FLOAT_EQ(m_assist->strip->zoom, 1.0f) << "no scale: 1";
        EXPECT_FLOAT_EQ(m_assist->strip->getPosition().getY(), c.y);
        EXPECT_FLOAT_EQ(m_assist->strip->getColorValue().current.getW(), 0.0f) << "hidden until it slides in";
        ASSERT_NE(m_assist->backFrame, nullptr);
        ASSERT_NE(m_assist->frontFrame, nullptr);
        EXPECT_EQ(m_assist->backFrame->getParent(), m_assist->strip);
        // Twice the corners' average: the render size.
        EXPECT_EQ(m_assist->strip->view.size[0], c.layout < 2 ? 372 : 480);
        m_assist->release();
    }
}

TEST_F(BattleAssistCharTest, SlidesInThenOutWhenItsVoiceIsOver) {
    m_assist->createChar(5, -30.0f, 0.0f, 0.0f, 1.0f);
    m_assist->show(2);
    // The call only sets the state. The move itself is set up by the next update, which is why one
    // frame is run before the start position of -256 is read.
    m_assist->slideIn();
    EXPECT_EQ(m_assist->state, BattleAssistChar::kSlideIn);
    frames(1);
    EXPECT_FLOAT_EQ(m_assist->strip->getPositionValue().start.getX(), -256.0f) << "from the left";
    const int in = stepWhile(BattleAssistChar::kArriving);
    // 0.25 s at 60 updates a second is 15; the margin of one allows for rounding in the summed
    // frame times.
    EXPECT_NEAR(in, 15, 1);
    EXPECT_EQ(m_assist->state, BattleAssistChar::kIdle);
    EXPECT_FLOAT_EQ(m_assist->strip->getPosition().getX(), 0.0f);
    EXPECT_FLOAT_EQ(m_assist->strip->getColorValue().current.getW(), 1.0f);

    // Speaking: no voice plays for the character, so it leaves.
    m_assist->speaking = true;
    // The first update takes the flag from idle to kSpeaking. The second looks for a voice, finds
    // none, clears the flag and asks for the slide out, and the third starts the move.
    frames(1);
    EXPECT_EQ(m_assist->state, BattleAssistChar::kSpeaking);
    frames(1);
    EXPECT_EQ(m_assist->state, BattleAssistChar::kSlideOut);
    EXPECT_FALSE(m_assist->speaking);
    frames(1);
    const int out = stepWhile(BattleAssistChar::kLeaving);
    EXPECT_NEAR(out, 15, 1);
    EXPECT_FLOAT_EQ(m_assist->strip->getPosition().getX(), -256.0f);
    EXPECT_FLOAT_EQ(m_assist->strip->getColorValue().current.getW(), 0.0f);

    // A speaking flag cleared before the voice check: back to idle.
    m_assist->speaking = true;
    frames(1);
    m_assist->speaking = false;
    frames(1);
    EXPECT_EQ(m_assist->state, BattleAssistChar::kIdle);
}

TEST_F(BattleAssistCharTest, FadeRequestsWaitForTheTimerAndThePanel) {
    m_assist->fadeOutRequest();
    EXPECT_EQ(m_assist->state, BattleAssistChar::kIdle) << "before show";
    m_assist->createChar(5, -30.0f, 0.0f, 0.0f, 1.0f);
    m_assist->show(0);
    // While the timer is above zero both requests are dropped, not queued: the state is still idle
    // after them, and nothing is replayed when the timer ends.
    m_assist->timer = 0.5f;
    m_assist->fadeOutRequest();
    m_assist->fadeInRequest();
    EXPECT_EQ(m_assist->state, BattleAssistChar::kIdle) << "the timer runs";
    // The partner's turn: it appears, stays half a second, slides out.
    m_assist->state = BattleAssistChar::kAppear;
    (void)stepWhile(BattleAssistChar::kAppear);
    // The same 0.5 s timer now sets the length of the stay: 0.5 x 60 = 30 updates.
    const int stayed = stepWhile(BattleAssistChar::kStaying);
    EXPECT_NEAR(stayed, 30, 2) << "the timer holds it";
    EXPECT_EQ(m_assist->state, BattleAssistChar::kSlideOut);
    (void)stepWhile(BattleAssistChar::kSlideOut);
    (void)stepWhile(BattleAssistChar::kLeaving);
    EXPECT_EQ(m_assist->timer, 0.0f);
    // With the timer at 0 the request changes the state at once, before any update runs.
    m_assist->fadeInRequest();
    EXPECT_EQ(m_assist->state, BattleAssistChar::kBrighten);
    (void)stepWhile(BattleAssistChar::kBrighten);
    const int bright = stepWhile(BattleAssistChar::kBright);
    EXPECT_NEAR(bright, 15, 1);
    EXPECT_FLOAT_EQ(m_assist->strip->getColorValue().current.getW(), 1.0f);
    m_assist->fadeOutRequest();
    (void)stepWhile(BattleAssistChar::kDim);
    (void)stepWhile(BattleAssistChar::kDimmed);
    EXPECT_FLOAT_EQ(m_assist->strip->getColorValue().current.getW(), 0.0f);
}

TEST_F(BattleAssistCharTest, ANewModelLetsTheEffectGoTheSameKeepsIt) {
    // The model and the effect are locals, while the portrait lives until TearDown. The release()
    // at the end of the test is needed so that it does not keep pointers to them.
    CharWork other(7);
    EffectPlayWork effect;
    m_assist->createChar(5, -30.0f, 0.0f, 0.0f, 1.0f);
    m_assist->show(0);
    m_assist->effect = &effect;
    m_assist->setRenderChar(m_standing);
    EXPECT_EQ(m_assist->effect, &effect) << "the same model";
    m_assist->setRenderChar(nullptr);
    EXPECT_EQ(m_assist->renderChar, m_standing) << "null keeps the model";
    m_assist->setRenderChar(&other);
    EXPECT_EQ(m_assist->effect, nullptr);
    EXPECT_EQ(m_assist->strip->view.character, &other) << "the view draws the new model";
    EXPECT_TRUE(m_assist->isShowingChar(7));
    m_assist->release();
}

TEST_F(BattleAssistCharTest, ASlideInWithoutAPanelEndsAtOnce) {
    // No character was set and no panel shown, so there is no move whose end could be awaited. One
    // update must bring the state back to idle instead of leaving it in kArriving.
    m_assist->slideIn();
    frames(1);
    EXPECT_EQ(m_assist->state, BattleAssistChar::kIdle) << "nothing to wait for";
}

}  // namespace
