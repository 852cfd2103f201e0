// One character's row of the experience result: name, the experience
// gained, a ring with the level that fills as the experience counts up, a
// flash when the list is shown, a pop on every level gained, and the row's
// two master-quartz panels.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleTable;
class EffectPlayWork;
class UIBtlResult_MasterQuartzExp;
class UIItem_BtlLineV;
class UIItem_ExpCircleGuage;
class UIItem_Sprite;
class UIItem_Text;
class UIScript;

class UIBtlResult_Exp : public UIItem {
public:
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;
    static constexpr std::uint32_t kGainCap = 99999;

    UIBtlResult_Exp(const BattleTable* table, UIScript* ui, UIItem* parent);
    ~UIBtlResult_Exp() override;
    const char* getName() const override { return "UIBtlResult_Exp"; }

    // The character's total experience of a level (the application's
    // getExpForLevel; above the cap only with force).
    std::int64_t threshold(std::uint32_t level, bool force = false) const;
    // Advances the count (at once when instant); true when a level was
    // gained in this call. A row without a character or at the level cap
    // reports done and never counts.
    bool countUp(float dt, bool instant);
    // The special-enemy bonus once: a level's worth for the character (to
    // the cap's experience at most) and a corrected level's worth for each
    // of its quartz below level 15, coloured green.
    void grantSpecialBonus();
    // No character, nothing counted, hidden (the manager's reset); the
    // credited enemies forgotten and both quartz records emptied.
    void clearRow();
    // The row of the character: its level and experience as the battle
    // began, the next level's experience and its two master quartz.
    void setRow(BattleCharWork* c);
    // The enemy's experience for this row (once per enemy), raised by the
    // character's quartz effects, within 99999 and the level cap's total;
    // and its quartz records' share.
    void creditEnemy(const BattleCharWork* enemy);
    // The gain multiplied by the tactical total, the bonus added after.
    void applyTacticalBonus(float total);
    // The counted result written into the character (a level's status
    // when it rose): true when it levelled up.
    bool commitStatus();
    // The experience total a character of this row can reach.
    std::int64_t capTotal() const;
    bool update(float dt) override;
    void render() override;

    BattleCharWork* character = nullptr;
    std::uint16_t characterId = kNoCharacter;
    std::uint16_t level = 0;
    LerpedValue<std::uint32_t> shownExp;
    std::uint32_t base = 0;
    std::int32_t gained = 0;
    std::int32_t nextThreshold = 0;
    std::uint32_t bonus = 0;
    std::uint8_t rowHidden = 1;
    std::uint8_t finished = 0;
    // The row stands for a member of the reserve.
    std::uint8_t reserve = 0;
    EffectPlayWork* effect = nullptr;
    UIItem_Text* nameText = nullptr;
    UIItem_Sprite* barSprite = nullptr;
    UIItem_Text* gainedText = nullptr;
    UIItem_Sprite* levelUpMark = nullptr;
    UIItem_ExpCircleGuage* ring = nullptr;
    UIBtlResult_MasterQuartzExp* quartz[2] = {};
    // The enemies this row was credited with.
    Zizuz::PArray<const BattleCharWork*> countedEnemies;
    UIItem_BtlLineV* bar = nullptr;
};
