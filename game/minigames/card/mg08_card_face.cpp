// The card face, composed each frame from the card atlas "I_MG08_CARD" and
// the game atlas "I_MG08_GAME" in the layer order: highlight, base frame,
// art, element and name plates, the large card's labels, picture or text
// panel, trait icons, owned count, element icon, hp, attack and cost badges
// and, on a board cell, its barrier, guard, frozen and skill overlays.
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/minigames/card/mg08_card_data.h"
#include "game/minigames/card/mg08_draw.h"
#include "game/minigames/card/ui_mg08_card_status.h"
#include "game/ui/ui_draw.h"

namespace {

using Texture = Zizuz::PRendering::PTexture2D;

// Half a turn in radians, the angle of the guard overlay when the cell's card is not face up.
constexpr float kPi = 3.14159265f;

using Mg08Draw::cell;
using Mg08Draw::Rect;

// The drawing values of one face.
struct Face {
    // Position, scale and added colour are world values read once per draw, so every layer shares
    // one origin. The colour starts white with the world alpha and is darkened for an unlit card.
    float x, y;
    float sx, sy;
    float colour[4];
    float add[4];
};

// A text with a shadow word, as the board's counters draw it.
void drawShadowedText(float x, float y, const char* text, float size, std::uint32_t shadow) {
    // Recording does not replace drawing: the call is logged first and the text then still goes to
    // the application. The record reuses the rectangle fields, with the size in left and 1 in
    // right.
    if (UIDraw::Recorder* recorder = UIDraw::getRecorder(); recorder != nullptr) {
        UIDraw::Call call;
        call.kind = UIDraw::Call::kText;
        call.x = x;
        call.y = y;
        call.left = size;
        call.right = 1.0f;
        call.text = text;
        recorder->calls.push_back(std::move(call));
    }
    if (KX3App* app = getApp(); app != nullptr) {
        // The text colour is a fixed opaque white, so neither the card's alpha nor its unlit
        // darkening reaches these counters.
        app->drawText(x, y, text, 0xFFFFFFFFu, 0.0f, 1.0f, size, 1.0f, shadow, 1.0f, 0, false, false, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, 3);
    }
}

// A line of the large card's text panel: black on a white shadow.
void drawPanelText(float x, float y, const char* text, float size, float alpha) {
    // Both colours are opaque here; the fade travels separately as alpha, so the text and its
    // shadow share one value.
    static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Mg08Draw::textInWindow(x, y, text, kBlack, kWhite, alpha, size);
}

// These ids share one base frame, element plate and element label, whatever element their record
// carries.
bool isSpecialFrame(std::int32_t id) {
    switch (id) {
        case 34: case 35: case 36: case 39: case 40: case 44: case 45: case 46: return true;
        default: return false;
    }
}

// The layout's size factor; 0 for the large card (fixed sizes) and the back.
float factorOf(std::int16_t layout) {
    // A source pixel is drawn at 2k units. The large card's fixed numbers correspond to a factor
    // of 0.5: its plate offset of 215 is 430 * 0.5. A layout that falls to the default gets
    // zero-sized quads from half(), so a new layout needs a factor here.
    switch (layout) {
        case 0: return 0.3295f;
        case 1: return 0.129f;
        case 3: return 0.16125f;
        case 5: return 0.3475f;
        case 6: return 0.2075f;
        default: return 0.0f;
    }
}

// Half-widths k·w·s, each product in single precision, times a multiplier.
float half(float k, float w, float s, float m = 1.0f) {
    // For layout 0 at scale 1, a 340 pixel frame gives 0.3295 * 340 = 112.03, half of the drawn
    // width. centred() is given such half extents, while at() is given full sizes; that is why
    // icons of 76 pixels pass 152 and badges of 92 pass 184.
    const float kw = k * w;
    const float scaled = kw * s;
    return m * scaled;
}

}  // namespace

void UIItem_Mg08_CardStatus::drawFace() {
    const float alpha = getWorldAlpha(true);
    // The card pointer is tested before its id is read; a blank card or a fully faded item draws
    // nothing at all, not even a back.
    if (card == nullptr || card->id == Mg08Cards::kBlank || alpha == 0.0f) {
        return;
    }
    const UIItem::Vector2 at = getWorldPosition(true, true);
    const UIItem::Vector2 scale = getWorldScale();
    const UIItem::Vector4 added = getWorldAddColor();
    Face f{at.getX(),
           at.getY(),
           scale.getX(),
           scale.getY(),
           {1.0f, 1.0f, 1.0f, alpha},
           {added.getX(), added.getY(), added.getZ(), added.getW()}};
    // An unlit card keeps its alpha and its added colour; only red, green and blue drop to 0.6.
    if (lit == 0) {
        f.colour[0] = f.colour[1] = f.colour[2] = 0.6f;
    }
    const float x = f.x;
    const float y = f.y;
    const float sx = f.sx;
    const float sy = f.sy;
    const std::int16_t l = layout;
    const bool large = l == 2;
    // This is 0 for the large card, so each layer below needs a separate large branch with fixed
    // sizes. Those branches also ignore sx and sy. In the other layouts the scale changes sizes
    // but not the offsets from x and y.
    const float k = factorOf(l);
    const std::int32_t id = card->id;
    const std::int32_t element = card->element;
    // The frame is chosen by the item's own cardId, while the atlas cells below are computed from
    // the id in the card record.
    const bool special = isSpecialFrame(cardId);

    // 1. The pulsing highlight.
    if (highlight == 1 && (large || ((l == 3 || l == 6) && lit != 0))) {
        KX3App* app = getApp();
        // The sine swings between -1 and 1 and stands in for the item's added colour on this quad.
        // Without an application the time is 0, and so is the pulse.
        const float p = std::sin(2.0f * static_cast<float>(app != nullptr ? app->getPlayTime() : 0.0));
        const float pulse[4] = {p, p, p, 1.0f};
        const Rect glow{888.0f, 1488.0f, 1234.0f, 2008.0f};
        if (large) {
            Mg08Draw::centred(gameTexture, glow, x, y, 173.0f, 260.0f, f.colour, pulse);
        } else {
            Mg08Draw::centred(gameTexture, glow, x, y, half(k, 346.0f, sx), half(k, 520.0f, sy), f.colour, pulse);
        }
    }

    // 2. The base frame, or only the back.
    if (l == 4) {
        // The back is sized from its own 138 by 206 source pixels and the item's scale, without k,
        // which is 0 for this layout. Returning here keeps every face layer hidden.
        Mg08Draw::centred(gameTexture, {200.0f, 1576.0f, 338.0f, 1782.0f}, x, y, 69.0f * sx, 103.0f * sy, f.colour, f.add);
        return;
    }
    // The ordinary frames sit side by side, 340 pixels apart, so element 2 starts at 2040 + 680 =
    // 2720. The shared special frame lies at the left edge of the same row.
    const Rect base = special ? Rect{0.0f, 2056.0f, 340.0f, 2570.0f}
                              : cell(2040.0f + 340.0f * static_cast<float>(element), 2056.0f, 340.0f, 514.0f);
    if (large) {
        Mg08Draw::centred(cardTexture, base, x, y, 170.0f, 257.0f, f.colour, f.add);
    } else {
        Mg08Draw::centred(cardTexture, base, x, y, half(k, 340.0f, sx), half(k, 514.0f, sy), f.colour, f.add);
    }

    // 3. The art.
    const Rect art = cell(340.0f * static_cast<float>(id % 12), 514.0f * static_cast<float>(id / 12), 340.0f, 514.0f);
    if (large) {
        Mg08Draw::centred(cardTexture, art, x - 3.0f, y - 3.0f, 170.0f, 257.0f, f.colour, f.add);
    } else {
        // The shift of 6k is the large card's 3 units at the smaller size, about 1.98 in layout 0,
        // and keeps the art aligned with its frame in the same way.
        Mg08Draw::centred(cardTexture, art, x - 6.0f * k, y - 6.0f * k, half(k, 340.0f, sx), half(k, 514.0f, sy), f.colour,
                    f.add);
    }

    // 4 and 5. The element plate and the name plate over it.
    static const float kPlateU[6] = {1808.0f, 2082.0f, 2356.0f, 1808.0f, 2082.0f, 2356.0f};
    static const float kPlateV[6] = {3728.0f, 3728.0f, 3728.0f, 3804.0f, 3804.0f, 3804.0f};
    const Rect plate = special || element < 0 || element > 5
                           ? cell(2630.0f, 3804.0f, 274.0f, 76.0f)
                           : cell(kPlateU[element], kPlateV[element], 274.0f, 76.0f);
    // Four name plates fill a row, so id 6 is column 2, row 1, at 2228, 2652. The name is part of
    // the image, not drawn as text.
    const Rect namePlate =
        cell(1808.0f + 210.0f * static_cast<float>(id % 4), 2576.0f + 76.0f * static_cast<float>(id / 4), 210.0f, 76.0f);
    if (large) {
        Mg08Draw::centred(cardTexture, plate, x, y - 215.0f, 137.0f, 38.0f, f.colour, f.add);
        Mg08Draw::centred(cardTexture, namePlate, x, y - 215.0f, 105.0f, 38.0f, f.colour, f.add);
    } else {
        // Layout 3 enlarges its plates by 1.75 and so uses a fixed offset of 80 instead of 430k,
        // which would be about 69. Both plates share plateY; their scales differ only in layout 1,
        // 1.12 against 1.15.
        const float plateY = l == 3 ? y - 80.0f : y - 430.0f * k;
        const float plateScale = l == 3 ? 1.75f : l == 6 ? 1.1f : 1.12f;
        const float nameScale = l == 3 ? 1.75f : l == 6 ? 1.1f : l == 1 ? 1.15f : 1.12f;
        Mg08Draw::centred(cardTexture, plate, x, plateY, half(k, 274.0f, sx, plateScale), half(k, 76.0f, sy, plateScale),
                    f.colour, f.add);
        Mg08Draw::centred(cardTexture, namePlate, x, plateY, half(k, 210.0f, sx, nameScale), half(k, 76.0f, sy, nameScale),
                    f.colour, f.add);
    }

    // 6 to 8. The large card's element and kind labels, then its picture or
    // its text panel.
    if (large) {
        // Four labels fill a row here, unlike the plates' three. The fallback cell at 2228, 3644
        // directly follows the one for element 5.
        static const float kLabelU[6] = {1808.0f, 2018.0f, 2228.0f, 2438.0f, 1808.0f, 2018.0f};
        static const float kLabelV[6] = {3568.0f, 3568.0f, 3568.0f, 3568.0f, 3644.0f, 3644.0f};
        const Rect label = special || element < 0 || element > 5 ? cell(2228.0f, 3644.0f, 210.0f, 76.0f)
                                                                 : cell(kLabelU[element], kLabelV[element], 210.0f, 76.0f);
        Mg08Draw::centred(cardTexture, label, x, y + 46.0f, 105.0f, 38.0f, f.colour, f.add);
        // Spell is tested first, then leader; any other kind takes the unit cell at 2656.
        const float kindU = card->isSpell() ? 2936.0f : card->isLeader() ? 3216.0f : 2656.0f;
        Mg08Draw::centred(cardTexture, cell(kindU, 2576.0f, 280.0f, 76.0f), x, y + 46.0f, 140.0f, 38.0f, f.colour, f.add);
        if (showDetails == 0) {
            // Six pictures fill a row, so id 13 is column 1, row 2, at 300, 2896.
            const Rect picture =
                cell(300.0f * static_cast<float>(id % 6), 2576.0f + 160.0f * static_cast<float>(id / 6), 300.0f, 160.0f);
            Mg08Draw::centred(cardTexture, picture, x, y + 160.0f, 150.0f, 80.0f, f.colour, f.add);
        } else {
            // The panel opens to the left of the card, from x - 575 to x - 137, so it covers the
            // card's left edge at x - 170 by 33 units. Its text starts 50 units inside.
            Mg08Draw::at(cardTexture, {1376.0f, 2170.0f, 1814.0f, 2570.0f}, x - 575.0f, y - 135.0f, 438.0f, 400.0f, f.colour,
                   f.add);
            const float x0 = x - 525.0f;
            const float textAlpha = f.colour[3];
            drawPanelText(x0, y - 99.0f, card->name.text(), 36.0f, textAlpha);
            // A spell has one text at y - 27. Other cards put the skill name at y - 63 and the
            // skill text, if there is a skill, at y - 27.
            const float y1 = y - 63.0f;
            if (card->isSpell()) {
                drawPanelText(x0, y1 + 36.0f, card->spellText.text(), 32.0f, textAlpha);
            } else {
                drawPanelText(x0, y1, card->skillName.text(), 32.0f, textAlpha);
                if (card->skillKind != 0) {
                    drawPanelText(x0, y1 + 36.0f, card->skillText.text(), 32.0f, textAlpha);
                }
                const std::uint16_t skill = card->skillKind;
                // These skill kinds push the passive text one 36 unit row lower, from y + 45 to y
                // + 81. The range and haste lines are placed from y2 and move down with it.
                const bool twoLines = skill == 3 || skill == 5 || skill == 21 || skill == 24;
                const float y2 = y1 + (twoLines ? 144.0f : 108.0f);
                drawPanelText(x0, y2, card->passiveText.text(), 32.0f, textAlpha);
                if (card->range == 2) {
                    drawPanelText(x0, y2 + 108.0f, card->rangeText.text(), 32.0f, textAlpha);
                }
                // The haste line keeps its own row even when no range line is drawn above it.
                if (card->haste == 2) {
                    drawPanelText(x0, y2 + 144.0f, card->hasteText.text(), 32.0f, textAlpha);
                }
            }
        }
    }

    // 9 and 10. The range icon, and the haste icon below it (or in its place).
    {
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        // The step is 0.8 of the icon's height at scale 1, so the two icons overlap by a fifth. In
        // layout 0 that is 152 * 0.3295 * 0.8 = 40.0672. The values are written out, so they must
        // change together with the factor or the multiplier.
        float step = 0.0f;
        if (large) {
            left = x - 150.0f;
            top = y - 135.0f;
            width = height = 76.0f;
            step = 60.8f;
        } else if (l == 3) {
            left = x - 87.0f;
            top = y - 66.0f;
            width = half(k, 152.0f, sx, 1.4f);
            height = half(k, 152.0f, sy, 1.4f);
            step = 27.4512f;
        } else {
            const float dy = l == 0 ? 75.0f : l == 1 ? 22.0f : l == 5 ? 78.0f : 40.0f;
            step = l == 0 ? 40.0672f : l == 1 ? 15.6864f : l == 5 ? 42.256f : 25.232f;
            left = x - 300.0f * k;
            top = y - dy;
            width = half(k, 152.0f, sx);
            height = half(k, 152.0f, sy);
        }
        const bool reach = card->range == 2;
        if (reach) {
            Mg08Draw::at(cardTexture, {2807.0f, 2659.0f, 2883.0f, 2735.0f}, left, top, width, height, f.colour, f.add);
        }
        // Without a range icon the haste icon moves up to the first place, leaving no gap.
        if (card->haste == 2) {
            Mg08Draw::at(cardTexture, {2731.0f, 2659.0f, 2807.0f, 2735.0f}, left, reach ? top + step : top, width, height,
                   f.colour, f.add);
        }
    }

    // 11. The owned count of a collection item.
    if (l == 0 && !card->isLeader()) {
        // Two plates are laid on the same spot, and the number must follow them to stay visible.
        Mg08Draw::at(cardTexture, {3664.0f, 2704.0f, 3798.0f, 2740.0f}, x - 58.0f, y + 170.0f, 134.0f, 36.0f, f.colour, f.add);
        Mg08Draw::at(cardTexture, {3402.0f, 2704.0f, 3536.0f, 2740.0f}, x - 58.0f, y + 170.0f, 134.0f, 36.0f, f.colour, f.add);
        char count[16];
        (void)std::snprintf(count, sizeof count, "%d", static_cast<int>(ownedCount));
        drawShadowedText(x + 5.0f, y + 170.0f, count, 32.0f, 0xFF000000u);
    }

    // 12. A unit's element icon.
    if (card->isUnit() && l != 5) {
        // The icons stand 76 pixels apart, so element 2 starts at 2884 + 152 = 3036. Layout 5 has
        // no element icon.
        const Rect icon = cell(2884.0f + 76.0f * static_cast<float>(element), 2660.0f, 76.0f, 76.0f);
        if (large) {
            Mg08Draw::at(cardTexture, icon, x - 155.0f, y - 200.0f, 76.0f, 76.0f, f.colour, f.add);
        } else {
            const float m = l == 0 ? 1.2f : 1.5f;
            const float dx = l == 0 ? 102.0f : l == 1 ? 40.0f : l == 3 ? 55.0f : 63.0f;
            const float dy = l == 0 ? 124.0f : l == 1 ? 50.0f : l == 3 ? 61.0f : 80.0f;
            Mg08Draw::at(cardTexture, icon, x - dx, y - dy, half(k, 152.0f, sx, m), half(k, 152.0f, sy, m), f.colour, f.add);
        }
    }

    // 13 and 14. The hp and attack badges of units and leaders.
    if (!card->isSpell()) {
        const Rect hpBadge{3280.0f, 2660.0f, 3372.0f, 2752.0f};
        const Rect attackBadge{3188.0f, 2660.0f, 3280.0f, 2752.0f};
        if (large) {
            Mg08Draw::at(cardTexture, hpBadge, x + 73.0f, y - 10.0f, 92.0f, 92.0f, f.colour, f.add);
            Mg08Draw::at(cardTexture, attackBadge, x - 160.0f, y - 10.0f, 92.0f, 92.0f, f.colour, f.add);
        } else {
            // Both badges share one size and one height. Only the badge images are drawn here, no
            // digits.
            const float m = l == 0 ? 1.25f : l == 5 ? 1.3f : l == 3 ? 1.75f : 1.5f;
            const float w = half(k, 184.0f, sx, m);
            const float h = half(k, 184.0f, sy, m);
            const float hpX = l == 0 ? 39.0f : l == 1 ? 11.0f : l == 5 ? 45.0f : l == 3 ? 14.0f : 20.0f;
            const float badgeY = l == 0 || l == 5 ? 90.0f : l == 1 ? 28.0f : 10.0f;
            Mg08Draw::at(cardTexture, hpBadge, x + hpX, y + badgeY, w, h, f.colour, f.add);
            // 320k is the large card's 160 at the smaller size, for example 105.44 in layout 0.
            // Layouts 3 and 6 use fixed offsets instead.
            const float attackX = l == 3 ? x - 60.0f : l == 6 ? x - 70.0f : x - 320.0f * k;
            Mg08Draw::at(cardTexture, attackBadge, attackX, y + badgeY, w, h, f.colour, f.add);
        }
    }

    // 15. The cost badge.
    {
        const Rect costBadge{2656.0f, 2660.0f, 2732.0f, 2736.0f};
        if (large) {
            Mg08Draw::at(cardTexture, costBadge, x + 81.6f, y - 204.0f, 76.0f, 76.0f, f.colour, f.add);
        } else if (l == 0 || l == 5) {
            // Layouts 0 and 5 size this badge without k, at 0.85 * 76 = 64.6 units for scale 1,
            // though its height above the centre still follows k. The remaining layouts take both
            // from k.
            Mg08Draw::at(cardTexture, costBadge, x + (l == 0 ? 45.0f : 50.0f), y - 400.0f * k, 0.85f * (76.0f * sx),
                   0.85f * (76.0f * sy), f.colour, f.add);
        } else {
            const float m = l == 1 ? 1.5f : 1.7f;
            const float dx = l == 1 ? 14.0f : l == 6 ? 17.0f : 20.0f;
            Mg08Draw::at(cardTexture, costBadge, x + dx, y - 400.0f * k, half(k, 152.0f, sx, m), half(k, 152.0f, sy, m),
                   f.colour, f.add);
        }
    }

    // 16. A board cell's overlays.
    if (liveValues == 1 && l == 3) {
        if (barrier != 0) {
            Mg08Draw::centred(gameTexture, {432.0f, 1096.0f, 624.0f, 1316.0f}, x, y, 96.0f * sx, 110.0f * sy, f.colour, f.add);
        }
        if (guarded != 0) {
            Mg08Draw::centred(gameTexture, {1617.0f, 1503.0f, 1847.0f, 1723.0f}, x, y, 115.0f * sx, 110.0f * sy, f.colour,
                        f.add, faceUp != 0 ? 0.0f : kPi);
        }
        if (frozenTurns != 0) {
            Mg08Draw::centred(gameTexture, {432.0f, 1319.0f, 624.0f, 1477.0f}, x, y, 96.0f * sx, 79.0f * sy, f.colour, f.add);
            char turns[16];
            (void)std::snprintf(turns, sizeof turns, "%d", static_cast<int>(frozenTurns));
            drawShadowedText(x - 6.0f, y + 4.0f, turns, 30.0f, 0xFFFFFFFFu);
        }
        if (card->skillKind != 0) {
            // A skill that is not ready darkens its icon to 0.4. The colour is built from alpha
            // alone, so an unlit card does not darken the icon further, and its 34 by 46 size
            // ignores the scale.
            const float g = skillReady != 0 ? 1.0f : 0.4f;
            const float iconColour[4] = {g, g, g, alpha};
            Mg08Draw::at(cardTexture, {3613.0f, 2572.0f, 3647.0f, 2618.0f}, x + 50.0f, y - 70.0f, 34.0f, 46.0f, iconColour,
                   f.add);
        }
    }
}
