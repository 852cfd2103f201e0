// The item page's pack tab: the checks before the party receives the items
// of a downloadable-content pack, the question, the items given once with
// the lines that list them, and the notice about the new kinds of item.
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_item_list.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/missions/table_text_format.h"
#include "game/tables/item_table.h"
#include "game/tables/small_tables.h"
#include "game/ui/ui_list.h"

namespace {

using namespace CampMenuFlow;
using namespace CampItemList;

// The pack that gives no items but opens a part of the story.
constexpr std::int32_t kStoryPack = 82;
constexpr std::uint16_t kSeReceived = 35010;
// An entry with this id is an unused slot in a pack; the loops test for it before they look the
// item up.
constexpr std::uint16_t kEmptyEntry = 9999;
// One entry with this id stands for every shardel counter at once: an amount of 50 adds 50 to each
// of the seven counters.
constexpr std::uint16_t kAllShardel = 318;
constexpr std::uint32_t kShardelCounters = 7;
// Icon of the first shardel; the others follow in id order, so the third one, at offset 2, gets
// 89.
constexpr std::uint32_t kShardelIconFirst = 87;

// Flags: packs barred now, packs 12 and 23 allowed, pack 82 allowed, set
// when pack 82 was received; the save image's bar.
constexpr std::uint16_t kPacksBarredFlag = 861;
// Looked up with checkSaveImageFlag, apart from the flags checkFlag reads; either of the two bars
// every pack.
constexpr std::uint32_t kPacksBarredImageFlag = 826;
// One of the two being set is enough to allow packs 12 and 23.
constexpr std::uint16_t kEarlyPackFlags[] = {889, 771};
constexpr std::uint16_t kStoryPackAllowed = 25556;
constexpr std::uint16_t kStoryPackReceived = 9697;
// Menu flags of characters who may receive their own items.
constexpr std::uint32_t kAvailableChar = 0x2000000;
constexpr std::uint32_t kAvailableInInfinity = 0x20000000;
// Items with this owner belong to no one and skip the check on available characters.
constexpr std::uint16_t kNoOwner = 0xFFFF;

// Texts.
constexpr std::int32_t kTextQuestion = 165;
constexpr std::int32_t kTextReceived = 166;
constexpr std::int32_t kTextBarred = 167;
constexpr std::int32_t kTextOwnerAbsent = 168;
constexpr std::int32_t kTextItemLine = 249;
constexpr std::int32_t kTextShardelLine = 250;
constexpr std::int32_t kTextGiven = 251;
constexpr std::int32_t kTextOverLimit = 373;
constexpr std::int32_t kTextEarlyPack = 1577;
constexpr std::int32_t kTextStoryPackBarred = 1582;
constexpr std::int32_t kTextStoryPackGiven = 1583;
constexpr std::int32_t kTextStoryPackAfter = 1584;

bool isShardel(std::uint16_t id) { return id >= ItemManager::kShardelFirst && id <= ItemManager::kShardelLast; }

// The text formatted with the name and put inside "#1C%s".
void showColoured(std::int32_t id, const char* name) {
    // Formats in two passes, so the name is already in place when the colour prefix is added. A
    // null name becomes an empty string, as "%s" must not receive null.
    BoundedText<512> inner;
    inner.appendf(getSystemText(id), name != nullptr ? name : "");
    BoundedText<512> text;
    text.appendf("#1C%s", inner.c_str());
    showText(text.c_str());
}

void refuse(std::int32_t id, const char* name) {
    playSe(kSeRefused);
    showColoured(id, name);
}

// Whether a character who owns one of the pack's items may have it.
bool ownerAvailable(const KX3App& app, std::uint16_t owner) {
    // A party member passes at once. Otherwise the character's menu flag decides, and the second
    // flag counts only while isInfinityActive holds.
    return app.isPartyMember(owner) || app.check_menu_chr_flag(owner, kAvailableChar, -1) ||
           (app.isInfinityActive() && app.check_menu_chr_flag(owner, kAvailableInInfinity, -1));
}

// The first entry whose amount would pass its limit, or null.
const ItemData* overLimit(const ItemManager& items, const DlcTable::Record& pack) {
    // Makes the same choices between all shardels, one shardel and plain item as receivePack, so a
    // new kind of entry has to be added to both. Only reads counts; nothing is given here.
    for (const auto& entry : pack.items) {
        const auto id = static_cast<std::uint16_t>(entry.item);
        const ItemData* row = id != kEmptyEntry ? items.getItemData(id) : nullptr;
        if (row == nullptr || entry.count <= 0) {
            continue;
        }
        // The count is known to be positive here, so the cast to unsigned cannot wrap into a huge
        // amount.
        const auto amount = static_cast<std::uint32_t>(entry.count);
        bool over = false;
        if (id == kAllShardel) {
            for (std::uint32_t kind = 0; kind < kShardelCounters; ++kind) {
                // One counter that would pass the cap is enough to refuse the whole entry.
                // Reaching the cap exactly is allowed, as the comparison is strict.
                over = over || items.getShardel(kind) + amount > ItemManager::kShardelCap;
            }
        } else if (isShardel(id)) {
            over = items.getShardel(id - ItemManager::kShardelFirst) + amount > ItemManager::kShardelCap;
        } else {
            over = items.getPartyItemCount(id) + amount > items.getItemKindMax(id);
        }
        if (over) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

// Runs the checks in a fixed order and stops at the first that fails, so the player hears one
// reason. Every refusal leaves m_pageState as it was; only the last line moves the page on to the
// question. Nothing is given here: receivePack does that once the answer is yes.
void CampMenu::confirmPack(std::int32_t number) {
    KX3App* owner = app();
    ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
    const DlcTable* packs = owner != nullptr ? owner->getTables().dlc : nullptr;
    const DlcTable::Record* pack = packs != nullptr ? packs->find(number) : nullptr;
    // packs is null when there is no app or no table, and pack when the number is not in the
    // table. With no record there is no name to show, so only the sound plays.
    if (pack == nullptr || items == nullptr) {
        playSe(kSeRefused);
        return;
    }
    const char* name = pack->name.text();
    if (owner->checkFlag(kPacksBarredFlag) || owner->checkSaveImageFlag(kPacksBarredImageFlag)) {
        refuse(kTextBarred, name);
        return;
    }
    // receivePack and the story pack's branch in updatePackQuestion set this mark, which is what
    // keeps a pack from being given twice.
    if (owner->isDlcReceived(static_cast<std::uint32_t>(number))) {
        refuse(kTextReceived, name);
        return;
    }
    // One item whose owner is unavailable refuses the whole pack; a pack is never given in part.
    for (const auto& entry : pack->items) {
        const auto id = static_cast<std::uint16_t>(entry.item);
        const ItemData* row = id != kEmptyEntry ? items->getItemData(id) : nullptr;
        if (row != nullptr && ItemRow::owner(*row) != kNoOwner && !ownerAvailable(*owner, ItemRow::owner(*row))) {
            refuse(kTextOwnerAbsent, name);
            return;
        }
    }
    if ((number == 12 || number == 23) && !owner->checkFlag(kEarlyPackFlags[0]) && !owner->checkFlag(kEarlyPackFlags[1])) {
        refuse(kTextEarlyPack, name);
        return;
    }
    if (number == kStoryPack && !owner->checkFlag(kStoryPackAllowed)) {
        refuse(kTextStoryPackBarred, name);
        return;
    }
    // The story pack is exempt, since accepting it adds nothing to the item counts.
    if (number != kStoryPack) {
        if (const ItemData* row = overLimit(*items, *pack)) {
            playSe(kSeRefused);
            BoundedText<512> text;
            text.appendf(getSystemText(kTextOverLimit), row->action.name.text());
            showText(text.c_str());
            return;
        }
    }
    playSe(kSeDecide);
    BoundedText<512> inner;
    inner.appendf(getSystemText(kTextQuestion), name);
    BoundedText<512> question;
    question.appendf("#1C%s", inner.c_str());
    // The answer is not known yet; updatePackQuestion polls for it on the following updates while
    // the page stays in kPackQuestion.
    owner->showYesNo(question.c_str(), true, 3, false, nullptr, nullptr, -1);
    m_pageState = kPackQuestion;
}

// Gives the items, marks the pack as received and shows the list of what was given. Returns the
// category of the first item that calls for a notice, or -128 for none. It repeats none of
// confirmPack's checks, so it must only run after them.
std::int32_t CampMenu::receivePack(std::int32_t number) {
    KX3App* owner = app();
    ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
    const DlcTable* packs = owner != nullptr ? owner->getTables().dlc : nullptr;
    const DlcTable::Record* pack = packs != nullptr ? packs->find(number) : nullptr;
    if (pack == nullptr || items == nullptr) {
        return -128;
    }
    struct Given {
        const ItemData* row;
        std::uint16_t id;
        std::int32_t amount;
    };
    Given given[20];
    std::uint32_t count = 0;
    // Categories above 127 turn negative in this signed byte: 193 is held as -63 and
    // showPackNotice casts it back to 193. The marker -128 would be category 128, which is not one
    // of those tested below.
    std::int8_t notice = -128;
    for (const auto& entry : pack->items) {
        const auto id = static_cast<std::uint16_t>(entry.item);
        const ItemData* row = id != kEmptyEntry ? items->getItemData(id) : nullptr;
        if (row == nullptr || entry.count <= 0) {
            continue;
        }
        const auto amount = static_cast<std::uint32_t>(entry.count);
        if (id == kAllShardel) {
            for (std::uint32_t kind = 0; kind < kShardelCounters; ++kind) {
                items->addShardel(static_cast<std::int32_t>(kind), amount);
            }
        } else if (isShardel(id)) {
            items->addShardel(id - ItemManager::kShardelFirst, amount);
        } else {
            (void)items->addPartyItem(id, amount);
        }
        given[count++] = {row, id, entry.count};
        const std::uint8_t category = ItemRow::category(*row);
        // Only the first matching item sets the notice; later ones leave it alone, so a pack leads
        // to one notice at most.
        if (notice == -128 && (category == 193 || category == 194 || category == 195 || category == 198 ||
                               category == 199)) {
            notice = static_cast<std::int8_t>(category);
        }
    }
    playSe(kSeReceived);
    owner->clearPendingList();
    // Done before the early return, so a pack whose entries were all skipped still counts as
    // received.
    owner->setDlcReceived(static_cast<std::uint32_t>(number), true);
    if (count == 0) {
        return notice;
    }
    // Line breaks are added only for several items. With items A and B, language 1 gets a break
    // before each line and the other languages one after each; a single item gets none.
    const bool several = count > 1;
    const bool leading = owner->getLanguage() == 1;
    BoundedText<1600> lines;
    for (std::uint32_t n = 0; n < count; ++n) {
        const Given& g = given[n];
        const bool shardel = g.id >= ItemManager::kShardelFirst && g.id < ItemManager::kShardelLast;
        const std::int32_t icon = shardel ? static_cast<std::int32_t>(kShardelIconFirst + (g.id - ItemManager::kShardelFirst))
                                          : g.row->action.icon;
        if (several && leading) {
            lines.append("\n");
        }
        lines.appendf(getSystemText(shardel ? kTextShardelLine : kTextItemLine), icon, g.row->action.name.text(),
                      g.amount);
        if (several && !leading) {
            lines.append("\n");
        }
    }
    BoundedText<1600> text;
    // The finished lines go in as one argument, so the text for kTextGiven supplies what surrounds
    // them.
    text.appendf(getSystemText(kTextGiven), lines.c_str());
    showText(text.c_str());
    return notice;
}

void CampMenu::updatePackQuestion() {
    KX3App* owner = app();
    // Without an app the answer counts as 0, which closes the question like a refusal. It also
    // means that an answer of 1 proves owner is not null further down.
    const std::int32_t answer = owner != nullptr ? owner->getChoiceResult(true) : 0;
    // -1 means no answer yet; the state stays kPackQuestion and the next update asks again.
    if (answer == -1) {
        return;
    }
    // Both are reset before the answer is looked at, so each early return below leaves the page
    // browsing with no notice pending.
    m_dlcNoticeCategory = -128;
    m_pageState = kBrowsing;
    const auto* list = dynamic_cast<UIItem_List*>(m_uiPanels[CampItemList::kListPanel]);
    const ListMenuEntry* row = list != nullptr ? list->getSelectedEntry() : nullptr;
    if (answer != 1 || row == nullptr) {
        return;
    }
    // The pack number is read again from the selected row. This relies on the list cursor staying
    // put during the question, and updateItemPage does not move it in that state.
    const auto number = static_cast<std::int32_t>(row->value);
    // This pack never reaches receivePack, so its received mark is set here along with the story
    // flag.
    if (number == kStoryPack) {
        playSe(kSeReceived);
        owner->setDlcReceived(static_cast<std::uint32_t>(number), true);
        owner->setFlag(kStoryPackReceived);
        showText(getSystemText(kTextStoryPackGiven));
        m_pageState = kSpecialPackNotice;
        return;
    }
    // receivePack has already shown the list of items; the notice waits for a later update, when
    // the page state leads to showPackNotice.
    m_dlcNoticeCategory = receivePack(number);
    if (m_dlcNoticeCategory != -128) {
        m_pageState = kPackNotice;
    }
}

void CampMenu::showPackNotice() {
    if (m_pageState == kSpecialPackNotice) {
        showText(getSystemText(kTextStoryPackAfter));
    } else {
        static constexpr std::int32_t kNotices[] = {252, 253, 254};
        const auto category = static_cast<std::uint8_t>(m_dlcNoticeCategory);
        // Category 193 shows text 252, 194 shows 253 and 195 shows 254. The other categories
        // receivePack reports, 198 and 199, share text 255.
        showText(getSystemText(category >= 193 && category <= 195 ? kNotices[category - 193] : 255));
        m_dlcNoticeCategory = -128;
    }
    // Both kinds of notice are shown once and then hand the page back to browsing.
    m_pageState = kBrowsing;
}
