// The weapon's four attribute grades on a status window: per attribute a
// grade frame, the attribute's icon and a level bar, dimmed where the
// weapon has none of it.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_Sprite2;
class UIScript;

class UIBtlStatus_WeaponAttribute : public UIItem {
public:
    static constexpr std::uint32_t kColumns = 4;
    static constexpr std::int32_t kFrameRow = 10223;
    static constexpr std::int32_t kIconRow = 10224;
    static constexpr std::int32_t kBarRow = 10225;
    static constexpr std::uint8_t kNone = 0xFF;

    UIBtlStatus_WeaponAttribute(const BattleTable* table, UIScript* ui);
    ~UIBtlStatus_WeaponAttribute() override;
    UIBtlStatus_WeaponAttribute(const UIBtlStatus_WeaponAttribute&) = delete;
    UIBtlStatus_WeaponAttribute& operator=(const UIBtlStatus_WeaponAttribute&) = delete;
    const char* getName() const override { return "UIBtlStatus_WeaponAttribute"; }

    // The character's weapon attributes (-1: none shown); nothing when it
    // has no status row or the values are the ones shown.
    void setCharacter(std::int32_t id);
    // The four values 0 to 5: grade frame 3 for 0 to 2, then 2, 1, 0; the
    // level bar's frame 5 - value; a value of 0 at half brightness.
    void showValues(const std::uint8_t values[kColumns]);
    bool update(float dt) override;
    void render() override;

    UIItem_Sprite2* frames[kColumns] = {};
    UIItem_Sprite2* icons[kColumns] = {};
    UIItem_Sprite2* bars[kColumns] = {};
    std::uint8_t shown[kColumns] = {kNone, kNone, kNone, kNone};
    // Not drawn in giant-robot battles.
    std::uint8_t robotBattle = 0;
};
