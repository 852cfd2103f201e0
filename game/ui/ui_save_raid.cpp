/*
 * Holds two panels that build and draw their own parts: a framed box with three text lines for
 * save transfer, and a raid panel with a row of slanted picture cards. For the raid panel,
 * loadMembers() drops the former cards, loads the pictures, sizes the cards by how many loaded and
 * has makeCardSprites() build two meshes for each. These sprites hang from the anchor node, whose
 * world state also places and colours what render() draws directly. Each card owns its sprites and
 * its asset handle until releaseMembers() gives them back.
 */
#include "game/ui/ui_save_raid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/missions/table_text_format.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_text.h"

using Zizuz::PRendering::PTexture2D;

// ---- Save-transfer box ----

UIItem_TransferSaveInfo::UIItem_TransferSaveInfo() {
    frame = UIItem_Frame::create(this, 0, 0, 0, 0, 36, 36, 36, 36, 72, 72,
                                 UIServices::systemTexture(UIServices::kImageWindow1), false);
    if (frame != nullptr) {
        frame->addFlags(kParentAddColour);
        frame->sizeTo(576, 336, 0.0f, 0);
        frame->moveTo(0, 0, 0.0f, 0);
    }
    for (int n = 0; n < 3; ++n) {
        // The lines are 48 units apart, starting 36 down: 36, 84 and 132.
        lines[n] = UIItem_Text::create(this, "", 48.0f, false, false, 36.0f, 36.0f + 48.0f * static_cast<float>(n), 1.0f);
        if (lines[n] != nullptr) {
            lines[n]->textApp = getApp();
        }
    }
}

UIItem_TransferSaveInfo::~UIItem_TransferSaveInfo() {
    delete frame;
    for (UIItem_Text* line : lines) {
        delete line;
    }
}

// An index outside 0 to 2, or a line that could not be created, is ignored.
void UIItem_TransferSaveInfo::setText(std::int32_t index, const char* text) {
    if (index >= 0 && index < 3 && lines[index] != nullptr) {
        lines[index]->assign(text);
    }
}

bool UIItem_TransferSaveInfo::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    for (UIItem_Text* line : lines) {
        if (line != nullptr) {
            (void)line->update(dt);
        }
    }
    return true;
}

// The frame is drawn first so that the lines lie on top of it.
void UIItem_TransferSaveInfo::render() {
    if (frame != nullptr) {
        frame->render();
    }
    for (UIItem_Text* line : lines) {
        if (line != nullptr) {
            line->render();
        }
    }
}

// ---- Raid information panel ----

namespace {

// Floats in a vertex: position (3), texture coordinate (2), colour (4). This must match the layout
// UIQuadList writes, as createMesh takes both.
constexpr std::uint32_t kRaidFloats = 9;

// One slanted quad as two triangles: the bottom edge from (x0, bottom) to
// (x1, bottom), the top edge shifted right by the slant; texels likewise,
// and the alphas of the left and right edges.
void addSlantedQuad(float*& out, float x0, float x1, float top, float bottom, float slant, float u0, float u1,
                    float uSlant, float v0, float v1, float alpha0, float alpha1) {
    // The left corners take alpha0 and the right ones alpha1, so a difference between them gives a
    // sideways fade. Each call writes 6 * 9 = 54 floats and moves out past them, which lets calls
    // follow one another in one array.
    const float corners[6][6] = {
        {x0 + slant, top, u0 + uSlant, v0, alpha0, 0}, {x0, bottom, u0, v1, alpha0, 0},
        {x1, bottom, u1, v1, alpha1, 0},               {x0 + slant, top, u0 + uSlant, v0, alpha0, 0},
        {x1, bottom, u1, v1, alpha1, 0},               {x1 + slant, top, u1 + uSlant, v0, alpha1, 0},
    };
    for (const auto& c : corners) {
        const float vertex[kRaidFloats] = {c[0], c[1], 0.0f, c[2], c[3], 1.0f, 1.0f, 1.0f, c[4]};
        for (float value : vertex) {
            *out++ = value;
        }
    }
}

}  // namespace

UIItem_SRaidInfo::~UIItem_SRaidInfo() {
    // The card sprites were created on the anchor, so they go before it.
    releaseMembers();
    delete anchor;
}

UIItem_SRaidInfo* UIItem_SRaidInfo::create(UIItem* parentItem) {
    UIItem_SRaidInfo* panel = new UIItem_SRaidInfo;
    if (panel == nullptr) {
        return nullptr;
    }
    // The colour is set with alpha 0, so a new panel starts out transparent.
    panel->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    panel->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    panel->anchor = UIItem::createNode(panel, 0.0f, 0.0f, 1.0f);
    panel->setParent(parentItem);
    return panel;
}

// Shares 835 units among the cards, each with a gap of 8, and rounds down: three cards get
// floor(278.33 - 8) = 270, two get 409. A single card would get 827 and is held to 424. Zero is
// caught first because it would divide.
float UIItem_SRaidInfo::cardWidth(std::uint32_t count) {
    if (count == 0) {
        return 0.0f;
    }
    return std::min(424.0f, std::floor(835.0f / static_cast<float>(count) - 8.0f));
}

// Centres the row within kBand and then shifts it by 155. Each card counts with its gap, the last
// one too, so three cards take 3 * 278 = 834.
float UIItem_SRaidInfo::firstCardX(std::uint32_t count) {
    return std::floor((kBand - (cardWidth(count) + 8.0f) * static_cast<float>(count)) / 2.0f) + 155.0f;
}

void UIItem_SRaidInfo::makeCardSprites(Card& card, float w, float h) {
    // The picture: its middle columns on a parallelogram whose two 16-unit
    // side strips fade out.
    const float imageWidth = card.image != nullptr ? UIDraw::textureWidth(card.image) : 1.0f;
    const float imageHeight = card.image != nullptr ? UIDraw::textureHeight(card.image) : 1.0f;
    // Cuts the picture's middle to the card's width: for a picture 512 wide and a card of 270 this
    // is 121 to 391, one texel a unit. The clamp keeps both edges within 32 to 480, and perUnit
    // then squeezes what is left over the full width.
    const float left = std::clamp((imageWidth - w) / 2.0f, 32.0f, 480.0f);
    const float right = std::clamp((w + imageWidth) / 2.0f, 32.0f, 480.0f);
    const float perUnit = w > 0.0f ? (right - left) / w : 0.0f;
    const float v1 = std::min(h, 368.0f) / imageHeight;
    const auto u = [&](float x) { return (left + x * perUnit) / imageWidth; };
    // The top edge reads texels moved by the same distance as its corners, so the outline leans
    // while the picture itself stays upright.
    const float uSlant = kSlant * perUnit / imageWidth;
    float picture[3 * 6 * kRaidFloats];
    float* out = picture;
    // The outer strips run from alpha 0 to 1 and back. The card has to be wider than 32, or the
    // middle strip would have no width.
    const float edges[4] = {0.0f, 16.0f, w - 16.0f, w};
    const float alphas[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    for (int n = 0; n < 3; ++n) {
        addSlantedQuad(out, edges[n], edges[n + 1], 0.0f, h, kSlant, u(edges[n]), u(edges[n + 1]), uSlant, 0.0f, v1,
                       alphas[n], alphas[n + 1]);
    }
    // 18 vertices are the three quads written above; the frame's 54 are its nine. These counts
    // must change along with the arrays.
    card.imageSprite = UIItem_Sprite::createMesh(anchor, picture, 18, card.image);
    // The frame: 16 units beyond each side, slanted the same way, from the
    // sheet's corner columns and 16-texel rows.
    const float sheetWidth = UIDraw::textureWidth(sheet);
    // The sheet is read here, while the mesh is built, so it has to be set before loadMembers();
    // setting another one later does not reach the frames already made.
    const float sheetHeight = UIDraw::textureHeight(sheet);
    const float xs[4] = {-16.0f, 16.0f, w - 16.0f, w + 16.0f};
    const float us[4] = {1120.0f, 1152.0f, 1376.0f, 1408.0f};
    const float ys[4] = {-16.0f, 0.0f, h, h + 16.0f};
    const float vs[4] = {944.0f, 960.0f, 976.0f, 992.0f};
    float border[9 * 6 * kRaidFloats];
    out = border;
    for (int row = 0; row < 3; ++row) {
        // The slant of this band's top and bottom edges.
        const float topShift = kSlant * (1.0f - ys[row] / h);
        // The shift falls evenly from kSlant at y = 0 to nothing at y = h, and runs on outside the
        // card: with h = 366, the top at -16 gets about 1.04 times kSlant. Neighbouring bands thus
        // share the same edge points and the sides form one straight line. h must not be 0.
        const float bottomShift = kSlant * (1.0f - ys[row + 1] / h);
        for (int column = 0; column < 3; ++column) {
            addSlantedQuad(out, xs[column] + bottomShift, xs[column + 1] + bottomShift, ys[row], ys[row + 1],
                           topShift - bottomShift, us[column] / sheetWidth, us[column + 1] / sheetWidth, 0.0f,
                           vs[row] / sheetHeight, vs[row + 1] / sheetHeight, 1.0f, 1.0f);
        }
    }
    card.frameSprite = UIItem_Sprite::createMesh(anchor, border, 54, sheet);
    for (UIItem_Sprite* sprite : {card.imageSprite, card.frameSprite}) {
        if (sprite != nullptr) {
            // The rectangle includes kSlant because the card's top edge reaches that far beyond
            // its width.
            sprite->setCursorRect(0.0f, 0.0f, w + kSlant, h);
            sprite->moveTo(card.x, card.y, 0.0f, 0);
        }
    }
}

void UIItem_SRaidInfo::loadMembers(const std::uint32_t* imageNumbers, std::uint32_t count, std::int32_t shownValue) {
    // Comes before the value is stored, because releasing also sets the value to 0.
    releaseMembers();
    value = shownValue;
    KX3App* app = getApp();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    std::uint32_t made = 0;
    for (std::uint32_t n = 0; n < count && n < kMaxCards && imageNumbers != nullptr; ++n) {
        if (loader == nullptr) {
            break;
        }
        char name[32];
        // The number is padded to three digits: 7 loads I_SRAID007.
        std::snprintf(name, sizeof name, "I_SRAID%03u", imageNumbers[n]);
        std::uint32_t handle = 0;
        // A picture that fails to load is left out without a gap. If the second of three fails,
        // the other two become entries 0 and 1 and are laid out as two cards.
        if (loader->load(name, &handle, nullptr, nullptr) != 0 || handle == 0) {
            continue;
        }
        PTexture2D* image = findAssetObject<PTexture2D>(loader, name);
        if (image == nullptr) {
            // The asset did load, so it is handed back here; no card would hold its handle.
            loader->unload(handle, 0);
            continue;
        }
        Card& card = entries[made++];
        card = Card();
        card.imageNumber = imageNumbers[n];
        card.assetHandle = static_cast<std::int32_t>(handle);
        card.image = image;
    }
    entryCount = static_cast<std::int32_t>(made);
    if (made == 0) {
        return;
    }
    // Sizes wait until the loading is done, as they depend on the number of cards made, not on the
    // number asked for. entrySpacing holds the card width alone; the gap of 8 is added where it is
    // used.
    entrySpacing = cardWidth(made);
    cardHeight = 366.0f;
    const float first = firstCardX(made);
    for (std::uint32_t n = 0; n < made; ++n) {
        entries[n].x = first + (entrySpacing + 8.0f) * static_cast<float>(n);
        entries[n].y = 120.0f;
        makeCardSprites(entries[n], entrySpacing, cardHeight);
    }
}

void UIItem_SRaidInfo::releaseMembers() {
    KX3App* app = getApp();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    // Goes through every entry, not just the first entryCount, and resets each to an empty card,
    // so a repeated call finds nothing left to release.
    for (Card& card : entries) {
        if (card.assetHandle != 0 && loader != nullptr) {
            loader->unload(static_cast<std::uint32_t>(card.assetHandle), 0);
        }
        delete card.frameSprite;
        delete card.imageSprite;
        card = Card();
    }
    entryCount = 0;
    value = 0;
    entrySpacing = 0.0f;
    cardHeight = 0.0f;
}

bool UIItem_SRaidInfo::update(float dt) {
    // The panel's own eased values stay: only its parts move.
    if (anchor != nullptr) {
        (void)anchor->update(dt);
    }
    for (Card& card : entries) {
        for (UIItem_Sprite* sprite : {card.frameSprite, card.imageSprite}) {
            if (sprite != nullptr) {
                (void)sprite->update(dt);
            }
        }
    }
    return true;
}

void UIItem_SRaidInfo::drawTitle(float x, float y, const float* colour) {
    // The number of work value 86 (plus one) spelled digit by digit with
    // the digits' texts (8 has its own text apart from the others).
    static constexpr std::int32_t kDigitTexts[10] = {1247, 1248, 1249, 1250, 1251, 1252, 1253, 1254, 1586, 1256};
    const KX3App* app = getApp();
    const std::int32_t number = (app != nullptr ? app->getWork(kTitleWork) : 0) + 1;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(number));
    PieceText spelled;
    for (const char* c = digits; *c != '\0'; ++c) {
        if (*c >= '0' && *c <= '9') {
            // Work value 11 becomes 12 and is spelled with texts 1248 and 1249. A minus sign would
            // be dropped, as only digits have a text.
            spelled.append(getSystemText(kDigitTexts[*c - '0']));
        }
    }
    // The table's text is a format; the bounded formatter takes it safely.
    ComposedText title;
    title.appendf(getSystemText(kTitleText), spelled.c_str());
    if (title.empty()) {
        return;
    }
    // x is the middle of the title, so half the measured width is taken off; rounding down keeps
    // the start from adding a fraction.
    const float width = UIDraw::textWidth(title.c_str(), 40.0f);
    UIDraw::text(x - std::floor(width / 2.0f), y, title.c_str(), 0xFFFFFFFFu, colour != nullptr ? colour[3] : 1.0f,
                 40.0f, 1.0f, 0xA0201000u);
}

void UIItem_SRaidInfo::render() {
    if (shown == 0 || anchor == nullptr || isUIItemHidden(this) || getWorldAlpha(true) <= 0.0f ||
        anchor->getWorldAlpha(true) <= 0.0f) {
        return;
    }
    const UIItem::WorldState& state = anchor->getWorldState();
    const Vector2 at = state.positionWithOffset();
    const float x = at.getX();
    const float y = at.getY();
    float colour[4];
    for (int k = 0; k < 4; ++k) {
        // Taken from the anchor, so the sheet art, number and title fade along with the cards.
        colour[k] = state.color[k];
    }
    const float zero[4] = {};
    // A null sheet divides by 1.
    const float sw = sheet != nullptr ? UIDraw::textureWidth(sheet) : 1.0f;
    const float sh = sheet != nullptr ? UIDraw::textureHeight(sheet) : 1.0f;
    (void)UIDraw::textureRect(sheet, x, y, x + 1120.0f, y + 544.0f, 0.0f, 0.0f, 1120.0f / sw, 544.0f / sh, 0.0f,
                              colour, zero, nullptr, 0);
    // Repeats the centring of firstCardX() with 44 in place of 155, which keeps this strip 111
    // units left of the first card for any number of cards.
    const float column = x + 44.0f +
                         std::floor((kBand - (entrySpacing + 8.0f) * static_cast<float>(entryCount)) / 2.0f);
    (void)UIDraw::textureRect(sheet, column, y + 104.0f, column + 128.0f, y + 504.0f, 0.0f, 544.0f / sh, 128.0f / sw,
                              944.0f / sh, 0.0f, colour, zero, nullptr, 0);
    for (std::int32_t n = 0; n < entryCount; ++n) {
        // The frame comes first because its mesh also fills the middle, which the picture then
        // covers.
        for (UIItem_Sprite* sprite : {entries[n].frameSprite, entries[n].imageSprite}) {
            if (sprite != nullptr) {
                sprite->render();
            }
        }
    }
    char number[16];
    std::snprintf(number, sizeof number, "%3d", static_cast<int>(value));
    drawBitmapText(x + 976.0f, y + 44.0f, number, 128.0f, 704.0f, 40.0f, 64.0f, 26.0f, 0, sheet, colour, zero, 0, 0.0f,
                   nullptr);
    drawTitle(x + 544.0f, y + 40.0f, colour);
}
