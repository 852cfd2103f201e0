// The tactical bonuses of one battle: twenty kinds, each with its awards,
// its progress (saturating at 255) and a held mark, the award test against
// the kind's row of the battle table, the bonus total, the banners that pop
// up at the screen's right edge when a bonus is awarded or the AP condition
// is cleared, and the list of awarded kinds on the result screen.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
struct TacticalBonus;
class UIBtlResult_GetTacticalPoint;
class UIBtlResult_TacticalBonus;
class UIItem_Sprite;
class UIScript;

class BattleResultTacticalBonus : public UIItem {
public:
    static constexpr std::uint32_t kKinds = 20;
    static constexpr std::uint32_t kAwardBanners = 5;
    static constexpr std::uint32_t kConditionBanners = 3;
    static constexpr std::int32_t kConditionRow = 21;
    static constexpr float kFadeTime = 0.125f;
    enum State : std::int32_t { kHiddenState = 0, kOpen, kFadingIn, kShown, kClose, kFadingOut, kHideNow };

    struct BonusRecord {
        std::uint8_t awards = 0;
        std::uint8_t progress = 0;
        std::uint8_t held = 0;
    };

    BattleResultTacticalBonus();
    ~BattleResultTacticalBonus() override;
    const char* getName() const override { return "BattleResultTacticalBonus"; }

    // The banners, caption, frame and the twenty lines from the battle
    // table's rows (once; a missing row builds without its sprite).
    void buildPanels(const BattleTable* table, UIScript* ui);

    // Counts a kind once and marks it held; with tryAward the battle's
    // result manager tries the award at once (getTacticalPoint). Kinds of
    // 20 and more are ignored.
    void countEvent(std::uint32_t kind, bool tryAward);
    // The kind awarded (canAward holds): one more award, its progress from
    // 0, its bonus added to the total (at most 9.9) and a banner with its
    // name slid in at the right edge.
    void award(std::uint32_t kind);
    // Whether the kind may be awarded now: its row's threshold (a least
    // progress for most kinds, a most for kinds 6-9, none for 3, 10, 11, 17
    // and 18) and its maximum of awards; never in giant-robot battles.
    bool canAward(std::uint32_t kind) const;
    std::uint8_t getAwardCount(std::uint32_t kind) const { return kind < kKinds ? m_records[kind].awards : 0; }
    std::uint8_t getProgress(std::uint32_t kind) const { return kind < kKinds ? m_records[kind].progress : 0; }
    void clearProgress(std::uint32_t kind) {
        if (kind < kKinds) {
            m_records[kind].progress = 0;
        }
    }
    const BonusRecord* getBonus(std::uint32_t kind) const { return kind < kKinds ? &m_records[kind] : nullptr; }
    void clearHeld(std::uint32_t kind) {
        if (kind < kKinds) {
            m_records[kind].held = 0;
        }
    }
    // Total 1.0 and every record cleared.
    void reset();
    // The AP condition's banner: the first idle condition banner, else the
    // one closest to fading out, sliding in with row 21's name.
    void showApConditionCleared();
    static constexpr float kTotalCap = 9.9f;

    bool update(float dt) override;
    void render() override;

    float bonusTotal = 1.0f;
    std::int32_t state = kHiddenState;
    UIBtlResult_GetTacticalPoint* awardBanners[kAwardBanners] = {};
    UIBtlResult_GetTacticalPoint* conditionBanners[kConditionBanners] = {};
    UIItem_Sprite* caption = nullptr;
    UIItem_Sprite* frame = nullptr;
    UIBtlResult_TacticalBonus* lines[kKinds] = {};

private:
    // The kind's row of the panels' table, else of the battle's.
    const TacticalBonus* findRow(std::uint32_t kind) const;
    BonusRecord m_records[kKinds];
    const BattleTable* m_table = nullptr;
    float m_frameWidth = 0.0f;
    float m_frameHeight = 0.0f;
};
