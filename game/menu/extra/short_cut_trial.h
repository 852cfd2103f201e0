// The trial screen's list window: a list menu of the held trials, each row
// its name (grey when a member is missing or too weak), the cleared mark of
// a trial already won and a bobbing pointer on the cursor row.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/draw/windows/list_menu.h"

struct TextureEntry;
class UIItem_WaveSprite;

class ShortCutTrial : public ListMenu {
public:
    static constexpr std::int64_t kNoKeyItem = 9999;
    static constexpr float kItemSpacing = 44.0f;

    ShortCutTrial() = default;
    ~ShortCutTrial() override;
    ShortCutTrial(const ShortCutTrial&) = delete;
    ShortCutTrial& operator=(const ShortCutTrial&) = delete;

    void render() override;
    void drawText() override;
    void clearItems() override;
    void layoutItems() override;

    bool isFrozen() const { return (m_flags & kFrozen) != 0; }
    // Where the pointer's y heads this frame.
    float cursorTarget() const;

    float cursorY = 0.0f;
    LerpedValue<float> listAlpha;
    LerpedValue<float> listX;
    // The screen's cursor sprite, whose wave bobs the pointer.
    UIItem_WaveSprite* cursorSprite = nullptr;
    // The slot of the cleared mark's sheet ("I_JMP000"), owned by the screen.
    TextureEntry* const* markTexture = nullptr;
};
