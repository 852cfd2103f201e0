// The offer to put a piece of equipment on at once after its purchase: a
// party member picked in the target list (ordinary shops), or in a
// character shop the character of the character list or one picked from the
// target list, with the choice between the two accessory slots.
#include "framework/core/text_helpers.h"
#include "game/field/field_map.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_tgt_list.h"

using namespace ShopUi;

namespace {

constexpr std::uint16_t kSeWeaponOn = 35016;
constexpr std::uint16_t kSeGearOn = 35017;
constexpr std::int32_t kTextCannotEquip = 360;
constexpr std::int32_t kTextRefusedByItem = 374;
// This one canEquip answer gets its own message, text 374; the other refusals share text 360.
constexpr std::int32_t kRefusedByItem = -3;
constexpr std::uint32_t kAccessory1 = 3;
constexpr std::uint32_t kAccessory2 = 4;
// Stands in for a real slot while the player is still picking a character, since offerSlotFor
// settles the slot per character and runs at decide.
constexpr std::uint16_t kAnySlot = 10;
// The character whose battle style falls back when the ordinary shop
// dresses it in equipment without a style variant.
constexpr std::uint16_t kStyleCharacter = 10;
constexpr std::int32_t kUp = 12;
constexpr std::int32_t kRight = 13;
constexpr std::int32_t kDown = 14;
constexpr std::int32_t kLeft = 15;
constexpr std::uint32_t kRepeat = 2;
constexpr std::int32_t kOfferEase = 2;

// Tells updateTargetSelect whether there is a choice of slot to offer, as the two accessory slots
// can stand in for each other.
bool isAccessorySlot(std::uint32_t slot) { return slot == kAccessory1 || slot == kAccessory2; }

}  // namespace

// Picks the slot from the item's category, and for accessories weighs the locks and what the
// character wears. It does not ask whether the item may be worn there; testEquip does that next
// with the slot returned here.
std::uint32_t ShopMenuScreen::offerSlotFor(std::uint16_t character, const ItemData& row) const {
    const std::uint32_t slot = ItemManager::getEquipSlotOfCategory(row.action.category);
    const ItemManager* manager = items();
    if (slot != kAccessory1 || manager == nullptr) {
        return slot;
    }
    const bool locked1 = manager->isEquipSlotLocked(character, kAccessory1);
    const bool locked2 = manager->isEquipSlotLocked(character, kAccessory2);
    // A lock on one accessory slot settles the matter before the worn items are looked at. With
    // both locked the answer is slot 3, which testEquip then refuses because the slot is locked.
    if (locked1 && !locked2) {
        return kAccessory2;
    }
    if (locked2) {
        return kAccessory1;
    }
    const std::uint16_t worn1 = manager->getEquip(character, kAccessory1);
    const std::uint16_t worn2 = manager->getEquip(character, kAccessory2);
    const bool occupied1 = worn1 != ItemManager::kNoItem;
    const bool empty2 = worn2 == ItemManager::kNoItem;
    // The second slot is taken when it already holds this very item, or when it is empty and the
    // first is not. Wearing A and nothing, a bought B goes to slot 4; wearing A and C, it goes to
    // slot 3 and replaces A; wearing B in the first slot, it stays at slot 3.
    if (worn1 != row.action.id && (worn2 == row.action.id || (occupied1 && empty2))) {
        return kAccessory2;
    }
    return kAccessory1;
}

// Returns 1 when the item may go on. Otherwise the refusal sound and message have already been
// given here, so callers simply return and leave the offer open.
std::int32_t ShopMenuScreen::testEquip(std::uint16_t character, const ItemData& row, std::uint32_t slot) {
    ItemManager* manager = items();
    const bool locked = manager == nullptr || manager->isEquipSlotLocked(character, slot);
    // A locked slot counts as answer 0 without canEquip being asked, which also keeps a null
    // manager from being used, and ends in the general text 360.
    const std::int32_t answer = locked ? 0 : manager->canEquip(character, row.action.id, slot, false);
    if (answer != 1) {
        const std::int32_t text = answer == kRefusedByItem ? kTextRefusedByItem : kTextCannotEquip;
        frameworkLog(2, "ShopMenu: item %u refused on character %u in slot %u (%d): text %d\n", row.action.id,
                     character, slot, answer, text);
        playSe(kSeRefused);
        showText(text);
    }
    return answer;
}

// Makes no test of its own: callers must have had 1 from testEquip for the same character, item
// and slot. The status refresh comes last so that it follows both the equipment change and a
// possible style change.
void ShopMenuScreen::putOn(std::uint16_t character, const ItemData& row, std::uint32_t slot, bool styleFallback) {
    KX3App* app = getApp();
    ItemManager* manager = items();
    if (app == nullptr || manager == nullptr) {
        return;
    }
    // Category 195 shares the weapon sound although its slot need not be 0.
    playSe(ItemManager::getEquipSlotOfCategory(row.action.category) == 0 || row.action.category == 195 ? kSeWeaponOn
                                                                                                       : kSeGearOn);
    (void)manager->setEquip(character, row.action.id, slot, false);
    frameworkLog(2, "ShopMenu: item %u put on character %u in slot %u\n", row.action.id, character, slot);
    if (styleFallback && character == kStyleCharacter) {
        FieldMap* map = field();
        // The style drops from 1 to 0 only if the character is on the field map and the item
        // lookup with variant 1 finds nothing. A style other than 1 is left alone.
        if (map != nullptr && map->findChara(kStyleCharacter) != nullptr &&
            manager->getItemData(row.action.id, 1, true) == nullptr && manager->getChrStyle(kStyleCharacter) == 1) {
            manager->setChrStyle(kStyleCharacter, 0);
        }
    }
    app->refreshCharacterStatus(character);
}

// Handles one press per call, by m_targetStep. Step 1 picks a character from the target list; an
// ordinary shop equips at once from there, while a character shop goes on to step 3. Steps 2 and 3
// confirm the item and its slot, step 2 for m_lastCharId and step 3 for the character just picked.
void ShopMenuScreen::updateTargetSelect() {
    UIItem_TgtList* targets = m_uiTargetList;
    const ItemData* row = findItem(cursorItem(m_uiShopItemList));
    // With no list or no item there is nothing to offer, but either button still closes the
    // selection, so the player is not held in it.
    if (targets == nullptr || row == nullptr) {
        if (isActionTriggered(kCancel, 1) || isActionTriggered(kDecide, 1)) {
            endTargetSelect();
        }
        return;
    }
    // The cards compare the bought item with what each character wears.
    setTargetListCompareItem(targets, row->action.id, m_targetStep == 1 ? kAnySlot : m_offerSlot);
    const bool characterShop = m_shopGoods != nullptr && (m_shopGoods->values[0] & kCharacterKind) != 0;
    if (m_targetStep == 1) {
        if (isActionTriggered(kCancel, 1)) {
            playSe(kSeCancel);
            endTargetSelect();
            return;
        }
        if (isActionTriggered(kDecide, 1)) {
            const std::uint16_t character = targets->getSelectedId();
            // The slot is worked out afresh for the character under the cursor, as locks and worn
            // accessories differ between characters.
            const std::uint32_t slot = offerSlotFor(character, *row);
            if (testEquip(character, *row, slot) != 1) {
                return;
            }
            if (!characterShop) {
                putOn(character, *row, slot, true);
                endTargetSelect();
                return;
            }
            // The character shop takes the picked character and lets the
            // slot be chosen.
            playSe(kSeSwitch);
            m_targetCharacter = static_cast<std::int16_t>(character);
            // The accessory choice opens on slot 3 whichever of the two was just tested. Decide in
            // step 3 therefore runs testEquip again for the slot chosen by then.
            m_offerSlot = isAccessorySlot(slot) ? kAccessory1 : slot;
            m_targetStep = 3;
            return;
        }
        if (isActionTriggered(kUp, kRepeat)) {
            targets->cursorUp();
        } else if (isActionTriggered(kDown, kRepeat)) {
            targets->cursorDown();
        } else if (isActionTriggered(kLeft, kRepeat)) {
            targets->cursorLeft();
        } else if (isActionTriggered(kRight, kRepeat)) {
            targets->cursorRight();
        } else {
            return;
        }
        pointCursorAt(targets, kCursorTime, 0.0f, 0.0f, kOfferEase);
        return;
    }
    if (!characterShop || (m_targetStep != 2 && m_targetStep != 3)) {
        return;
    }
    // Forgets the character only when it came from the target list; in step 2 m_lastCharId is
    // kept. Both callers run this before endTargetSelect, while m_targetStep still tells the two
    // cases apart.
    const auto leavePick = [&] {
        if (m_targetStep == 3) {
            m_lastCharId = -1;
            m_targetCharacter = -1;
            playSe(kSeSwitch);
        }
    };
    if (isActionTriggered(kCancel, 1)) {
        playSe(kSeCancel);
        leavePick();
        endTargetSelect();
        return;
    }
    if (isActionTriggered(kDecide, 1)) {
        const auto character = static_cast<std::uint16_t>(m_targetStep == 2 ? m_lastCharId : m_targetCharacter);
        if (testEquip(character, *row, m_offerSlot) != 1) {
            return;
        }
        putOn(character, *row, m_offerSlot, false);
        leavePick();
        endTargetSelect();
        return;
    }
    if (!isAccessorySlot(m_offerSlot)) {
        return;
    }
    std::uint32_t next = m_offerSlot;
    // Up and down swap the two slots, while right goes to slot 4 and left to slot 3 wherever the
    // choice stands. Left on slot 3 thus changes nothing but still plays the cursor sound.
    if (isActionTriggered(kUp, kRepeat) || isActionTriggered(kDown, kRepeat)) {
        next = m_offerSlot == kAccessory1 ? kAccessory2 : kAccessory1;
    } else if (isActionTriggered(kRight, kRepeat)) {
        next = kAccessory2;
    } else if (isActionTriggered(kLeft, kRepeat)) {
        next = kAccessory1;
    } else {
        return;
    }
    playSe(kSeCursor);
    m_offerSlot = next;
}
