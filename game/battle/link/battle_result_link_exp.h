// The victory screen's link experience: up to two rows for linked pairs
// (both names joined by a line, the pair's level, a gauge towards the next
// level and the gain) and a row for the other members ("ALL" and the
// gain), counted to their targets when the victory sequence settles them.
// Nothing shows before the story opens links (scenario flag 1024): the
// states then pass at once.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleTable;
class UIItem_BtlLineV;
class UIItem_Gauge;
class UIItem_Line;
class UIItem_Num;
class UIItem_Sprite;
class UIItem_Text;
class UIScript;

class UIBtlResult_LinkExp : public UIItem {
public:
    static constexpr std::int32_t kNoSide = -1;
    static constexpr std::int32_t kOtherMembers = -8;

    UIBtlResult_LinkExp(const BattleTable* table, UIScript* ui, bool otherMembers);
    ~UIBtlResult_LinkExp() override;
    UIBtlResult_LinkExp(const UIBtlResult_LinkExp&) = delete;
    UIBtlResult_LinkExp& operator=(const UIBtlResult_LinkExp&) = delete;
    const char* getName() const override { return "UIBtlResult_LinkExp"; }

    // The row's pair (null sides for the other members), the pair's level
    // and experience before the battle and the gain; shown.
    void setPair(const BattleCharWork* a, const BattleCharWork* b, std::int32_t startLevel, std::int32_t exp,
                 std::int32_t gain);
    // One count step (all at once when instant); true when a level was
    // reached.
    bool advance(float dt, bool instant);
    bool update(float dt) override;
    void render() override;
    // The height rows stack by.
    float rowHeight() const { return m_height; }

    std::int32_t idA = kNoSide;
    std::int32_t idB = kNoSide;
    std::int32_t levelStart = 0;
    std::int32_t level = 0;
    std::int32_t exp = 0;
    std::int32_t expStart = 0;
    std::int32_t amount = 0;
    std::int32_t expNext = 0;
    float total = 0.0f;
    std::uint8_t done = 1;
    UIItem_Text* nameA = nullptr;
    UIItem_Text* nameB = nullptr;
    UIItem_Sprite* lvLabel = nullptr;
    UIItem_Num* levelNumber = nullptr;
    UIItem_Gauge* expGauge = nullptr;
    UIItem_Sprite* plusLabel = nullptr;
    UIItem_Num* amountNumber = nullptr;
    UIItem_Sprite* levelUpMark = nullptr;
    UIItem_BtlLineV* separator = nullptr;
    UIItem_Line* joinLine = nullptr;

private:
    void placeItems();
    std::int32_t m_shownAmount = 10000;
    float m_height = 0.0f;
    float m_nameRowHeight = 0.0f;
};

class BattleResultLinkExp : public UIItem {
public:
    static constexpr std::uint16_t kLinksOpenFlag = 1024;

    BattleResultLinkExp(const BattleTable* table, UIScript* ui);
    ~BattleResultLinkExp() override;
    BattleResultLinkExp(const BattleResultLinkExp&) = delete;
    BattleResultLinkExp& operator=(const BattleResultLinkExp&) = delete;
    const char* getName() const override { return "BattleResultLinkExp"; }

    bool update(float dt) override;
    void render() override;

    // 0 idle; 1 show, 4 settle, 7 close by the victory sequence, which
    // waits for 3, 6 and 0.
    std::uint32_t state = 0;
    std::uint8_t fastForward = 0;
    UIItem_Sprite* header = nullptr;
    UIItem_Sprite* background = nullptr;
    UIBtlResult_LinkExp* pairRowA = nullptr;
    UIBtlResult_LinkExp* pairRowB = nullptr;
    UIBtlResult_LinkExp* allRow = nullptr;
};
