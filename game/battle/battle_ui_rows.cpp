/*
 * Turns rows of layout numbers into sprites and re-aims existing sprites at other images or cells.
 * A caller looks a row up once with find, which reports a missing id, and hands the result to the
 * other functions. These accept a null row and answer with zero, null or no change, so callers
 * need not test it. The only state kept between calls is the list of ids already reported.
 */
#include "game/battle/battle_ui_rows.h"

#include "engine/core/log.h"
#include "game/draw/custom_sprite.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace BattleUiRows {

namespace {

using Zizuz::PRendering::PTexture2D;

// The ids logged missing this run (a few dozen rows at most).
constexpr std::uint32_t kLoggedCapacity = 64;
std::int32_t g_logged[kLoggedCapacity];
std::uint32_t g_loggedCount = 0;

// Compares the id with those noted so far and stays silent on a match. Once the list is full, new
// ids are still logged but no longer remembered, so they are logged again each time they are asked
// for.
void logMissing(std::int32_t id) {
    for (std::uint32_t n = 0; n < g_loggedCount; ++n) {
        if (g_logged[n] == id) {
            return;
        }
    }
    if (g_loggedCount < kLoggedCapacity) {
        g_logged[g_loggedCount++] = id;
    }
    Zizuz::logPrintf(1, "BattleUIData(%d) がありません。\n", static_cast<int>(id));
}

// Reads the row without a null check; the functions that use it test the row first.
float value(const BattleUIData* row, Field field) { return static_cast<float>(row->layout[field]); }

}  // namespace

const BattleUIData* find(const BattleTable* table, std::int32_t id) {
    const BattleUIData* row = table != nullptr ? table->find(id) : nullptr;
    if (row == nullptr) {
        logMissing(id);
    }
    return row;
}

// The edges are relative values and the difference is the size: a left of -50 and a right of 150
// give 200.
float width(const BattleUIData* row) { return row != nullptr ? value(row, kRight) - value(row, kLeft) : 0.0f; }

float height(const BattleUIData* row) { return row != nullptr ? value(row, kBottom) - value(row, kTop) : 0.0f; }

Zizuz::Math::Vector2 position(const BattleUIData* row) {
    return row != nullptr ? Zizuz::Math::Vector2(value(row, kPosX), value(row, kPosY))
                          : Zizuz::Math::Vector2(0.0f, 0.0f);
}

PTexture2D* image(const BattleUIData* row, const UIScript* ui) {
    return row != nullptr && ui != nullptr ? ui->getImage(row->layout[kImage]) : nullptr;
}

// The row's numbers are passed unscaled, source rectangle included. Without a UI script the sprite
// is still made, only with a null image.
UIItem_Sprite* makeSprite(const BattleUIData* row, UIScript* ui, UIItem* parent, float alpha) {
    if (row == nullptr) {
        return nullptr;
    }
    return UIItem_Sprite::create(parent, value(row, kLeft), value(row, kTop), value(row, kRight), value(row, kBottom),
                                 value(row, kSourceLeft), value(row, kSourceTop), value(row, kSourceRight),
                                 value(row, kSourceBottom), value(row, kPosX), value(row, kPosY), image(row, ui),
                                 alpha);
}

UIItem_WaveSprite* makeWaveSprite(const BattleUIData* row, UIScript* ui, UIItem* parent, float alpha) {
    if (row == nullptr) {
        return nullptr;
    }
    return UIItem_WaveSprite::create(parent, value(row, kLeft), value(row, kTop), value(row, kRight),
                                     value(row, kBottom), value(row, kSourceLeft), value(row, kSourceTop),
                                     value(row, kSourceRight), value(row, kSourceBottom), value(row, kPosX),
                                     value(row, kPosY), image(row, ui), alpha);
}

// Replaces the sprite's quad, while the position given at creation is not touched.
void showImage(UIItem_Sprite* sprite, const BattleUIData* row, UIScript* ui, PTexture2D* texture) {
    if (sprite == nullptr || sprite->sprite == nullptr || row == nullptr) {
        return;
    }
    PTexture2D* shown = texture != nullptr ? texture : image(row, ui);
    // With no texture to show, leaving here keeps the old quad; it must come before the release
    // below, or the sprite would end up with none.
    if (shown == nullptr) {
        return;
    }
    // The row stores texels but the quad is given fractions of the texture. A source from 128 to
    // 256 on a texture 512 wide becomes 0.25 to 0.5.
    const float w = UIDraw::textureWidth(shown);
    const float h = UIDraw::textureHeight(shown);
    // A sprite keeps the quad it was made with: the old one goes first.
    sprite->sprite->releaseSprite();
    (void)sprite->sprite->setQuad(value(row, kLeft), value(row, kTop), value(row, kRight), value(row, kBottom),
                                  value(row, kSourceLeft) / w, value(row, kSourceTop) / h,
                                  value(row, kSourceRight) / w, value(row, kSourceBottom) / h, shown);
}

void showCell(UIItem_Sprite* sprite, const BattleUIData* row, const UIScript* ui, std::uint32_t column,
              std::uint32_t line) {
    if (sprite == nullptr || sprite->sprite == nullptr || row == nullptr) {
        return;
    }
    // The sprite's present texture comes before the row's image, so that after showImage has put
    // another texture on it the offsets are worked out from that one's size.
    const PTexture2D* texture = sprite->sprite->m_texture != nullptr ? sprite->sprite->m_texture : image(row, ui);
    const float w = UIDraw::textureWidth(texture);
    const float h = UIDraw::textureHeight(texture);
    // Guards the divisions below. Written as a negated comparison, it turns away NaN as well as
    // zero and negative sizes.
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return;
    }
    const float cellW = value(row, kSourceRight) - value(row, kSourceLeft);
    const float cellH = value(row, kSourceBottom) - value(row, kSourceTop);
    // Column and line count from 0. With cells 64 wide on a texture 512 wide, column 3 gives an
    // offset of 192 / 512 = 0.375.
    sprite->sprite->setUV(1.0f, 1.0f, static_cast<float>(column) * cellW / w, static_cast<float>(line) * cellH / h);
}

}  // namespace BattleUiRows
