// The AT bar's face images: "I_BTLS" and the character's image code, loaded
// into a free slot (75 to 106) of the battle UI script and shown by the
// character's icons and by the pending icon while it stands for them.
#include <cstdio>

#include "engine/core/log.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/ui/ui_script.h"

// Loads face images into the battle UI script's slots, hands the texture to the icons and takes it
// back before a slot is freed. No slot number is stored with a character: the texture on its main
// icon is the link, and releasing searches the slots for that texture. Loading and releasing
// therefore need the main icon to be on the bar. Icons hold plain texture pointers, so they must
// be cleared before releaseImage.
void BattleAtManager::showFaceOf(const BattleCharWork* character, Zizuz::PRendering::PTexture2D* texture) {
    for (bool second : {false, true}) {
        if (UIBtlAtIcon* icon = findIcon(character, second); icon != nullptr && icon->actor == character) {
            icon->showFace(texture);
        }
    }
}

std::int32_t BattleAtManager::loadFaceImage(BattleCharWork* character, std::uint16_t slot) {
    UIScript* ui = m_battle != nullptr ? m_battle->ui : nullptr;
    const UIBtlAtIcon* main = findIcon(character, false);
    if (ui == nullptr || main == nullptr) {
        return 0;
    }
    std::int32_t chosen = slot;
    // Slot 0 asks for a free slot and a new load; 75 to 106 shows what that slot already holds;
    // anything else, such as 50, is refused.
    if (slot != 0 && (slot < kFirstFaceSlot || slot > kLastFaceSlot)) {
        return 0;
    }
    if (slot == 0) {
        // Gives up the old face first, so its slot can be picked again in the search below.
        releaseFaceImage(character);
        chosen = 0;
        // Takes the lowest free slot: with 75 and 76 in use it stops at 77. With all 32 in use
        // chosen stays 0 and the icons are left without a face.
        for (std::int32_t n = kFirstFaceSlot; n <= kLastFaceSlot && chosen == 0; ++n) {
            chosen = ui->getImage(n) == nullptr ? n : 0;
        }
        if (chosen == 0) {
            return 0;
        }
        char code[32] = {};
        getCharImageCode(character, character->chara, -1, code, sizeof code, true, false, false);
        char asset[48];
        // Fits in any case: 6 characters, at most 31 of code and the terminator make 38 of the 48
        // bytes.
        std::snprintf(asset, sizeof asset, "I_BTLS%s", code);
        if (ui->loadImage(chosen, asset, "") == 0) {
            Zizuz::logPrintf(2, "ＡＴアイコン用の画像が読み込めませんでした。AssetID:%s\n", asset);
            return 0;
        }
    }
    Zizuz::PRendering::PTexture2D* texture = ui->getImage(chosen);
    showFaceOf(character, texture);
    if (pendingIcon != nullptr && pendingIcon->actor == character) {
        pendingIcon->showFace(texture);
    }
    return chosen;
}

void BattleAtManager::releaseFaceImage(BattleCharWork* character) {
    UIScript* ui = m_battle != nullptr ? m_battle->ui : nullptr;
    const UIBtlAtIcon* main = findIcon(character, false);
    // No face on the main icon means there is no slot to look for.
    if (ui == nullptr || main == nullptr || main->getFaceImage() == nullptr) {
        return;
    }
    Zizuz::PRendering::PTexture2D* shown = main->getFaceImage();
    for (std::int32_t n = kFirstFaceSlot; n <= kLastFaceSlot; ++n) {
        if (ui->getImage(n) != shown) {
            continue;
        }
        showFaceOf(character, nullptr);
        // Tested by image, not by actor, so the pending icon lets go of this texture whoever it
        // stands for.
        if (pendingIcon != nullptr && pendingIcon->getFaceImage() == shown) {
            pendingIcon->showFace(nullptr);
        }
        // Follows the clearing above, so none of these icons still points at the texture when its
        // slot is freed.
        ui->releaseImage(n);
        return;
    }
}

void BattleAtManager::releaseAllFaceImages() {
    UIScript* ui = m_battle != nullptr ? m_battle->ui : nullptr;
    if (ui == nullptr) {
        return;
    }
    for (std::int32_t n = kFirstFaceSlot; n <= kLastFaceSlot; ++n) {
        if (Zizuz::PRendering::PTexture2D* shown = ui->getImage(n)) {
            // Goes through the slots rather than the characters, so images that no icon shows are
            // freed too.
            for (UIBtlAtIcon* icon : icons->strip) {
                if (icon->getFaceImage() == shown) {
                    icon->showFace(nullptr);
                }
            }
            if (pendingIcon != nullptr && pendingIcon->getFaceImage() == shown) {
                pendingIcon->showFace(nullptr);
            }
            ui->releaseImage(n);
        }
    }
}
