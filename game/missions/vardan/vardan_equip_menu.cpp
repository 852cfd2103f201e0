// The giant-robot equipment screen: its slots, the item list, the preview
// of the highlighted item and its drawing.
#include "game/missions/vardan/vardan_equip_menu.h"
#include "game/draw/play_time_phase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/app/viewer_progress.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/character_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

using Zizuz::PRendering::PTexture2D;

constexpr const char* kEquipTexture = "I_VARDAN_MENU";
// Stands for an empty equipment slot, both when the slot is read and when the preview empties it.
constexpr std::uint16_t kNoItem = 9999;
// The list entry's new mark.
constexpr std::uint32_t kNewEntryFlag = 0x10000000;
// Sound ids, all played through playSe.
constexpr std::int32_t kEquipSeDecide = 35002;
constexpr std::int32_t kEquipSeCancel = 35003;
constexpr std::int32_t kEquipSeRefused = 35004;
constexpr std::int32_t kEquipSeCursor = 35005;
constexpr std::int32_t kSeEquipped = 35007;
constexpr std::int32_t kTextEmptySlot = 141;
constexpr std::int32_t kEmptySlotIcon = 55;
// The list rests at kListX; kListAway, 450 further right, is where it slides in from and out to
// while fading.
constexpr float kListX = 900.0f, kListAway = 1350.0f, kListY = 526.0f;
// The turning ring of the corners ("I_WHEEL").
constexpr std::uint32_t kEquipWheelImage = 14;

// Pieces of the screen's texture.
constexpr float kCardBackU = 0.0f, kCardBackV = 0.0f;
// Each pair is the top left texel of a piece; its size is given where it is drawn.
constexpr float kPlateU = 0.0f, kPlateV = 356.0f;
constexpr float kHighlightU = 536.0f, kHighlightV = 356.0f;
constexpr float kEquipSlotLabelU = 832.0f, kEquipSlotLabelV = 444.0f;
constexpr float kBadgeU = 1072.0f, kBadgeV = 356.0f;
constexpr float kTitleU = 1072.0f, kTitleV = 508.0f;
constexpr float kEquipBarU = 0.0f, kEquipBarV = 1216.0f;

PTexture2D* equipSheet(TextureEntry* entry) { return entry != nullptr ? entry->texture : nullptr; }

// The same width and height serve for the screen and the texture, so a piece is drawn texel for
// pixel in the menu's coordinates, without scaling.
void sheetQuad(PTexture2D* tex, float x, float y, float w, float h, float u, float v, const float* colour) {
    drawTexelQuad(tex, x, y, w, h, u, v, w, h, colour, nullptr);
}

}  // namespace

// Covers a menu destroyed while still open; the texture would otherwise stay loaded.
VardanEquipMenu::~VardanEquipMenu() { close(); }

void VardanEquipMenu::playSe(std::int32_t id) const {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false);
    }
}

// The order matters: the working list has to be filled before the statuses and the card width are
// taken from it, and state and slotCursor set before placeCursor reads them. Without an app
// nothing is touched, not even an earlier opening.
void VardanEquipMenu::open(bool flagA, bool flagB) {
    (void)flagA;
    (void)flagB;
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // Opening again first lets go of the widgets and the texture of the last opening, whose
    // pointers are overwritten below.
    close();
    menuTexture = app->getTextureMgr().loadTexture(kEquipTexture, nullptr, 0, -1);
    working.clear();
    // The party comes before the extra members, and this order is also that of the cards and of
    // statusCache.
    for (const KX3App::VardanList* source : {&app->getVardanParty(), &app->getVardanPartyExtra()}) {
        // The stored count is held to the record capacity, so a larger one cannot lead the loop
        // past the array.
        const std::uint32_t count = std::min(source->count, KX3App::kVardanRecordCapacity);
        for (std::uint32_t n = 0; n < count; ++n) {
            // Records whose pilot number is outside the character range are left out and get no
            // card.
            if (source->records[n].pilot < KX3App::kCharacterCount) {
                working.push_back(source->records[n]);
            }
        }
    }
    PTexture2D* window = UIServices::systemTexture(UIServices::kImageWindow1);
    // Made at its away position and hidden. A hidden list does not count as moving in update, so
    // it does not hold up input before its first use.
    list = UIItem_List::create(nullptr, 420.0f, 300.0f, 36, 36, 36, 36, 0, 0, kListAway, kListY, window, nullptr, 0.0f);
    if (list != nullptr) {
        list->menu.rowHeight = 36;
        list->hide();
    }
    cursorSprite = UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, window, 0.0f);
    if (cursorSprite != nullptr) {
        cursorSprite->setWave(12.0f, 0.0f, 0.65f, true, 3);
        cursorSprite->fadeTo(1.0f, 0.5f, 0);
    }
    PTexture2D* wheel = UIServices::systemTexture(kEquipWheelImage);
    // Two rings turning opposite ways, one centred on the top left corner of the 1920 by 1080
    // screen and one on the bottom right.
    for (std::uint32_t n = 0; n < 2; ++n) {
        wheels[n] = new UIItem_WheelTrim();
        wheels[n]->setData(nullptr, wheel, n == 0 ? -0.1f : 0.1f, 0, 0, 512, 512, 1.0f, 256, 256);
        wheels[n]->moveTo(n == 0 ? 0.0f : 1920.0f, n == 0 ? 0.0f : 1080.0f, 0.0f, 0);
    }
    fade.set(1.0f, 0.25f, 0);
    // The zero duration sets the starting value; the next call then runs from -128 to 0. The title
    // and the bottom bar both follow this one value.
    slide.set(-128.0f, 0.0f, 0);
    slide.set(0.0f, 0.2f, 2);
    state = kOpening;
    slotCursor = 0;
    PTexture2D* digits = UIServices::systemTexture(UIServices::kImageIcons);
    for (std::uint32_t j = 0; j < VardanCard::kStatCount; ++j) {
        // One number per stat, placed for a card at x 0; render shifts the same numbers to each
        // card in turn.
        deltas[j] = UIItem_Num::create(nullptr, 0.0f, 0.0f, 20.0f, 28.0f, 16.0f, 2, VardanCard::kStatX[j] + 6.0f,
                                       VardanCard::kStatY[j] + 146.0f, digits, 0.0f);
        if (deltas[j] != nullptr) {
            deltas[j]->setText("  -");
        }
    }
    app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
    refreshStatus();
    cardWidth = VardanCard::cardWidth(static_cast<std::uint32_t>(working.size()));
    placeCursor(0.0f);
}

// Clearing menuTexture keeps a second call from releasing it twice, which matters as both open and
// the destructor come through here. state is left alone.
void VardanEquipMenu::close() {
    deleteItem(cursorSprite);
    deleteItem(list);
    deleteItem(wheels[0]);
    deleteItem(wheels[1]);
    for (UIItem_Num*& number : deltas) {
        deleteItem(number);
    }
    if (menuTexture != nullptr) {
        if (KX3App* app = getApp()) {
            app->getTextureMgr().releaseTexture(menuTexture);
        }
        menuTexture = nullptr;
    }
}

// Packs both cursors in one number: slot 1 with list row 3 gives 259. The row is 0 unless the item
// list is open, and its low eight bits are kept.
std::int32_t VardanEquipMenu::getScreenCursor() const {
    const std::int32_t row = list != nullptr && state == kItems ? list->menu.getCursorIndex() : 0;
    return slotCursor << 8 | (row & 0xFF);
}

// Has to be called after each change of equipment, since the cards are drawn from this cache and
// not from the live status. statusCache[i] belongs to working[i].
void VardanEquipMenu::refreshStatus() {
    const KX3App* app = getApp();
    for (std::int32_t i = 0; i < shownCards() && app != nullptr; ++i) {
        app->getVardanUnitStatus(&statusCache[i], working[i].pilot);
    }
}

void VardanEquipMenu::fillList() {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (list == nullptr || items == nullptr) {
        return;
    }
    list->menu.clearItems();
    // Row 0 is the entry that empties the slot, told by its value of -1. The other entries carry
    // their item id as value, so a row number is not an inventory index.
    list->menu.addItem(VardanCard::menuText(kTextEmptySlot), -1, 0, 0);
    const ItemList& inventory = items->area().partyItems;
    for (std::uint32_t n = 0; n < inventory.count(); ++n) {
        const ItemStack& stack = inventory[n];
        // A stack with count 0 is never looked up; it gives null and is skipped together with
        // unknown items.
        const ItemData* row = stack.count != 0 ? items->getItemData(stack.itemId, 0, true) : nullptr;
        if (row == nullptr || (row->action.flags & ItemRow::kNoVardanListFlag) != 0 ||
            ItemRow::category(*row) != kEquipCategory) {
            continue;
        }
        list->menu.addItem(row->action.name.text(), stack.itemId, 0, 0);
    }
}

// Clears the mark in two places: the saved bit, so that the item stays seen, and the entry's own
// flag, so that the open list agrees without being filled again. The selected entry is handed out
// as const, hence the cast.
void VardanEquipMenu::markSeen(KX3App& app) {
    ListMenuEntry* entry = list != nullptr ? const_cast<ListMenuEntry*>(list->getSelectedEntry()) : nullptr;
    if (entry == nullptr) {
        return;
    }
    // The item's seen bit of the system data (the emptying entry has none).
    if (entry->value >= 0) {
        ViewerProgress(app.getSystemSaveData()).markItemSeen(static_cast<std::uint32_t>(entry->value));
    }
    entry->flags &= ~kNewEntryFlag;
}

// In the item list this is the highlighted entry, in the other states what the current slot holds.
// The emptying entry gives kNoItem.
std::uint16_t VardanEquipMenu::shownItem() const {
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (state == kItems && list != nullptr) {
        const ListMenuEntry* entry = list->getSelectedEntry();
        return entry != nullptr && entry->value >= 0 ? static_cast<std::uint16_t>(entry->value) : kNoItem;
    }
    return items != nullptr ? items->getVardanEquip(static_cast<std::uint32_t>(slotCursor)) : kNoItem;
}

// Runs on each update and finds the change by trying: the highlighted item is put into the slot,
// the status computed, and the old item put back. When the list is not open, trial stays equal to
// base and the differences are 0.
void VardanEquipMenu::updatePreview() {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr) {
        return;
    }
    CharacterStatus base;
    CharacterStatus trial;
    app->getVardanUnitStatus(&base, 0);
    trial = base;
    const ListMenuEntry* entry = state == kItems && list != nullptr ? list->getSelectedEntry() : nullptr;
    if (entry != nullptr) {
        const auto slot = static_cast<std::uint32_t>(slotCursor);
        const std::uint16_t kept = items->getVardanEquip(slot);
        // Nothing may return between this write and the one that restores kept, or the tried item
        // would stay equipped.
        items->setVardanEquipRaw(slot, entry->value >= 0 ? static_cast<std::uint16_t>(entry->value) : kNoItem);
        app->getVardanUnitStatus(&trial, 0);
        items->setVardanEquipRaw(slot, kept);
    }
    std::int32_t before[VardanCard::kStatCount];
    std::int32_t after[VardanCard::kStatCount];
    VardanCard::statValues(base, before);
    VardanCard::statValues(trial, after);
    for (std::uint32_t j = 0; j < VardanCard::kStatCount; ++j) {
        // The first stat is given 0 whatever the item changes. For the others 120 before and 135
        // after show as 15.
        VardanCard::showDelta(deltas[j], j == 0 ? 0 : after[j] - before[j]);
    }
}

// Which cursor is followed depends on state, so callers set state first. A duration of 0 jumps
// there.
void VardanEquipMenu::placeCursor(float duration) {
    if (cursorSprite == nullptr) {
        return;
    }
    if (state == kItems && list != nullptr) {
        const UIItem::Vector2 at = list->getCursorPosition();
        cursorSprite->moveTo(at.getX() - 93.0f, at.getY() - 34.0f, duration, 2);
        return;
    }
    const float slot = static_cast<float>(slotCursor);
    // Follows the slanted plates drawn in render: slot 1 gives 163, 662, which is 69 left of and
    // 10 below its plate's corner at 232, 652.
    cursorSprite->moveTo(44.0f * slot + 119.0f, 92.0f * slot + 570.0f, duration, 2);
}

// The list is faded out, not hidden, so update sees it moving and takes no input until the slide
// ends.
void VardanEquipMenu::listLeaves() {
    if (list != nullptr) {
        // Puts the list at its resting place first, so the slide starts there wherever it was.
        list->moveTo(kListX, kListY, 0.0f, 0);
        list->moveTo(kListAway, kListY, 0.125f, 3);
        list->fadeTo(0.0f, 0.125f, 3);
    }
    // Set before placeCursor, which would otherwise still aim at the leaving list.
    state = kSlots;
    placeCursor(0.075f);
}

void VardanEquipMenu::update(float dt) {
    (void)slide.update(dt);
    for (UIItem_WheelTrim* wheel : wheels) {
        if (wheel != nullptr) {
            (void)wheel->update(dt);
        }
    }
    (void)fade.update(dt);
    // Comes before the input below, so a cursor moved in this update changes the stat differences
    // on the next one.
    updatePreview();
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // While the visible list slides, the whole switch is skipped: keys pressed then are not
    // handled, but the animations go on.
    const bool listMoving = list != nullptr && (list->getFlags() & UIItem::kHidden) == 0 && UIItem::isAnimating(list);
    if (app != nullptr && items != nullptr && !listMoving) {
        const auto slot = static_cast<std::uint32_t>(slotCursor);
        switch (state) {
            case kOpening:
                if (!fade.isRunning()) {
                    state = kSlots;
                }
                break;
            case kSlots:
                // Cancel is tested before decide and wins if both arrive together.
                if (app->checkAction(1001, 1)) {
                    playSe(kEquipSeCancel);
                    fade.set(0.0f, 0.25f, 0);
                    if (cursorSprite != nullptr) {
                        cursorSprite->fadeTo(0.0f, 0.25f, 0);
                    }
                    // The menu stays in kClosing, still drawn, until the fade has run out; render
                    // stops at kClosed.
                    state = kClosing;
                } else if (app->checkAction(1000, 1)) {
                    playSe(kEquipSeDecide);
                    // The entries have to be in place before openList and setCursor work on them.
                    fillList();
                    if (list != nullptr) {
                        list->menu.openList(0, 0, 0, true, 8, true);
                        list->setCursor(0, 0);
                        list->show();
                        // Each pair sets the start with a zero duration, then runs to the goal:
                        // the place from kListAway to kListX, the alpha from 0 to 1.
                        list->moveTo(kListAway, kListY, 0.0f, 0);
                        list->moveTo(kListX, kListY, 0.125f, 3);
                        list->fadeTo(0.0f, 0.0f, 0);
                        list->fadeTo(1.0f, 0.125f, 3);
                    }
                    state = kItems;
                    placeCursor(0.075f);
                } else if (app->isPadAction(12, 2, true) || app->isPadAction(14, 2, true)) {
                    const bool up = app->isPadAction(12, 0, true);
                    playSe(kEquipSeCursor);
                    // Going up adds kSlotCount - 1 instead of taking 1 away, because the remainder
                    // of a negative number would be negative. Up from slot 0 thus gives the last
                    // slot, and down from the last gives slot 0.
                    slotCursor = static_cast<std::int16_t>((slotCursor + (up ? kSlotCount - 1 : 1)) % kSlotCount);
                    placeCursor(0.075f);
                }
                break;
            case kItems:
                if (app->checkAction(1001, 1)) {
                    playSe(kEquipSeCancel);
                    // Leaving the list also counts the highlighted item as seen, though nothing
                    // was equipped.
                    markSeen(*app);
                    listLeaves();
                } else if (app->checkAction(1000, 1)) {
                    // Marked before the attempt, so an item that is then refused is seen as well.
                    markSeen(*app);
                    const ListMenuEntry* entry = list != nullptr ? list->getSelectedEntry() : nullptr;
                    // A missing entry and the -1 entry both empty the slot; the sign is tested
                    // before the cast, which would turn -1 into 65535.
                    const bool done = entry == nullptr || entry->value < 0
                                          ? items->unequipVardan(slot, false)
                                          : items->setVardanEquip(slot, static_cast<std::uint16_t>(entry->value));
                    if (done) {
                        playSe(kSeEquipped);
                        // The cards would show the old stats without this. After a refusal the
                        // list stays open on the same entry.
                        refreshStatus();
                        listLeaves();
                    } else {
                        // Not in the inventory, or the returning item has no room.
                        playSe(kEquipSeRefused);
                    }
                } else if (list != nullptr) {
                    const std::int32_t before = list->menu.getCursorIndex();
                    if (app->isPadAction(12, 2, true)) {
                        list->menu.cursorUp();
                    } else if (app->isPadAction(14, 2, true)) {
                        list->menu.cursorDown();
                    } else if (app->isPadAction(15, 2, true)) {
                        list->menu.pageUp();
                    } else if (app->isPadAction(13, 2, true)) {
                        list->menu.pageDown();
                    }
                    // Comparing the index keeps the sound and the sprite still when a key did not
                    // move the cursor, for instance in a list of one entry.
                    if (list->menu.getCursorIndex() != before) {
                        playSe(kEquipSeCursor);
                        placeCursor(0.075f);
                    }
                }
                break;
            case kClosing:
                if (!fade.isRunning()) {
                    state = kClosed;
                }
                break;
            default: break;
        }
    }
    // The widgets advance after the input, so a movement started above takes its first step in the
    // same update.
    if (list != nullptr) {
        (void)list->update(dt);
    }
    if (cursorSprite != nullptr) {
        (void)cursorSprite->update(dt);
    }
    for (UIItem_Num* number : deltas) {
        if (number != nullptr) {
            (void)number->update(dt);
        }
    }
}

// Painted from back to front: veil, pattern, rings, cards, slots, list, cursor, stat differences,
// then title and bar. Changing the order changes what covers what.
void VardanEquipMenu::render() {
    if (state == kClosed) {
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const float a = fade.current;
    const float s = slide.current;
    const float colour[4] = {1.0f, 1.0f, 1.0f, a};
    PTexture2D* tex = equipSheet(menuTexture);
    PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite);
    const float veil[4] = {0.0f, 0.0f, 0.0f, 0.5f * a};
    drawTexelQuad(white, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, veil, nullptr);
    const std::int64_t ms = playTimePhaseMs(app->getPlayTime(), 10.0);
    // Runs from 0 to almost -2 over 10000 ms; at 5000 it is -1. The range is two whole heights of
    // the pattern, so a repeating texture shows no jump when the time wraps.
    const float scroll = -0.0002f * static_cast<float>(ms % 10000);
    const float pattern[4] = {1.0f, 1.0f, 1.0f, 0.15f * a};
    (void)UIDraw::texture(UIServices::systemTexture(UIServices::kImageWindow5), 0.0f, 0.0f, 0.0f, 0.0f, 1920.0f,
                          1080.0f, 0.0f, scroll, 1.0f, scroll + 1.0f, 0.0f, pattern, nullptr, 0);
    for (UIItem_WheelTrim* wheel : wheels) {
        if (wheel != nullptr) {
            // The rings have an alpha of their own, so the screen's fade is copied to them on each
            // drawing.
            wheel->fadeTo(a, 0.0f, 0);
            wheel->render();
        }
    }
    const std::int32_t n = shownCards();
    const float w = cardWidth;
    // Centres the row of cards, counting w - 252 as extra width. Two cards with w = 300 give (1920
    // - 600 - 48) / 2 = 636, so they start at 636 and 936.
    const float left = (1920.0f - static_cast<float>(n) * w - (w - 252.0f)) / 2.0f;
    const CharDataTable* table = app->getTables().charData;
    for (std::int32_t i = 0; i < n; ++i) {
        const float xi = left + static_cast<float>(i) * w;
        sheetQuad(tex, xi + 12.0f, 162.0f, 288.0f, 356.0f, kCardBackU, kCardBackV, colour);
        const CharDataTable::Pilot* row = table != nullptr ? table->findPilot(working[i].pilot) : nullptr;
        // A pilot the table does not know keeps its card back, without name, face or stats.
        if (row == nullptr) {
            continue;
        }
        (void)drawFittedText(xi + 40.0f, 182.0f, row->secondName.text(), 0xFFFFFFFFu, a, 40.0f, 224.0f);
        CampMenu::renderChrFace(static_cast<std::int16_t>(working[i].unit), xi + 14.0f, 298.0f, colour, nullptr, 6,
                                1.0f, 1.0f, false, 0);
        VardanCard::drawStats(statusCache[i], xi, 150.0f, a);
    }
    ItemManager* items = app->getItemManager();
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot) {
        const float x = 188.0f + 44.0f * static_cast<float>(slot);
        const float y = 560.0f + 92.0f * static_cast<float>(slot);
        sheetQuad(tex, x, y, 536.0f, 88.0f, kPlateU, kPlateV, colour);
        // Drawn over the plate and under the label and icon, so both stay readable on the chosen
        // slot.
        if (static_cast<std::int32_t>(slot) == slotCursor) {
            sheetQuad(tex, x, y, 536.0f, 88.0f, kHighlightU, kHighlightV, colour);
        }
        // The labels lie below one another in the texture, 16 texels apart, one per slot.
        sheetQuad(tex, x + 312.0f, y + 10.0f, 160.0f, 16.0f, kEquipSlotLabelU, kEquipSlotLabelV + 16.0f * static_cast<float>(slot),
                  colour);
        float icon[4] = {1.0f, 1.0f, 1.0f, a};
        const std::uint16_t equipped = items != nullptr ? items->getVardanEquip(slot) : kNoItem;
        // Without an item manager row stays null, so the branch below that uses items is not
        // reached.
        const ItemData* row = equipped != kNoItem && items != nullptr ? items->getItemData(equipped, 0, true) : nullptr;
        if (row == nullptr) {
            (void)app->drawIcon(kEmptySlotIcon, x + 24.0f, y + 20.0f, 48.0f, 48.0f, icon, 1.0f);
        } else {
            (void)app->drawIcon(items->getItemIconId(ItemRow::category(*row), row), x + 24.0f, y + 20.0f, 48.0f, 48.0f,
                                icon, 1.0f);
            (void)drawFittedText(x + 120.0f, y + 30.0f, row->action.name.text(), 0xFFFFFFFFu, a, 38.0f, 0.0f);
        }
    }
    if (list != nullptr) {
        list->render();
    }
    if (cursorSprite != nullptr) {
        cursorSprite->render();
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const float shift = left + static_cast<float>(i) * w;
        for (UIItem_Num* number : deltas) {
            // Hidden or fully faded numbers are skipped, so that they leave no empty dark plate on
            // the card.
            if (number == nullptr || (number->getFlags() & UIItem::kHidden) != 0 || number->getWorldAlpha(true) <= 0.0f) {
                continue;
            }
            const UIItem::Vector2 at = number->getWorldPosition(true, true);
            // With no buffer snprintf just returns the length. -120 counts 3 digits, the sign
            // being dropped, and makes the plate (3 + 3) * 12 = 72 wide.
            const float digits = static_cast<float>(std::snprintf(nullptr, 0, "%d", std::abs(number->value)));
            const float plate[4] = {0.0f, 0.0f, 0.0f, 0.5f * number->getWorldAlpha(true)};
            drawTexelQuad(white, at.getX() + shift - 6.0f, at.getY() - 4.0f, (digits + 3.0f) * 12.0f, 36.0f, 0.0f, 0.0f,
                          1.0f, 1.0f, plate, nullptr);
            // Moved to this card for one drawing and put back right after. Without the way back
            // the next card would read the shifted place and the shifts would add up.
            number->moveTo(at.getX() + shift, at.getY(), 0.0f, 0);
            number->render();
            number->moveTo(at.getX(), at.getY(), 0.0f, 0);
        }
    }
    if (a != 0.0f) {
        sheetQuad(tex, 102.0f, s - 13.0f, 184.0f, 152.0f, kBadgeU, kBadgeV, colour);
        sheetQuad(tex, 266.0f, s + 61.0f, 480.0f, 64.0f, kTitleU, kTitleV, colour);
        // The bar moves against the title: as s goes from -128 to 0 its top rises from 922 to 794,
        // while the title comes down from above.
        sheetQuad(tex, 0.0f, 794.0f - s, 1920.0f, 318.0f, kEquipBarU, kEquipBarV, colour);
        const std::uint16_t shown = shownItem();
        // Item 3 is treated like an empty slot here and gets no name in the bar.
        const ItemData* row = shown != kNoItem && shown != 3 && items != nullptr ? items->getItemData(shown, 0, true)
                                                                                  : nullptr;
        if (row != nullptr) {
            (void)drawFittedText(192.0f, 946.0f - s, row->action.name.text(), 0xFFFFFFFFu, a, 36.0f, 0.0f);
        }
    }
}
