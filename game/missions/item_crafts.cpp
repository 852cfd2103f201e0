// Crafts, arts, S-crafts and brave orders: the lists the item area keeps
// per character, how entries are learned, replaced by stronger tiers,
// sorted and removed, and the repair of an S-craft registration.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/missions/magic_row_fields.h"
#include "game/tables/magic_table.h"

namespace {

// Serves both as the empty S-craft registration and as the answer of addCraftToList when nothing
// was added.
constexpr std::uint16_t kNoMagic = 0xFFFF;
// While this flag is set, addCraft teaches nothing by level.
constexpr std::uint16_t kNoLevelFlag = 792;
constexpr std::uint16_t kFirstLearnable = 2000;
constexpr std::uint16_t kLastLearnable = 9999;

bool contains(const MagicIdList& list, std::uint16_t id) {
    for (std::uint16_t held : list) {
        if (held == id) {
            return true;
        }
    }
    return false;
}

// The tier step of a kind: crafts 10 ids apart, S-crafts 5.
bool isStrongerTier(std::uint8_t kind, std::uint16_t candidate, std::uint16_t held) {
    // With kind 31, 2005 is stronger than 2000 but 2010 is not, being two steps away. For other
    // kinds, 2010 and 2020 both beat 2000. The sums are taken as int, so an id near 65535 does not
    // wrap.
    if (kind == 31) {
        return candidate == held + 5;
    }
    return candidate == held + 10 || candidate == held + 20;
}

// The list rebuilt without the entries the test names; at most one when
// onlyFirst is set.
template <class T, class Test>
void dropEntries(Zizuz::PArray<T>& list, Test drop, bool onlyFirst) {
    // Entries that stay are copied in their old order, and the list is written back only if
    // something was dropped. With onlyFirst, the test is no longer called after its first hit.
    Zizuz::PArray<T> kept;
    bool dropped = false;
    for (const T& entry : list) {
        if ((!onlyFirst || !dropped) && drop(entry)) {
            dropped = true;
            continue;
        }
        (void)kept.pushBack(entry);
    }
    if (dropped) {
        (void)list.assign(kept);
    }
}

void logFullBraveOrders(std::uint32_t character, std::uint16_t id) {
    frameworkLog(6, "これ以上ブレイブオーダーを入手できません。chrid:%d magicId:%d", static_cast<int>(character),
                 static_cast<int>(id));
}

}  // namespace

// Null means either no row or no magic table, so a caller that checks the row has covered both.
const MagicRow* ItemManager::findMagic(std::uint16_t id) const {
    const MagicTable* table = m_app.getTables().magic;
    return table != nullptr ? table->find(id, 0, 0xFFFF) : nullptr;
}

// Returns the id if it was appended or took the place of a lower tier, and 0xFFFF if the list is
// unchanged. The craft must belong to the character, be of a craft kind and have a learn level
// other than -1. Sorting is left to the caller, and the S-craft registration is not touched.
std::uint16_t ItemManager::addCraftToList(std::uint32_t character, std::uint16_t id, MagicIdList& list,
                                          bool keepLower) const {
    if (character >= kCharacters || m_app.getTables().magic == nullptr || contains(list, id)) {
        return kNoMagic;
    }
    const MagicRow* row = findMagic(id);
    if (row == nullptr || MagicFields::learnLevel(*row) == -1 || MagicFields::owner(*row) != character ||
        !MagicFields::isCraftKind(MagicFields::kind(*row))) {
        return kNoMagic;
    }
    const std::uint8_t kind = MagicFields::kind(*row);
    // Only entries of the same kind are compared. If 2010 is held, 2020 overwrites it in place; if
    // 2020 is held, 2010 is refused. The first related entry decides and ends the search. With
    // keepLower the loop does not run, so the tiers stand side by side.
    for (std::uint32_t n = 0; !keepLower && n < list.count(); ++n) {
        const MagicRow* held = findMagic(list[n]);
        if (held == nullptr || MagicFields::kind(*held) != kind) {
            continue;
        }
        if (isStrongerTier(kind, id, list[n])) {
            list[n] = id;
            return id;
        }
        if (isStrongerTier(kind, list[n], id)) {
            return kNoMagic;
        }
    }
    return list.pushBack(id) == Zizuz::ZE_RESULT_NO_ERROR ? id : kNoMagic;
}

void ItemManager::learnCraft(std::uint32_t character, std::uint16_t id, bool keepLower) {
    if (character >= kCharacters) {
        return;
    }
    (void)addCraftToList(character, id, m_area.crafts[character], keepLower);
    // Sorted even when nothing was added, so the list leaves here in order either way.
    sortCraftList(m_area.crafts[character]);
}

// Teaches every craft whose learn level the character has reached and reports the new ones in out,
// which may be null. Rows are taken in table order, so out can name a craft that a stronger tier
// replaced later in the same call: with 2010 and then 2020 both due, out holds both and the list
// only 2020. The list is not sorted here.
void ItemManager::addCraft(std::uint32_t character, std::uint32_t level, MagicIdList* out) {
    if (character >= kCharacters) {
        return;
    }
    // Emptied before the table and flag checks, so a call that teaches nothing returns an empty
    // list. With a character out of range, out keeps its old content.
    if (out != nullptr) {
        out->reset();
    }
    const MagicTable* table = m_app.getTables().magic;
    if (table == nullptr || m_app.checkFlag(kNoLevelFlag)) {
        return;
    }
    for (const MagicRow& row : table->magicRows) {
        // Levels of 0 and below are never learned by level. They are ruled out before the cast,
        // which would turn -1 into a huge unsigned number.
        const std::int16_t learn = MagicFields::learnLevel(row);
        if (!row.used || MagicFields::owner(row) != character || learn <= 0 ||
            static_cast<std::uint32_t>(learn) > level || !MagicFields::isCraftKind(MagicFields::kind(row))) {
            continue;
        }
        if (addCraftToList(character, row.action.id, m_area.crafts[character], false) == kNoMagic) {
            continue;
        }
        frameworkLog(2, "addCraft %s %d\n", row.action.name.text(), static_cast<int>(learn));
        if (out != nullptr) {
            (void)out->pushBack(row.action.id);
        }
    }
}

void ItemManager::collectLearnable(Zizuz::PArray<std::uint16_t>& out, bool (*kindTest)(std::uint8_t)) const {
    // The ids 2000-9999 that have a row of the kinds, ascending and once each:
    // walking these is walking the id range without a lookup per id.
    out.reset();
    const MagicTable* table = m_app.getTables().magic;
    if (table == nullptr) {
        return;
    }
    for (const MagicRow& row : table->magicRows) {
        const std::uint16_t id = row.action.id;
        // The contains test is needed because several rows may carry the same id.
        if (row.used && id >= kFirstLearnable && id <= kLastLearnable && kindTest(MagicFields::kind(row)) &&
            !contains(out, id)) {
            (void)out.pushBack(id);
        }
    }
    // Table order is not relied on: callers get lower ids, and with them lower tiers, first.
    std::sort(out.begin(), out.end());
}

// Offers every learnable craft to addCraftToList, which turns away those of other characters. As
// ids come in ascending order, a stronger tier arrives after the lower one and replaces it, unless
// keepLower is set.
void ItemManager::learnAllCrafts(std::uint32_t character, bool keepLower) {
    if (character >= kCharacters) {
        return;
    }
    Zizuz::PArray<std::uint16_t> ids;
    collectLearnable(ids, MagicFields::isCraftKind);
    MagicIdList& list = m_area.crafts[character];
    for (std::uint16_t id : ids) {
        (void)addCraftToList(character, id, list, keepLower);
        sortCraftList(list);
        const MagicRow* row = findMagic(id);
        // Registers the first S-craft found only if none is registered yet. The list is asked
        // instead of the result of addCraftToList, which is 0xFFFF for a craft already held.
        if (m_area.sCraft[character] == kNoMagic && row != nullptr && MagicFields::kind(*row) == 31 &&
            MagicFields::owner(*row) == character && contains(list, id)) {
            m_area.sCraft[character] = id;
        }
    }
}

// Checks that the registered S-craft has a row, belongs to the character and is of kind 31, and
// otherwise picks another from the craft list. Character 0xFFFF repairs every character in turn.
void ItemManager::repairSCraft(std::uint32_t character) {
    if (character == 0xFFFF) {
        for (std::uint32_t chr = 0; chr < kCharacters; ++chr) {
            repairSCraft(chr);
        }
        return;
    }
    // An empty registration counts as valid and is not filled in.
    if (character >= kCharacters || m_area.sCraft[character] == kNoMagic) {
        return;
    }
    const MagicRow* row = findMagic(m_area.sCraft[character]);
    if (row != nullptr && MagicFields::owner(*row) == character && MagicFields::kind(*row) == 31) {
        return;
    }
    // Emptied first, so that the loop can accept any first candidate and the registration stays
    // empty if there is none.
    m_area.sCraft[character] = kNoMagic;
    const MagicIdList& list = m_area.crafts[character];
    for (std::uint32_t n = 0; n < list.count(); ++n) {
        const std::uint16_t id = list[n];
        const MagicRow* craft = findMagic(id);
        // Only an id above the one chosen so far passes, so the highest S-craft held wins: with
        // 2005 and 2010 held, 2005 is set first and then 2010, and each choice is logged.
        if (craft == nullptr || MagicFields::owner(*craft) != character || MagicFields::kind(*craft) != 31 ||
            (m_area.sCraft[character] != kNoMagic && id <= m_area.sCraft[character])) {
            continue;
        }
        selectSCraft(character, id);
        frameworkLog(2, "Ｓクラフト登録が異常なため自動設定 chrId[%d] craftNo[%d]\n", static_cast<int>(character),
                     static_cast<int>(id));
    }
}

void ItemManager::clearCrafts(std::uint32_t character) {
    if (character < kCharacters) {
        m_area.crafts[character].reset();
        // Cleared along with the list, because selectSCraft only registers crafts that the list
        // holds.
        m_area.sCraft[character] = kNoMagic;
    }
}

void ItemManager::clearSCraft(std::uint32_t character) {
    if (character < kCharacters) {
        m_area.sCraft[character] = kNoMagic;
    }
}

// Registers an S-craft only if the character owns it and holds it in the craft list; otherwise the
// earlier registration stays without any message.
void ItemManager::selectSCraft(std::uint32_t character, std::uint16_t id) {
    if (character >= kCharacters) {
        return;
    }
    const MagicRow* row = findMagic(id);
    if (row != nullptr && MagicFields::owner(*row) == character && MagicFields::kind(*row) == 31 &&
        contains(m_area.crafts[character], id)) {
        m_area.sCraft[character] = id;
    }
}

bool ItemManager::hasCraft(std::uint32_t character, std::uint16_t id) const {
    return character < kCharacters && contains(m_area.crafts[character], id);
}

// Unlike crafts, arts are not tied to an owner, a learn level or a tier: any row of an art kind is
// appended once.
void ItemManager::addArt(std::uint32_t character, std::uint16_t id) {
    if (character >= kCharacters || m_app.getTables().magic == nullptr || contains(m_area.arts[character], id)) {
        return;
    }
    const MagicRow* row = findMagic(id);
    if (row != nullptr && MagicFields::isArtKind(MagicFields::kind(*row))) {
        (void)m_area.arts[character].pushBack(id);
    }
}

void ItemManager::addAllArts(std::uint32_t character) {
    // Ids in this range without a row, or with one of another kind, are turned away by addArt.
    for (std::uint16_t id = 20; id <= 145; ++id) {
        addArt(character, id);
    }
}

void ItemManager::clearArts(std::uint32_t character) {
    if (character < kCharacters) {
        m_area.arts[character].reset();
    }
}

// Character 0xFFFF matches any holder and gives the first entry with the id. The pointer leads
// into the list itself, so don't keep it across a call that adds, sorts or removes orders.
BraveOrder* ItemManager::findBraveOrder(std::uint32_t character, std::uint16_t id) {
    for (BraveOrder& entry : m_area.braveOrders) {
        if (entry.magicId == id && (character == 0xFFFF || entry.chrId == character)) {
            return &entry;
        }
    }
    return nullptr;
}

// Checks the row but neither the capacity nor duplicates, which callers must do first. A learn
// level of -1 bars the order unless force is set; force does not lift the owner and kind tests.
bool ItemManager::appendBraveOrder(std::uint32_t character, std::uint16_t id, bool force) {
    const MagicRow* row = findMagic(id);
    if (row == nullptr || MagicFields::owner(*row) != character || MagicFields::kind(*row) != 32 ||
        (MagicFields::learnLevel(*row) == -1 && !force)) {
        return false;
    }
    BraveOrder entry;
    entry.magicId = id;
    entry.chrId = static_cast<std::uint16_t>(character);
    if (m_area.braveOrders.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    sortBraveOrders();
    return true;
}

BraveOrder* ItemManager::addBraveOrder(std::uint32_t character, std::uint16_t id, bool force) {
    // The capacity comes before the search, so a full list answers null even for an order already
    // held.
    if (m_area.braveOrders.count() >= ItemArea::kBraveOrderCapacity) {
        logFullBraveOrders(character, id);
        return nullptr;
    }
    if (BraveOrder* held = findBraveOrder(character, id)) {
        return held;
    }
    // Searched for again because appendBraveOrder sorts the list, and the new entry need not be
    // the last one any more.
    return appendBraveOrder(character, id, force) ? findBraveOrder(character, id) : nullptr;
}

// Tries every id of kind 32 for one character, or for all of them with 0xFFFF. The ids are
// collected once and reused, and appendBraveOrder refuses each pair whose character is not the
// owner.
void ItemManager::addAllBraveOrders(std::uint32_t character, bool force) {
    Zizuz::PArray<std::uint16_t> ids;
    collectLearnable(ids, [](std::uint8_t kind) { return kind == 32; });
    const std::uint32_t first = character == 0xFFFF ? 0 : character;
    const std::uint32_t last = character == 0xFFFF ? kCharacters - 1 : character;
    for (std::uint32_t chr = first; chr <= last && chr < kCharacters; ++chr) {
        for (std::uint16_t id : ids) {
            // A full list refuses everything after it: one line says so,
            // instead of one for every pair still to come.
            if (m_area.braveOrders.count() >= ItemArea::kBraveOrderCapacity) {
                logFullBraveOrders(chr, id);
                return;
            }
            // Needed here because appendBraveOrder would add a second entry for the same pair.
            if (findBraveOrder(chr, id) != nullptr) {
                continue;
            }
            (void)appendBraveOrder(chr, id, force);
        }
    }
}

// Fills out with copies, in list order, of the character's orders whose row has sub-kind 6;
// changing them does not change the item area. 0xFFFF is not a wildcard here.
void ItemManager::getBraveOrderList(Zizuz::PArray<BraveOrder>& out, std::uint32_t character) const {
    out.reset();
    for (const BraveOrder& entry : m_area.braveOrders) {
        const MagicRow* row = entry.chrId == character ? findMagic(entry.magicId) : nullptr;
        if (row != nullptr && MagicFields::subKind(*row) == 6) {
            (void)out.pushBack(entry);
        }
    }
}

// Character 0xFFFF removes the orders of everyone.
void ItemManager::removeBraveOrdersOf(std::uint32_t character) {
    dropEntries(m_area.braveOrders,
                [character](const BraveOrder& entry) { return character == 0xFFFF || entry.chrId == character; },
                false);
}

// Takes out at most one entry and needs the exact character; 0xFFFF does not stand for all here.
void ItemManager::removeBraveOrder(std::uint32_t character, std::uint16_t id) {
    dropEntries(m_area.braveOrders,
                [character, id](const BraveOrder& entry) { return entry.chrId == character && entry.magicId == id; },
                true);
}

// One removal is enough, since the functions that add to these lists refuse an id already held.
void ItemManager::removeMagicId(std::uint16_t id, MagicIdList& list) {
    dropEntries(list, [id](std::uint16_t held) { return held == id; }, true);
}

void ItemManager::removeArt(std::uint32_t character, std::uint16_t id) {
    if (character < kCharacters) {
        removeMagicId(id, m_area.arts[character]);
    }
}

// Only the list changes; the S-craft registration keeps its value.
void ItemManager::removeCraft(std::uint32_t character, std::uint16_t id) {
    if (character < kCharacters) {
        removeMagicId(id, m_area.crafts[character]);
        sortCraftList(m_area.crafts[character]);
    }
}

// A reference has to refer to some list, so a character out of range gets that of character 0.
// Callers that must tell the two apart check the range themselves.
const MagicIdList& ItemManager::getCraftList(std::uint32_t character) const {
    return m_area.crafts[character < kCharacters ? character : 0];
}

const MagicIdList& ItemManager::getArtList(std::uint32_t character) const {
    return m_area.arts[character < kCharacters ? character : 0];
}

std::uint16_t ItemManager::getSCraft(std::uint32_t character) const {
    return character < kCharacters ? m_area.sCraft[character] : kNoMagic;
}

// A character out of range gives 0, the same value a reset leaves for a real one.
std::uint16_t ItemManager::getChrStyle(std::uint32_t character) const {
    return character < kCharacters ? m_area.battleStyle[character] : 0;
}
