// A party member's status window: the face and the HP, EP and CP meters
// with their maxima, flashes and a highlight. The battle interface shows one
// per fighter; the field HUD's party panel shows them in the field layout
// (kind 3).
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleTable;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIScript;
class UISBreakButton;
class UIBtlStatus_WeaponAttribute;
class UiBtlStatusMeter;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_WaveSprite;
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

    // The battle's modes: a front-line member, a reserve member.
    static constexpr std::uint32_t kFront = 0;
    static constexpr std::uint32_t kReserve = 1;
    static constexpr std::int32_t kFrontFrameRow = 10080;
    static constexpr std::int32_t kTurnCursorRow = 10081;
    static constexpr std::int32_t kCpSocketRow = 10082;
    static constexpr std::int32_t kReserveFrameRow = 10112;
    static constexpr std::int32_t kFaceRow = 10122;
    // The bobbing target marker of a reserve member's window.
    static constexpr std::int32_t kMarkerRow = 10120;

    UIStatusWindow() = default;
    // The battle's window of a member, its pieces from the battle's layout
    // rows (a missing row logged and its piece left out).
    UIStatusWindow(const BattleTable* table, UIScript* ui);
    ~UIStatusWindow() override;
    UIStatusWindow(const UIStatusWindow&) = delete;
    UIStatusWindow& operator=(const UIStatusWindow&) = delete;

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

    // ---- The battle's form ----
    // A sprite of the row with the window as parent; null (logged) without
    // the row.
    UIItem_Sprite* createUIData_Sprite(std::int32_t row);
    // Binds the window to a fighter: its meters at once and its face.
    void setBattleCharacter(BattleCharWork* character);
    // The meters from the fighter's status at once.
    void refresh();
    // The face "I_BTLF" and the fighter's image code in the first free face
    // slot of the battle's UI script (else the window's own); null when it
    // cannot be had.
    Zizuz::PRendering::PTexture2D* setFace(BattleCharWork* character);
    void setMode(std::uint32_t mode);
    // The target marker shown (reserve mode) while set; a change starts its
    // bob again from the top.
    void setMarker(bool on);
    // A change's reaction, flags combined: 1 the kind's meter flashes, 2 the
    // face flashes red, 4 the face shakes, 8 the pad vibrates.
    void playDamageReaction(std::int32_t kind, std::uint32_t flags);
    // Every face slot of the battle's UI script given back.
    static void releaseAllFaces(UIScript* ui);
    // Ignored while the fade lock is set.
    void fadeTo(float alpha, float duration, std::int32_t curve) override;
    bool isBattleForm() const { return m_ui != nullptr || frontFrame != nullptr; }

    UIItem_Sprite* frontFrame = nullptr;
    UIItem_Sprite* cpSocket = nullptr;
    UIItem_Sprite* reserveFrame = nullptr;
    UIItem_Sprite* turnCursor = nullptr;
    UIItem_WaveSprite* marker = nullptr;
    UIItem_Sprite2* faceSprite = nullptr;
    UISBreakButton* sBreakButton = nullptr;
    UiBtlStatusMeter* hpMeter = nullptr;
    UiBtlStatusMeter* epMeter = nullptr;
    UiBtlStatusMeter* cpMeter = nullptr;
    UiBtlStatusMeter* reserveHpMeter = nullptr;
    UIBtlStatus_WeaponAttribute* weaponAttributes = nullptr;
    BattleCharWork* battleCharacter = nullptr;
    std::uint32_t mode = kFront;
    std::uint8_t swapLock = 0;
    std::uint8_t linkLock = 0;
    std::uint8_t fadeLock = 0;
    std::uint8_t dimFlag = 0;
    std::uint8_t markerFlag = 0;

    std::uint16_t characterId = kNoCharacter;
    Meter meters[3];
    std::int32_t layoutKind = 0;
    // The claimed face slot (-1 none) and its picture.
    std::int32_t faceSlot = -1;
    Zizuz::PRendering::PTexture2D* face = nullptr;
    float pulse = 0.0f;
    float highlight = 0.0f;
    bool vibrationAsked = false;

private:
    void releaseBattleFace();
    void renderBattle();
    UIScript* m_ui = nullptr;
    const BattleTable* m_table = nullptr;
};

// Every face slot given back, whoever held it.
void releaseAllStatusFaces();
// Whether the face slot is held (for the checks of its owners).
bool isStatusFaceSlotHeld(std::int32_t slot);
