// The field's notice plate: a decorated line shape slid onto the screen
// with one of three texts (1354-1356) and, for the first, an emblem; shown
// and hidden by a scene-script command, counted as an open menu while shown.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/camp/field_notice_plate_base.h"

class UIItem;
class UIItem_LineMulti;
class UIItem_Sprite;
class UIItem_Text;

class FieldNoticePlate : public FieldNoticePlateBase {
public:
    static constexpr std::int32_t kFirstText = 1354;
    static constexpr std::uint16_t kVariants = 3;

    FieldNoticePlate() = default;
    ~FieldNoticePlate() override;
    FieldNoticePlate(const FieldNoticePlate&) = delete;
    FieldNoticePlate& operator=(const FieldNoticePlate&) = delete;

    bool show(std::uint16_t variant, float slideTime, float fadeTime) override;
    void hide(bool keepScreen) override;
    void release() override;
    void update(float dt) override;
    void render() override;
    bool isActive() const override { return active; }

    // In insertion order: the line, its text, its emblem.
    Zizuz::PArray<UIItem*> items;
    UIItem_LineMulti* lineItem = nullptr;
    UIItem_Text* textItem = nullptr;
    UIItem_Sprite* emblemItem = nullptr;
    bool active = false;
};

// The field's plate from start-up on.
void installFieldNoticePlate();
