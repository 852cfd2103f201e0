// One master quartz: its large picture, a name plate, the character who
// wears it, seven rows of values with three-layer bars, three further
// numbers and the quartz's effect texts. The menus write what it shows.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_Frame;
class UIItem_Num;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIItem_Text;
struct MasterQuartzRecord;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIItem_MasterQuartzInfo : public UIItem {
public:
    static constexpr std::uint32_t kRows = 7;
    static constexpr std::uint32_t kBars = 21;
    static constexpr std::uint32_t kNumbers = 10;
    static constexpr std::uint16_t kNoQuartz = 9999;

    UIItem_MasterQuartzInfo() = default;
    ~UIItem_MasterQuartzInfo() override;

    // Builds the fixed layout of a constructed panel.
    static void create(UIItem_MasterQuartzInfo* panel);
    void releaseChildren();
    // The share of a row's bars the battle result scales them by.
    static float getBarFraction(const MasterQuartzRecord* record, std::int32_t row);
    // Fills the panel for the quartz (kNoQuartz empties it): the bonuses,
    // level and EXP, the chart against the top level's bonuses, the rank
    // letters and the holders; over 0.075 s unless instant.
    void setMasterQuartz(std::uint16_t id, Zizuz::PRendering::PTexture2D* picture, bool instant);
    // The seven rank letters of the row in their colours; none without one.
    void setRankLetters(const MasterQuartzRecord* row);
    // The name, the three effects of the level and the arts level by level;
    // a panel that compares two levels draws its own.
    virtual void drawDetails();
    // The three effects: active ones white (style 1: the first only), one
    // of a later level as text 235.
    void drawEffects();
    // The style's plate and the picture.
    void drawHeader();
    // The main holder's face.
    void drawFace();
    // The characters wearing the shown quartz as main and as second quartz
    // (the last of ids 0-63 found wins); none without a quartz.
    void findWearers();
    // A picture fades in over 0.1 s from where its alpha stands; none hides
    // it at once.
    void setPicture(Zizuz::PRendering::PTexture2D* texture);

    bool update(float dt) override;
    void render() override;

    UIItem_Frame* frame = nullptr;
    Zizuz::PRendering::PTexture2D* sheet = nullptr;
    Zizuz::PRendering::PTexture2D* picture = nullptr;
    UIItem_Sprite* meshes[4] = {};
    UIItem_Sprite2* bars[kBars] = {};
    UIItem_Text* labels[kNumbers] = {};
    UIItem_Num* numbers[kNumbers] = {};
    LerpedValue<float> pictureFade;
    std::uint16_t quartzId = kNoQuartz;
    std::int16_t charId = -1;
    std::int16_t secondHolder = -1;
    std::int16_t plateVariant = 0;
};
