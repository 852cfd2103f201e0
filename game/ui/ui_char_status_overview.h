// The two-page character sheet: a shared header (name, element icon,
// level ring, HP and EP bars, the CP indicator and seven numbers), page 0
// with twelve parameter numbers and five text rows, page 1 with the
// equipment-board summary. A flip slides the outgoing page out by 128
// units while the incoming one slides in from the other side, both fading.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"
#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"

class UIItem_CharCircleGuage;
class UIItem_Num;
class UIItem_Text;
class UIItem_WaveSprite;

namespace Zizuz::PRendering {
class PTexture2D;
}

// Both outputs cleared; for the slots 2 to 8 of the nine line numbers: slot
// 2 always starts a run, a slot whose line differs from the one before
// starts one, and one on the same line joins the slot before it.
void markLineRuns(std::uint8_t runStarts[9], std::uint8_t runJoins[9], const std::uint8_t lineNumbers[9]);

class UIItem_CharStatusOverview : public UIItem {
public:
    static constexpr std::uint16_t kNoCharacter = 0xFFFF;
    static constexpr float kFlipTime = 0.2f;
    static constexpr float kFlashTime = 1.0f / 15.0f;
    static constexpr float kSlide = 128.0f;
    // The bars' fill width at a full fraction.
    static constexpr float kBarWidth = 145.0f;

    // A rectangle on the screen and a source in texels.
    struct Rect {
        float x, y, w, h;
    };
    struct Source {
        float left, top, right, bottom;
    };

    ~UIItem_CharStatusOverview() override;
    static UIItem_CharStatusOverview* create(UIItem* parent);
    void previousPage();
    void nextPage();
    // The page shown, cross-faded from the one before without sliding.
    void setPage(std::int32_t page);
    // Reloads on the next update when the id differs (or with force).
    void setCharacter(std::uint16_t chr, bool force);
    // The icon the panel's character entry shows beside the header (0 none).
    void setNoticeIcon(std::int32_t icon) { noticeIcon = icon; }
    // The header sheet every tab sprite comes from.
    void setHeaderTexture(Zizuz::PRendering::PTexture2D* texture) { backSheet = texture; }
    // The page-flip prompts fade towards shown or hidden in the update.
    void setIndicatorsOn(std::uint8_t on) { promptShown = on; }
    void setHidden(bool hide, bool immediate);
    void drawBar(float fraction, bool withBackground, const float* colour, const Rect& background, const Rect& bar,
                 const Source& source, const float* addColour);
    // The filled width of a bar of a value out of a maximum (at least 2
    // when not empty; 0 for a maximum of 0).
    static float barFill(std::int64_t value, std::int64_t maximum);
    // A two-layer gauge of value against limit: the 152 x 16 frame at (x,
    // y), the fill up to the limit, and over it a second fill of what lies
    // past the limit (up to twice it). A fill shows at least 2 pixels; a
    // limit of 0 shows the frame only.
    void drawOverflowGauge(float x, float y, std::uint32_t value, std::uint32_t limit, const float* colour);
    // The x of page i for the flip's state.
    float pagePlaceX(std::int32_t page) const;

    // Always true: the overview never hides itself through the base
    // update, it keeps its children moving while hidden.
    bool update(float dt) override;
    void render() override;

    // The snapshot of the character (kNoCharacter clears it to level 1).
    void reload(std::uint16_t chr);
    // One number or text line of the sheet from the snapshot, then its
    // update; a null item does nothing. Gauge kinds 0-6 (EXP, to next, HP,
    // max HP, EP, max EP, CP), stat kinds 0-11, equipment kinds 0-4, core
    // kinds 5-6 with their level text, board kinds 9-15.
    void refreshGaugeNumber(UIItem_Num* number, std::int32_t kind, float dt);
    void refreshStatNumber(UIItem_Num* number, std::int32_t kind, float dt);
    void refreshEquipLine(UIItem_Text* text, std::int32_t kind, float dt);
    void refreshCoreLine(UIItem_Text* text, std::int32_t kind, UIItem_Text* levelText, float dt);
    void refreshBoardLine(UIItem_Text* text, std::int32_t kind, float dt);
    // The tab bar: the bar, the two tabs (the current one raised with the
    // flip and pulsing) from the header sheet.
    void drawHeader(const float* colour);
    // Page 1's extras: line connectors, slot-level icons and the lines.
    void drawBoardPage(const float* colour);
    void drawLineConnectors(const std::uint8_t* starts, const std::uint8_t* joins, const float* colour);

    UIItem* root = nullptr;
    UIItem* pageRoot = nullptr;
    UIItem* pages[2] = {};
    UIItem_CharCircleGuage* rings[2] = {};
    UIItem_WaveSprite* flipIcons[2] = {};
    float promptAlpha = 1.0f;
    std::uint8_t promptShown = 1;
    UIItem_Num* headerNumbers[2][7] = {};
    UIItem_Num* pageNumbers[12] = {};
    UIItem_Text* texts[16] = {};
    Zizuz::PRendering::PTexture2D* digitSheet = nullptr;
    Zizuz::PRendering::PTexture2D* barSheet = nullptr;
    Zizuz::PRendering::PTexture2D* backSheet = nullptr;
    std::int32_t previous = 0;
    std::int32_t currentPage = 0;
    float flipDirection = 0.0f;
    std::uint8_t hidden = 1;
    LerpedValue<float> flipProgress;
    LerpedValue<float> flipFlash;
    std::uint16_t charId = kNoCharacter;
    KX3App::CharacterStatus status;
    std::int32_t elementIcon = 0;
    const char* name = nullptr;
    std::uint32_t levelExp = 0;
    std::uint32_t nextLevelExp = 0;
    std::uint32_t expToNext = 0;
    // The board as listed (the two cores, then the lines' slots), each
    // slot's element and line, and each listed slot's level.
    const void* boardRow = nullptr;
    std::uint16_t boardSlots[9] = {};
    std::int16_t slotTypes[9] = {};
    std::int16_t slotLines[9] = {};
    std::uint16_t slotLevels[9] = {};
    std::uint8_t lineNumbers[9] = {};
    std::uint8_t runStarts[9] = {};
    std::uint8_t runJoins[9] = {};
    std::uint8_t needsRefresh = 0;
    std::int32_t noticeIcon = 0;
    float clock = 0.0f;
    // The flip, the prompts and the header sheet under the setters' names.
    const LerpedValue<float>& pageProgress() const { return flipProgress; }
    const LerpedValue<float>& tabProgress() const { return flipFlash; }
    float slideScale() const { return flipDirection; }
    float indicatorAlpha() const { return promptAlpha; }
    std::uint8_t indicatorsOn() const { return promptShown; }
    Zizuz::PRendering::PTexture2D* headerTexture() const { return backSheet; }

private:
    void build();
    UIItem_WaveSprite* createFlipIcon(std::int32_t action, float x, float y, float amplitude);
    void updateRing(UIItem_CharCircleGuage* ring, float dt);
    void drawPageHeader(std::int32_t page);
};
