// Leaving a field: a leave to the same map keeps it, a change of map or a
// forced leave releases it, and while the real render thread still runs a
// list kicked before nothing of the map is freed until that list has run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/field/field_map.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/game/app/kx3_app_fixture.h"

namespace {

class FieldExitOnTheRenderThread : public ZizuzTest::RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::ofstream(m_folder.folder().path() / "data/ops/tlogo.ops")
            << "<?xml version=\"1.0\"?>\n<Ops version=\"1\"><Entrys><EntryBox name=\"a\"/><EntryBox name=\"b\"/>"
               "</Entrys></Ops>\n";
        m_app.requestScene(0);
        ASSERT_EQ(m_app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
        m_field = static_cast<FieldMap*>(m_app.getFieldMap());
        ASSERT_NE(m_field, nullptr);
    }
    void TearDown() override {
        (void)m_app.exitScene();
        RendererFixture::TearDown();
    }
    // On the render thread: late, it looks at what the map still holds.
    static void lookLate(Zizuz::PRendering::PRenderCallbackArguments* arguments) {
        auto* self = static_cast<FieldExitOnTheRenderThread*>(arguments->m_user);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        self->m_seenEntries.store(static_cast<int>(self->m_field->getEntryBoxes().count()));
    }

    GameAppTest::UserFolder m_user;
    GameAppTest::FirstMapFolder m_folder;
    ZizuzTest::RecordingSink m_sink;
    GameAppTest::TestApp m_app;
    FieldMap* m_field = nullptr;
    std::atomic<int> m_seenEntries{-1};
};

TEST_F(FieldExitOnTheRenderThread, TheMapIsReleasedOnlyAfterEveryListKickedBeforeHasRun) {
    ASSERT_EQ(m_field->getEntryBoxes().count(), 2u);
    ASSERT_EQ(m_renderer.recordCallback(&FieldExitOnTheRenderThread::lookLate, this), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_field->exitField(true), 0);
    EXPECT_EQ(m_seenEntries.load(), 2) << "the list ran before the release";
    EXPECT_EQ(m_field->getEntryBoxes().count(), 0u);
}

TEST_F(FieldExitOnTheRenderThread, ALeaveToTheSameMapKeepsItAndAChangeOfMapReleasesIt) {
    const std::string current = m_app.getCurrentMapName();
    ASSERT_EQ(m_field->getEntryBoxes().count(), 2u);
    m_app.setNextMapName(current.c_str());
    EXPECT_EQ(m_field->exitField(false), 0);
    EXPECT_EQ(m_field->getEntryBoxes().count(), 2u) << "the same map stays";
    EXPECT_EQ(m_field->exitField(false), 0);
    EXPECT_EQ(m_field->getEntryBoxes().count(), 2u);

    m_app.setNextMapName("demo01");
    EXPECT_EQ(m_field->exitField(false), 0);
    EXPECT_EQ(m_field->getEntryBoxes().count(), 0u) << "another map releases this one";
    EXPECT_EQ(m_field->exitField(false), 0) << "a second release finds nothing";
}

// The groups loaded ahead for a battle go only when the map is left with no
// battle pending, none running and no return from one; a list that was
// never filled is left alone without a word.
TEST_F(FieldExitOnTheRenderThread, BattlePreloadsGoWhenAMapIsLeftWithoutABattle) {
    m_app.getLogConsole().forwardTo(&m_sink);
    const char* const kLine = "★戦闘関連の先読みアセット破棄\n";
    const auto fill = [&] {
        BattlePreloads& preloads = m_field->getBattlePreloads();
        preloads.filled = 1;
        ASSERT_EQ(preloads.groups.pushBack(0x1234u), Zizuz::ZE_RESULT_NO_ERROR);
        auto* record = new BattlePreloadRecord();
        record->groupHash = 0x1234u;
        ASSERT_EQ(preloads.records.pushBack(record), Zizuz::ZE_RESULT_NO_ERROR);
    };
    const std::string current = m_app.getCurrentMapName();
    m_app.setNextMapName(current.c_str());
    fill();
    m_field->m_pendingBattle = 3;
    EXPECT_EQ(m_field->exitField(false), 0);
    m_field->m_pendingBattle = -1;
    m_field->m_returningFromBattle = 1;
    EXPECT_EQ(m_field->exitField(false), 0);
    m_field->m_returningFromBattle = 0;
    EXPECT_FALSE(m_sink.contains(2, kLine)) << "a battle to come or a return from one keeps them";
    EXPECT_EQ(m_field->getBattlePreloads().groups.count(), 1u);

    EXPECT_EQ(m_field->exitField(false), 0);
    EXPECT_TRUE(m_sink.contains(2, kLine)) << "the same map left without a battle";
    EXPECT_EQ(m_field->getBattlePreloads().filled, 0);
    EXPECT_EQ(m_field->getBattlePreloads().groups.count(), 0u);
    EXPECT_EQ(m_field->getBattlePreloads().records.count(), 0u);

    m_sink.clear();
    EXPECT_EQ(m_field->exitField(false), 0);
    EXPECT_FALSE(m_sink.contains(2, kLine)) << "nothing filled, nothing told";

    // The map's release deletes the records; the groups wait for the leave.
    fill();
    m_field->m_pendingBattle = 3;
    m_field->ReleaseMap();
    EXPECT_EQ(m_field->getBattlePreloads().records.count(), 0u);
    EXPECT_EQ(m_field->getBattlePreloads().groups.count(), 1u);
    m_field->m_pendingBattle = -1;
}

}  // namespace
