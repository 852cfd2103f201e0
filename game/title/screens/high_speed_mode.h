// The high-speed switch: the player's toggle (or hold) of game action 13,
// the speed level it applies to the application timer in the field and in
// battle, the lock other parts of the game set, and the indicator in the
// top right corner.
#pragma once

#include <cstdint>

#include "game/title/field_screens.h"

class FieldMap;
class FAssetLoader;
namespace Zizuz::PRendering {
class PTexture2D;
}

class HighSpeedMode : public FieldHighSpeedBase {
public:
    static constexpr const char* kIconName = "I_HIGHSPEED";
    static constexpr std::int32_t kAction = 13;
    static constexpr float kFadeTime = 0.16f;
    // Renders closer together than this arm the indicator after six in a row.
    static constexpr std::uint64_t kArmGapMicros = 200000;
    static constexpr std::int32_t kArmRenders = 6;
    // Levels.
    static constexpr std::int32_t kNone = 0;
    static constexpr std::int32_t kField = 1;
    static constexpr std::int32_t kBattle = 2;
    static constexpr std::int32_t kBattleAuto = 3;

    explicit HighSpeedMode(FieldMap* field) : m_field(field) {}
    ~HighSpeedMode() override;
    HighSpeedMode(const HighSpeedMode&) = delete;
    HighSpeedMode& operator=(const HighSpeedMode&) = delete;

    void loadIcon() override;
    void unloadIcon() override;
    void update() override;
    void advance(float dt) override;
    void render() override;
    bool isActive() const override { return level != kNone; }
    void setLock(std::int32_t value) override { lock = value; }

    Zizuz::PRendering::PTexture2D* icon = nullptr;
    std::uint32_t iconAsset = 0;
    float angle = 0.0f;
    float fade = 0.0f;
    std::int32_t level = kNone;
    std::uint64_t lastRenderMicros = 0;
    std::int32_t renderCount = 0;
    bool on = false;
    bool armed = false;
    std::int32_t lock = 0;

private:
    FieldMap* m_field;
    FAssetLoader* m_loader = nullptr;
};
