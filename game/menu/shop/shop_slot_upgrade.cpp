// The page that raises the level of a board slot for Shardel: the slot of
// the character shown, its refusals, its cost by level and the EP the new
// level adds.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/tables/lumicore_tables.h"

using namespace ShopUi;

namespace {

constexpr std::int32_t kSlotQuestion = 414;
constexpr std::int32_t kSlotAtTop = 410;
constexpr std::int32_t kSlotFixed = 411;
constexpr std::int32_t kCharacterFixed = 416;
constexpr std::uint16_t kSeSlotRaised = 35021;
constexpr std::uint16_t kSlotRaisedFlag = 868;
constexpr std::uint32_t kFixedCharacter = 0x800000;
// A slot at level 4 is refused; at level 3 the page asks the price of level 4.
constexpr std::uint16_t kTopLevel = 4;
// The slot cursor runs from 0 to 8.
constexpr std::uint32_t kSlots = 9;
constexpr std::uint32_t kNoLine = 7;

}  // namespace

// Finds the member's place by id and steps one place round the party, wrapping at both ends. With
// ids 3, 5 and 8, ahead from 8 gives 3 and back from 3 gives 8. An id that is not in the party
// gives the first member, which is how a call with -1 picks a starting character. Returns -1 with
// no app or an empty party, and a lone member gets its own id back.
std::int16_t ShopMenuScreen::nextPartyMember(std::int16_t from, bool back) const {
    KX3App* app = getApp();
    if (app == nullptr) {
        return -1;
    }
    const CharacterList& party = app->getPartyList();
    if (party.m_count == 0) {
        return -1;
    }
    std::uint32_t at = 0;
    while (at < party.m_count && party.m_ids[at] != static_cast<std::uint16_t>(from)) {
        ++at;
    }
    if (at == party.m_count) {
        return static_cast<std::int16_t>(party.m_ids[0]);
    }
    at = back ? (at == 0 ? party.m_count - 1 : at - 1) : (at + 1 == party.m_count ? 0 : at + 1);
    return static_cast<std::int16_t>(party.m_ids[at]);
}

// The level passed is the one to be reached, so raising from 2 asks for 3. False means that a
// table is absent or has no cost for that slot and level, and the caller must then leave the costs
// unused.
bool ShopMenuScreen::slotUpgradeCost(std::uint16_t character, std::uint32_t slot, std::uint16_t level,
                                     std::uint16_t out[8]) const {
    KX3App* app = getApp();
    const GameDataTables* tables = app != nullptr ? &app->getTables() : nullptr;
    return tables != nullptr && tables->slot != nullptr && tables->lumicoreLine != nullptr &&
           tables->slot->getSlotCost(character, level, out, static_cast<std::uint16_t>(slot), -1,
                                     *tables->lumicoreLine) != nullptr;
}

// Step 0 browses slots and members and handles decide; step 1 waits for the yes/no answer and then
// pays. The choice is carried from one to the other in m_lumicoreCharacter and m_slotCursor.
void ShopMenuScreen::updateSlotUpgrade(float dt) {
    (void)dt;
    KX3App* app = getApp();
    ItemManager* manager = items();
    if (app == nullptr || manager == nullptr) {
        return;
    }
    if (m_lumicoreCharacter < 0) {
        m_lumicoreCharacter = nextPartyMember(-1, false);
    }
    const std::int16_t who = m_lumicoreCharacter;
    if (m_slotCursor >= kSlots) {
        m_slotCursor = 0;
    }
    switch (m_step) {
        case 0: {
            if (isActionTriggered(kCancel, 1)) {
                playSe(kSeCancel);
                setState(ShopState::Command);
                return;
            }
            if (isActionTriggered(kDecide, 1)) {
                // An empty party leaves no character, so decide does nothing.
                if (who < 0) {
                    break;
                }
                const auto character = static_cast<std::uint32_t>(who);
                const std::uint16_t level = manager->getQuartzSlotLevel(character, m_slotCursor);
                std::uint16_t costs[8] = {};
                if (app->check_menu_chr_flag(character, kFixedCharacter, -1)) {
                    playSe(kSeRefused);
                    showText(kCharacterFixed);
                } else if (level >= kTopLevel) {
                    playSe(kSeRefused);
                    showText(kSlotAtTop);
                } else if (m_slotCursor >= 2 && manager->getSlotLineIndex(character, m_slotCursor) >= kNoLine) {
                    playSe(kSeRefused);
                    showText(kSlotFixed);
                } else if (slotUpgradeCost(static_cast<std::uint16_t>(who), m_slotCursor,
                                           static_cast<std::uint16_t>(level + 1), costs)) {
                    bool enough = true;
                    // One kind that falls short is enough to refuse: the amount held must reach
                    // the cost in all eight.
                    for (std::uint32_t kind = 0; kind < 8; ++kind) {
                        enough = enough && manager->getShardel(kind) >= costs[kind];
                    }
                    if (enough) {
                        playSe(kSeDecide);
                        if (KX3App* owner = getApp()) {
                            owner->showYesNo(tableText(kSlotQuestion), true, 3, false, nullptr, nullptr, -1);
                        }
                        m_step = 1;
                    } else {
                        playSe(kSeRefused);
                        showText(kShardelShort);
                    }
                }
                break;
            }
            // Back wins when both directions arrive in the same update.
            const bool back = app->isPadAction(12, 2, true) || app->isPadAction(15, 2, true);
            const bool ahead = !back && (app->isPadAction(14, 2, true) || app->isPadAction(13, 2, true));
            if (back || ahead) {
                playSe(kSeCursor);
                // The slot cursor stops at 0 and at 8, unlike the member switch below, which
                // wraps.
                m_slotCursor = back ? (m_slotCursor == 0 ? 0 : m_slotCursor - 1)
                                    : std::min<std::uint32_t>(m_slotCursor + 1, kSlots - 1);
            } else if (app->isPadAction(4, 2, false) || app->isPadAction(5, 2, false)) {
                const std::int16_t next = nextPartyMember(who, app->isPadAction(4, 2, false));
                // A party of one gets the same id back, so nothing changes and no sound plays.
                if (next != who && next >= 0) {
                    playSe(kSeSwitch);
                    m_lumicoreCharacter = next;
                }
            }
            break;
        }
        case 1: {
            const std::int32_t choice = app->getChoiceResult(false);
            // A result of -1 means the question is still open.
            if (choice == -1) {
                break;
            }
            // Reset before the tests, so that a no, a missing character and a missing cost all
            // lead back to browsing.
            m_step = 0;
            if (choice != 1 || who < 0) {
                break;
            }
            const auto character = static_cast<std::uint32_t>(who);
            // The level and costs of step 0 were locals, so both are worked out again before
            // anything is taken.
            const std::uint16_t level = manager->getQuartzSlotLevel(character, m_slotCursor);
            std::uint16_t costs[8] = {};
            if (level >= kTopLevel || !slotUpgradeCost(static_cast<std::uint16_t>(who), m_slotCursor,
                                                       static_cast<std::uint16_t>(level + 1), costs)) {
                break;
            }
            playSe(kSeSlotRaised);
            for (std::uint32_t kind = 0; kind < 8; ++kind) {
                manager->subShardel(kind, costs[kind]);
            }
            const auto raised = static_cast<std::uint16_t>(level + 1);
            manager->setQuartzSlotLevel(character, m_slotCursor, raised);
            // The new level is stored before the refresh and the EP is added after it, against the
            // maxEp read at that point: 180 EP with a bonus of 30 and a maximum of 200 ends at
            // 200.
            app->refreshCharacterStatus(character);
            if (KX3App::CharacterStatus* status = app->getCharacterStatus(character)) {
                const std::uint32_t bonus = manager->getSlotValue(character, m_slotCursor, raised);
                status->ep = static_cast<std::uint16_t>(std::min<std::uint32_t>(status->ep + bonus, status->maxEp));
            }
            app->setFlag(kSlotRaisedFlag);
            frameworkLog(2, "ShopMenu: slot %u of character %u raised to level %u\n", m_slotCursor, character, raised);
            break;
        }
        default: m_step = 0; break;
    }
}
