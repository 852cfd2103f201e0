// The battle HUD's layout rows ("BattleUIData" of the battle table): a
// rectangle, a source rectangle in texels, a position and an image slot of
// the battle's UI script. Sprites are made from them here; a missing row is
// logged once a program run and its sprite is not made (null), so that the
// widget built from it stays empty and hidden.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class BattleTable;
class UIItem;
class UIItem_Sprite;
class UIItem_WaveSprite;
class UIScript;
struct BattleUIData;

namespace Zizuz::PRendering {
class PTexture2D;
}

namespace BattleUiRows {

// The row's values in their order.
enum Field : std::uint32_t {
    kLeft = 0,
    kTop,
    kRight,
    kBottom,
    kSourceLeft,
    kSourceTop,
    kSourceRight,
    kSourceBottom,
    kPosX,
    kPosY,
    kImage,
};

// The row, or null (logged once a run for each id that was asked).
const BattleUIData* find(const BattleTable* table, std::int32_t id);
float width(const BattleUIData* row);
float height(const BattleUIData* row);
Zizuz::Math::Vector2 position(const BattleUIData* row);
// The image slot's texture of the row, or null.
Zizuz::PRendering::PTexture2D* image(const BattleUIData* row, const UIScript* ui);
// A sprite of the row under the parent, at the row's position with the
// alpha; null without a row.
UIItem_Sprite* makeSprite(const BattleUIData* row, UIScript* ui, UIItem* parent, float alpha);
UIItem_WaveSprite* makeWaveSprite(const BattleUIData* row, UIScript* ui, UIItem* parent, float alpha);
// The sprite shows the row's rectangles on another texture (null: the
// row's own image).
void showImage(UIItem_Sprite* sprite, const BattleUIData* row, UIScript* ui, Zizuz::PRendering::PTexture2D* texture);
// The sprite shows cell (column, row) of a grid of cells the size of its
// source rectangle.
void showCell(UIItem_Sprite* sprite, const BattleUIData* row, const UIScript* ui, std::uint32_t column,
              std::uint32_t line);

}  // namespace BattleUiRows
