// The mission screen's detail panel: a dark band behind a large plate with
// the picked mission's title, condition, progress gauge and rewards, and for
// limited missions the faces of their characters; and the small bobbing
// button prompt. The screen fills the texts and fades the parts.
#pragma once

#include <cstdint>

#include "game/ui/ui_frame.h"
#include "game/missions/screen/mission_screen_text.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

class UIItem_Effect;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_MissionInfo : public UIItem {
public:
    // The face of a limited mission without characters: its group's.
    static constexpr std::int16_t kGroupFace = -8;

    UIItem_MissionInfo() = default;
    ~UIItem_MissionInfo() override;
    UIItem_MissionInfo(const UIItem_MissionInfo&) = delete;
    UIItem_MissionInfo& operator=(const UIItem_MissionInfo&) = delete;

    // The three roots and every widget, made in their order. The effects
    // stay the screen's.
    void build(Zizuz::PRendering::PTexture2D* sheet, UIItem_Effect* const effects[3]);
    // Every widget and root deleted; the sheet and effects forgotten.
    void release();
    bool update(float dt) override;
    void render() override;
    // Fills the panel for the mission of the list kind and shows it, or
    // hides it (fading over 0.2 s); receiving titles it as a reward. The
    // widget's own show stays as it is.
    using UIItem::show;
    void show(std::int32_t listKind, bool visible, std::int32_t mission, bool receiving);
    // The reward lines fly in one after another, or with reset stand in
    // their places at once.
    void animateRewards(bool reset);
    // A line still flying in to land with its sound.
    bool anyLandingPending() const {
        return pendingSounds[0] != 0 || pendingSounds[1] != 0 || pendingSounds[2] != 0;
    }
    // Line states: -1 no line, 0 waiting, 1 flying in, 2 landed.
    static constexpr std::int32_t kNoLine = -1;
    static constexpr std::int32_t kLineWaiting = 0;
    static constexpr std::int32_t kLineFlying = 1;
    static constexpr std::int32_t kLineLanded = 2;

    // 0 and 2 limited (missionNumber a slot), 1 and 3 master (an id).
    std::int32_t tab = 0;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    UIItem* content = nullptr;
    UIItem* pivot = nullptr;
    UIItem* backdropRoot = nullptr;
    UIItem_Sprite* plate = nullptr;
    UIItem_Frame* backdrop = nullptr;
    UIItem_Sprite* topLine = nullptr;
    UIItem_Sprite* bottomLine = nullptr;
    UIItem_Sprite2* headingPlate = nullptr;
    UIItem_Sprite* headingBar = nullptr;
    UIItem_Text* headingText = nullptr;
    UIItem_Text* captionA = nullptr;
    UIItem_Text* captionB = nullptr;
    UIItem_Text* captionC = nullptr;
    UIItem_Text* valueText1 = nullptr;
    UIItem_Sprite* gaugeFrame = nullptr;
    UIItem_Sprite2* gauge = nullptr;
    UIItem_Sprite* badge = nullptr;
    UIItem_Text* titleText = nullptr;
    UIItem_Text* valueText2 = nullptr;
    UIItem_Text* valueText3 = nullptr;
    UIItem_Text* rewardTexts[3] = {};
    UIItem_Text* noteText = nullptr;
    std::int32_t spare[2] = {};
    std::int32_t missionNumber = 0;
    std::int32_t lineStates[3] = {-1, -1, -1};
    UIItem_Effect* rewardEffects[3] = {};
    std::int32_t rewardCount = 0;
    std::uint8_t pendingSounds[3] = {};
    std::uint8_t captionShown = 0;
    std::uint8_t extraShown = 0;

    // The texts this widget missed, each reported once.
    MissionScreenText::MissedText m_missedText;

private:
    // Every widget in the drawing order of the panel (the heading text is
    // not drawn by it).
    template <class Visit>
    void forEachDrawn(Visit visit) {
        UIItem* drawn[] = {backdrop,   topLine,    bottomLine, headingPlate,   headingBar,     plate,
                           captionA,   captionB,   captionC,   gaugeFrame,     gauge,          badge,
                           titleText,  valueText2, valueText3, rewardTexts[0], rewardTexts[1], rewardTexts[2],
                           valueText1, noteText};
        for (UIItem* widget : drawn) {
            if (widget != nullptr) {
                visit(widget);
            }
        }
    }
};

// The button prompt: icon 140 bobbing in the item's colour.
class UIItem_MissionInput : public UIItem {
public:
    void render() override;
};
