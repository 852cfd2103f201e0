// The experience list of the result screen: one row per character that
// earned experience, laid out under the caption of a normal or a giant-robot
// battle, counting every row up together with a tick every counting frame
// and a chime on every frame that levels someone up.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class KX3App;
class BattleTable;
class UIBtlResult_Exp;
class UIItem_Sprite;
class UIScript;

class BattleResultExp : public UIItem {
public:
    static constexpr std::uint32_t kRows = 64;
    static constexpr float kFadeTime = 0.125f;
    static constexpr std::uint16_t kHiddenCrewMember = 122;
    enum State : std::int32_t {
        kIdle = 0, kLayOut, kFadingIn, kWaiting, kCounting, kLevelUpPause, kCounted, kStartFadeOut, kFadingOut
    };

    BattleResultExp(const BattleTable* table, UIScript* ui);
    ~BattleResultExp() override;
    const char* getName() const override { return "BattleResultExp"; }

    // The row of the character, or null.
    UIBtlResult_Exp* findRow(const BattleCharWork* character) const;
    // The special-enemy bonus for every row.
    void grantSpecialBonus();
    // Every row's gain multiplied by the tactical total.
    void applyTacticalBonus(float total);
    // At the battle's end: the listed master quartz's levels and experience
    // into the game data, and each levelled quartz's wearers' status
    // computed again.
    void commitResults(KX3App* gameData);
    bool update(float dt) override;
    void render() override;

    std::int32_t state = kIdle;
    std::uint8_t instant = 0;
    UIItem_Sprite* vardanCaption = nullptr;
    UIItem_Sprite* normalCaption = nullptr;
    UIItem_Sprite* frame = nullptr;
    UIBtlResult_Exp* rows[kRows] = {};

private:
    void layOut();
    const BattleTable* m_table = nullptr;
};
