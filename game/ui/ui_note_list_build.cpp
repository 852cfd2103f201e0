// The notebook and help-menu lists built from the data tables and the
// player's progress, the scrolls of both levels, the cursor memory per tab,
// the book opened by its key and the read marks of the selected entry.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/missions/item_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/quest_tables.h"
#include "game/tables/status_table.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_note_page_draw.h"
#include "game/ui/ui_sprite.h"

namespace {

// A chapter with this id becomes a row that opens no group: selectByKey does not call openGroup
// for it. Rows of the main list also pass it to addRow as their group.
constexpr std::uint16_t kBuildNone = 0xFFFF;
// The first enemy note index that markRead refuses; 901 is the last one it passes on.
constexpr std::uint32_t kBuildEnemyNoteWords = 902;
// Bits 2 to 5 of a character's note word, which markRead clears once bit 0x2 is set from the
// sub-list.
constexpr std::uint16_t kBuildCharacterUnreadBits = 0x3C;

// Word 0 of the keys is the row id that getRowId gives back. For a group's row it must equal the
// group value of its entries in the extra list, since openGroup joins the two levels by that
// number.
NoteListRow buildKeysOf(std::uint16_t rowId) {
    NoteListRow keys;
    keys.put(0, rowId);
    return keys;
}

// The second key sits at a byte offset that depends on the entry kind: 2 for quests, help topics
// and cards, 8 for recipes, 10 for enemies, 32 for books. markRead reads recipes, books, help
// topics and cards back at these same offsets, so a builder and its case there must change
// together.
NoteListRow buildKeysAt(std::uint16_t rowId, std::uint32_t byte, std::uint16_t value) {
    NoteListRow keys = buildKeysOf(rowId);
    keys.put(byte, value);
    return keys;
}

// Without an item manager the count is 0, so the books and cards that depend on it stay off the
// list.
std::uint32_t buildPartyHolds(const KX3App& app, std::uint16_t item) {
    const ItemManager* items = app.getItemManager();
    return items != nullptr ? items->getPartyItemCount(item) : 0;
}

// The result is signed so that -1 can mean "no table or no such item"; callers must test for that
// before casting it to the unsigned index of a card record.
std::int32_t buildCardIndexOf(const KX3App& app, std::uint16_t item) {
    const ItemTable* items = app.getTables().item;
    const ItemData* row = items != nullptr ? items->find(item) : nullptr;
    return row != nullptr ? row->extraA : -1;
}

// The member rule of a hint group by its id.
bool buildHintGroupForMembers(std::uint16_t group, std::uint32_t mask, std::int32_t members) {
    // The tests read single bits of the mask, except group 3, which needs all three low bits. With
    // mask 0x5, groups 0 and 2 pass, groups 1 and 5 fail on bit 0x2, and group 3 fails because 0x5
    // & 0x7 is not 0x7.
    switch (group) {
    case 0: return (mask & 0x1) != 0;
    case 1:
    case 5: return (mask & 0x2) != 0;
    case 2: return (mask & 0x4) != 0;
    case 3: return (mask & 0x7) == 0x7;
    // Passes when expandFlagMask turned the work value into a different number, not when some
    // particular bit is set.
    case 4: return mask != static_cast<std::uint32_t>(members);
    default: return false;
    }
}

// Help records 0-255: bits ORed into the topic's word of the game data.
void buildOrHelpRecord(KX3App& app, std::uint16_t topic, std::uint32_t bits) {
    KX3App::SaveAreas* areas = app.getSaveAreas();
    // The bound keeps the pointer arithmetic below inside the 256 records. It also stops topic
    // 0xFFFF, which markRead uses for an entry without keys.
    if (areas == nullptr || topic >= 256) {
        return;
    }
    // Each topic owns four bytes, so topic 3 starts 12 bytes after kHelpFlagsByte. The word is
    // copied out and back with memcpy because the area is plain bytes and need not be aligned for
    // a 32-bit access.
    std::uint8_t* word = areas->recipeBlockRest + KX3App::SaveAreas::kHelpFlagsByte + 4u * topic;
    std::uint32_t value = 0;
    std::memcpy(&value, word, sizeof value);
    value |= bits;
    std::memcpy(word, &value, sizeof value);
}

}  // namespace

// The slots are indexes into noteMemory.pages and match the notebook tabs: quests (kind 3) are tab
// 1 and slot 1, books (kind 9) are tab 6 and slot 6. Help kinds 10, 11 and 12 share slots 0, 1 and
// 2. Recipes and fish (6 and 7) get -1 here because they stand in the main list, where buildList
// restores them itself.
std::int32_t UIItem_NoteItemList::memorySlotOf(std::int16_t kind) {
    switch (kind) {
    case 2:
    case 10: return 0;
    case 3:
    case 11: return 1;
    case 4:
    case 12: return 2;
    case 5: return 3;
    case 9: return 6;
    default: return -1;
    }
}

void UIItem_NoteItemList::scrollMain(std::int32_t top, bool instant, bool force) {
    top = std::max(top, 0);
    previousTopRow = topRow;
    // The count is made signed before the subtraction; with 5 entries and 12 visible rows an
    // unsigned result would wrap to a huge number instead of giving -7, which max turns into 0.
    // With 20 entries the last top is 8, so a request for 10 ends at 8.
    const std::int32_t last = std::max<std::int32_t>(0, static_cast<std::int32_t>(entryCount) - visibleRows);
    topRow = static_cast<std::int16_t>(std::min(top, last));
    // An unchanged top normally leaves the plates alone. Force places them anyway, which callers
    // need when the plates may not yet stand where topRow says.
    if (!force && topRow == previousTopRow) {
        return;
    }
    const std::int32_t moved = std::abs(topRow - previousTopRow);
    // A one-row step takes 0.015 s and a longer jump 0.075 s, so paging stays visible while held
    // steps follow each other quickly.
    const float duration = instant ? 0.0f : (moved > 1 ? 0.075f : 0.015f);
    // Every plate moves, including those outside the window, so that a later scroll starts each
    // row from its proper place.
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        if (UIItem_Sprite* plate = entries[n].plate; plate != nullptr) {
            plate->moveTo(0.0f, mainRowY(static_cast<std::int32_t>(n) - topRow), duration, 3);
        }
    }
    // busy() reports true while this delay is above zero. An instant scroll sets it to 0, which
    // selectByKey relies on when it tests the delay right after scrolling.
    transitionDelay = duration / 2.0f;
}

// Works like scrollMain, but on the rows of the open group and with the fixed window of kSubRows
// instead of visibleRows. The subEntries pointers are used without a null test, so subCount must
// never exceed what openGroup filled in.
void UIItem_NoteItemList::scrollSub(std::int32_t top, bool instant, bool force) {
    top = std::max(top, 0);
    previousSubTopRow = subTopRow;
    const std::int32_t last = std::max<std::int32_t>(0, static_cast<std::int32_t>(subCount) - kSubRows);
    subTopRow = static_cast<std::int16_t>(std::min(top, last));
    if (!force && subTopRow == previousSubTopRow) {
        return;
    }
    const std::int32_t moved = std::abs(subTopRow - previousSubTopRow);
    const float duration = instant ? 0.0f : (moved > 1 ? 0.075f : 0.015f);
    for (std::uint32_t n = 0; n < subCount; ++n) {
        if (UIItem_Sprite* plate = subEntries[n]->plate; plate != nullptr) {
            // Row n stands at its distance from the top row times the pitch, below the sub-list's
            // own offset: n = 14 with top 3 gives 50 * 11 + 62 = 612.
            plate->moveTo(0.0f, kSubPitch * static_cast<float>(static_cast<std::int32_t>(n) - subTopRow) + kSubTop,
                          duration, 3);
        }
    }
    transitionDelay = duration / 2.0f;
}

void UIItem_NoteItemList::openGroup(std::uint16_t key) {
    // The plates of the group shown before must be hidden first, because once subCount is 0
    // nothing here reaches them any more and they would stay on screen.
    for (std::uint32_t n = 0; n < subCount; ++n) {
        if (subEntries[n]->plate != nullptr) {
            subEntries[n]->plate->fadeTo(0.0f, 0.0f, 0);
        }
    }
    subCount = 0;
    subTopRow = 0;
    const KX3App* app = getApp();
    std::int32_t found = -1;
    const NoteMemory::Page* remembered = nullptr;
    // The whole extra list is scanned, so a group's entries need not be adjacent; they keep their
    // order of insertion. subEntries points into extraEntries and owns nothing, so a rebuilt extra
    // list requires the group to be opened again.
    for (std::uint32_t n = 0; n < extraCount && subCount < kCapacity; ++n) {
        Entry& extra = extraEntries[n];
        if (extra.group != key) {
            continue;
        }
        subEntries[subCount] = &extra;
        subItems[subCount] = extra.plate;
        const std::int32_t slot = memorySlotOf(extra.kind);
        if (app != nullptr && slot >= 0 && static_cast<std::uint32_t>(slot) < NoteMemory::kPages) {
            const NoteMemory::Page& page = app->noteMemory.pages[slot];
            const std::uint16_t id = getEntryItemId(&extra);
            // Both sides are checked for their "no entry" value before the ids are compared, so an
            // entry without an id cannot match an empty memory page. If an id occurs twice in the
            // group, the later row wins.
            if (id != kNoId && page.entryId != NoteMemory::kNoEntry && page.entryId == static_cast<std::int32_t>(id)) {
                found = static_cast<std::int32_t>(subCount);
                remembered = &page;
            }
        }
        ++subCount;
    }
    // The saved cursor and top are reused only if they still add up to the row where the entry
    // stands now; the group may have gained or lost rows since they were saved.
    if (found >= 0 && remembered != nullptr && found == remembered->subCursor + remembered->subTop) {
        subCursorRow = remembered->subCursor;
        subTopRow = remembered->subTop;
    } else if (found >= 0) {
        // Otherwise the window is placed as high as it can be while still showing the entry: found
        // = 5 gives cursor 5 and top 0, found = 15 gives cursor 11 and top 4.
        subCursorRow = static_cast<std::int16_t>(std::min(found, kSubRows - 1));
        subTopRow = static_cast<std::int16_t>(std::max(0, found - (kSubRows - 1)));
    } else {
        subCursorRow = 0;
        previousSubTopRow = -1;
        subTopRow = 0;
    }
    if (subTopRow != 0) {
        const std::int16_t top = subTopRow;
        // The top is cleared before scrollSub so that the scroll counts as coming from row 0;
        // force and instant then put the plates in place with no animation. previousSubTopRow is
        // set afterwards because scrollSub overwrites it with that 0.
        subTopRow = 0;
        scrollSub(top, true, true);
        previousSubTopRow = top;
        transitionDelay = 0.0f;
    }
}

// Hint groups fill the main list alone: they are kind 2 rows, and no entries are put in the extra
// list for them. A group needs its opening condition, at least one unlocked hint and the member
// rule all at once.
void UIItem_NoteItemList::buildHints() {
    KX3App* app = getApp();
    const NaviTextTable* table = app != nullptr ? app->getTables().naviText : nullptr;
    if (table == nullptr) {
        return;
    }
    const std::int32_t members = app->getWork(92);
    const std::uint32_t mask = app->expandFlagMask(static_cast<std::uint32_t>(members));
    std::int32_t previous = -1;
    for (const ChapterData& group : table->chapters) {
        // Neighbouring chapters with the same id count as one, judged by the first of them. That
        // id is noted before the other tests, so a second record is skipped even when the first
        // was turned down. The start value -1 equals no 16-bit id.
        if (!group.used || static_cast<std::int32_t>(group.id) == previous) {
            continue;
        }
        previous = group.id;
        if (group.id == kBuildNone) {
            const NoteListRow keys = buildKeysOf(kBuildNone);
            (void)addRow(0, group.name.text(), 1, &keys, false, kBuildNone, &group, NoteEntry::kHeader);
            continue;
        }
        // The chapter's value has three meanings: 1 is open, 0 is closed, and anything else is the
        // number of a flag that must be set. buildCharacters uses the same rule.
        const bool open = group.value == 1 || (group.value != 0 && app->checkFlag(group.value));
        bool unlocked = false;
        for (const NaviTextTable::NaviTextData& hint : table->entries) {
            unlocked = unlocked || (hint.used && hint.category == group.id && (app->getNaviFlag(hint.id) & 0x1) != 0);
        }
        if (!open || !unlocked || !buildHintGroupForMembers(group.id, mask, members)) {
            continue;
        }
        // Until flag 889 is set, group 2 appears under system text 526 instead of its own name.
        // The row id stays the same, so the remembered cursor still finds it.
        const char* name = group.id == 2 && !app->checkFlag(889) ? getSystemText(526) : group.name.text();
        const NoteListRow keys = buildKeysOf(group.id);
        (void)addRow(0, name, 2, &keys, false, kBuildNone, &group);
    }
}

void UIItem_NoteItemList::buildQuests() {
    KX3App* app = getApp();
    const QuestTable* table = app != nullptr ? app->getTables().quest : nullptr;
    if (table == nullptr) {
        return;
    }
    QuestMgr& quests = app->getQuestManager();
    for (const ChapterData& group : table->chapters[1]) {
        // Bit 0 of the value opens a chapter here, unlike the flag number used for hints and
        // characters; the chapter with id 0xFFFF needs no bit.
        if (!group.used || (group.id != kBuildNone && (group.value & 0x1) == 0)) {
            continue;
        }
        bool headed = false;
        for (const QuestTable::QuestTitleData& quest : table->titles[1]) {
            if (!quest.used || quest.chapter != group.id || (quest.flags & 0x1) != 0 || !quests.isStarted(quest.id)) {
                continue;
            }
            // The group's row is added with its first listed quest, so a chapter with no started
            // quest leaves no row that would open an empty sub-list. The character, book, help
            // topic and card builders do the same.
            if (!headed) {
                const NoteListRow keys = buildKeysOf(group.id);
                (void)addRow(0, group.name.text(), 1, &keys, false, kBuildNone, &group,
                             group.id == kBuildNone ? NoteEntry::kHeader : 0);
                headed = true;
            }
            char label[160];
            // A title longer than 159 bytes is cut here, since the buffer also holds the
            // terminating zero.
            std::snprintf(label, sizeof label, "%s", quest.title.text());
            const NoteListRow keys = buildKeysAt(quest.id, 2, quest.flags);
            (void)addRow(1, label, 3, &keys, false, group.id, &quest);
        }
    }
}

// A chapter appears once one of its enemies is registered, but its sub-list then also holds the
// enemies not yet registered, under a placeholder name. That is why the enemies are walked twice:
// first to decide on the chapter, then to add rows.
void UIItem_NoteItemList::buildEnemies() {
    KX3App* app = getApp();
    const NoteMonsTable* table = app != nullptr ? app->getTables().noteMons : nullptr;
    const StatusTable* statuses = app != nullptr ? app->getTables().status : nullptr;
    if (table == nullptr || statuses == nullptr) {
        return;
    }
    const MonsDataInfoManager* notes = app->getMonsDataInfoManager();
    // This flag lifts the chapter condition and the per-enemy flag, but not the need for a
    // registered enemy nor the placeholder for unknown ones.
    const bool allOpen = app->checkFlag(1533);
    // An enemy whose name resolves to an alias does not count as registered in its own right: it
    // neither makes the chapter appear nor shows its name.
    const auto aliased = [&](const NoteMonsTable::MonsData& enemy) {
        return table->resolveAlias(enemy.name.text(), true) != nullptr;
    };
    for (const ChapterData& group : table->chapters) {
        if (!group.used || !(allOpen || group.id == kBuildNone || (group.value & 0x1) != 0)) {
            continue;
        }
        bool anyRegistered = false;
        for (const NoteMonsTable::MonsData& enemy : table->enemies) {
            anyRegistered = anyRegistered ||
                            (enemy.used && enemy.value1 == group.id && notes != nullptr &&
                             notes->getInfo(enemy.name.text()) != nullptr &&
                             statuses->findByName(enemy.name.text()) != nullptr && !aliased(enemy));
        }
        if (!anyRegistered && group.id != kBuildNone) {
            continue;
        }
        const NoteListRow header = buildKeysOf(group.id);
        (void)addRow(0, group.name.text(), 1, &header, false, kBuildNone, &group,
                     group.id == kBuildNone ? NoteEntry::kHeader : 0);
        for (const NoteMonsTable::MonsData& enemy : table->enemies) {
            if (!enemy.used || enemy.value1 != group.id) {
                continue;
            }
            const StatusData* status = statuses->findByName(enemy.name.text());
            // value4 is the number of a flag that must be set before the enemy is listed at all; 0
            // means no such condition. An enemy without a status row is left out because its name
            // is taken from there.
            if (status == nullptr || !(allOpen || enemy.value4 == 0 || app->checkFlag(enemy.value4))) {
                continue;
            }
            const bool known = notes != nullptr && notes->getInfo(enemy.name.text()) != nullptr && !aliased(enemy);
            // The status row's text4 takes precedence as the display name, and name fills in when
            // text4 is empty.
            const char* display = status->text4.text()[0] != '\0' ? status->text4.text() : status->name.text();
            const NoteListRow keys = buildKeysAt(enemy.value2, 10, enemy.value2);
            (void)addRow(1, known ? display : getSystemText(520), 4, &keys, false, group.id, &enemy);
        }
    }
}

void UIItem_NoteItemList::buildCharacters() {
    KX3App* app = getApp();
    const NoteCharsTable* table = app != nullptr ? app->getTables().noteChars : nullptr;
    if (table == nullptr) {
        return;
    }
    for (const ChapterData& group : table->chapters) {
        if (!group.used) {
            continue;
        }
        if (group.id == kBuildNone) {
            const NoteListRow keys = buildKeysOf(kBuildNone);
            (void)addRow(0, group.name.text(), 1, &keys, false, kBuildNone, &group, NoteEntry::kHeader);
            continue;
        }
        if (!(group.value == 1 || (group.value != 0 && app->checkFlag(group.value)))) {
            continue;
        }
        bool headed = false;
        for (const NoteCharsTable::NoteCharData& character : table->characters) {
            if (!character.used || character.values[1] != group.id) {
                continue;
            }
            // The mapped word decides which record of a character is shown: 0 hides it, bit 0x4000
            // asks for record flag 0x4, otherwise bit 0x2000 asks for 0x2, and with neither bit
            // the record must carry neither flag. For 0x6001 the 0x4000 test comes first, so a
            // record with flags 0x2 is hidden, while 0x2001 shows it. Thus a record with flags 0x2
            // and a plain one for the same character never appear together.
            const std::uint16_t mapped = app->findMappedId(character.values[0]);
            const std::uint16_t flags = character.values[2];
            bool shown = mapped != 0;
            if ((mapped & 0x4000) != 0) {
                shown = shown && (flags & 0x4) != 0;
            } else if ((mapped & 0x2000) != 0) {
                shown = shown && (flags & 0x2) != 0;
            } else {
                shown = shown && (flags & 0x6) == 0;
            }
            if (!shown) {
                continue;
            }
            if (!headed) {
                const NoteListRow keys = buildKeysOf(group.id);
                (void)addRow(0, group.name.text(), 1, &keys, false, kBuildNone, &group);
                headed = true;
            }
            const NoteListRow keys = buildKeysOf(character.values[0]);
            (void)addRow(1, character.name.text(), 5, &keys, false, group.id, &character);
        }
    }
}

// Recipes go straight into the main list with no groups. Those not learned keep their row under
// text 520 with kUndiscovered, so the list has the same length and order whatever the progress.
void UIItem_NoteItemList::buildRecipes() {
    KX3App* app = getApp();
    const NoteCookTable* table = app != nullptr ? app->getTables().noteCook : nullptr;
    if (table == nullptr) {
        return;
    }
    // Work 92 is expanded to a mask and then to the learned bits, so a recipe counts as found when
    // any one of those bits is in its word. markRead repeats this test and must agree with it.
    const std::uint32_t mine = noteRecipeLearnedBits(app->expandWorkMask(static_cast<std::uint32_t>(app->getWork(92))));
    for (const NoteCookTable::CookData& recipe : table->recipes) {
        if (!recipe.used) {
            continue;
        }
        // The summary record has no recipe word of its own, so it counts as found without a
        // lookup; its index must not reach getRecipeWord.
        const bool summary = recipe.recipeIndex == NoteCookTable::kNoRecipeWord;
        const bool found = summary || (app->getRecipeWord(recipe.recipeIndex) & mine) != 0;
        const NoteListRow keys = buildKeysAt(recipe.recipeIndex, 8, recipe.recipeIndex);
        (void)addRow(0, found ? recipe.name.text() : getSystemText(520), 6, &keys, false, kBuildNone, &recipe,
                     static_cast<std::uint16_t>((summary ? NoteEntry::kHeader : 0) | (found ? 0 : NoteEntry::kUndiscovered)));
    }
}

void UIItem_NoteItemList::buildFish() {
    KX3App* app = getApp();
    const NoteFishTable* table = app != nullptr ? app->getTables().noteFish : nullptr;
    if (table == nullptr) {
        return;
    }
    const std::uint32_t mine = noteFishCaughtBits(app->expandWorkMask(static_cast<std::uint32_t>(app->getWork(92))));
    for (const NoteFishTable::FishData& fish : table->fish) {
        if (!fish.used || fish.listed == 0) {
            continue;
        }
        // The entry with the kNotAFish id is the summary row; it counts as found and skips the
        // counter lookup, as the recipe summary does.
        const bool summary = fish.id == NoteFishTable::kNotAFish;
        const bool found = summary || (app->getCounter(fish.id) & mine) != 0;
        const NoteListRow keys = buildKeysOf(fish.id);
        (void)addRow(0, found ? fish.name.text() : getSystemText(520), 7, &keys, false, kBuildNone, &fish,
                     static_cast<std::uint16_t>((summary ? NoteEntry::kHeader : 0) | (found ? 0 : NoteEntry::kUndiscovered)));
    }
}

void UIItem_NoteItemList::buildBooks(bool helpBooks) {
    KX3App* app = getApp();
    const BookPageTable* table = nullptr;
    if (app != nullptr) {
        // The two tables have different types, so both sides are cast to their common base to give
        // the conditional one type.
        table = helpBooks ? static_cast<const BookPageTable*>(app->getTables().noteSynopsis)
                          : static_cast<const BookPageTable*>(app->getTables().noteBook);
    }
    if (table == nullptr) {
        return;
    }
    for (const ChapterData& group : table->chapters) {
        if (!group.used || (group.id != kBuildNone && (group.value & 0x1) == 0)) {
            continue;
        }
        bool headed = false;
        for (const BookData& book : table->books) {
            if (!book.used || book.id != group.id) {
                continue;
            }
            // Help books stay listed once their item has been obtained, while notebook books are
            // listed only as long as the party holds the item.
            const bool held = helpBooks ? app->isItemObtained(book.itemId) : buildPartyHolds(*app, book.itemId) > 0;
            if (!held) {
                continue;
            }
            if (!headed) {
                const NoteListRow keys = buildKeysOf(group.id);
                (void)addRow(0, group.name.text(), 1, &keys, false, kBuildNone, &group);
                headed = true;
            }
            // The item id is the row id, and value2 at byte 32 is the index of the read mark that
            // markRead passes to set_noteflag_book.
            const NoteListRow keys = buildKeysAt(book.itemId, 32, book.value2);
            (void)addRow(1, book.title.text(), helpBooks ? 11 : 9, &keys, false, group.id, &book);
        }
    }
}

void UIItem_NoteItemList::buildHelpTopics() {
    KX3App* app = getApp();
    const NoteHelpTable* table = app != nullptr ? app->getTables().noteHelp : nullptr;
    if (table == nullptr) {
        return;
    }
    for (const ChapterData& group : table->chapters) {
        if (!group.used) {
            continue;
        }
        bool headed = false;
        for (const NoteHelpTable::HelpData& topic : table->helps) {
            if (!topic.used || topic.id != group.id) {
                continue;
            }
            if (!headed) {
                const NoteListRow keys = buildKeysOf(group.id);
                (void)addRow(0, group.name.text(), 1, &keys, false, kBuildNone, &group);
                headed = true;
            }
            // Bit 0 of the help flag means the topic has been found. Topics not found stay in the
            // list as placeholders, so each used chapter with at least one used topic has its row.
            const bool found = (app->getHelpFlag(topic.value1) & 0x1) != 0;
            const NoteListRow keys = buildKeysAt(topic.value1, 2, topic.value1);
            (void)addRow(1, found ? topic.text.text() : getSystemText(520), 10, &keys, false, group.id, &topic,
                         found ? 0 : NoteEntry::kUndiscovered);
        }
    }
}

void UIItem_NoteItemList::buildCards() {
    KX3App* app = getApp();
    const NoteCardTable* table = app != nullptr ? app->getTables().noteCard : nullptr;
    const ItemTable* items = app != nullptr ? app->getTables().item : nullptr;
    if (table == nullptr || items == nullptr) {
        return;
    }
    for (const ChapterData& group : table->chapters) {
        if (!group.used) {
            continue;
        }
        if (group.id == kBuildNone) {
            // Card groups are kind 13 instead of 1; selectByKey accepts either kind as one that
            // can open a group.
            const NoteListRow keys = buildKeysOf(kBuildNone);
            (void)addRow(0, group.name.text(), 13, &keys, false, kBuildNone, &group, NoteEntry::kHeader);
            continue;
        }
        bool headed = false;
        for (const NoteCardTable::CardData& card : table->cards) {
            if (!card.used || card.id != group.id) {
                continue;
            }
            const ItemData* item = items->find(card.value1);
            const std::int32_t index = buildCardIndexOf(*app, card.value1);
            // The index is tested before the cast because -1 would become a huge unsigned record
            // number. A card is listed when its record has bit 0 and the party still holds the
            // item.
            const bool obtained = index >= 0 && (app->getCardRecord(static_cast<std::uint32_t>(index)) & 0x1) != 0;
            if (item == nullptr || !obtained || buildPartyHolds(*app, card.value1) == 0) {
                continue;
            }
            if (!headed) {
                const NoteListRow keys = buildKeysOf(group.id);
                (void)addRow(0, group.name.text(), 13, &keys, false, kBuildNone, &group);
                headed = true;
            }
            const NoteListRow keys = buildKeysAt(card.value1, 2, card.value1);
            (void)addRow(1, item->action.name.text(), 12, &keys, false, group.id, &card);
        }
    }
}

// The order matters: the lists are cleared, tab is set because restoreMainCursor reads its page
// through it, the builder fills the rows, the plates are placed for top 0, and only then is the
// cursor restored, which may scroll.
void UIItem_NoteItemList::buildList(std::int32_t tabIndex) {
    clear();
    tab = static_cast<std::int16_t>(tabIndex);
    visibleRows = kVisibleRows;
    previousTopRow = -1;
    previousSubTopRow = -1;
    if (helpMode == 0) {
        switch (tabIndex) {
        case 0: buildHints(); break;
        case 1: buildQuests(); break;
        case 2: buildEnemies(); break;
        case 3: buildCharacters(); break;
        case 4: buildRecipes(); break;
        case 5: buildFish(); break;
        case 6: buildBooks(false); break;
        default: break;
        }
    } else {
        switch (tabIndex) {
        case 0: buildHelpTopics(); break;
        case 1: buildBooks(true); break;
        case 2: buildCards(); break;
        default: break;
        }
    }
    // Rows stand at their places from the first row on.
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        if (entries[n].plate != nullptr) {
            entries[n].plate->moveTo(0.0f, mainRowY(static_cast<std::int32_t>(n)), 0.0f, 0);
        }
    }
    const KX3App* app = getApp();
    // The help menu starts at its first row; the remembered main cursor is used for the notebook
    // alone.
    if (helpMode != 0 || app == nullptr || tabIndex < 0 || static_cast<std::uint32_t>(tabIndex) >= NoteMemory::kPages) {
        cursorRow = 0;
        topRow = 0;
    } else {
        const NoteMemory::Page& page = app->noteMemory.pages[tabIndex];
        std::int32_t found = -1;
        if (tabIndex == 0) {
            // Both values mean that no hint group is remembered, and the first row is chosen if
            // there is one.
            if (page.entryId == -1 || page.entryId == 0xFFFF) {
                found = entryCount != 0 ? 0 : -1;
            } else {
                for (std::uint32_t n = 0; n < entryCount; ++n) {
                    found = getRowId(&entries[n]) == static_cast<std::uint16_t>(page.entryId) ? static_cast<std::int32_t>(n) : found;
                }
                if (found < 0) {
                    const std::int32_t members = app->getWork(92);
                    // If the remembered group is no longer listed, a work value with exactly one
                    // of the three low bits picks its own group: 1 gives 0, 2 gives 1, 4 gives 2.
                    // For other values, such as 3, nothing is found and the cursor goes to the
                    // first row.
                    const std::uint16_t group = members == 1 ? 0 : members == 2 ? 1 : members == 4 ? 2 : kBuildNone;
                    for (std::uint32_t n = 0; n < entryCount && group != kBuildNone; ++n) {
                        found = getRowId(&entries[n]) == group ? static_cast<std::int32_t>(n) : found;
                    }
                }
            }
        } else if (tabIndex == 4 || tabIndex == 5) {
            for (std::uint32_t n = 0; n < entryCount; ++n) {
                found = getEntryItemId(&entries[n]) == static_cast<std::uint16_t>(page.entryId) ? static_cast<std::int32_t>(n) : found;
            }
        } else {
            // In the remaining tabs the page remembers an entry of the extra list, so the entry is
            // found first and then the main row whose id equals its group. An entry that is gone
            // leaves found at -1.
            for (std::uint32_t n = 0; n < extraCount; ++n) {
                if (getEntryItemId(&extraEntries[n]) != static_cast<std::uint16_t>(page.entryId)) {
                    continue;
                }
                for (std::uint32_t h = 0; h < entryCount; ++h) {
                    found = getRowId(&entries[h]) == extraEntries[n].group ? static_cast<std::int32_t>(h) : found;
                }
            }
        }
        restoreMainCursor(found);
    }
    if (static_cast<std::int32_t>(entryCount) >= visibleRows) {
        scrollBarAnchor.fadeTo(1.0f, 0.2f, 3);
    }
}

void UIItem_NoteItemList::restoreMainCursor(std::int32_t found) {
    const KX3App* app = getApp();
    const NoteMemory::Page* page = app != nullptr && tab >= 0 && static_cast<std::uint32_t>(tab) < NoteMemory::kPages
                                       ? &app->noteMemory.pages[tab]
                                       : nullptr;
    if (found < 0) {
        cursorRow = 0;
        previousTopRow = -1;
        topRow = 0;
        return;
    }
    // The saved pair counts only while it still points at the found row: cursor 3 with top 5
    // stands for row 8. Otherwise row 20 in a window of 12 gives cursor 11 and top 9.
    if (page != nullptr && found == page->cursorRow + page->scrollTop) {
        cursorRow = page->cursorRow;
        topRow = page->scrollTop;
    } else if (found < visibleRows) {
        cursorRow = static_cast<std::int16_t>(found);
        topRow = 0;
    } else {
        cursorRow = static_cast<std::int16_t>(visibleRows - 1);
        topRow = static_cast<std::int16_t>(found - (visibleRows - 1));
    }
    // For top 0 no scroll is needed, as buildList has already placed the plates for it. Otherwise
    // topRow is cleared first so that scrollMain records 0 as the previous top.
    if (topRow != 0) {
        const std::int16_t top = topRow;
        topRow = 0;
        scrollMain(top, true, true);
    }
}

void UIItem_NoteItemList::saveMainPosition(std::int32_t tabIndex) {
    KX3App* app = getApp();
    if (app == nullptr || tabIndex < 0 || static_cast<std::uint32_t>(tabIndex) >= NoteMemory::kPages) {
        return;
    }
    NoteMemory::Page& page = app->noteMemory.pages[tabIndex];
    // A different main row means another group, so the sub cursor no longer applies and goes back
    // to the start. The comparison has to come before the page is overwritten.
    if (page.cursorRow != cursorRow) {
        subCursorRow = 0;
        subTopRow = 0;
        previousSubTopRow = -1;
    }
    page.cursorRow = cursorRow;
    page.scrollTop = topRow;
    // Only recipes and fish have their real entries in the main list. In the other tabs a main row
    // is a group, so entryId is left as it is and not replaced by a group's id.
    if (helpMode == 0 && (tabIndex == 4 || tabIndex == 5)) {
        const std::int32_t at = topRow + cursorRow;
        if (at >= 0 && static_cast<std::uint32_t>(at) < entryCount) {
            page.entryId = getEntryItemId(&entries[at]);
        }
    }
}

// The id comes from selectedEntry and so depends on listMode: it is that of a sub-list row only
// while listMode is not 0. With no row selected, the page keeps its old values.
void UIItem_NoteItemList::saveSubPosition(std::int32_t tabIndex) {
    KX3App* app = getApp();
    const Entry* selected = selectedEntry();
    if (app == nullptr || selected == nullptr || tabIndex < 0 ||
        static_cast<std::uint32_t>(tabIndex) >= NoteMemory::kPages) {
        return;
    }
    NoteMemory::Page& page = app->noteMemory.pages[tabIndex];
    page.subCursor = subCursorRow;
    page.subTop = subTopRow;
    page.entryId = getEntryItemId(selected);
}

const UIItem_NoteItemList::Entry* UIItem_NoteItemList::selectedEntry() const {
    if (listMode == 0) {
        const std::int32_t at = topRow + cursorRow;
        // The selected row is the top row plus the cursor's row in the window. An empty list gives
        // null because 0 is not below a count of 0, so callers must test the result.
        return at >= 0 && static_cast<std::uint32_t>(at) < entryCount ? &entries[at] : nullptr;
    }
    const std::int32_t at = subTopRow + subCursorRow;
    return at >= 0 && static_cast<std::uint32_t>(at) < subCount ? subEntries[at] : nullptr;
}

// Works on the lists as built, so the book tab of the notebook must have been filled first: only
// kind 9 entries are searched. Both the book and its group's row are looked up before anything
// moves, so a missing one returns false with the cursors untouched.
bool UIItem_NoteItemList::selectByKey(std::uint16_t key) {
    const Entry* book = nullptr;
    for (std::uint32_t n = 0; n < extraCount && book == nullptr; ++n) {
        if (extraEntries[n].kind == 9 && getEntryItemId(&extraEntries[n]) == key) {
            book = &extraEntries[n];
        }
    }
    std::int32_t header = -1;
    for (std::uint32_t n = 0; book != nullptr && n < entryCount && header < 0; ++n) {
        if (entries[n].kind == 1 && getRowId(&entries[n]) == book->group) {
            header = static_cast<std::int32_t>(n);
        }
    }
    if (book == nullptr || header < 0) {
        return false;
    }
    cursorRow = static_cast<std::int16_t>(header);
    scrollMain(0, true, true);
    // Opens the group only from an idle main list. If the sub-list is already shown or a switch is
    // running, the search below uses the group that is open now.
    if (transition == 0 && transitionDelay <= 0.0f && listMode == 0) {
        const Entry& selected = entries[header];
        if ((selected.kind == 1 || selected.kind == 13) && getRowId(&selected) != kBuildNone) {
            openGroup(getRowId(&selected));
            if (subCount != 0) {
                listMode = 1;
                // Starts the opening animation; listMode already names the sub-list, so
                // selectedEntry reads from it from here on.
                transition = 1;
            }
        }
    }
    for (std::uint32_t n = 0; n < subCount; ++n) {
        if (subEntries[n]->kind == 9 && getEntryItemId(subEntries[n]) == key) {
            // Replaces the cursor that openGroup restored from memory. If the loop ends without a
            // match, the method returns false although the main cursor has already moved.
            subCursorRow = static_cast<std::int16_t>(n);
            return true;
        }
    }
    return false;
}

// Each kind keeps its marks in a different store, and most cases first repeat the "found" test of
// their builder, so that a placeholder row under the cursor cannot gain a read mark.
void UIItem_NoteItemList::markRead(std::uint8_t bits) {
    KX3App* app = getApp();
    const Entry* selected = selectedEntry();
    if (app == nullptr || selected == nullptr) {
        return;
    }
    const std::uint32_t members = static_cast<std::uint32_t>(app->getWork(92));
    switch (selected->kind) {
    case 4: {
        // The cast depends on buildEnemies, which passes the MonsData record as data for kind 4;
        // another source of kind 4 rows must do the same.
        const auto* enemy = static_cast<const NoteMonsTable::MonsData*>(selected->data);
        const MonsDataInfoManager* notes = app->getMonsDataInfoManager();
        if (enemy == nullptr || notes == nullptr || notes->getInfo(enemy->name.text()) == nullptr) {
            return;
        }
        if (enemy->value2 >= kBuildEnemyNoteWords) {
            Zizuz::logPrintf(1, "error m_battleNoteFlag2 over\n");
            return;
        }
        app->setMonsterNoteBits(enemy->value2, bits);
        return;
    }
    case 5: {
        const std::uint16_t id = getRowId(selected);
        app->setCharacterNoteBits(id, bits);
        // A full table of 128 characters takes no new one: nothing written.
        if (bits != 0 && (app->findMappedId(id) & bits) != bits) {
            Zizuz::logPrintf(1, "UIItem_NoteItemList::markRead no room for character note %d\n", static_cast<int>(id));
            return;
        }
        // Done after the check above, so the bits are cleared only when the read mark was really
        // stored. With listMode 0 they stay.
        if ((bits & 0x2) != 0 && listMode == 1) {
            app->clearCharacterNoteBits(id, kBuildCharacterUnreadBits);
        }
        return;
    }
    case 6: {
        const std::uint16_t id = selected->row != nullptr ? selected->row->at(8) : kBuildNone;
        // The limit of 48 also rejects 0xFFFF, which stands for an entry without keys.
        if (id < 48 && (app->getRecipeWord(id) & noteRecipeLearnedBits(app->expandWorkMask(members))) != 0) {
            // setRecipeWord is given the whole word, so the old value is merged in here; passing
            // the bits alone would drop the learned bits.
            app->setRecipeWord(id, app->getRecipeWord(id) | bits);
        }
        return;
    }
    case 7: {
        const std::uint16_t id = getRowId(selected);
        if (id < 48 && (app->getCounter(id) & noteFishCaughtBits(app->expandWorkMask(members))) != 0) {
            app->setCounterBits(id, bits);
        }
        return;
    }
    case 9:
    case 11: {
        const std::uint16_t index = selected->row != nullptr ? selected->row->at(32) : kBuildNone;
        if (index < 256) {
            app->set_noteflag_book(index, bits);
        }
        return;
    }
    case 10: {
        const std::uint16_t topic = selected->row != nullptr ? selected->row->at(2) : kBuildNone;
        if ((app->getHelpFlag(topic) & 0x1) != 0) {
            buildOrHelpRecord(*app, topic, bits);
        }
        return;
    }
    case 8:
    case 12: {
        // The key at byte 2 is the item id, not the card number, so it is translated through the
        // item table first.
        const std::int32_t card = buildCardIndexOf(*app, selected->row != nullptr ? selected->row->at(2) : kBuildNone);
        if (card >= 0 && (app->getCardRecord(static_cast<std::uint32_t>(card)) & 0x1) != 0) {
            app->setCardRecordBits(static_cast<std::uint32_t>(card), bits);
        }
        return;
    }
    // Group rows (1 and 13), hints (2) and quests (3) have no read mark here and change nothing.
    default: return;
    }
}
