// A casino table on a real field, played frame by frame as the field runs
// it (the fades, the window lists, the table's step): the dealer's lines
// read to their end and closed on the way and kept, the field's choice menu
// and the application's yes/no question answered by their keys.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/draw/draw_object.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/missions/item_manager.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/game/tables/table_fixture.h"

namespace CasinoTest {

constexpr float kFrame = 0.05f;
// The dealer both tables' tests seat.
constexpr std::uint16_t kDealer = 9;
constexpr std::uint32_t kConfirmPad = 2;
constexpr std::uint32_t kCancelPad = 1;
constexpr std::uint32_t kRightPad = 13;
constexpr std::uint32_t kDownPad = 14;

template <class Game>
class TableOnField : public FieldTest::FieldOnMaps {
protected:
    using N = std::int64_t;
    using S = std::string;

    void SetUp() override {
        FieldOnMaps::SetUp();
        if (m_app.getTables().text == nullptr) {
            m_app.getTables().text = new TextTable();
            m_ownText = true;
        }
        m_app.resetFades(255);
        ASSERT_NE(items(), nullptr);
        items()->subMedals(items()->getMedals());
    }
    void TearDown() override {
        if (m_game != nullptr) {
            (void)m_game->end();
            m_game.reset();
        }
        if (m_ownText) {
            delete m_app.getTables().text;
            m_app.getTables().text = nullptr;
        }
        FieldOnMaps::TearDown();
    }
    // The application's text table with the texts.
    void writeAppTexts(std::initializer_list<std::pair<int, const char*>> entries) const {
        TblTool::Table texts;
        for (const auto& [id, text] : entries) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", N{id}}, {"text", S(text)}}));
        }
        const TblTool::Bytes bytes = TblTool::writeTable(texts);
        writeText("data/text/dat/t_text.tbl", std::string(bytes.begin(), bytes.end()));
    }
    void writeCasinoFile(const std::vector<TblTool::Row>& rows) const {
        TblTool::Table file;
        file.rows = rows;
        const TblTool::Bytes bytes = TblTool::writeTable(file);
        writeText("data/text/dat/t_mgcasino.tbl", std::string(bytes.begin(), bytes.end()));
    }
    ItemManager* items() { return m_app.getItemManager(); }
    // The table set up with the medals and the dealer on the map.
    Game& open(std::uint32_t medals, std::uint16_t dealerId) {
        items()->addMedal(medals);
        m_dealer = m_field->addCharacter(dealerId);
        m_game = std::make_unique<Game>();
        EXPECT_EQ(m_game->setup(dealerId), 0);
        return *m_game;
    }
    // One frame as the field runs it: the fades, the windows, the table.
    std::int32_t frame() {
        m_app.updateScreenFades(kFrame);
        for (DrawList& list : m_app.windowLists) {
            updateDrawList(list, kFrame);
        }
        const std::int32_t running = m_game->step(kFrame);
        m_app.setActionHoldFrames(kConfirmPad, 0);
        m_ended = m_ended || running == 0;
        return running;
    }
    // A pad action held for the next frame.
    void press(std::uint32_t pad) {
        m_app.setActionHoldFrames(pad, 1);
        (void)frame();
        m_app.setActionHoldFrames(pad, 0);
    }
    bool talkShown() const {
        return m_game->talkWindow != nullptr && m_game->talkWindow->isOpen() &&
               (m_game->talkWindow->m_flags & (Window::kOpening | Window::kClosing)) == 0;
    }
    // Frames until the condition holds, the dealer's lines read to their
    // end and closed on the way (each one's text kept).
    template <class Condition>
    bool playUntil(Condition done, std::int32_t limit = 3000) {
        for (std::int32_t n = 0; n < limit && !m_ended; ++n) {
            if (done()) {
                return true;
            }
            if (talkShown()) {
                const std::string shown = m_game->talkWindow->getShownText();
                if (m_closing == 0) {
                    m_lines.push_back(shown);
                }
                m_closing = 1;
                m_app.setActionHoldFrames(kConfirmPad, 1);
            } else {
                m_closing = 0;
            }
            (void)frame();
        }
        return done();
    }
    bool inState(std::int32_t state) { return playUntil([&] { return m_game->state == state; }); }
    // The state's sub-step with nothing waited for: it reads the pad next.
    bool awaits(std::int32_t state, std::int32_t subStep) {
        return playUntil([&] {
            return m_game->state == state && m_game->stateStep == subStep && m_game->waitTime == 0.0f &&
                   m_game->waitWidgets == 0 && !talkShown();
        });
    }
    ListMenu& fieldMenu() { return m_field->m_listMenus[0]; }
    bool menuReady() {
        return fieldMenu().isOpen() && (fieldMenu().m_flags & (Window::kOpening | Window::kClosing)) == 0 &&
               !talkShown();
    }
    // The field's choice menu answered with the entry of the value.
    void choose(std::int64_t value) {
        ASSERT_TRUE(playUntil([&] { return menuReady(); }));
        fieldMenu().setCursorByValue(value);
        m_app.setActionHoldFrames(kConfirmPad, 1);
        updateDrawList(m_app.windowLists[0], kFrame);
        m_app.setActionHoldFrames(kConfirmPad, 0);
    }
    // The application's yes/no question answered; its text returned.
    std::string answer(bool yes) {
        EXPECT_TRUE(playUntil([&] { return m_app.isChoiceOpen() && !talkShown(); }));
        const std::string asked = m_app.messageWindow.getShownText();
        m_app.choiceMenu.setCursorByValue(yes ? 1 : 0);
        m_app.setActionHoldFrames(kConfirmPad, 1);
        updateDrawList(m_app.windowLists[0], 0.5f);
        updateDrawList(m_app.windowLists[0], kFrame);
        m_app.setActionHoldFrames(kConfirmPad, 0);
        return asked;
    }
    bool saidLine(std::int32_t situation) const {
        const std::string text = "line " + std::to_string(situation);
        for (const std::string& said : m_lines) {
            if (said == text) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<Game> m_game;
    CharWork* m_dealer = nullptr;
    std::vector<std::string> m_lines;
    std::int32_t m_closing = 0;
    bool m_ownText = false;
    bool m_ended = false;
};

}  // namespace CasinoTest
