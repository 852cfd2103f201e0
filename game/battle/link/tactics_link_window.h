// One of the two panels the link selection shows: the character's large
// link portrait, a frame, the pair's link level as a digit and the
// character's seven link abilities, one a level: white up to the pair's
// level, grey above it, named only up to the highest level the character
// has reached with anyone.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class CharWork;
class UIItem_Frame;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIScript;
struct TextureEntry;

namespace Zizuz::PRendering {
class PTexture2D;
}

class TacticsLinkWindow : public UIItem {
public:
    static constexpr std::uint32_t kRows = 7;
    static constexpr std::int32_t kPortraitRow = 10214;
    static constexpr std::int32_t kIconRow = 10218;
    static constexpr std::int32_t kBarRow = 10219;

    TacticsLinkWindow(const BattleTable* table, UIScript* ui);
    ~TacticsLinkWindow() override;
    TacticsLinkWindow(const TacticsLinkWindow&) = delete;
    TacticsLinkWindow& operator=(const TacticsLinkWindow&) = delete;
    const char* getName() const override { return "TacticsLinkWindow"; }

    // Nothing when all three are those shown; no character clears the
    // panel.
    void setCharacter(CharWork* chara, std::int32_t level, std::int32_t highest);
    // The portrait this window loaded is let go (another window's load of
    // the same picture stays).
    void releasePortrait();
    bool update(float dt) override;
    void render() override;

    CharWork* character = nullptr;
    std::int32_t linkLevel = 1;
    std::int32_t highestLevel = 1;
    UIItem_Sprite2* portrait = nullptr;
    UIItem_Frame* frame = nullptr;
    UIItem_Sprite* levelLabel = nullptr;
    UIItem_Sprite* levelDigit = nullptr;
    UIItem_Sprite* rowIcons[kRows] = {};
    UIItem_Sprite* rowBars[kRows] = {};

private:
    TextureEntry* m_portraitEntry = nullptr;
    float m_digitU = 0.0f;
    Zizuz::PRendering::PTexture2D* m_sheet = nullptr;
};
