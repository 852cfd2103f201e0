// The S-break selection: while the controller holds it open, a cross of
// four faces around the screen's centre, one per direction button, each
// with the member's CP meter, the name of its S-craft and the S-break
// button that lights up while the S-craft may be used.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleProc;
class BattleTable;
class UISBreakButton;
class UiBtlStatusMeter;
class UIItem_Line;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_Text;
class UIItem_WaveSprite;
class UIScript;

namespace Zizuz::PRendering {
class PTexture2D;
}

// One face of the cross.
class UISBreakFace : public UIItem {
public:
    static constexpr std::int32_t kBaseRow = 10230;
    static constexpr std::int32_t kPictureRow = 10232;
    static constexpr std::int32_t kMeterRow = 10233;
    static constexpr std::int32_t kOverlayRow = 10236;
    static constexpr std::int32_t kPlateRow = 10241;
    static constexpr float kTextSize = 32.0f;

    UISBreakFace(const BattleTable* table, UIScript* ui);
    ~UISBreakFace() override;
    UISBreakFace(const UISBreakFace&) = delete;
    UISBreakFace& operator=(const UISBreakFace&) = delete;
    const char* getName() const override { return "UISBreakFace"; }

    // The member's CP and face frame (none: CP 0 of 200).
    void setCharacter(BattleCharWork* member);
    // The picture shows the face of the member's status window, or none.
    void updatePicture(Zizuz::PRendering::PTexture2D* face);
    void fadeTo(float alpha, float duration, std::int32_t curve) override;
    bool update(float dt) override;
    void render() override;

    UIItem_Sprite* base = nullptr;
    UIItem_Sprite2* picture = nullptr;
    UISBreakButton* button = nullptr;
    UiBtlStatusMeter* cpMeter = nullptr;
    UIItem_Sprite2* overlay = nullptr;
    UIItem_Line* namePlate = nullptr;
    UIItem_Text* nameText = nullptr;
    BattleCharWork* character = nullptr;
    // The plate row's cap width (its seventh value) and the frame row's size.
    float plateCap = 0.0f;
    float baseWidth = 0.0f;
    float baseHeight = 0.0f;
};

class BattleSBreak : public UIItem {
public:
    static constexpr std::uint32_t kFaces = 4;
    static constexpr std::int32_t kBackdropRow = 10400;
    static constexpr std::int32_t kLineRow = 10401;
    // The direction icons' rows: up, down, left, right.
    static constexpr std::int32_t kIconRows[4] = {10258, 10259, 10261, 10260};
    // Their input actions.
    static constexpr std::int32_t kIconActions[4] = {12, 14, 15, 13};
    static constexpr std::int32_t kWaveRow = 10262;
    static constexpr float kFade = 0.125f;
    static constexpr std::int32_t kOpenSe = 35715;
    static constexpr std::int32_t kCloseSe = 35716;
    // The states: closed, opening, fading in, open, closing, fading out.
    enum State : std::uint32_t { kClosed, kOpening, kFadingIn, kOpen, kClosing, kFadingOut };

    BattleSBreak(BattleProc* battle, const BattleTable* table, UIScript* ui);
    ~BattleSBreak() override;
    BattleSBreak(const BattleSBreak&) = delete;
    BattleSBreak& operator=(const BattleSBreak&) = delete;
    const char* getName() const override { return "BattleSBreak"; }

    // Every face's tint, CP, button and cover from its member.
    void refreshFaces();
    // The member's face takes its status window's face again.
    void refreshFace(const BattleCharWork* member);
    // The faces' meters back to 0 of 200 (battle set-up and end).
    void resetGauges();
    void reset() { hide(); }
    bool update(float dt) override;
    void render() override;

    BattleProc* battle = nullptr;
    UISBreakFace* faces[kFaces] = {};
    std::uint32_t state = kClosed;
    UIItem_Sprite* buttonIcons[4] = {};
    UIItem_WaveSprite* waves[4] = {};
    UIItem_Sprite* backdrop = nullptr;
    UIItem_Line* centreLine = nullptr;

private:
    void open();
    // The face of the member's status window (null: none yet).
    Zizuz::PRendering::PTexture2D* faceOf(const BattleCharWork* member) const;
};
