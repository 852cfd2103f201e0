// The window that walks through the pairs that gained link experience, one
// pair at a time: both faces, the pair's level, the experience with a gauge
// towards the next level and the gain, counted up (at once inside a normal
// battle, whose result panel showed the amounts), a banner, a sound and a
// message at each new level, then one ability panel per character listing
// the link abilities of the levels reached with the new one pulsing.
// Owners fill it (addEntry), set its state to 1 and wait for 6.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/battle/link/link_exp_list.h"
#include "game/draw/windows/window.h"
#include "game/ui/ui_item.h"

class BattleTable;
class UIBtlNum;
class UIItem_Frame;
class UIItem_Gauge;
class UIItem_Sprite;
class TextWindow;

namespace Zizuz::PRendering {
class PTexture2D;
}

// One character's panel: its ability portrait, a frame, the seven link
// abilities (white up to the level reached, the row of that level fading
// in with a pulsing highlight) and, on the left panel, the level badge the
// two share.
class LinkExpAbilityWindow : public UIItem {
public:
    static constexpr std::uint32_t kRows = 7;

    LinkExpAbilityWindow();
    ~LinkExpAbilityWindow() override;
    LinkExpAbilityWindow(const LinkExpAbilityWindow&) = delete;
    LinkExpAbilityWindow& operator=(const LinkExpAbilityWindow&) = delete;
    const char* getName() const override { return "LinkExpAbilityWindow"; }

    bool update(float dt) override;
    void render() override;
    // The portrait "I_BTLLF" + the character's image code (nothing without
    // a character or its name row); the earlier one is given back first.
    void loadCharacterImage();
    void releaseCharacterImage();

    UIItem_Frame* frame = nullptr;
    std::uint32_t imageGroup = 0;
    Zizuz::PRendering::PTexture2D* image = nullptr;
    std::int16_t imageCharId = -1;
    Zizuz::PRendering::PTexture2D* uiTexture = nullptr;
    std::int16_t charId = -1;
    std::int16_t toLevel = 1;
    UIItem_Sprite* rowBars[kRows] = {};
    std::uint8_t isLeft = 0;
    float shownTime = 0.0f;
    LerpedValue<float> pulse;

private:
    // A row's shade (grey 0.5 above the level reached, and for that level
    // before it fades in) and alpha at the panel's alpha.
    void rowLook(std::uint32_t i, float alpha, float& shade, float& rowAlpha) const;
    void renderBadge(const float* colour);
    void renderRows(float x, float y, const float* colour);
};

class LinkExpWindow : public Window, public LinkExpList {
public:
    // States past the owner's start.
    static constexpr std::uint32_t kCounting = 2;
    static constexpr std::uint32_t kMessage = 3;
    static constexpr std::uint32_t kAbilities = 4;
    static constexpr std::uint32_t kNext = 5;
    static constexpr std::uint16_t kWindowRow = 10570;
    static constexpr std::uint32_t kTopLevelTrophy = 26;

    explicit LinkExpWindow(bool embedded);
    ~LinkExpWindow() override;
    LinkExpWindow(const LinkExpWindow&) = delete;
    LinkExpWindow& operator=(const LinkExpWindow&) = delete;

    void render() override;
    void update(float dt) override;
    bool create(DrawList* list) override;
    void drawText() override;
    // The base reset and the list's (the overlay gone at once).
    void reset() override;
    void prepare() override;

    // The field's message window the level-up message goes to (the
    // application's without a field map).
    static TextWindow* messageWindow();

    BattleTable* table = nullptr;
    Zizuz::PRendering::PTexture2D* m_image = nullptr;
    std::uint32_t imageGroup = 0;
    std::uint8_t embedded = 0;
    UIItem_Sprite* overlay = nullptr;
    UIItem* root = nullptr;
    UIItem_Sprite* faceBack = nullptr;
    UIItem_Sprite* expBar = nullptr;
    UIItem_Sprite* nextBar = nullptr;
    UIItem_Sprite* faceA = nullptr;
    UIItem_Sprite* faceB = nullptr;
    UIItem_Sprite* levelLabel = nullptr;
    UIBtlNum* levelNumber = nullptr;
    UIItem_Sprite* levelUpBanner = nullptr;
    UIItem_Gauge* expGauge = nullptr;
    UIItem_Sprite* expLabel = nullptr;
    UIBtlNum* expNumber = nullptr;
    UIItem_Sprite* nextLabel = nullptr;
    UIBtlNum* nextNumber = nullptr;
    UIBtlNum* gainNumber = nullptr;
    LinkExpAbilityWindow* abilityWindowA = nullptr;
    LinkExpAbilityWindow* abilityWindowB = nullptr;
    float timer = 0.0f;

private:
    void build();
    void startEntry();
    void countUp(LinkExpEntry& entry);
    void finishAtOnce(LinkExpEntry& entry);
    void popLevel();
    void showFigures(const LinkExpEntry& entry);
    void showMessage(const LinkExpEntry& entry);
    void openAbilities(const LinkExpEntry& entry);
    void closeWindow();
    bool entryFinished(const LinkExpEntry& entry) const;
    bool advanceRequested();
    void panelColour(float c);
    void updateItems(float dt);

    bool m_topLevelReached = false;
};

// Installs the window's maker for the link data (the battle does it with
// its controller).
void installLinkExpWindow();
