// What the two boards of the versus block puzzle share with the game that
// owns them: the match-wide values and the sounds, voices, pad actions and
// screen effects a board asks for. The game fills it in; a test stands a
// plain one beside a board and reads what the board asked.
#pragma once

#include <cstdint>

// The game's sound effects.
namespace Mg07Se {
constexpr std::uint16_t kMove = 35934;
constexpr std::uint16_t kSwap = 35935;
constexpr std::uint16_t kLand = 35936;
constexpr std::uint16_t kClear = 35937;
constexpr std::uint16_t kRise = 35938;
constexpr std::uint16_t kWin = 35939;
constexpr std::uint16_t kLose = 35940;
constexpr std::uint16_t kMatchStart = 35941;
constexpr std::uint16_t kGarbage = 35942;
constexpr std::uint16_t kAttack = 35943;
constexpr std::uint16_t kDefence = 35944;
constexpr std::uint16_t kBigChain = 35945;
}  // namespace Mg07Se

class Mg07Match {
public:
    // The game's effect slots and play works a board uses.
    static constexpr std::int32_t kSkillEffectLeft = 0;
    static constexpr std::int32_t kSkillEffectRight = 1;
    static constexpr std::int32_t kOrbArrivalEffect = 2;
    static constexpr std::int32_t kGaugeReadyEffect = 3;
    static constexpr std::int32_t kAttackCutInEffect = 4;
    static constexpr std::int32_t kDefenceCutInEffect = 5;
    static constexpr std::int32_t kSkillFlashWork = 0;
    static constexpr std::int32_t kOrbArrivalWork = 1;
    static constexpr std::int32_t kLeftGaugeReadyWork = 2;
    static constexpr std::int32_t kRightGaugeReadyWork = 3;
    static constexpr std::int32_t kCutInWork = 4;
    // A character's voices as the CPU of game mode 0.
    enum class Voice : std::int32_t { Start, Win, Lose };

    virtual ~Mg07Match() = default;

    // FGameApplication::isPadAction(action, mode) of the player's pad.
    virtual bool padAction(std::uint32_t action, std::uint32_t mode) {
        (void)action;
        (void)mode;
        return false;
    }
    virtual void playSe(std::uint16_t id) { (void)id; }
    virtual void playCharacterVoice(std::uint16_t characterId, Voice voice) {
        (void)characterId;
        (void)voice;
    }
    // Plays effect slot at a screen position into a play work (-1: none).
    virtual void playEffect(std::int32_t slot, float x, float y, std::int32_t work) {
        (void)slot;
        (void)x;
        (void)y;
        (void)work;
    }
    virtual void stopPlayWork(std::int32_t work) { (void)work; }

    std::int32_t score = 0;
    std::int32_t bestScore = 0;
    std::int32_t bestAtStart = 0;
    // Frames both boards stand still after a skill.
    std::int32_t freezeTimer = 0;
    std::int32_t speedClass = 0;
    bool soloMode = false;
    // The start argument of the game.
    std::int32_t mode = 0;
    // Played when the freeze ends.
    std::uint16_t queuedSe = 0;
    // 1/3 attack from the left/right board, 2/4 defence on the left/right.
    std::int32_t cutInKind = 0;
    // The solo run's rank thresholds (ranks 6 to 10 of game 107's stage 0).
    std::int32_t rankThresholds[5] = {};
};
