// The list window of the map-jump screen: a list menu whose rows take
// colours by episode, marks for new destinations and for navigation icons,
// an optional title plate and a bobbing cursor arrow.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/draw/windows/list_menu.h"

class KX3App;
class MapJump;
namespace Zizuz::PRendering {
class PTexture2D;
}

class ShortCutMenu : public ListMenu {
public:
    ShortCutMenu();
    ~ShortCutMenu() override;

    void render() override;
    void drawText() override;
    void drawItems();
    void clearItems() override;
    void layoutItems() override;

    // The row colour of an episode (value -1: not choosable).
    static std::uint32_t rowColour(std::uint16_t episode, bool choosable, bool dimmed);

    void setOwner(const MapJump* owner) { m_owner = owner; }
    void setTitleText(const char* text);
    // The overview's cross-fade the list fades out by while it is open.
    void setOverviewFade(float fade) { m_overviewFade = fade; }
    bool isFrozen() const { return (m_flags & kFrozen) != 0; }
    void setFrozen(bool on) { m_flags = on ? (m_flags | kFrozen) : (m_flags & ~kFrozen); }
    // The sheets and the oscillator value the rows and the arrow are drawn with.
    void setArt(Zizuz::PRendering::PTexture2D* sheet, Zizuz::PRendering::PTexture2D* systemSheet, float wave) {
        m_sheet = sheet;
        m_systemSheet = systemSheet;
        m_wave = wave;
    }

    std::uint32_t newMarkMask = 0;
    std::uint32_t markAMask = 0;
    std::uint32_t markBMask = 0;
    LerpedValue<float> opacity;
    LerpedValue<float> xPosition;
    std::uint8_t hasTitle = 0;
    std::uint8_t listsGroups = 0;
    float arrowY = 0.0f;

private:
    // The prize counts of the endless dungeon's layers of a group of
    // episode 87-96, and the gold picks while they are on.
    void drawLayerPanel(KX3App& app, std::uint16_t episode, float alpha);

    const MapJump* m_owner = nullptr;
    char* m_titleText = nullptr;
    float m_overviewFade = 0.0f;
    Zizuz::PRendering::PTexture2D* m_sheet = nullptr;
    Zizuz::PRendering::PTexture2D* m_systemSheet = nullptr;
    float m_wave = 0.0f;
};
