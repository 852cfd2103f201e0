// The item result panel: up to eight items obtained in the battle, each
// counted to at most 9999, listed after a victory and put into the party's
// inventory once when the panel opens; and the enemies whose item drop has
// not yet been shown, marked by the drop rules and shown when they fall.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleTable;
class UIBtlResult_Item;
class UIItem_Sprite;
class UIScript;

class BattleResultItem : public UIItem {
public:
    static constexpr std::uint32_t kEntries = 8;
    static constexpr std::uint16_t kEmpty = 9999;
    static constexpr std::int32_t kCountCap = 9999;
    static constexpr float kFadeTime = 0.125f;
    enum State : std::int32_t { kHidden = 0, kOpen, kFadingIn, kShown, kClose, kFadingOut };

    struct Entry {
        std::int16_t itemId = kEmpty;
        std::int32_t count = 0;
        std::uint32_t spare[2] = {};
    };

    // Caption, frame and lines from layout rows 10507, 10503 and 10506.
    BattleResultItem(const BattleTable* table, UIScript* ui);
    ~BattleResultItem() override;
    const char* getName() const override { return "BattleResultItem"; }

    // Adds to the item's entry or takes the first empty one; false when all
    // eight hold other items.
    bool addItem(std::uint16_t itemId, std::int32_t count);
    // Every entry empty and the pending drops forgotten.
    void clear();
    // The enemy's item drop waits to be shown (once).
    void addPendingDrop(BattleCharWork* enemy);
    // Plays the drop effect at a pending enemy and forgets it; others
    // nothing.
    void showDropEffect(BattleCharWork* character);
    bool update(float dt) override;
    void render() override;

    Entry entries[kEntries];
    UIBtlResult_Item* lines[kEntries] = {};
    UIItem_Sprite* caption = nullptr;
    UIItem_Sprite* frame = nullptr;
    std::int32_t state = kHidden;
    Zizuz::PArray<BattleCharWork*> pendingDrops;
};
