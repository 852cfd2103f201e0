// The fishing game's HUD on the 1920 x 1080 screen: the widget tree it
// animates from its states (the strike wheel, the fight view's frame, the
// banners and the tutorial pages) and what it draws at once every frame (the
// wheel's sectors and needle, the gauges, the distance, the reel, the view's
// picture and the result panel). Every picture comes from "I_MG01_00".
#include <cmath>
#include <cstring>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/minigames/fishing/fishing_bytes.h"
#include "game/minigames/fishing/minigame01.h"
#include "game/missions/table_text_format.h"
#include "game/tables/text_tables.h"
#include "game/minigames/fish_record.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_sprite.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using FishingBytes::kPi;

namespace {

// The atlas's size when it is missing (the quads then draw untextured).
constexpr float kAtlasWidth = 2048.0f;
constexpr float kAtlasHeight = 2560.0f;
// The window-frame sheet of the system images ("I_WINDOW1").
constexpr std::uint32_t kWindowFrameImage = 3;

struct AtlasRect {
    float left, top, right, bottom;
};

// The colours of a layer as the draws take them.
struct LayerLook {
    float x = 0.0f;
    float y = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float add[4] = {};
    bool visible = false;
};

// Takes a layer's world values once, so that what is drawn without a widget can follow the layer's
// movement and fades. A null layer gives the default look, which is not visible, so callers need
// no null check of their own.
LayerLook lookOf(const UIItem* layer) {
    LayerLook look;
    if (layer == nullptr) {
        return look;
    }
    const Vector2 at = layer->getWorldPosition(true, true);
    const Vector4 colour = layer->getWorldColor(true);
    const Vector4 add = layer->getWorldAddColor();
    look.x = at.getX();
    look.y = at.getY();
    for (int n = 0; n < 4; ++n) {
        look.colour[n] = colour[n];
        look.add[n] = add[n];
    }
    look.visible = layer->getWorldAlpha(true) != 0.0f;
    return look;
}

}  // namespace

// One atlas quad: the rectangle about the anchor, the texel rectangle
// divided by the atlas's size.
static void atlasQuad(Zizuz::PRendering::PTexture2D* atlas, float x, float y, AtlasRect rect, AtlasRect texels, float angle,
                      const float* colour, const float* add) {
    // A missing atlas or a size of 0 falls back to the fixed size, which also keeps the divisions
    // below away from zero. With a width of 2048 a texel edge of 512 becomes u = 0.25.
    const float w = atlas != nullptr && atlas->m_width != 0 ? static_cast<float>(atlas->m_width) : kAtlasWidth;
    const float h = atlas != nullptr && atlas->m_height != 0 ? static_cast<float>(atlas->m_height) : kAtlasHeight;
    (void)drawTexture(atlas, x, y, rect.left, rect.top, rect.right, rect.bottom, texels.left / w, texels.top / h,
                      texels.right / w, texels.bottom / h, angle, colour, add, 0);
}

// Builds the widget tree: four layers under one root, then the sprites, each in its own slot of
// uiSprites and under the layer it moves and fades with. The sprites are handed the atlas and
// tutorial textures here, so those have to be loaded before the call.
void MiniGame01::buildUi() {
    KX3App* app = getApp();
    rootItem = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    strikeLayer = UIItem::createNode(rootItem, 0.0f, 0.0f, 0.0f);
    fightLayer = UIItem::createNode(rootItem, 0.0f, 0.0f, 0.0f);
    resultLayer = UIItem::createNode(rootItem, 0.0f, 0.0f, 0.0f);
    resultLayer2 = UIItem::createNode(rootItem, 0.0f, 0.0f, 0.0f);
    Zizuz::PRendering::PTexture2D* atlas = atlasTexture;
    const auto make = [&](std::uint32_t slot, UIItem* parent, AtlasRect rect, AtlasRect texels, float x, float y,
                          Zizuz::PRendering::PTexture2D* texture, float alpha) {
        uiSprites[slot] = UIItem_Sprite::create(parent, rect.left, rect.top, rect.right, rect.bottom, texels.left,
                                                texels.top, texels.right, texels.bottom, x, y, texture, alpha);
    };
    // The button of input action 2, from the icon sheet.
    AtlasRect button = {0.0f, 0.0f, 48.0f, 48.0f};
    Zizuz::PRendering::PTexture2D* icons = nullptr;
    if (app != nullptr) {
        // Can replace the default 48 x 48 rectangle with the icon's place in the sheet, so it has
        // to run before button is passed to make().
        icons = app->getIconTexture(app->getButtonIcon(2, 0), &button.left, &button.top, &button.right, &button.bottom,
                                    0.0f, 0.0f, true);
    }
    const AtlasRect banner = {-286.0f, -100.0f, 286.0f, 100.0f};
    make(kWheelRim, strikeLayer, {-250, -250, 250, 250}, {1410, 0, 1910, 500}, 960, 530, atlas, 1);
    make(kFightBackdrop, fightLayer, {0, 0, 1920, 824}, {0, 1598, 1920, 2422}, 0, 228, atlas, 1);
    make(kFishStateFrame, fightLayer, {0, 0, 400, 300}, {0, 1288, 400, 1588}, 305, 350, atlas, 1);
    make(kFishStatePicture, fightLayer, {0, 0, 400, 300}, {400, 1288, 800, 1588}, 305, 350, atlas, 1);
    make(kReelButton, fightLayer, {-36, -36, 36, 36}, button, 460, 505, icons, 1);
    make(kWheelHub, strikeLayer, {-70, -70, 70, 70}, {97, 929, 237, 1069}, 960, 530, atlas, 1);
    // Parented to the hub, so the hub has to be made first; 0, 0 is then the hub's centre.
    make(kStrikePrompt, uiSprites[kWheelHub], {-36, -36, 36, 36}, button, 0, 0, icons, 0);
    make(kBannerGrade3, strikeLayer, banner, {1473, 705, 2045, 905}, 0, 0, atlas, 0);
    make(kBannerGrade1, strikeLayer, banner, {1473, 1107, 2045, 1307}, 0, 0, atlas, 0);
    make(kBannerGrade2, strikeLayer, banner, {1473, 906, 2045, 1106}, 0, 0, atlas, 0);
    make(kBannerMiss, strikeLayer, banner, {1473, 1308, 2045, 1508}, 0, 0, atlas, 0);
    make(kBannerTimeout, strikeLayer, banner, {1473, 504, 2045, 704}, 0, 0, atlas, 0);
    // A missing tutorial picture leaves its page blank.
    if (tutorialTexture1 != nullptr) {
        make(kTutorialPage1, strikeLayer, {0, 0, 1536, 1024}, {0, 0, 1536, 1024}, 339, 60, tutorialTexture1, 0);
    }
    if (tutorialTexture2 != nullptr) {
        make(kTutorialPage2, fightLayer, {0, 0, 1536, 1024}, {0, 0, 1536, 1024}, 339, 60, tutorialTexture2, 0);
    }
    if (uiSprites[kStrikePrompt] != nullptr) {
        uiSprites[kStrikePrompt]->scaleTo(0.0f, 0.0f, 0.0f, 0);
    }
    // No mesh is made here: buildWheelSector() gives each sector its shape, and draw() stops at
    // the first one without.
    for (CustomSprite*& sector : wheelSectors) {
        sector = new CustomSprite(kSpriteVertexFormat);
    }
}

void MiniGame01::showFishStateCell(bool pulling) {
    UIItem_Sprite* picture = uiSprites[kFishStatePicture];
    if (picture == nullptr || picture->sprite == nullptr) {
        return;
    }
    const float width = atlasTexture != nullptr && atlasTexture->m_width != 0 ? static_cast<float>(atlasTexture->m_width)
                                                                              : kAtlasWidth;
    // The state is switched by shifting u, not by changing the sprite. The picture was built from
    // texels 400 to 800, so pulling moves it one cell on, to 800 to 1200; with a width of 2048 the
    // shift is about 0.195.
    picture->sprite->setUV(1.0f, 1.0f, pulling ? 400.0f / width : 0.0f, 0.0f);
}

// Builds one sector of the wheel as a triangle fan about its centre. The sectors share
// sectorBuildAngle, which ends each call reduced by angle: from 0, a sector of 90 degrees leaves
// -90, where the next one starts. They therefore have to be built in the order they follow each
// other on the wheel.
void MiniGame01::buildWheelSector(float angle, std::uint16_t index, CustomSprite* sprite) {
    if (sprite == nullptr || index >= kSectors) {
        return;
    }
    // Infinity or NaN would make the conversion to an integer below undefined.
    if (!std::isfinite(angle)) {
        angle = 0.0f;
    }
    // Texel centres of four discs of radius 230; index picks the disc, and with it the picture the
    // sector shows.
    static constexpr float kCentres[kSectors][2] = {{230, 230}, {230, 690}, {690, 230}, {690, 690}};
    const float w = atlasTexture != nullptr && atlasTexture->m_width != 0 ? static_cast<float>(atlasTexture->m_width)
                                                                          : kAtlasWidth;
    const float h = atlasTexture != nullptr && atlasTexture->m_height != 0 ? static_cast<float>(atlasTexture->m_height)
                                                                           : kAtlasHeight;
    const float cu = kCentres[index][0];
    const float cv = kCentres[index][1];
    SpriteVertex vertices[22] = {};
    const auto set = [&](std::uint32_t n, float x, float y) {
        // The texel is the disc's centre plus the vertex's own offset, so the sector shows the
        // matching slice of its disc at one texel per pixel.
        vertices[n] = {x, y, 0.0f, (cu + x) / w, (cv + y) / h, 1.0f, 1.0f, 1.0f, 1.0f};
    };
    set(0, 0.0f, 0.0f);
    // One rim vertex every 20 degrees from the sector's start, and one where
    // it ends.
    const std::int32_t n = 1 - static_cast<std::int32_t>(std::trunc(angle / -20.0f));
    // An angle of 90 gives n = 1 + 4 = 5: rim points at 0, 20, 40, 60 and 80 degrees from the
    // start, and the last at exactly 90. The bound of 22 keeps a wide angle within the array.
    for (std::int32_t k = 0; k <= n && k + 1 < 22; ++k) {
        const float at = k < n ? sectorBuildAngle - 20.0f * static_cast<float>(k) : sectorBuildAngle - angle;
        FMath::Vector2 point(0.0f, -230.0f);
        (void)rotate2D(point, at * kPi / 180.0f);
        set(static_cast<std::uint32_t>(k + 1), point.getX(), point.getY());
    }
    sectorBuildAngle -= angle;
    std::uint16_t indices[60] = {};
    // All 20 triangles are submitted whatever the angle. Vertices that were not set lie at 0, 0
    // like the centre, so the triangles that use them have no area and draw nothing.
    for (std::uint16_t k = 2; k <= 21; ++k) {
        indices[3 * (k - 2)] = 0;
        indices[3 * (k - 2) + 1] = static_cast<std::uint16_t>(k - 1);
        indices[3 * (k - 2) + 2] = k;
    }
    if (sprite->hasMesh()) {
        (void)sprite->updateMeshData(vertices, 22, indices, 60);
    } else {
        (void)sprite->createSprite(nullptr, vertices, 22, indices, 60, 2, 1);
    }
    sprite->m_texture = atlasTexture;
    sprite->setPosition(960.0f, 530.0f, 0.0f);
    sprite->setColor(1.0f, 1.0f, 1.0f, strikeLayer != nullptr ? strikeLayer->getWorldAlpha(true) : 0.0f);
}

// Draws the HUD from back to front: the wheel's fill and needle, the lower sprites, the sectors,
// the view's picture, the gauges and the reel, then the banners and tutorial pages, and the result
// panel on top. The atlas quads take their colours from the layers through lookOf(), so they fade
// together with the widgets.
void MiniGame01::draw() {
    const LayerLook strike = lookOf(strikeLayer);
    const LayerLook fight = lookOf(fightLayer);
    if (strike.visible) {
        const float limit = strikeTimeLimit() - 1.0f;
        // The fill is complete 1 before the strike's time limit. A limit of 1 or less leaves
        // nothing to divide by, so it counts as complete at once.
        float c = limit > 0.0f ? strikeElapsed / limit : 1.0f;
        c = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
        // The top edge comes down with c while the bottom stays: at c = 0.25 the quad runs from
        // -115 to 230 and its texels from 115 to 460, so the picture is cut and not squeezed.
        atlasQuad(atlasTexture, strike.x + 960.0f, strike.y + 530.0f, {-230.0f, 460.0f * c - 230.0f, 230.0f, 230.0f},
                  {920.0f, 460.0f * c, 1380.0f, 460.0f}, 0.0f, strike.colour, strike.add);
        atlasQuad(atlasTexture, strike.x + 960.0f, strike.y + 530.0f, {-32.0f, -220.0f, 32.0f, 220.0f},
                  {1919.0f, 0.0f, 1983.0f, 440.0f}, -needleAngle * kPi / 180.0f, strike.colour, nullptr);
    }
    for (std::uint32_t n = 0; n <= kUnusedSlot; ++n) {
        if (uiSprites[n] != nullptr) {
            uiSprites[n]->render();
        }
    }
    for (CustomSprite* sector : wheelSectors) {
        if (sector == nullptr || !sector->hasMesh()) {
            // One sector without a mesh ends the loop, so those after it are not drawn either; the
            // sectors have to be filled from the first one on.
            break;
        }
        sector->setAngle(wheelAngle * kPi / 180.0f);
        sector->render();
    }
    if (fight.visible && viewTarget != nullptr) {
        if (auto* texture = static_cast<Zizuz::PRendering::PTexture2D*>(viewTarget->m_texture)) {
            // The view's target holds its rows top first, as the frame does:
            // drawn with v running down it stands the right way up (turned
            // over, the player would see the fisher head down).
            const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            (void)drawTextureRect(texture, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, white, nullptr,
                                  nullptr, 0);
        }
    }
    drawGauges();
    drawDistance();
    drawPullMarker();
    if (fight.visible) {
        atlasQuad(atlasTexture, fight.x + 460.0f, fight.y + 505.0f, {-126.0f, -126.0f, 126.0f, 126.0f},
                  {240.0f, 930.0f, 492.0f, 1182.0f}, -reelAngle * kPi / 180.0f, fight.colour, fight.add);
    }
    KX3App* app = getApp();
    for (std::uint32_t n = kBannerGrade3; n < kSpriteSlots; ++n) {
        UIItem_Sprite* sprite = uiSprites[n];
        if (sprite == nullptr) {
            continue;
        }
        sprite->render();
        if ((n == kTutorialPage1 || n == kTutorialPage2) && app != nullptr && !isUIItemHidden(sprite) &&
            sprite->getWorldAlpha(true) > 0.0f) {
            const Vector2 at = sprite->getWorldPosition(true, true);
            const Vector4 colour = sprite->getWorldColor(true);
            const float c[4] = {colour[0], colour[1], colour[2], colour[3]};
            (void)app->drawButtonGuide(n == kTutorialPage1 ? "I_VIS_3201" : "I_VIS_3201_01", at.getX(), at.getY(), c);
        }
    }
    drawResultPanel();
}

// Lays atlas pieces end to end, so that a larger part count gives a longer bar: progressPartCount
// for the lower one, tensionPartCount for the upper one.
void MiniGame01::drawGauges() {
    const LayerLook fight = lookOf(fightLayer);
    if (!fight.visible) {
        return;
    }
    const float x = fight.x;
    const float y = fight.y;
    const auto quad = [&](float ax, float ay, AtlasRect rect, AtlasRect texels) {
        atlasQuad(atlasTexture, ax, ay, rect, texels, 0.0f, fight.colour, fight.add);
    };
    quad(x + 620.0f, y + 800.0f, {0, 0, 838, 96}, {0, 1186, 838, 1282});
    // The texel row at 1091 holds the piece that closes the bar, the one at 1187 the piece that
    // goes on. Count 0 closes with the first piece, 1 with the second, and from 2 on both go on
    // into a tail 212 wide.
    const float first = progressPartCount != 0 ? 1187.0f : 1091.0f;
    quad(x + 1458.0f, y + 801.0f, {0, 0, 140, 96}, {838, first, 978, first + 96.0f});
    if (progressPartCount != 0) {
        const float second = progressPartCount == 1 ? 1091.0f : 1187.0f;
        quad(x + 1598.0f, y + 801.0f, {0, 0, 140, 96}, {978, second, 1118, second + 96.0f});
    }
    if (progressPartCount > 1) {
        quad(x + 1738.0f, y + 801.0f, {0, 0, 212, 96}, {1118, 1187, 1330, 1283});
    }
    quad(x + 670.0f, y + 405.0f, {0, 0, 290, 160}, {612, 931, 902, 1091});
    // Count 0 gives one middle piece, 1 gives two and 2 or more gives three, each 120 wide.
    // segment keeps the left edge of the last one, so the end piece follows at segment + 120; for
    // count 2 that is x + 1320.
    float segment = x + 960.0f;
    quad(segment, y + 405.0f, {0, 0, 120, 160}, {902, 931, 1022, 1091});
    if (tensionPartCount > 1) {
        segment += 120.0f;
        quad(segment, y + 405.0f, {0, 0, 120, 160}, {902, 931, 1022, 1091});
    }
    if (tensionPartCount != 0) {
        segment += 120.0f;
        quad(segment, y + 405.0f, {0, 0, 120, 160}, {902, 931, 1022, 1091});
    }
    quad(segment + 120.0f, y + 405.0f, {0, 0, 290, 160}, {1022, 931, 1312, 1091});
    // Kept within 0.03 to 0.97 so that the marker stops short of the bar's ends. NaN fails both
    // comparisons and comes through unchanged, so the test below catches it and puts the marker at
    // the middle ratio.
    float j = tensionRatio < 0.03f ? 0.03f : (tensionRatio > 0.97f ? 0.97f : tensionRatio);
    if (!std::isfinite(j)) {
        j = 0.5f;
    }
    const float u = j > 0.9f || j < 0.1f ? 977.0f : 927.0f;
    // A higher ratio moves the marker left: with count 0, ratio 0.5 gives 499 * 0.5 + 778 = 1027.5
    // from the layer's x, and 0.9 gives 827.9.
    quad((static_cast<float>(tensionPartCount) * 120.0f + 499.0f) * (1.0f - j) + x + 778.0f, y + 510.0f,
         {-25, -43, 25, 43}, {u, 777, u + 50.0f, 863});
}

void MiniGame01::drawDistance() {
    const LayerLook fight = lookOf(fightLayer);
    // maxProgress is a divisor below; written as !(maxProgress > 0) the test also turns NaN away.
    if (state > 14 || !fight.visible || rod == nullptr || !(maxProgress > 0.0f)) {
        return;
    }
    float colour[4] = {fight.colour[0], fight.colour[1], fight.colour[2], fight.colour[3]};
    if (dangerCounter != 0) {
        // Flashing towards red while the fish nears the end of the line.
        const float k = 1.0f - std::sin(static_cast<float>(dangerCounter % 180) * kPi / 180.0f);
        colour[0] = 1.0f;
        // Green and blue follow 1 - sine over a cycle of 180: they are 1 at counter 0 and 0 at 90,
        // where the text is at its reddest.
        colour[1] = colour[2] = k;
    }
    const float m = (1.0f - progress / maxProgress) * maxProgress * rod->distanceScale;
    // The number travels with the progress: half way along with count 1 it stands at 1.2 * 720 *
    // 0.5 + 800 = 1232 from the layer's x.
    const float x = (static_cast<float>(progressPartCount) * 0.2f + 1.0f) * 720.0f * (maxProgress - progress) / maxProgress +
                    fight.x + 800.0f;
    const float y = fight.y + 916.0f;
    // Converting a float outside the integer's range is undefined, so a NaN, infinite or huge
    // distance shows as 0.
    const std::int64_t whole = std::isfinite(m) && std::fabs(m) < 1.0e9f ? static_cast<std::int64_t>(std::trunc(m)) : 0;
    BoundedText<16> metres;
    BoundedText<16> centimetres;
    // "%3d" and "/%02d" by hand: data never reaches a C format.
    BoundedText<24> digits;
    digits.appendNumber(whole);
    for (std::uint32_t n = digits.size(); n < 3; ++n) {
        metres.append(" ");
    }
    metres.append(digits.c_str());
    const std::int64_t hundredths =
        whole != 0 || std::fabs(m) < 1.0f ? static_cast<std::int64_t>(std::trunc((m - std::trunc(m)) * 100.0f)) : 0;
    // 7.0625 is drawn as two spaces and 7, then /06.
    centimetres.append(hundredths >= 0 && hundredths < 10 ? "/0" : "/");
    centimetres.appendNumber(hundredths);
    drawBitmapTextSimple(x, y, metres.c_str(), 1039.0f, 777.0f, 28.0f, 40.0f, 22.0f, 2, atlasTexture, colour, fight.add);
    drawBitmapTextSimple(x + 60.0f, y, centimetres.c_str(), 1039.0f, 777.0f, 28.0f, 40.0f, 22.0f, 2, atlasTexture, colour,
                         fight.add);
}

void MiniGame01::drawPullMarker() {
    const LayerLook fight = lookOf(fightLayer);
    if (!fight.visible || fish == nullptr) {
        return;
    }
    const float fx = fish->getPosition().getX();
    const float c = static_cast<float>(fishClass());
    if (state == 12 && fishMode == 1) {
        atlasQuad(atlasTexture, fx * 380.0f + fishSize, fight.y + 733.0f - c * 10.0f, {-78, -78, 78, 78},
                  {926, 589, 1082, 745}, 0.0f, fight.colour, fight.add);
    } else if (state == 15 && progress <= 0.35f * maxProgress && fish->getRotation().getY() >= kPi / 2.0f &&
               escapeHintTime > 0.0f) {
        KX3App* app = getApp();
        // pullSoundPlayed lets the sound start once; while 12053 is still playing the flag stays
        // 0, and a later frame tries again.
        if (app != nullptr && pullSoundPlayed == 0 && !app->isSePlaying(12053)) {
            (void)app->playSe(12053, 1.0f);
            pullSoundPlayed = 1;
        }
        atlasQuad(atlasTexture, fx * 395.0f + fishSize, fight.y + 733.0f - c * 10.0f, {-78, -78, 78, 78},
                  {1084, 589, 1240, 745}, 0.0f, fight.colour, fight.add);
    }
}

// Draws the catch's result at fixed screen places; the layers give it colour and alpha but no
// position. It needs the fish's row, a visible layer, the app and the text table, and draws
// nothing when one is missing. The window frame goes first because the rest lies on it.
void MiniGame01::drawResultPanel() {
    KX3App* app = getApp();
    const LayerLook result = lookOf(resultLayer);
    if (fishRow == nullptr || !result.visible || app == nullptr || table == nullptr) {
        return;
    }
    const float alpha = result.colour[3];
    const auto text = [&](std::int32_t x, std::int32_t y, const char* value) {
        if (value != nullptr) {
            app->drawTextAt(x, y, value, 0xFFFFFFFFu, 0.0f, alpha, 36.0f, 1.0f, 0xFF000000u, 0.0f, 0, false, false,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, 3);
        }
    };
    const float white[4] = {1.0f, 1.0f, 1.0f, alpha};
    const float none[4] = {};
    drawNineSlice(app->getSystemTexture(kWindowFrameImage), 228.0f, 320.0f, 662.0f, 385.0f, 0.0f, 0.0f, 36.0f, 36.0f,
                  72.0f, 72.0f, white, none);
    static constexpr AtlasRect kBadges[3] = {{1473, 1107, 2045, 1307}, {1473, 906, 2045, 1106}, {1473, 705, 2045, 905}};
    static constexpr float kBadgeX[3] = {192.0f, 198.0f, 208.0f};
    // Grades 1 to 3 index both tables from 0; other grades have no badge. 228.8 x 80 is the 572 x
    // 200 banner at 0.4 of its size.
    if (strikeGrade >= 1 && strikeGrade <= 3) {
        atlasQuad(atlasTexture, kBadgeX[strikeGrade - 1], 350.0f, {0, 0, 228.8f, 80}, kBadges[strikeGrade - 1], 0.0f,
                  result.colour, result.add);
    }
    BoundedText<64> name;
    name.appendf(table->getText(14), fishRow->text.text());
    float width = 0.0f;
    float height = 0.0f;
    app->measureText(name.c_str(), 36.0f, 0, &width, &height);
    const std::int32_t w = static_cast<std::int32_t>(width);
    // Centred on 584 and then moved right by an eighteenth of the width: a name 180 wide starts at
    // 584 - 90 + 10 = 504.
    text(584 - w / 2 + w / 18, 368, name.c_str());
    const AtlasRect divider = {1200, 1544, 1872, 1588};
    atlasQuad(atlasTexture, 224.0f, 419.0f, {0, 0, 672, 44}, divider, 0.0f, result.colour, result.add);
    const auto sizeText = [&](float size, std::int32_t y) {
        BoundedText<64> value;
        value.appendf(table->getText(18), size);
        text(size >= 100.0f ? 545 : 560, y, value.c_str());
    };
    text(287, 450, table->getText(17));
    sizeText(fishSize, 450);
    text(287, 490, table->getText(41));
    const KX3App::SaveAreas* areas = app->getSaveAreas();
    // The id picks the record by offset, so one of 48 or more would read past the records.
    if (areas != nullptr && fishRow->id < kFishRecordCount) {
        FishRecord record(const_cast<std::uint8_t*>(areas->applicationTables) + KX3App::SaveAreas::kFishRecordsByte +
                          fishRow->id * kFishRecordSize);
        sizeText(record.getLargestSize(), 490);
        text(287, 530, table->getText(42));
        const NameTable* names = app->getNameTable();
        const char* holder = names != nullptr ? names->findName(record.getLargestValue()) : nullptr;
        // The value saved with the largest size is looked up as a name's id; kNoValue means none
        // was saved, and the place stays blank.
        if (holder != nullptr && record.getLargestValue() != FishRecord::kNoValue) {
            text(560, 530, holder);
        }
    }
    if (newRecord != 0) {
        atlasQuad(atlasTexture, 226.0f, 485.0f, {0, 0, 108, 46}, {1200, 1498, 1308, 1544}, 0.0f, result.colour,
                  result.add);
    }
    atlasQuad(atlasTexture, 224.0f, 590.0f, {0, 0, 672, 44}, divider, 0.0f, result.colour, result.add);
    text(287, 615, table->getText(21));
    BoundedText<32> kinds;
    const NoteFishTable* notes = app->getTables().noteFish;
    const std::int64_t registered = notes != nullptr ? notes->countListedFish() : 0;
    const auto padded = [&](std::int64_t value) {
        // One-digit numbers get a leading space, so that 7 of 38 lines up with 17 of 38.
        if (value >= 0 && value < 10) {
            kinds.append(" ");
        }
        kinds.appendNumber(value);
    };
    padded(caughtKinds);
    kinds.append("/");
    padded(registered);
    text(617, 615, kinds.c_str());
    const LayerLook second = lookOf(resultLayer2);
    // The icon alone follows resultLayer2, so it can fade apart from the rest of the panel.
    float iconColour[4] = {second.colour[0], second.colour[1], second.colour[2], second.colour[3]};
    (void)app->drawIcon(910, 810.0f, 635.0f, 48.0f, 48.0f, iconColour, 1.0f);
}
