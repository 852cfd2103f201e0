// The shardel result panel: for each of the eight kinds the amount held at
// the battle's start, the amount gained in it (at most 999), and after a
// victory a row per kind with the gain and the new total (at most 99999);
// it also holds the shard effects waiting to be played on characters and
// plays up to five of a falling enemy's, never more than 40 at once.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleTable;
class EffectPlayWork;
class UIBtlResult_Shardel;
class UIItem_BtlLineV;
class UIItem_Sprite;
class UIItem_Text;
class UIScript;

// A shard effect waiting for its character's fall.
struct ShardelEffectRequest {
    BattleCharWork* character = nullptr;
    std::uint8_t kind = 0;
    std::uint32_t effectId = 0;
};

class BattleResultShardel : public UIItem {
public:
    static constexpr std::uint32_t kKinds = 8;
    static constexpr std::uint32_t kEffectSlots = 40;
    static constexpr std::uint32_t kEffectsPerCharacter = 5;
    static constexpr std::uint32_t kTotalCap = 99999;
    static constexpr float kFadeTime = 0.125f;
    enum State : std::int32_t { kIdle = 0, kOpen, kFadingIn, kSettle, kSettled, kShowing, kClose, kFadingOut };

    // Plates, headings, lines and rows from layout rows 10503, 10506 and
    // 10508; the counts taken from the party.
    BattleResultShardel(const BattleTable* table, UIScript* ui);
    ~BattleResultShardel() override;
    const char* getName() const override { return "BattleResultShardel"; }

    // Nothing gained; held = the party's amounts now.
    void resetCounts();
    // Idle, every effect slot forgotten (the effects are not stopped) and
    // the waiting requests dropped.
    void resetEffects();
    // The shard effects of the amounts a hit gave or took, waiting at the
    // character: per kind one of 10 (2002) while 10 or more remain, one (2000)
    // below 3, else one of 3 (2000 when all eight kinds had some, else
    // 2001), in passes over the kinds; with showNow they play at once.
    void queueShardelEffects(BattleCharWork* character, const std::uint32_t (&amounts)[kKinds], bool showNow);
    // The character's waiting shard effects: up to five played at its body
    // in their kinds' colours while fewer than 40 play, the rest dropped;
    // one sound when any was taken.
    void showDropEffects(BattleCharWork* character);
    bool update(float dt) override;
    void render() override;

    std::uint32_t held[kKinds] = {};
    std::uint32_t gained[kKinds] = {};
    Zizuz::PArray<ShardelEffectRequest> effectQueue;
    std::int32_t state = kIdle;
    UIItem_Sprite* plateRight = nullptr;
    UIItem_Sprite* plate = nullptr;
    UIItem_Text* headingRight = nullptr;
    UIItem_Text* headingLeft = nullptr;
    UIItem_BtlLineV* upperLine = nullptr;
    UIItem_BtlLineV* lowerLine = nullptr;
    UIBtlResult_Shardel* rows[kKinds] = {};
    EffectPlayWork* effectSlots[kEffectSlots] = {};
};
