// The HUD's notice log on a running field: notices taken off the field's
// ring half a second apart, the older lines pushed down and aged out, the
// hold while a menu is open, the mission sounds, and what each type of
// notice shows (table texts as formats, missing texts empty with a line).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/camp/field_menus.h"
#include "game/menu/hud/ui_item_notice_log_view.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "tests/game/menu/hud/field_hud_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Notice = UIItem_ActiveNoticeLog::Notice;

// Steps the log's view by hand on the base fixture's field: a test queues notices in the field's
// log, run() updates the view with a fixed frame time, and lineOf() and itemOf() look up what is
// on screen. The log holds the queue and the lines, the view the drawn items, and line n belongs
// to item n. m_frame counts on over successive run() calls, so frame numbers are measured from the
// start of the test.
class NoticeLogTest : public FieldHudTests::FieldHudTest {
protected:
    void writeFiles() override {
        FieldHudTest::writeFiles();
        TblTool::Table texts;
        // Formats the notices look up by id: 1107 with icon 12, Tonic and 4 gives "#12I Tonic x4".
        // Text 1115 must stay out of this list, because WhatEachTypeShows expects an empty text
        // and a logged line for it.
        const std::pair<int, const char*> rows[] = {
            {1106, "#%dI %s"}, {1107, "#%dI %s x%d"}, {1108, "%s: note"}, {1110, "%s: past"},
            {1114, "A new note"}, {1116, "Cleared %s"}, {1118, "New master mission"}, {1119, "New limited mission"}};
        for (const auto& [id, text] : rows) {
            texts.rows.push_back(
                TblTool::schemaRow("TextTableData", {{"id", std::int64_t{id}}, {"text", std::string(text)}}));
        }
        const auto bytes = TblTool::writeTable(texts);
        writeText("data/text/dat/t_text.tbl", std::string(bytes.begin(), bytes.end()));
    }
    void SetUp() override {
        FieldHudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // A table is made only if the app has none; m_ownText remembers it, so TearDown deletes
        // just what was made here.
        if (m_app.getTables().text == nullptr) {
            m_app.getTables().text = new TextTable();
            m_ownText = true;
        }
        ASSERT_NE(m_app.getTables().text->find(1106), nullptr);
        m_view = m_root->noticeLog;
        ASSERT_NE(m_view, nullptr);
        ASSERT_EQ(m_view->getLog(), &m_field->getNoticeLog());
        m_field->showFieldHud(0.0f, 0x1F);
        m_field->getNoticeLog().clearNotices(false);
    }
    void TearDown() override {
        if (m_ownText) {
            delete m_app.getTables().text;
            m_app.getTables().text = nullptr;
        }
        FieldHudTest::TearDown();
    }
    UIItem_ActiveNoticeLog& log() { return m_field->getNoticeLog(); }
    // Frames on the log; the frame numbers at which a notice of each id
    // came on screen.
    void run(std::int32_t count, std::vector<std::pair<std::int32_t, std::int32_t>>* shown = nullptr,
             float dt = 0.1f) {
        for (std::int32_t n = 0; n < count; ++n) {
            (void)m_view->update(dt);
            ++m_frame;
            for (const UIItem_ActiveNoticeLog::Line& line : log().lines) {
                // A line loses dt of life a frame. With dt 0.02 the limit is kLife - 0.03: a line
                // at kLife - 0.02 is recorded, and a frame later, at kLife - 0.04, it no longer
                // is, which gives one record per notice.
                if (shown != nullptr && line.life > UIItem_NoticeLogView::kLife - 1.5f * dt) {
                    shown->push_back({line.notice.id, m_frame});
                }
            }
        }
    }
    // Life above 0 is what counts as on screen, so a line that has run out is not found even if it
    // still carries the id.
    const UIItem_ActiveNoticeLog::Line* lineOf(std::int32_t id) {
        for (const UIItem_ActiveNoticeLog::Line& line : log().lines) {
            if (line.life > 0.0f && line.notice.id == id) {
                return &line;
            }
        }
        return nullptr;
    }
    UIItem* itemOf(std::int32_t id) {
        for (std::uint32_t n = 0; n < UIItem_ActiveNoticeLog::kLineCount; ++n) {
            if (log().lines[n].life > 0.0f && log().lines[n].notice.id == id) {
                return m_view->lineItem(n);
            }
        }
        return nullptr;
    }

    UIItem_NoticeLogView* m_view = nullptr;
    bool m_ownText = false;
    std::int32_t m_frame = 0;
};

TEST_F(NoticeLogTest, FiveQueuedAppearHalfASecondApartAndTheFourthAgesTheFirstOut) {
    for (std::int32_t id = 1; id <= 5; ++id) {
        ASSERT_TRUE(log().addNotice(1, id, 1));
    }
    // Frames of 0.02 s: each notice within two frames of its time.
    std::vector<std::pair<std::int32_t, std::int32_t>> shown;
    run(100, &shown, 0.02f);
    ASSERT_EQ(shown.size(), 4u);
    // At 0.02 s a frame, 0.2 s is frame 10 and a further 0.5 s adds 25. The fifth notice would be
    // due at frame 110, past the 100 that are run, so it is still queued and count() is 1.
    const std::int32_t due[4] = {10, 35, 60, 85};
    for (std::int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(shown[n].first, n + 1);
        EXPECT_GE(shown[n].second, due[n]) << "the first after 0.2 s, then every 0.5 s";
        // The allowance grows because lateness may add up from notice to notice: two frames for
        // the first, eight for the fourth.
        EXPECT_LE(shown[n].second, due[n] + 2 * (n + 1));
    }
    EXPECT_EQ(log().count(), 1u);
    const UIItem_ActiveNoticeLog::Line* second = lineOf(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->age, 2);
    EXPECT_FLOAT_EQ(itemOf(2)->getPositionValue().target.getY(), 864.0f + 2 * 38.0f)
        << "pushed down once per newer notice";
    EXPECT_FLOAT_EQ(itemOf(4)->getPositionValue().target.getX(), 56.0f) << "slides in from the left";
    EXPECT_FLOAT_EQ(itemOf(4)->getPositionValue().target.getY(), 864.0f);
}

TEST_F(NoticeLogTest, TheFourthNoticeAgesTheFirstOutWithinItsFade) {
    for (std::int32_t id = 1; id <= 4; ++id) {
        ASSERT_TRUE(log().addNotice(1, id, 1));
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> shown;
    // Single frames stop the loop on the very frame the fourth notice appears, while the first
    // line is still there to examine. The limit of 400 frames, 8 s, ends it if a notice does not
    // come.
    while (shown.size() < 4 && m_frame < 400) {
        run(1, &shown, 0.02f);
    }
    ASSERT_EQ(shown.size(), 4u);
    const UIItem_ActiveNoticeLog::Line* first = lineOf(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->age, 3);
    EXPECT_LE(first->life, 0.3f) << "aged out: it fades";
    run(15, nullptr, 0.02f);
    EXPECT_EQ(lineOf(1), nullptr) << "gone within 0.3 s";
    EXPECT_NE(lineOf(2), nullptr);
}

TEST_F(NoticeLogTest, AnOpenMenuHoldsTheLogAndTheQueueKeepsItsNotices) {
    ASSERT_TRUE(log().addNotice(1, 7, 1));
    ASSERT_TRUE(log().addNotice(1, 8, 1));
    CampMenu* camp = m_field->getHeapMembers().campMenu;
    ASSERT_NE(camp, nullptr);
    camp->open();
    // 30 frames of 0.1 s are 3 s, enough for both notices to have come if the menu did not hold
    // them.
    run(30);
    EXPECT_EQ(log().count(), 2u);
    EXPECT_EQ(lineOf(7), nullptr);
    camp->close();
    // Two frames make up the 0.2 s before a first notice; the second needs 0.5 s more and stays
    // queued.
    run(2);
    EXPECT_NE(lineOf(7), nullptr) << "after the menu, as if no time had passed";
    EXPECT_EQ(log().count(), 1u);
}

TEST_F(NoticeLogTest, WhatEachTypeShows) {
    auto items = std::make_unique<ItemTable>();
    ItemData potion;
    potion.action.id = 30;
    potion.action.icon = 12;
    ASSERT_EQ(potion.action.name.assign("Tonic"), Zizuz::ZE_RESULT_NO_ERROR);
    items->itemIndex[30] = &potion;
    ItemTable* saved = m_app.getTables().item;
    // From this swap to the restore at the end there are only EXPECT checks. An ASSERT in between
    // could return early and leave the app pointing at a table that dies with the test.
    m_app.getTables().item = items.get();

    struct Case {
        const char* what;
        Notice notice;
        const char* text;
        std::int32_t icon;
        float offset;
        bool plateOnly;
    };
    const auto notice = [](std::int32_t type, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                           std::int32_t v4 = 0) {
        Notice n;
        n.kind = type;
        n.id = v1;
        n.count = v2;
        n.extra = v3;
        n.rest[0] = v4;
        return n;
    };
    // Shardel amounts lie in id, count, extra and rest[0], and zeros are skipped: 5, 0, 0, 3 shows
    // the first with icon 8 and the fourth with icon 11. For missions extra is the state: 1 newly
    // available, 2 completed, 0 no text.
    const Case cases[] = {
        {"one item", notice(1, 30, 1, 0), "#12I Tonic", 201, 72.0f, false},
        {"several", notice(3, 30, 4, 0), "#12I Tonic x4", 201, 72.0f, false},
        {"an item without a row: the plate only", notice(1, 31, 1, 0), "", 0, 42.0f, true},
        {"Shardel of two kinds", notice(2, 5, 0, 0, 3), "#8I5 #11I3 ", 201, 72.0f, false},
        {"Shardel all zero: icon and an empty text", notice(2, 0, 0, 0), "", 201, 72.0f, false},
        {"a note row not found", notice(0, 40, 256, 0), "A new note", 0, 0.0f, false},
        {"the fixed message's text is missing: empty", notice(4, 0, 0, 0), "", 200, 42.0f, false},
        {"a newly available master mission", notice(5, 1, 0xFFFF, 1), " New master mission", 206, 42.0f, false},
        {"a completed limited mission without an id", notice(5, 0, 0xFFFF, 2), " Cleared ", 203, 42.0f, false},
        {"a mission in state 0: the plate only", notice(5, 1, 0xFFFF, 0), "", 206, 42.0f, true},
    };
    // One Look serves all the cases, so describe() has to set its fields anew: plateOnly left over
    // from the item without a row would fail the Shardel case after it.
    UIItem_NoticeLogView::Look look;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIItem_NoticeLogView::describe(m_app, c.notice, look);
        EXPECT_STREQ(look.text.c_str(), c.text);
        EXPECT_EQ(look.icon, c.icon);
        EXPECT_FLOAT_EQ(look.textOffset, c.offset);
        EXPECT_EQ(look.plateOnly, c.plateOnly);
        EXPECT_EQ(look.alternativePlate, c.notice.kind == 3);
    }
    EXPECT_TRUE(m_sink.contains(1, "text 1115")) << "the missing text is logged";
    m_app.getTables().item = saved;
}

TEST_F(NoticeLogTest, AMissionNoticeInStateZeroStillTakesALine) {
    ASSERT_TRUE(log().addNotice(5, 1, 0xFFFF, 0));
    run(2);
    EXPECT_GT(log().lines[0].life, 0.0f);
    EXPECT_EQ(log().lines[0].notice.kind, 5);
    EXPECT_EQ(log().count(), 0u);
}

}  // namespace
