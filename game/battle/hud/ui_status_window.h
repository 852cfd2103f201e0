// A party member's status window: the face and the HP, EP and CP meters
// with their maxima, flashes and a highlight. The battle interface shows one
// per fighter; the field HUD's party panel shows them in the field layout
// (kind 3).
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class UIItem_Sprite2;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIStatusWindow : public UIItem {
public:
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;
    static constexpr std::int32_t kMeterHp = 0;
    static constexpr std::int32_t kMeterEp = 1;
    static constexpr std::int32_t kMeterCp = 2;
    // Flags of flashMeter.
    static constexpr std::uint32_t kFlashMeter = 0x1;
    static constexpr std::uint32_t kPulseColour = 0x2;
    static constexpr std::uint32_t kHighlight = 0x4;
    static constexpr std::uint32_t kVibrate = 0x8;
    static constexpr float kFlashTime = 0.5f;
    static constexpr float kHighlightTime = 10.0f;
    // The image slots the faces take (those of the battle's UI script).
    static constexpr std::int32_t kFirstFaceSlot = 52;
    static constexpr std::int32_t kLastFaceSlot = 74;
    static constexpr std::int32_t kFieldLayout = 3;
    // The window's size in the field layout.
    static constexpr float kWidth = 330.0f;
    static constexpr float kHeight = 80.0f;

    struct Meter {
        std::int32_t value = 0;
        std::int32_t max = 0;
        float flash = 0.0f;
    };

    UIStatusWindow() = default;
    ~UIStatusWindow() override;

    // The id (0xFFFF clears it); a real one binds the character's meters and
    // face.
    void setCharacter(std::uint16_t id);
    std::uint16_t getCharacter() const { return characterId; }
    void flashMeter(std::int32_t meterKind, std::uint32_t flags);
    void refreshMeters();
    void releaseFace();
    // The face's frame of the four side by side in its texture, by the HP
    // ratio of the battle character (or the stored status of the id): 3
    // greyed at 0 HP, 2 at a fifth or less, 1 at three fifths or less, else
    // 0; a battle's extra always 1. Without a status the frame stays 0.
    static void setFaceExpression(UIItem_Sprite2* face, const BattleCharWork* character, std::uint16_t id);
    void setLayoutKind(std::int32_t kind) { layoutKind = kind; }
    bool update(float dt) override;
    void render() override;

    std::uint16_t characterId = kNoCharacter;
    Meter meters[3];
    std::int32_t layoutKind = 0;
    // The claimed face slot (-1 none) and its picture.
    std::int32_t faceSlot = -1;
    Zizuz::PRendering::PTexture2D* face = nullptr;
    float pulse = 0.0f;
    float highlight = 0.0f;
    bool vibrationAsked = false;
};

// Every face slot given back, whoever held it.
void releaseAllStatusFaces();
// Whether the face slot is held (for the checks of its owners).
bool isStatusFaceSlotHeld(std::int32_t slot);
