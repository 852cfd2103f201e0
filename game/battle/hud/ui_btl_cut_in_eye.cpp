// The link cut-in's eye strips: the eye picture drifting under its mask,
// the overlay repeating under the same mask and the bar that darkens the
// scene beneath.
#include <initializer_list>

#include "game/battle/battle_ui_rows.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/sprite_view.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"

using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::int32_t kFirstEyeRow = 10008;
constexpr std::int32_t kSecondEyeRow = 10009;
constexpr std::int32_t kFirstBarRow = 10010;
constexpr std::int32_t kSecondBarRow = 10011;
constexpr std::int32_t kOverlaySlot = 15;
constexpr float kDriftTime = 10.0f;

float f(std::int16_t v) { return static_cast<float>(v); }

}  // namespace

// A row that isn't found leaves its pieces null and nothing reports it, which is why the other
// methods test each piece. The eye row and the bar row are looked up separately, so either can be
// present without the other.
UIBtlCutIn_Eye::UIBtlCutIn_Eye(const BattleTable* table, UIScript* ui, PTexture2D* pictureTexture,
                               PTexture2D* mask, std::int32_t eyeMode)
    : mode(eyeMode) {
    if (const BattleUIData* row = BattleUiRows::find(table, mode == 1 ? kFirstEyeRow : kSecondEyeRow)) {
        const std::int16_t* v = row->layout;
        // The sign sets the direction of the drift. With v[4] = 100 and v[6] = 500, mode 1 starts
        // on the window 200 to 600 and slides to 0 to 400, while the other mode starts on 0 to 400
        // and slides to 200 to 600.
        const float shift = mode == 1 ? f(v[4]) : -f(v[4]);
        picture = UIItem_Sprite2::create(this, f(v[0]), f(v[1]), f(v[2]), f(v[3]), f(v[4]) + shift, f(v[5]),
                                         f(v[6]) + shift, f(v[7]), 0.0f, 0.0f, pictureTexture, 1.0f);
        if (picture != nullptr) {
            picture->setImage(1, mask, false);
            // The mask's window is put on the row's own coordinates with no duration, so it stays
            // still while image 0 slides beneath it for ten seconds.
            picture->animateImageUv(1, f(v[4]), f(v[5]), f(v[6]), f(v[7]), 0.0f, 0);
            picture->animateImageUv(0, f(v[4]) - shift, f(v[5]), f(v[6]) - shift, f(v[7]), kDriftTime, 0);
        }
        // Both horizontal texture coordinates are v[4], so one column of the image is spread
        // across the strip. The lower coordinate is five times v[7]: with v[5] = 0 and v[7] = 200
        // the window runs from 0 to 1000.
        overlay = UIItem_Sprite2::create(this, f(v[0]), f(v[1]), f(v[2]), f(v[3]), f(v[4]), f(v[5]), f(v[4]),
                                         5.0f * f(v[7]), 0.0f, 0.0f, ui != nullptr ? ui->getImage(kOverlaySlot) : nullptr,
                                         1.0f);
        if (overlay != nullptr) {
            overlay->setImage(1, mask, false);
            overlay->animateImageUv(1, f(v[4]), f(v[5]), f(v[6]), f(v[7]), 0.0f, 0);
        }
    }
    if (const BattleUIData* row = BattleUiRows::find(table, mode == 1 ? kFirstBarRow : kSecondBarRow)) {
        const std::int16_t* v = row->layout;
        bar = UIItem_Sprite2::create(this, f(v[0]), f(v[1]), f(v[2]), f(v[3]), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f,
                                     nullptr, 1.0f);
        if (bar != nullptr) {
            // The bar's window is given as 0 to 1, unlike the row coordinates of the other two
            // pieces, so it is marked as normalised.
            bar->uvNormalized = 1;
            // Under the multiplying blend set in render(), this removes the red beneath and keeps
            // 0.3 of the green and 0.5 of the blue.
            bar->setColorMultiplier(0.0f, 0.3f, 0.5f, 1.0f);
        }
    }
}

UIBtlCutIn_Eye::~UIBtlCutIn_Eye() {
    delete picture;
    delete overlay;
    delete bar;
}

// Callers get 0 when the eye row was missing and no picture exists.
float UIBtlCutIn_Eye::pictureHeight() const {
    return picture != nullptr ? picture->cursorRect[3] - picture->cursorRect[1] : 0.0f;
}

bool UIBtlCutIn_Eye::update(float dt) {
    const bool shown = UIItem::update(dt);
    for (UIItem* piece : {static_cast<UIItem*>(picture), static_cast<UIItem*>(overlay), static_cast<UIItem*>(bar)}) {
        if (piece != nullptr) {
            (void)piece->update(dt);
        }
    }
    return shown;
}

void UIBtlCutIn_Eye::render() {
    if (bar != nullptr) {
        // The bar multiplies what lies beneath by its colour.
        setSpriteBlendModeSeparate(0, 2, 1, 1);
        bar->render();
    }
    // Set even when there is no bar, so the overlay and the picture don't depend on the blend left
    // by whatever was drawn before. It is still in force when this returns.
    setSpriteBlendModeSeparate(6, 7, 6, 7);
    if (overlay != nullptr) {
        overlay->render();
    }
    if (picture != nullptr) {
        picture->render();
    }
}
