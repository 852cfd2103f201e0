// The battle's one active brave order: started from the prepared action of
// the character whose turn it is, counted down turn by turn, ended normally,
// by force or with the battle, and asked by the battle rules for its
// effects. Its banner is item 14 of the "Battle" UI script.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"
#include "game/tables/magic_table.h"

class BattleCharWork;
class BattleProc;
class CharWork;
class UIItem_BraveOrderEff;

class BattleBraveOrder : public Zizuz::PMemoryBase {
public:
    static constexpr std::int32_t kBannerItem = 14;
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;

    // The banner is built from the battle's rows and placed at item 14 of
    // its UI script when it has one.
    explicit BattleBraveOrder(BattleProc* battle);
    ~BattleBraveOrder();
    BattleBraveOrder(const BattleBraveOrder&) = delete;
    BattleBraveOrder& operator=(const BattleBraveOrder&) = delete;

    void init(BattleProc* owner);
    // The order the current actor prepared; without one (or its record) a
    // level-1 line and the old order stays.
    void start();
    // The order of the id for the issuer (an action's brave-order effect):
    // ids 1000 to 1999 from the issuer's own action list, others from the
    // magic table. Without the record a level-1 line and the old order stays.
    bool start(BattleCharWork* by, std::uint16_t orderId);
    // The running order's first value (its strength); nothing without an order.
    void setValue(std::uint32_t value);
    // The turn tick; true when the order ran out (its cancel hook started).
    bool onTurn();
    void end();
    // Nothing without an order, while blocked, or for the running order's id.
    void forceCancel(std::int16_t orderId);
    bool isActive() const { return order.orderId != -1; }
    bool side() const { return isActive() && order.side != 0; }
    bool isLocked() const { return lockCount != 0; }
    void setLock(std::uint8_t count) {
        if (count != 0) {
            lockCount = count;
        }
    }
    bool canIssue(std::int16_t charId, std::int16_t orderId) const;
    bool queryPartyEffect(const BattleCharWork* character, std::int32_t& value, std::uint16_t kind) const;
    bool queryEnemyEffect(const BattleCharWork* attacker, const BattleCharWork* target, std::int32_t& value,
                          std::uint16_t kind) const;
    // The character the order belongs to; with mapPilot in a giant-robot
    // battle a unit is mapped to its pilot.
    std::uint16_t orderCharId(bool mapPilot) const;
    Zizuz::Math::Vector2 bannerPosition() const;
    void playEffect(std::int32_t effectId);
    void showBanner(float duration);
    void hideBanner(float duration);
    void showIssuerModel();
    void releaseIssuerModel();
    void stopEffectHandles();
    void releaseEffects();
    void release();
    // The battle is over: the order and its effects end with it.
    void onBattleEnd();

    BattleProc* battle = nullptr;
    UIItem_BraveOrderEff* banner = nullptr;
    BraveOrderRecord order;
    std::int32_t startTurn = 0;
    std::uint8_t turnsLeft = 0;
    std::uint8_t shownTurns = 0;
    std::uint8_t lockCount = 0;
    std::uint8_t turnMarked = 0;
    std::uint8_t forceCancelBlocked = 0;
    // The order grants the actor its next action at once: the turn that
    // ends moves the bar on without counting and clears it.
    std::uint8_t extraAction = 0;
    std::int32_t modelShown = 0;
    BattleCharWork* issuer = nullptr;
    CharWork* issuerModel = nullptr;

private:
    std::int32_t currentTurn() const;
    void clearOrder();
    void begin(const BraveOrderRecord& record);
};
