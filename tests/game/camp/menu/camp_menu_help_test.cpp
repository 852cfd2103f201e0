// The camp menu's help bar on the demo field: the sort indicator by the
// item page's tab and the sort bit, the main page's guide and help line by
// the members shown, and the link page's guide by its status pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_link_status.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_text.h"
#include "tests/game/camp/menu/camp_item_page_fixture.h"

namespace {

// The helpers read the menu's widgets as the last frame left them, so a test first changes the
// page, cursor or sort word, runs a frame, and asks for the caption or alpha only then. A missing
// caption or help widget reads as an empty string, and so does a missing system text, so the
// string comparisons do not meet a null pointer.
class CampHelpOnDemo : public CampTest::CampItemPageOnDemo {
protected:
    // Other pages are reached by setPage from a settled main page, not by the open call itself,
    // because the menu treats the two ways in differently.
    void openPage(std::int32_t page) {
        camp().open(CampMenu::kMainPage, 0);
        settle();
        if (page != CampMenu::kMainPage) {
            camp().setPage(page);
            settle();
        }
    }
    std::string caption() { return camp().m_uiCaption != nullptr ? camp().m_uiCaption->getText() : ""; }
    std::string help() { return camp().m_uiHelp != nullptr ? camp().m_uiHelp->getText() : ""; }
    float indicatorAlpha() { return reinterpret_cast<UIItem*>(camp().m_uiTitleText)->getWorldAlpha(true); }
    static std::string text(std::int32_t id) {
        const char* shown = getSystemText(id);
        return shown != nullptr ? shown : "";
    }
    void withParty(std::initializer_list<std::uint16_t> ids) {
        CharacterList party;
        for (std::uint16_t id : ids) {
            (void)party.add(id);
        }
        m_app->setPartyList(party);
    }
};

TEST_F(CampHelpOnDemo, TheSortIndicatorShowsOnTheWornTabsWithTheOrderChosen) {
    const std::uint16_t sort = m_app->m_menuSortWord;
    // With bit 0x4 clear the indicator is expected to read text 351. The word belongs to the
    // application, so its value is kept and written back at the end.
    m_app->m_menuSortWord = static_cast<std::uint16_t>(sort & ~0x4u);
    openPage(CampMenu::kItemPage);
    std::vector<std::int32_t> visited;
    for (int step = 0; step < 9; ++step) {
        settle();
        const std::int32_t tab = camp().m_itemTab;
        visited.push_back(tab);
        if (tab >= 2 && tab <= 5) {
            EXPECT_GT(indicatorAlpha(), 0.0f) << "tab " << tab;
        } else {
            EXPECT_EQ(indicatorAlpha(), 0.0f) << "tab " << tab;
        }
        hold(5);
    }
    // The loop's ninth hold(5) has already left tab 8 for tab 0, so the two holds that follow land
    // on tab 2, the first tab that shows the indicator.
    EXPECT_EQ(visited, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    hold(5);
    hold(5);
    settle();
    ASSERT_EQ(camp().m_itemTab, 2);
    EXPECT_EQ(std::string(camp().m_uiTitleText->getText()), text(351));
    // Pad 11 turns the order over on the tab in view, where pad 5 moves between tabs.
    hold(11);
    settle();
    EXPECT_EQ(std::string(camp().m_uiTitleText->getText()), text(352)) << "the other order";
    m_app->m_menuSortWord = sort;
}

TEST_F(CampHelpOnDemo, TheMainGuideGreysTheMembersEntryForALonePartyAndTheHelpNamesTheEntry) {
    struct Case {
        std::initializer_list<std::uint16_t> party;
        const char* tag;
    };
    // Only the tag in front of text 215 differs: #1Z with one member, #0Z as soon as there is a
    // second.
    const Case cases[] = {{{0}, "#1Z"}, {{0, 1}, "#0Z"}};
    for (const Case& c : cases) {
        withParty(c.party);
        openPage(CampMenu::kMainPage);
        ASSERT_EQ(camp().m_mainCursor, 0);
        const std::string guide = caption();
        EXPECT_NE(guide.find(std::string(c.tag) + text(215)), std::string::npos) << guide;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the guide begins with this prefix.
        EXPECT_EQ(guide.rfind("#-12x", 0), 0u) << guide;
        EXPECT_EQ(help(), text(72));
        camp().closeMenu();
        settle();
    }
}

TEST_F(CampHelpOnDemo, TheLinkGuideNeedsMoreThanOneStatusPage) {
    openPage(CampMenu::kLinkPage);
    auto* status = dynamic_cast<UIItem_LinkStatus*>(camp().m_uiPanels[119]);
    ASSERT_NE(status, nullptr);
    // The count is written straight into the panel, and the next tick makes the caption from it: 1
    // gives an empty guide, 2 gives text 225 behind its prefix.
    status->pageCount = 1;
    tick();
    EXPECT_EQ(caption(), "");
    status->pageCount = 2;
    tick();
    EXPECT_EQ(caption(), "#+1160x#-620y" + text(225));
}

TEST_F(CampHelpOnDemo, TheOptionsPageHidesTheFooterInTheDisplayAdjustment) {
    openPage(CampMenu::kOptionsPage);
    UIItem_OptionMgr* options = camp().m_optionPanel;
    ASSERT_NE(options, nullptr);
    UIItem* footer = reinterpret_cast<UIItem*>(camp().m_uiFooter);
    ASSERT_NE(footer, nullptr);
    // The mode is written by hand instead of being reached with the pad, so the one found here is
    // put back at the end. Each write needs a tick before the footer and the caption follow it.
    const std::int16_t mode = options->mode;
    options->mode = UIItem_OptionMgr::kDisplayAdjust;
    tick();
    EXPECT_EQ(footer->getWorldAlpha(true), 0.0f);
    EXPECT_EQ(caption(), "");
    options->mode = UIItem_OptionMgr::kRows;
    tick();
    EXPECT_GT(footer->getWorldAlpha(true), 0.0f);
    EXPECT_EQ(caption(), text(230)) << "the rows' guide";
    options->mode = mode;
}

}  // namespace
