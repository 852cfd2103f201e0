// The experience panel of one master quartz under a character's row of the
// experience result: name, icon, level, the experience gained and a gauge
// within the level; the level rises with a pop as the count passes each
// threshold. A panel merged into another of the same quartz shows only the
// merged text.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleTable;
class UIItem_BtlLine;
class UIItem_Gauge;
class UIItem_Num;
class UIItem_Sprite;
class UIItem_Text;
class UIScript;

class UIBtlResult_MasterQuartzExp : public UIItem {
public:
    static constexpr std::uint16_t kNoItem = 9999;
    static constexpr std::uint16_t kTopLevel = 15;

    UIBtlResult_MasterQuartzExp(const BattleTable* table, UIScript* ui, UIItem* parent);
    ~UIBtlResult_MasterQuartzExp() override;
    const char* getName() const override { return "UIBtlResult_MasterQuartzExp"; }

    // The quartz's experience threshold of a level (the application's
    // getExpDifference).
    static std::int64_t threshold(std::uint32_t level);
    // Advances the count (at once when instant); true when a level was
    // gained in this call. An empty panel reports done and never counts.
    bool countUp(float dt, bool instant);
    bool update(float dt) override;
    void render() override;
    // No quartz: wearer, owner and item none, gains 0, hidden.
    void clearRecord();
    // The quartz of the character's slot (or of the game data's
    // equipment of the id without one); quartz 3650-3689 keep no record.
    void fill(BattleCharWork* c, std::uint16_t charId, std::uint32_t slot);
    // A gain that stays within quartz level 15's experience.
    void addGain(std::int64_t amount);

    BattleCharWork* wearer = nullptr;
    std::uint16_t ownerCharId = 0xFFFF;
    std::int32_t iconId = -1;
    std::uint16_t level = 0;
    LerpedValue<std::uint32_t> expCount;
    std::uint32_t baseExp = 0;
    std::uint32_t gainedExp = 0;
    std::uint32_t nextExp = 0;
    std::int32_t slotKind = 0;
    std::uint16_t itemId = kNoItem;
    std::uint32_t bonusExp = 0;
    std::uint8_t countDone = 0;
    std::uint8_t levelledUp = 0;
    std::uint8_t listed = 0;
    std::uint8_t absorbed = 0;
    std::uint8_t otherGroup = 0;
    float iconOffset[2] = {};
    UIItem_Text* nameText = nullptr;
    UIItem_Sprite* backPlate = nullptr;
    UIItem_Sprite* levelPlate = nullptr;
    UIItem_Num* levelNumber = nullptr;
    UIItem_Text* gainText = nullptr;
    UIItem_Text* mergedText = nullptr;
    UIItem_Gauge* gauge = nullptr;
    UIItem_BtlLine* line = nullptr;
    UIItem_Sprite* levelUpSprite = nullptr;
};
