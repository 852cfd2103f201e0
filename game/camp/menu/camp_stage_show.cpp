// The character stage showing a character: the column of the one shown
// before slides away while the new one's slides in, each with its model and
// its slot rows (equipment or costume), and the switch to the previous or
// next character.
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_quartz_list.h"
#include "game/ui/ui_text.h"

namespace {

// Fills and slides two parallel columns of widgets, column 0 for the character leaving and column
// 1 for the one arriving. Widgets are found by number: a base entry plus the column, or plus twice
// the row and the column for slot rows. A switch first queues a missing model, then fills both
// columns for the page in use, and last starts the slide. The character shown is kept behind
// m_shownCharRef, which is read at the start of a showing to fill the leaving column and written
// only at its end.
constexpr std::uint32_t kEquipColumn = 9;
constexpr std::uint32_t kCostumeColumn = 24;
constexpr std::uint32_t kLumicoreColumn = 38;
constexpr std::uint32_t kArtsList = 41;
constexpr std::uint32_t kQuartzPanel = 43;
constexpr std::uint8_t kArtsFirst = 0x20;
constexpr std::int16_t kArtsRows = 13;
constexpr std::uint32_t kEquipRows = 14;
constexpr std::uint32_t kCostumeRows = 28;
constexpr std::uint32_t kAttackLevelPanel = 109;
constexpr std::uint32_t kWeaponCategory = 150;
constexpr std::uint32_t kLockedCostumeText = 1306;
constexpr float kRowWidth = 480.0f;

const char* colourTag(bool locked) { return locked ? "#974c" : "#999c"; }

// Also false when the app or its name table is missing, in which case the column roots stay
// hidden.
bool named(std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    return names != nullptr && names->find(id) != nullptr;
}

// The dynamic_cast lets callers pass a slot straight in: a null slot or one of another type is
// skipped.
void setRowText(UIItem* row, const char* text) {
    if (auto* line = dynamic_cast<UIItem_Text*>(row)) {
        line->setText(text, kRowWidth);
    }
}

// A filled slot's row: the colour, the item's icon and its name.
bool filledRow(const ItemManager& items, std::uint16_t item, bool locked, char* out, std::uint32_t size) {
    // False for an empty slot and also for an item without a table row. The buffer is then left
    // untouched, so the caller can write its empty-slot text into it.
    const ItemData* row = item != CampCharStage::kEmptySlot ? items.getItemData(item) : nullptr;
    if (row == nullptr) {
        return false;
    }
    std::snprintf(out, size, "%s#%dI#80x#4y%s", colourTag(locked),
                  static_cast<int>(items.getItemIconId(ItemRow::category(*row), row)), row->action.name.text());
    return true;
}

// One column's slot of the two: column 0 the character shown before.
void slideColumns(CampCharStage& stage, std::uint32_t first, std::int32_t kind, bool small) {
    struct Slide {
        float oldTo;
        float newFrom;
        float time;
    };
    // Kind 1 brings the new column in from the left. Kinds 2 and 3 are shorter and quicker, and
    // count only when small is set. The rest, kind 0 included, take the last case: the old column
    // goes to -480 while the new one comes from 480.
    const Slide slide = kind == 1               ? Slide{480.0f, -480.0f, 0.2f}
                        : small && kind == 2    ? Slide{-120.0f, 120.0f, 0.09375f}
                        : small && kind == 3    ? Slide{120.0f, -120.0f, 0.09375f}
                                                : Slide{-480.0f, 480.0f, 0.2f};
    if (UIItem* old = stage.slot(first)) {
        // The zero-time move and fade put the column back at its start before the timed ones run.
        // The last slide left this same widget off to one side and faded out, so without them it
        // would start from there.
        old->moveTo(0.0f, 0.0f, 0.0f, 0);
        old->moveTo(slide.oldTo, 0.0f, slide.time, 3);
        old->fadeTo(1.0f, 0.0f, 0);
        old->fadeTo(0.0f, slide.time, 3);
    }
    if (UIItem* now = stage.slot(first + 1)) {
        now->moveTo(slide.newFrom, 0.0f, 0.0f, 0);
        now->moveTo(0.0f, 0.0f, slide.time, 3);
        now->fadeTo(0.0f, 0.0f, 0);
        now->fadeTo(1.0f, slide.time, 3);
    }
}

// The status panel and the attack-level panel of a column shown or not.
void showColumnPanels(CampCharStage& stage, std::uint32_t column, bool shown, std::int16_t id, bool giveCharacter) {
    UIItem* panels[2] = {stage.slot(CampCharStage::kStatusA + column), nullptr};
    if (CampMenu* camp = stage.m_ownerCamp) {
        // Stays null without an owning camp, and the loop below skips it. Column 1 uses panel 110.
        panels[1] = camp->m_uiPanels[kAttackLevelPanel + column];
    }
    for (UIItem* panel : panels) {
        if (panel == nullptr) {
            continue;
        }
        if (shown) {
            panel->show();
        } else {
            panel->hide();
        }
        panel->fadeTo(shown ? 1.0f : 0.0f, 0.0f, 0);
    }
    // Without this the status panel keeps the character it had, as when the costume page merely
    // hides it.
    if (giveCharacter) {
        if (auto* status = dynamic_cast<UIItem_CharStatus*>(panels[0])) {
            status->charId = id;
        }
    }
}

}  // namespace

// Writes slots 0 to 4 into every second entry from 14 on, the two columns interleaved: slot 2 in
// column 1 is entry 14 + 4 + 1 = 19. An id out of range leaves the old rows standing.
void CampCharStage::setEquipItemText(std::uint32_t column, std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr || id >= kCharacters) {
        return;
    }
    static constexpr std::int32_t kEmptyIcons[5] = {400, 460, 461, 462, 462};
    for (std::uint32_t s = 0; s < 5; ++s) {
        const bool locked = items->isEquipSlotLocked(id, s);
        // Starts out empty because an icon of 0 writes nothing below, and the row must then be
        // blanked.
        char text[256] = {};
        if (!filledRow(*items, items->getEquip(id, s), locked, text, sizeof text)) {
            std::int32_t icon = kEmptyIcons[s];
            if (s == 0 && app->check_menu_chr_flag(id, 0x800, -1)) {
                // Who may not change weapons shows nothing.
                icon = 0;
            } else if (s == 0) {
                // An empty weapon slot borrows the icon of a weapon the character owns. If none is
                // found, icon 400 stays and a line is logged.
                if (const ItemData* own = items->findOwnedItemRow(id, kWeaponCategory)) {
                    icon = items->getItemIconId(kWeaponCategory, own);
                } else {
                    Zizuz::logPrintf(2, "setEquipItemText:: itemTbl is NULL chrId:%d\n", static_cast<int>(id));
                }
            }
            if (icon != 0) {
                std::snprintf(text, sizeof text, "#%dI", static_cast<int>(icon));
            }
        }
        // Set even when the text is empty, or the row would go on showing the previous character's
        // item.
        setRowText(slot(kEquipRows + 2 * s + column), text);
    }
}

// Works like the equipment rows, but for slots 5 to 9 and entries 28 to 37: slot 7 in column 0 has
// i = 2 and lands on 28 + 4 = 32.
void CampCharStage::setCostumeItemText(std::uint32_t column, std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr || id >= kCharacters) {
        return;
    }
    static constexpr std::int32_t kEmptyIcons[5] = {463, 464, 464, 464, 466};
    for (std::uint32_t i = 0; i < 5; ++i) {
        const std::uint32_t s = 5 + i;
        const bool locked = items->isEquipSlotLocked(id, s);
        char text[256] = {};
        if (!filledRow(*items, items->getEquip(id, s), locked, text, sizeof text)) {
            // Only an empty slot gets here, or one whose item has no row. A locked one adds the
            // note to its icon; a missing note becomes an empty string, since %s must not be given
            // null.
            if (locked) {
                const char* note = getSystemText(kLockedCostumeText);
                std::snprintf(text, sizeof text, "#%dI#80x#4y%s%s", kEmptyIcons[i], "#444c", note != nullptr ? note : "");
            } else {
                std::snprintf(text, sizeof text, "#%dI", kEmptyIcons[i]);
            }
        }
        setRowText(slot(kCostumeRows + 2 * i + column), text);
    }
}

void CampCharStage::showEquipColumns(std::uint16_t shownBefore, std::uint16_t id) {
    showModelColumns(shownBefore, id, kEquipView);
}

void CampCharStage::showCostumeColumns(std::uint16_t shownBefore, std::uint16_t id) {
    showModelColumns(shownBefore, id, kCostumeView);
}

// Serves both the equipment and the costume page, which differ in root entry, model position, row
// texts and whether links are followed. The model items are the same two on both pages, so parent
// and position are set anew on each showing.
void CampCharStage::showModelColumns(std::uint16_t shownBefore, std::uint16_t id, std::int32_t kind) {
    const std::uint32_t rootEntry = kind == kEquipView ? kEquipColumn : kCostumeColumn;
    // The leaving column holds the character shown before, none on a page's
    // first showing.
    const std::uint16_t characters[2] = {shownBefore, id};
    for (std::uint32_t c = 0; c < 2; ++c) {
        const std::uint16_t character = characters[c];
        if (character == kNoCharacter) {
            continue;
        }
        UIItem* root = slot(rootEntry + c);
        // There is one item list and one holder list for both columns and both pages, so they are
        // hung under the arriving column and slide in with it.
        if (c == 1 && root != nullptr) {
            for (std::uint32_t list : {static_cast<std::uint32_t>(kItemList), static_cast<std::uint32_t>(kHolderList)}) {
                if (UIItem* item = slot(list)) {
                    item->setParent(root);
                }
            }
        }
        auto* item = dynamic_cast<UIItem_3DChar*>(slot(kModelA + c));
        if (item != nullptr) {
            if (root != nullptr) {
                item->setParent(root);
            }
            item->moveTo(kind == kEquipView ? 600.0f : m_viewOffsetX + 500.0f, 0.0f, 0.0f, 0);
            // A queued character with no registered model gives null here in spite of kCreate,
            // because getCampModel does not make a model that is already pending. The item then
            // stays empty until updatePendingModels fills it.
            CharWork* model = getCampModel(character, kind == kEquipView ? kFollowLink | kCreate : kCreate);
            // Without a model the item keeps its target and shows nothing.
            item->setChara(model, false);
            item->updateChara = 0;
        }
        if (kind == kEquipView) {
            setEquipItemText(c, character);
        } else {
            setCostumeItemText(c, character);
        }
        // Asked for again without following the link: on the equipment page the item may hold the
        // linked character's model, while the alpha is taken from the character's own.
        CharWork* model = getCampModel(character, kCreate);
        float alpha = 0.0f;
        if (model != nullptr) {
            (void)model->callAniFunction("OnCostumeColor", 0);
            alpha = model->getColor().current.getW();
        }
        bool rebuilding = false;
        // Only the arriving column is checked, as the column test in the loop condition ends the
        // search at once for column 0.
        for (std::uint32_t n = 0; c == 1 && n < m_pendingModels.count(); ++n) {
            rebuilding = rebuilding || m_pendingModels[n].character == character;
        }
        if (item != nullptr) {
            // Invisible while there is no model or the character is still queued.
            // updatePendingModels later fades the item up to the model's own alpha.
            item->colorTo(1.0f, 1.0f, 1.0f, model != nullptr && !rebuilding ? alpha : 0.0f, 0.0f, 0);
            item->addColorTo(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0);
        }
    }
}

// Fills both columns for the page kind, sets panels and roots to match, then records the new
// character. Showing the same character again does nothing unless forced, so a caller whose slot
// contents changed has to pass force.
void CampCharStage::showCharacter(std::int16_t id, std::int32_t pageKind, bool force) {
    const std::int16_t before = m_shownCharRef != nullptr ? *m_shownCharRef : -1;
    if (id == before && !force) {
        if (m_shownCharRef != nullptr) {
            *m_shownCharRef = id;
        }
        return;
    }
    const auto shown = static_cast<std::uint16_t>(id);
    const auto previous = static_cast<std::uint16_t>(before);
    // 0 means that the page kind has no column roots, and the root step below is skipped.
    std::uint32_t rootEntry = 0;
    if (pageKind == kEquipView) {
        showEquipColumns(previous, shown);
        rootEntry = kEquipColumn;
    } else if (pageKind == kCostumeView) {
        showCostumeColumns(previous, shown);
        rootEntry = kCostumeColumn;
    } else if (pageKind == kLumicoreView) {
        showLumicoreColumns(previous, shown);
        rootEntry = kLumicoreColumn;
    }
    for (std::uint32_t c = 0; c < 2; ++c) {
        // The Lumicore columns fall back on the new character; the others
        // keep none in the leaving column.
        const std::uint16_t character =
            c == 0 && (previous != kNoCharacter || pageKind != kLumicoreView) ? previous : shown;
        if (pageKind == kCostumeView) {
            showColumnPanels(*this, c, false, -1, false);
        } else if (pageKind == kLumicoreView && m_stageState == 0) {
            // Hidden in this state but still given the character, so the panel holds the right one
            // when it is shown later.
            showColumnPanels(*this, c, false, static_cast<std::int16_t>(character), true);
        } else {
            showColumnPanels(*this, c, true, static_cast<std::int16_t>(character), true);
        }
        if (rootEntry != 0 && pageKind != kCostumeView) {
            if (UIItem* root = slot(rootEntry + c)) {
                // A column with no character, or one without a name-table row, is hidden whole.
                if (character != kNoCharacter && named(character)) {
                    root->show();
                } else {
                    root->hide();
                }
            }
        }
    }
    if (pageKind == kLumicoreView) {
        // The boards face the player while a column is chosen, and turn to
        // the view once the board itself is worked on.
        for (std::uint32_t entry : {static_cast<std::uint32_t>(kBoardA), static_cast<std::uint32_t>(kBoardB)}) {
            auto* board = dynamic_cast<UIItem_Lumicore*>(slot(entry));
            if (board == nullptr) {
                continue;
            }
            const bool choosing = m_stageState < 2;
            applyLumicoreView(board, choosing ? 0 : 1, true, false);
            board->setAnimation(choosing ? "wait1" : "wait2");
        }
    }
    // Written last: this id becomes the leaving character of the next call.
    if (m_shownCharRef != nullptr) {
        *m_shownCharRef = id;
    }
}

void CampCharStage::showLumicoreColumns(std::uint16_t shownBefore, std::uint16_t id) {
    // The right panel's cursor is read before the loop changes the panels, then given to both
    // panels and both boards, so the chosen row survives a switch.
    const auto* right = dynamic_cast<UIItem_QuartzList*>(slot(kQuartzPanel + 1));
    const std::int16_t row = right != nullptr ? right->cursor : 0;
    for (std::uint32_t c = 0; c < 2; ++c) {
        // With nobody shown before, both columns hold the new character.
        const std::uint16_t character = c == 0 && shownBefore != kNoCharacter ? shownBefore : id;
        const auto chr = static_cast<std::int16_t>(character);
        fillArtsList(dynamic_cast<UIItem_List*>(slot(kArtsList + c)), chr);
        if (auto* quartz = dynamic_cast<UIItem_QuartzList*>(slot(kQuartzPanel + c))) {
            quartz->setChr(chr);
            quartz->cursor = row;
        }
        if (auto* board = dynamic_cast<UIItem_Lumicore*>(slot(kBoardA + c))) {
            board->setChr(chr, kEmptySlot);
            board->setCursor(row);
        }
    }
}

// Rebuilds the list from nothing. An id of -1 or out of range, or missing tables, still opens it,
// only without rows.
void CampCharStage::fillArtsList(UIItem_List* list, std::int16_t id) {
    if (list == nullptr) {
        return;
    }
    list->menu.clearItems();
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    if (items != nullptr && magic != nullptr && id >= 0 && static_cast<std::uint32_t>(id) < kCharacters) {
        const auto character = static_cast<std::uint16_t>(id);
        // A copy: the rows are added while the list may change under them.
        const MagicIdList& source = items->getArtList(character);
        std::uint16_t arts[128];
        std::uint32_t count = 0;
        // Arts past the 128th are left out, which keeps the copy within its array.
        for (std::uint32_t n = 0; n < source.count() && count < 128; ++n) {
            arts[count++] = source[n];
        }
        // Two passes put the arts flagged 0x20 first and keep the source order within each group:
        // of 10, 11 and 12 with only 11 flagged, the list reads 11, 10, 12. Arts without a row are
        // skipped in both.
        for (const bool first : {true, false}) {
            for (std::uint32_t n = 0; n < count; ++n) {
                const MagicRow* row = magic->find(arts[n], 0, character);
                if (row != nullptr && ((row->magicFlagA & kArtsFirst) != 0) == first) {
                    list->menu.addItem(row->action.name.text(), arts[n], 0, 0);
                }
            }
        }
    }
    list->menu.openList(0, 0, 0, true, kArtsRows, false);
    list->menu.displayMode = 2;
    list->menu.dataKind = 2;
    list->menu.newMarks = 1;
    list->menu.character = id;
}

// Passing true for small lets kinds 2 and 3 take the short slide here; on the costume page they
// fall through to the full 480 one.
void CampCharStage::slideEquipColumns(std::int32_t kind) { slideColumns(*this, kEquipColumn, kind, true); }
void CampCharStage::slideCostumeColumns(std::int32_t kind) { slideColumns(*this, kCostumeColumn, kind, false); }

void CampCharStage::switchEquipCharacter(std::int32_t slideKind) {
    const std::uint16_t id = selectedCharacter();
    // Must come before showCharacter. Once queued, a character without a model is not built on the
    // spot by the kCreate lookups there, but in the background. False means that the model exists
    // already, that nobody is selected or that queuing failed.
    const bool pending = id != kNoCharacter && queueModelRebuild(id);
    applyModelView(dynamic_cast<UIItem_3DChar*>(slot(kModelA)), kEquipView);
    // Fills the columns before they slide. If the selected character is the one already shown,
    // nothing is refilled, yet the slide still runs.
    showCharacter(static_cast<std::int16_t>(id), kEquipView, false);
    slideEquipColumns(slideKind);
    // A pending model is activated and gets its OnCampIn call from updatePendingModels once it is
    // ready, so only a model already on the item is started here.
    if (!pending) {
        auto* item = dynamic_cast<UIItem_3DChar*>(slot(kModelB));
        if (item != nullptr && item->character != nullptr) {
            item->character->activate(true);
            (void)item->character->callAniFunction("OnCampIn", 0);
        }
    }
}
