/*
 * Keeps the list of items won, shows it as a fading panel, and remembers which fallen enemies
 * still owe a drop effect. addItem() only fills entries; the lines take their text from them when
 * update() handles kOpen, so an item added later stays unseen until the panel opens again. The
 * panel rests in kShown until kClose is set from outside update(). Pending drops are a separate
 * list that does not depend on the panel's state.
 */
#include "game/battle/result/battle_result_item.h"

#include <algorithm>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/ui_btl_result_item.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr std::uint32_t kItemDropEffect = 2003;

}  // namespace

BattleResultItem::BattleResultItem(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    const float frameWidth = width(find(table, 10503));
    const float frameHeight = height(find(table, 10503));
    caption = makeSprite(find(table, 10507), ui, this, 1.0f);
    if (caption != nullptr) {
        caption->moveTo(0.8f * frameWidth, caption->getPosition().getY(), 0.0f, 0);
    }
    frame = makeSprite(find(table, 10503), ui, this, 1.0f);
    for (std::uint32_t n = 0; n < kEntries; ++n) {
        lines[n] = new UIBtlResult_Item(table, ui, this);
        // The pieces stop inheriting alpha because update() hands them the panel's world alpha
        // itself. The two belong together: changing one means changing the other.
        lines[n]->clearFlags(kInheritAlpha);
        lines[n]->moveTo(0.25f * frameWidth, frameHeight + 48.0f * static_cast<float>(n), 0.0f, 0);
    }
    for (UIItem* piece : {static_cast<UIItem*>(caption), static_cast<UIItem*>(frame)}) {
        if (piece != nullptr) {
            piece->clearFlags(kInheritAlpha);
        }
    }
    fadeTo(0.0f, 0.0f, 0);
    clear();
}

BattleResultItem::~BattleResultItem() {
    for (UIBtlResult_Item*& line : lines) {
        delete line;
        line = nullptr;
    }
    delete frame;
    delete caption;
    (void)pendingDrops.reset();
}

bool BattleResultItem::addItem(std::uint16_t itemId, std::int32_t count) {
    // A negative count is treated as 0, but the item still takes an entry.
    const std::int32_t added = std::max(count, 0);
    // The whole list is searched for the item before an empty entry is taken, so one item never
    // fills two entries. Both sides are cast to 16 signed bits, so ids above 32767 still match.
    // The id 9999 marks an empty entry and cannot stand for an item.
    for (Entry& entry : entries) {
        if (entry.itemId == static_cast<std::int16_t>(itemId)) {
            // The sum is taken in 64 bits so that it cannot overflow before the cap: 9990 plus 20
            // is stored as 9999.
            entry.count = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{entry.count} + added, kCountCap));
            return true;
        }
    }
    for (Entry& entry : entries) {
        if (entry.itemId == static_cast<std::int16_t>(kEmpty)) {
            entry.itemId = static_cast<std::int16_t>(itemId);
            entry.count = std::min(added, kCountCap);
            return true;
        }
    }
    return false;
}

void BattleResultItem::clear() {
    for (Entry& entry : entries) {
        // Entry{} sets the id to the empty marker; filling with zeros would leave eight entries of
        // item 0.
        entry = Entry{};
    }
    (void)pendingDrops.reset();
}

void BattleResultItem::addPendingDrop(BattleCharWork* enemy) {
    // The list only borrows the enemies and holds each once, so an enemy marked twice still gets
    // one effect.
    if (enemy != nullptr && !pendingDrops.contains(enemy)) {
        (void)pendingDrops.pushBack(enemy);
    }
}

void BattleResultItem::showDropEffect(BattleCharWork* character) {
    if (character == nullptr) {
        return;
    }
    const std::uint32_t n = pendingDrops.count();
    std::uint32_t at = 0;
    while (at < n && pendingDrops[at] != character) {
        ++at;
    }
    if (at == n) {
        return;
    }
    // Without the app the effect is left out, but the drop is still forgotten below.
    if (KX3App* app = getApp()) {
        const Zizuz::Math::Vector3 position = character->getPosition();
        (void)app->getEffectMgr().playEffectById(kItemDropEffect, nullptr, &position, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, 0, 0.0f);
    }
    // The others keep their order.
    Zizuz::PArray<BattleCharWork*> rest;
    // Rebuilds the list without the one shown: from A, B, C with B shown, A, C remains.
    for (std::uint32_t k = 0; k < n; ++k) {
        if (k != at) {
            (void)rest.pushBack(pendingDrops[k]);
        }
    }
    (void)pendingDrops.assign(rest);
}

bool BattleResultItem::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const bool skipping = BattleResultManager::isSkipping();
    switch (state) {
        case kOpen: {
            // Shown only: the victory hands the items to the battle's
            // inventory once, and the battle's end writes that inventory.
            for (std::uint32_t n = 0; n < kEntries; ++n) {
                const Entry& entry = entries[n];
                if (entry.itemId == static_cast<std::int16_t>(kEmpty)) {
                    lines[n]->hide();
                    continue;
                }
                const auto id = static_cast<std::uint16_t>(entry.itemId);
                lines[n]->setItem(id, entry.count);
                lines[n]->show();
            }
            fadeTo(1.0f, kFadeTime, 0);
            state = kFadingIn;
            break;
        }
        case kFadingIn:
            if (skipping || !BattleWidgets::isFadeRunning(this)) {
                state = kShown;
            }
            break;
        case kClose:
            fadeTo(0.0f, kFadeTime, 0);
            state = kFadingOut;
            break;
        case kFadingOut:
            if (skipping || !BattleWidgets::isFadeRunning(this)) {
                state = kHidden;
            }
            break;
        default:
            break;
    }
    if (state != kHidden) {
        // Read after the switch, so a fade started in this frame is already set when the alpha is
        // passed on.
        const float alpha = getWorldAlpha(true);
        BattleWidgets::updateAtAlpha({caption, frame}, alpha, dt);
        BattleWidgets::updateAtAlpha(lines, alpha, dt);
    }
    return true;
}

void BattleResultItem::render() {
    if (state == kHidden) {
        return;
    }
    BattleWidgets::renderEach({frame, caption});
    BattleWidgets::renderEach(lines);
}
