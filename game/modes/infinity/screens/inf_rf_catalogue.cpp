// The reward catalogue's rules as the list reads them: a row's level and
// the price of its next purchase, the kinds' icon cells, and the order the
// list offers the rows in (upgrades on offer, the items their bought steps
// allow, upgrades at their maximum), with the count of entries the player
// has seen.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/camp/team_roster.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/screens/ui_inf_rf_list.h"
#include "game/ui/ui_sprite.h"
#include "game/script/script_thread.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_text.h"

namespace {

using Row = InfRFTable::InfRFData;

constexpr std::uint32_t kStepWork = 182;
constexpr std::uint16_t kAnyPartnerFlag = 29275;
constexpr std::uint32_t kRosterBit = 0x20000000u;
// The characters one of whom opens the rows of flag bit 3.
constexpr std::uint16_t kPartners[] = {18, 33, 32, 16, 34, 19, 39, 25, 24, 50};
constexpr std::uint16_t kWorkStepFlag = 0x4;
constexpr std::uint16_t kPartnerFlag = 0x8;
constexpr std::uint32_t kLevelSlots = 8;
constexpr std::uint32_t kPriceSlots = 16;
constexpr std::uint8_t kMostPurchases = 15;
constexpr std::uint32_t kNoCharacter = 0xFFFF;

const InfRFTable* catalogue() {
    KX3App* app = getApp();
    return app != nullptr ? app->getTables().infRf : nullptr;
}

// A row without a work index reads as 0, so it counts as standing at its base when baseValue is 0.
std::int32_t workOf(const KX3App& app, const Row& row) {
    return row.workIndex >= 0 ? app.getWork(static_cast<std::uint32_t>(row.workIndex)) : 0;
}

bool unlocked(const KX3App& app, const Row& row) { return row.unlockFlag == 0 || app.checkFlag(row.unlockFlag); }

// The conditions of an upgrade row beyond its unlock flag.
bool upgradeOffered(const KX3App& app, const Row& row) {
    if (!unlocked(app, row)) {
        return false;
    }
    // One row can carry both flag bits, and then both conditions must hold. The partner flag alone
    // settles the second; the ten characters are looked up only while it is unset.
    if ((row.flags & kWorkStepFlag) != 0 && app.getWork(kStepWork) != 1) {
        return false;
    }
    if ((row.flags & kPartnerFlag) != 0 && !app.checkFlag(kAnyPartnerFlag)) {
        return std::any_of(std::begin(kPartners), std::end(kPartners),
                           [&](std::uint16_t chara) { return app.check_menu_chr_flag(chara, kRosterBit, -1); });
    }
    return true;
}

// The mark is 1 for an upgrade at its maximum and 0 otherwise; sortKey orders an entry within its
// own segment only.
struct Entry {
    std::uint16_t id;
    std::uint16_t sortKey;
    std::uint8_t mark;
};

// Exchange sort by key: equal keys keep no promised order.
void sortSegment(Entry* first, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
        for (std::uint32_t j = i + 1; j < n; ++j) {
            if (first[j].sortKey < first[i].sortKey) {
                std::swap(first[i], first[j]);
            }
        }
    }
}

}  // namespace

void copyInfRFRows(Zizuz::PArray<InfRFTable::InfRFData>& out) {
    (void)out.reset();
    if (const InfRFTable* table = catalogue()) {
        for (const Row& row : table->facilities) {
            if (row.used) {
                (void)out.pushBack(row);
            }
        }
    }
}

UIItem_InfRFList::Rect UIItem_InfRFList::getKindIconRect(std::uint16_t kind) {
    // The left edge of each kind's 112-texel cell, at y 40-152.
    constexpr float kCellLeft[10] = {912, 1024, 1024, 1360, 1248, 1024, 912, 912, 1472, 912};
    if (kind >= 10) {
        return {};
    }
    return {kCellLeft[kind], 40.0f, kCellLeft[kind] + 112.0f, 152.0f};
}

// Level 1 is the base value and values[k] is level k + 2: with base 0 and values 1, 2, 3, a work
// of 2 matches k = 1 and gives level 3. Items, unknown ids and a work that fits no step give 0.
std::uint16_t UIItem_InfRFList::getLevel(std::uint16_t id) const {
    const std::uint16_t wanted = id == kUnderCursor ? currentId() : id;
    const InfRFTable* table = catalogue();
    const Row* row = table != nullptr ? table->find(wanted) : nullptr;
    const KX3App* app = getApp();
    if (row == nullptr || app == nullptr || row->kind == kItemKind) {
        return 0;
    }
    const std::int32_t w = workOf(*app, *row);
    if (w == row->baseValue) {
        return 1;
    }
    for (std::uint32_t k = 0; k < kLevelSlots; ++k) {
        if (row->values[k] == w) {
            return static_cast<std::uint16_t>(k + 2);
        }
    }
    return 0;
}

// For upgrades, costs[0] pays the step from the base to values[0], so at values[k] the next step
// costs costs[k + 1]: with values 1, 2, 3, a work of 1 is charged costs[1]. At the eighth value no
// step is left and kNoPrice is returned; a work that matches nothing gives 0.
std::uint16_t UIItem_InfRFList::getPrice(std::uint16_t id) const {
    const InfRFTable* table = catalogue();
    const Row* row = table != nullptr ? table->find(id) : nullptr;
    const KX3App* app = getApp();
    if (row == nullptr || app == nullptr) {
        return kNoPrice;
    }
    if (row->kind == kItemKind) {
        // After the price list runs out its last price stays; a list of no
        // price at all cannot be bought.
        std::int32_t i = std::min<std::int32_t>(app->getRewardPurchaseCount(id), kMostPurchases);
        // With prices only in slots 0 and 1 and five purchases made, i goes from 5 down to 1.
        // Stopping at 0 keeps the index in range.
        while (i > 0 && row->prices[i] == kNoPrice) {
            --i;
        }
        return row->prices[i];
    }
    const std::int32_t w = workOf(*app, *row);
    if (w == row->baseValue) {
        return row->costs[0];
    }
    std::uint16_t price = 0;
    for (std::uint32_t k = 0; k < kLevelSlots; ++k) {
        if (row->values[k] == w) {
            price = k == kLevelSlots - 1 ? kNoPrice : row->costs[k + 1];
        }
    }
    return price;
}

// Collects three consecutive segments in entries, sorts each by itself, copies the ids through
// buildOrder into order and then dresses the rows. A changed work value or unlock flag shows in
// the list only after the next call.
void UIItem_InfRFList::rebuild(bool keepCursorEntry) {
    (void)buildOrder.reset();
    (void)marks.reset();
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const std::int32_t seen = app->getWork(kSeenCountWork);
    const std::uint16_t underCursor = currentId();
    Zizuz::PArray<Row> rows;
    copyInfRFRows(rows);
    Zizuz::PArray<Entry> entries;
    Zizuz::PArray<std::uint16_t> maxed;
    std::uint32_t boughtSteps = 0;
    // The upgrades on offer, and those at their maximum set aside.
    for (const Row& row : rows) {
        if (row.kind == kItemKind || !upgradeOffered(*app, row)) {
            continue;
        }
        const std::int32_t w = workOf(*app, row);
        // Finds the row's step and its end in one pass; -1 closes the values. With values 1, 2, 3,
        // -1 and a work of 3, k = 2 adds three bought steps and k = 3 finds the maximum reached.
        // With a work of 2, two steps are added and the row stays on offer.
        for (std::uint32_t k = 0; k < kLevelSlots; ++k) {
            if (row.values[k] == w) {
                boughtSteps += k + 1;
            }
            if (row.values[k] != -1) {
                continue;
            }
            // The test k >= 1 keeps values[k - 1] in range for a row whose first value is already
            // -1.
            if (k >= 1 && row.values[k - 1] == w) {
                // When keepCursorEntry is false, a finished row under the cursor stays among the
                // upgrades, marked, instead of moving to the last segment.
                if (!keepCursorEntry && row.id == underCursor) {
                    (void)entries.pushBack({row.id, row.sortKey, 1});
                } else {
                    (void)maxed.pushBack(row.id);
                }
            } else {
                (void)entries.pushBack({row.id, row.sortKey, 0});
            }
            break;
        }
    }
    // The border between the first two segments, taken before any item is appended. The bought
    // steps are complete only now, which is why the items need a pass of their own.
    const std::uint32_t upgrades = entries.count();
    for (const Row& row : rows) {
        // The steps of all offered upgrades count together: one row at its third value and one at
        // its second make 5, enough for an item that requires 5.
        if (row.kind == kItemKind && unlocked(*app, row) && row.requiredUpgrades <= boughtSteps) {
            (void)entries.pushBack({row.id, row.sortKey, 0});
        }
    }
    const std::uint32_t items = entries.count() - upgrades;
    // The set-aside list holds ids alone, so the rows are walked again for their sort keys.
    if (maxed.count() != 0) {
        for (const Row& row : rows) {
            if (row.kind != kItemKind && unlocked(*app, row) &&
                std::find(maxed.begin(), maxed.end(), row.id) != maxed.end()) {
                (void)entries.pushBack({row.id, row.sortKey, 1});
            }
        }
    }
    // With 3 upgrades, 2 items and 1 finished upgrade the sorted ranges are 0-2, 3-4 and 5.
    if (entries.count() != 0) {
        sortSegment(entries.begin(), upgrades);
        sortSegment(entries.begin() + upgrades, items);
        sortSegment(entries.begin() + upgrades + items, entries.count() - upgrades - items);
    }
    // No more entries than rows of widgets.
    const std::uint32_t n = std::min(entries.count(), rowBackgrounds.count());
    // When the widgets run short, the cut falls on the tail, so finished upgrades are the first to
    // go.
    for (std::uint32_t j = 0; j < n; ++j) {
        (void)buildOrder.pushBack(entries[j].id);
        (void)marks.pushBack(entries[j].mark);
    }
    count = static_cast<std::int16_t>(n);
    visibleRows = std::min<std::int16_t>(count, kVisibleRows);
    // Numbers are compared, not ids. The count is stored even when it shrank, so after 12 and then
    // 10 entries, a return to 12 counts as new.
    if (static_cast<std::int16_t>(seen) < count) {
        newEntries = 1;
    }
    app->setWork(kSeenCountWork, count);
    (void)order.assign(buildOrder);
    // A list that shrank keeps its cursor on an entry.
    top = static_cast<std::int16_t>(std::clamp<std::int32_t>(top, 0, std::max(count - visibleRows, 0)));
    // The inner max holds the upper bound at 0 for an empty list; std::clamp with bounds 0 and -1
    // would be undefined.
    cursorRow = static_cast<std::int16_t>(std::clamp<std::int32_t>(cursorRow, 0, std::max(visibleRows - 1, 0)));
    const InfRFTable* table = catalogue();
    for (std::uint32_t j = 0; j < n && table != nullptr; ++j) {
        if (const Row* row = table->find(order[j])) {
            dressRow(j, *row);
        }
    }
}

// Takes the price as given, so the caller settles beforehand that the entry has one and that it
// can be paid.
void payInfRFPrice(std::uint16_t price) {
    KX3App* app = getApp();
    if (ItemManager* items = app != nullptr ? app->getItemManager() : nullptr) {
        items->subPartyItem(UIItem_InfRFList::kCurrencyItem, price);
    }
}

// The raised purchase count moves getPrice on to the item's next price, so the price has to be
// read before this call.
void buyInfRFItem(const InfRFTable::InfRFData& row, std::uint16_t price) {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr) {
        return;
    }
    (void)items->addPartyItem(row.itemId, 1);
    payInfRFPrice(price);
    app->addRewardPurchase(row.id);
}

// Adds one to the work and takes no payment itself. The level and price lookups find the new step
// only where the row's values go up by one from baseValue.
void raiseInfRFUpgrade(const InfRFTable::InfRFData& row, bool followUps) {
    KX3App* app = getApp();
    if (app == nullptr || row.workIndex < 0) {
        return;
    }
    app->setWork(static_cast<std::uint32_t>(row.workIndex), workOf(*app, row) + 1);
    if (!followUps) {
        return;
    }
    if (row.workIndex == UIItem_InfRFList::kPartySizeWork) {
        if (TeamRoster* roster = app->getTeamRoster()) {
            roster->refreshTeam(-1, false, 1);
            CharacterList party = app->getInfinityPartyList();
            CharacterList members = app->getInfinityMemberList();
            // One raise brings in one character: the first roster member not yet in the party
            // joins both lists and the loop ends. The lists are local, so the setters below have
            // to store them.
            for (std::uint32_t n = 0; n < roster->getCount(-1); ++n) {
                const std::uint16_t id = roster->getMember(n, -1);
                if (id != kNoCharacter && !party.contains(id)) {
                    (void)party.add(id);
                    (void)members.add(id);
                    break;
                }
            }
            app->setInfinityPartyList(party);
            app->setInfinityMemberList(members);
            roster->refreshTeam(-1, false, 1);
        }
    }
    (void)runScriptFunction(app->getSystemScript(), "FC_SetCampJoin", 0xFFFF);
    (void)runScriptFunction(app->getSystemScript(), "FC_SetMiniGameFlags", 0xFFFF);
}

// Never returns null: a missing app, table or text gives an empty string.
const char* infRFText(std::int32_t id) {
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}
