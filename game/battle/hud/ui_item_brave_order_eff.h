// The brave order's banner: a plate of the "BattleUIData" rows 10800 (party)
// or 10805 (enemy side) with the order's name, one line per effect (table
// texts 1042 to 1056 with the effect's value) and the turns left. It keeps
// its own child list, updated in order; the order's running screen effect
// (shared slot 94) is drawn under it and takes its alpha.
#pragma once

#include <cstdint>

#include "game/tables/magic_table.h"
#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_Sprite2;
class UIItem_Text;
class UIScript;

class UIItem_BraveOrderEff : public UIItem {
public:
    // The rows of the party's and the enemy side's plates.
    static constexpr std::int32_t kPartyRows[3] = {10800, 10802, 10803};
    static constexpr std::int32_t kEnemyRows[3] = {10805, 10807, 10808};
    static constexpr std::int32_t kTitleRow = 10801;
    static constexpr std::int32_t kPartyEffectRow = 10804;
    static constexpr std::int32_t kEnemyEffectRow = 10809;
    static constexpr std::uint32_t kLineCount = 2;

    // Built from the battle table's rows over the script's images; a row
    // that is missing leaves its part unmade (the banner then shows less),
    // and without the plate's row the banner stays empty and hidden.
    UIItem_BraveOrderEff(const BattleTable* table, UIScript* ui);
    ~UIItem_BraveOrderEff() override;

    bool update(float dt) override;
    void render() override;
    void show() override;

    // The plate, the turn counter's place and the effect lines of the order.
    void setOrder(const BraveOrderRecord& order);
    void setTitle(const char* text);
    // The counter shows the turns left when they changed; red at 1 or 0.
    void updateTurns(std::uint8_t turnsLeft, std::uint8_t& shownTurns);
    // The line of an effect kind, or false (logged) for a kind without one.
    static bool formatEffectLine(const BraveOrderRecord::Effect& effect, bool enemySide, char* out,
                                 std::uint32_t size);

    // The first child; the others follow through their list links.
    UIItem* children = nullptr;
    UIItem_Sprite2* bannerSprite = nullptr;
    UIItem_Text* titleText = nullptr;
    UIItem_Text* lineTexts[kLineCount] = {};
    UIItem_Text* turnsText = nullptr;

private:
    void adopt(UIItem* child);

    const BattleTable* m_table = nullptr;
};
