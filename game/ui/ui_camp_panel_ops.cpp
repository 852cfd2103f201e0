// What the camp menu does to its panels when the character, the equipment
// under consideration or a picture changes.
#include <cstdint>

#include "engine/core/array.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_master_quartz_info.h"
#include "game/ui/ui_num.h"

namespace {

bool listHolds(const MagicIdList& list, std::uint16_t id) {
    for (std::uint32_t n = 0; n < list.count(); ++n) {
        if (list[n] == id) {
            return true;
        }
    }
    return false;
}

// Takes one id out of a small list: a slot counts once.
bool takeOneArt(std::uint16_t* ids, std::uint32_t& count, std::uint16_t id) {
    // Only the first match goes, and the last id fills its slot, so order is not kept: taking 5
    // from {5, 7, 9} leaves {9, 7} with a count of 2.
    for (std::uint32_t n = 0; n < count; ++n) {
        if (ids[n] == id) {
            ids[n] = ids[--count];
            return true;
        }
    }
    return false;
}

// The arts an item row grants (none for 9999 or an item without a row), at
// most six.
std::uint32_t grantedArts(const ItemManager& items, std::uint16_t item, std::uint16_t out[6]) {
    const ItemData* row = item != ItemManager::kNoItem ? items.getItemData(item) : nullptr;
    std::uint32_t count = 0;
    if (row != nullptr) {
        // The second bound keeps a longer row from writing past the six places of out.
        for (std::uint32_t n = 0; n < row->arts.count() && count < UIItem_ArtsCatalog::kItemArts; ++n) {
            out[count++] = row->arts[n];
        }
    }
    return count;
}

}  // namespace

void UIItem_CharStatus::setCompareKind(std::int16_t kind) {
    // Other layouts ignore the call entirely, so their subKind stays as it was.
    if (layoutKind != kTall) {
        return;
    }
    subKind = kind;
    // Numbers below index 20 are left alone; only those from 20 up are faded to 0, and slots
    // without a number are skipped.
    for (std::uint32_t n = 20; n < kNumberCount; ++n) {
        if (numbers[n] != nullptr) {
            numbers[n]->fadeTo(0.0f, 0.0f, 0);
        }
    }
}

void UIItem_ArtsCatalog::setCharacter(std::int16_t chara, bool force) {
    // Forcing skips the range check as well as the check for the same character. A forced -1 is
    // stored as it is, and drawEntries then draws nothing, although the list read below is
    // character 0's.
    if (!force && (chara < 0 || chara >= 64 || chara == charId)) {
        return;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    charId = chara;
    (void)arts.reset();
    if (items != nullptr) {
        const MagicIdList& known = items->getArtList(static_cast<std::uint32_t>(chara < 0 ? 0 : chara));
        for (std::uint32_t n = 0; n < known.count(); ++n) {
            Art art;
            art.id = known[n];
            (void)arts.pushBack(art);
        }
    }
    // The rebuilt list carries no marks, so the next previewEquip must run even for the same two
    // items.
    dirty = 1;
}

void UIItem_ArtsCatalog::previewEquip(std::uint16_t outgoing, std::uint16_t incoming) {
    if (dirty == 0 && outgoing == previewOut && incoming == previewIn) {
        return;
    }
    dirty = 0;
    previewOut = outgoing;
    previewIn = incoming;
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr) {
        return;
    }
    const MagicIdList& known = items->getArtList(static_cast<std::uint32_t>(charId < 0 ? 0 : charId));
    std::uint16_t lost[kItemArts];
    std::uint16_t gained[kItemArts];
    // This count is not const because the marking loop below uses the list up as it finds matches.
    std::uint32_t lostCount = grantedArts(*items, outgoing, lost);
    const std::uint32_t gainedCount = grantedArts(*items, incoming, gained);
    // The list after the exchange: the known arts, then what the incoming
    // quartz adds; K: the incoming quartz's arts known already (six at most).
    MagicIdList after;
    // Zero ids are dropped from the copy, so they never reach the displayed list.
    for (std::uint32_t n = 0; n < known.count(); ++n) {
        if (known[n] != 0) {
            (void)after.pushBack(known[n]);
        }
    }
    std::uint16_t kept[kItemArts];
    std::uint32_t keptCount = 0;
    for (std::uint32_t n = 0; n < gainedCount; ++n) {
        const std::uint16_t art = gained[n];
        // Testing against the growing list rather than the known arts means an art the incoming
        // item grants twice is appended once.
        if (art != 0 && !listHolds(after, art)) {
            (void)after.pushBack(art);
        }
        if (listHolds(known, art) && keptCount < kItemArts) {
            kept[keptCount++] = art;
        }
    }
    (void)arts.reset();
    // Example: with 10 and 11 known, an outgoing item granting 10 and 11 and an incoming one
    // granting 11 and 12, the list becomes 10, 11, 12 with states 2, 3 and 1.
    for (std::uint32_t n = 0; n < after.count(); ++n) {
        Art art;
        art.id = after[n];
        // The lost check comes first so that the kept check can override it: an art granted by
        // both items ends as 3, not 2. Each match is used up, so a grant marks one entry.
        if (takeOneArt(lost, lostCount, art.id)) {
            art.state = 2;
        }
        if (takeOneArt(kept, keptCount, art.id)) {
            art.state = 3;
        } else if (art.state == 0 && !listHolds(known, art.id)) {
            art.state = 1;
        }
        (void)arts.pushBack(art);
    }
}

void UIItem_MasterQuartzInfo::findWearers() {
    // Both holders are cleared before the early return, so an empty quartz or a missing item
    // manager leaves no stale character behind.
    charId = -1;
    secondHolder = -1;
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (quartzId == kNoQuartz || items == nullptr) {
        return;
    }
    // The search does not stop at a hit, so the highest matching character index wins. The two
    // lookups are independent: either holder can stay -1 while the other is set.
    for (std::uint32_t chr = 0; chr < ItemManager::kCharacters; ++chr) {
        std::uint32_t slot = 0;
        if (items->findQuartzSlot(chr, quartzId, 0, &slot)) {
            charId = static_cast<std::int16_t>(chr);
        }
        if (items->findQuartzSlot(chr, quartzId, 1, &slot)) {
            secondHolder = static_cast<std::int16_t>(chr);
        }
    }
}

void UIItem_MasterQuartzInfo::setPicture(Zizuz::PRendering::PTexture2D* texture) {
    picture = texture;
    // A null picture sets the fade towards 0 with a zero time, whereas a real one is given 0.1 to
    // reach 1.
    if (texture != nullptr) {
        pictureFade.set(1.0f, 0.1f, 3);
    } else {
        pictureFade.set(0.0f, 0.0f, 0);
    }
}
