// The money and item box, the shop's recipe list and its trade panel.
#include "game/ui/ui_shop_windows.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/draw/font_mgr.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/shop_tables.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_exchange_window.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;

namespace {

// Draws three shop panels: a box of what the party owns and can pay with, the recipes that use one
// ingredient, and what a trade takes or gives back. Each panel owns its frames, which create()
// builds, update() steps and render() draws beneath the contents. Counts, prices and names are
// read from the app's item manager and tables at draw time, so a panel stores little beyond ids,
// kinds and amounts set from outside. A missing app, table or row makes a panel draw less.
constexpr std::int32_t kShopTextUtf8 = 3;

ItemManager* shopItems() {
    KX3App* app = getApp();
    return app != nullptr ? app->getItemManager() : nullptr;
}

// Null covers a missing app or table, the id 9999 that stands for no item, and an id the table
// lacks, so callers need one test for the lot.
const ItemData* itemRow(std::uint16_t id) {
    const KX3App* app = getApp();
    const ItemTable* table = app != nullptr ? app->getTables().item : nullptr;
    return table != nullptr && id != 9999 ? table->find(id) : nullptr;
}

// A sheet region at its own size.
void blit(PTexture2D* sheet, float x, float y, float u, float v, float w, float h, const float* colour,
          const float* add) {
    if (sheet == nullptr) {
        return;
    }
    // Regions come in pixels and the draw call takes fractions of the sheet: u 864 with width 144
    // on a sheet 1024 wide becomes 0.84375 to 0.984375.
    const float tw = UIDraw::textureWidth(sheet);
    const float th = UIDraw::textureHeight(sheet);
    (void)UIDraw::texture(sheet, x, y, 0.0f, 0.0f, w, h, u / tw, v / th, (u + w) / tw, (v + h) / th, 0.0f, colour,
                          add, 0);
}

// A world state copied into plain float arrays, the form the draw helpers take, plus the vertical
// scale that sizes the figures.
struct PanelColours {
    float colour[4];
    float add[4];
    float scaleY;
};

PanelColours coloursOf(const UIItem::WorldState& world) {
    return {{world.color.getX(), world.color.getY(), world.color.getZ(), world.color.getW()},
            {world.addColor.getX(), world.addColor.getY(), world.addColor.getZ(), world.addColor.getW()},
            world.scale.getY()};
}

// The caller owns the frame and has to delete it. The result can be null, which is why the panels
// test it before use.
UIItem_Frame* panelFrame(UIItem* parent, std::int16_t width, std::int16_t height) {
    UIItem_Frame* made = UIItem_Frame::create(parent, 0, 0, 0, 0, 36, 36, 36, 36, 72, 72,
                                              UIServices::systemTexture(UIServices::kImageWindow1), false);
    if (made != nullptr) {
        made->addFlags(UIItem::kParentAddColour);
        made->sizeTo(width, height, 0.0f, 0);
    }
    return made;
}

}  // namespace

// ---- UIItem_VuveItemWindow ----

UIItem_VuveItemWindow::~UIItem_VuveItemWindow() { releaseChildren(); }

void UIItem_VuveItemWindow::create() {
    releaseChildren();
    PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow1);
    mainFrame = UIItem_Frame::create(this, 290, 150, 144, 144, 48, 48, 48, 48, 48, 48, sheet, true);
    priceFrame = UIItem_Frame::create(this, 290, 130, 144, 144, 48, 48, 48, 48, 48, 48, sheet, true);
    for (UIItem_Frame* each : {mainFrame, priceFrame}) {
        if (each != nullptr) {
            each->addFlags(kParentAddColour);
        }
    }
    if (mainFrame != nullptr) {
        mainFrame->sizeTo(280.0f, 150.0f, 0.0f, 0);
    }
    if (priceFrame != nullptr) {
        priceFrame->sizeTo(280.0f, 140.0f, 0.0f, 0);
        priceFrame->moveTo(0.0f, -120.0f, 0.0f, 0);
    }
}

// The value is stored on every call, but the layout runs just when the kind changes, so repeating
// a kind does not restart the resize or the move.
void UIItem_VuveItemWindow::setMode(std::int16_t kind, std::int16_t value) {
    modeValue = value;
    if (kind == mode) {
        return;
    }
    mode = kind;
    // Zero means leave alone. Kind 4 gives 130 and 714, so the upper frame becomes 280 by 130 and
    // the window goes to (98, 714); kind 9 has no y, so the window is resized in its place.
    float upperHeight = 0.0f;
    float windowY = 0.0f;
    switch (kind) {
    case 0:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8: upperHeight = 150.0f, windowY = 660.0f; break;
    case 1: upperHeight = 110.0f, windowY = 714.0f; break;
    case 4:
    case 5: upperHeight = 130.0f, windowY = 714.0f; break;
    case 9:
        upperHeight = 110.0f;
        sizeTo(280.0f, 110.0f, 0.0f, 0);
        break;
    default: break;
    }
    if (upperHeight > 0.0f && priceFrame != nullptr) {
        priceFrame->sizeTo(280.0f, upperHeight, 0.0f, 0);
    }
    if (windowY > 0.0f) {
        moveTo(98.0f, windowY, 0.0f, 0);
    }
    changed = 1;
}

void UIItem_VuveItemWindow::releaseChildren() {
    // The pointers are cleared as well, because create() and the destructor both come through here
    // and the null tests in update() and render() rely on them.
    delete mainFrame;
    mainFrame = nullptr;
    delete priceFrame;
    priceFrame = nullptr;
}

bool UIItem_VuveItemWindow::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem_Frame* each : {mainFrame, priceFrame}) {
        if (each != nullptr) {
            (void)each->update(dt);
        }
    }
    return true;
}

// Modes without a price give 0, as does a missing app or row. Modes 7 and 8 take the price from
// another table, yet the item still needs its own row.
std::int32_t UIItem_VuveItemWindow::unitPrice() const {
    const KX3App* app = getApp();
    const ItemData* row = itemRow(item);
    if (app == nullptr || row == nullptr) {
        return 0;
    }
    switch (mode) {
        case 2:
            // The product is taken in 64 bits because it can pass the 32-bit range: 50,000,000 at
            // 100 percent is 5,000,000,000 before the division. The result is truncated, so 99 at
            // 50 percent gives 49.
            return static_cast<std::int32_t>(static_cast<std::int64_t>(row->price) * percent / 100);
        case 4:
            // A quarter of the table price, rounded down, for rows with bit 0x8000 set: 150 gives
            // 37. Other rows give 0.
            return (row->action.flags & 0x8000u) != 0 ? static_cast<std::int32_t>(row->price / 4) : 0;
        case 7: {
            const TradeTable* trades = app->getTables().trade;
            const TradeTable::TradeData* trade = trades != nullptr ? trades->findByProduct(item) : nullptr;
            return trade != nullptr ? trade->price : 0;
        }
        case 8: {
            const ShopTable* shops = app->getTables().shop;
            const FPointItemData* point = shops != nullptr ? shops->findPointItem(item) : nullptr;
            return point != nullptr ? point->price : 0;
        }
        default:
            return 0;
    }
}

namespace {

// The box's digits: right-aligned, ending at x, with a drop shadow.
void figure(float x, float y, const char* text, const PanelColours& c) {
    drawBitmapText(x, y, text, 0.0f, 960.0f, 40.0f, 56.0f, 40.0f, 2, UIServices::systemTexture(UIServices::kImageWindow4),
                   c.colour, c.add, 1, c.scaleY * 20.0f, nullptr);
}

void label(float x, float y, float v, const PanelColours& c) {
    blit(UIServices::systemTexture(UIServices::kImageWindow7), x + 30.0f, y, 864.0f, v, 144.0f, 32.0f, c.colour,
         c.add);
}

void separator(float x, float y, const PanelColours& c) {
    blit(UIServices::systemTexture(UIServices::kImageWindow5), x + 4.0f, y, 560.0f, 656.0f, 272.0f, 8.0f, c.colour,
         c.add);
}

// A label with its figure 6 below it, ending at x + 244.
void line(float x, float y, float v, std::int64_t value, const char* format, const PanelColours& c) {
    label(x, y, v, c);
    char text[32];
    // The format must hold one lld conversion to match the cast. A width pads on the left: 1234
    // through %8lld gets four spaces in front.
    std::snprintf(text, sizeof text, format, static_cast<long long>(value));
    figure(x + 244.0f, y + 6.0f, text, c);
}

}  // namespace

void UIItem_VuveItemWindow::render() {
    // Leaving here also drops the price line, which is drawn from the end of this method.
    if (isUIItemHidden(this) || !(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    const WorldState& world = getWorldState();
    const PanelColours c = coloursOf(world);
    const Vector2 at = world.positionWithOffset();
    const float x = at.getX();
    const float y = at.getY();
    if (mainFrame != nullptr) {
        mainFrame->render();
    }
    const ItemManager* manager = shopItems();
    const bool noItem = item == kNoItem;
    const std::int64_t owned = manager != nullptr && !noItem ? manager->getPartyItemCount(item) : 0;
    const std::int64_t money = manager != nullptr ? manager->getVuve() : 0;
    const std::int64_t medals = manager != nullptr ? manager->getMedals() : 0;
    const std::int64_t points = manager != nullptr ? manager->getAP() : 0;
    switch (mode) {
        case 1:
            line(x, y + 39.0f, 272.0f, money, "%8lld", c);
            break;
        case 9:
            if (noItem) {
                line(x, y + 39.0f, 336.0f, points, "%8lld", c);
            } else {
                line(x, y + 39.0f, 208.0f, owned, "%8lld", c);
            }
            break;
        case 4:
            line(x, y + 36.0f, 208.0f, owned, "%2lld", c);
            separator(x, y + 64.0f, c);
            line(x, y + 70.0f, 272.0f, money, "%8lld", c);
            break;
        case 5:
            line(x, y + 36.0f, 368.0f, medals, "%8lld", c);
            line(x, y + 70.0f, 272.0f, money, "%8lld", c);
            break;
        case 0:
        case 2:
        case 3:
        case 6:
        case 7:
        case 8: {
            line(x, y + 28.0f, 208.0f, owned, "%2lld", c);
            separator(x, y + 54.0f, c);
            // 9999 doubles as the mark for no count, so a missing item and that value from
            // getEquippedCount() both print as dashes. The row is put together by hand because
            // line() prints numbers alone.
            const std::uint32_t worn = manager != nullptr && !noItem ? manager->getEquippedCount(item) : 9999u;
            label(x, y + 61.0f, 240.0f, c);
            char text[16];
            if (worn == 9999u) {
                std::snprintf(text, sizeof text, "--");
            } else {
                std::snprintf(text, sizeof text, "%2u", worn);
            }
            figure(x + 244.0f, y + 67.0f, text, c);
            separator(x, y + 87.0f, c);
            if (mode == 3) {
                line(x, y + 97.0f, 368.0f, medals, "%8lld", c);
            } else if (mode == 8) {
                line(x, y + 97.0f, 336.0f, points, "%8lld", c);
            } else {
                line(x, y + 97.0f, 272.0f, money, "%8lld", c);
            }
            break;
        }
        default:
            break;
    }
    drawPrice();
}

void UIItem_VuveItemWindow::drawPrice() {
    // These are the modes unitPrice() has a price for, so the two lists have to change together.
    if ((mode != 2 && mode != 4 && mode != 7 && mode != 8) || priceFrame == nullptr || isUIItemHidden(priceFrame)) {
        return;
    }
    priceFrame->render();
    // The place comes from the price frame, which has its own offset, while the colours come from
    // the window, so the text fades with the box.
    const WorldState& world = priceFrame->getWorldState();
    const PanelColours c = coloursOf(getWorldState());
    const Vector2 at = world.positionWithOffset();
    const float x = at.getX();
    const float y = at.getY();
    label(x, y + 28.0f, mode == 4 ? 176.0f : (mode == 8 ? 304.0f : 144.0f), c);
    // Held in 64 bits so that the total below cannot overflow: 2,000,000,000 times 2 is past the
    // 32-bit range. A price of 120 with quantity 3 shows 360 on the second line.
    const std::int64_t w = unitPrice();
    char text[32];
    std::snprintf(text, sizeof text, "%7lld", static_cast<long long>(w));
    figure(x + 147.0f, y + 64.0f, text, c);
    figure(x + 167.0f, y + 64.0f, "*", c);
    std::snprintf(text, sizeof text, "%3d", quantity);
    figure(x + 215.0f, y + 64.0f, text, c);
    figure(x + 233.0f, y + 64.0f, "=", c);
    std::snprintf(text, sizeof text, "%9lld", static_cast<long long>(w * quantity));
    figure(x + 232.0f, y + 90.0f, text, c);
}

// ---- UIItem_ShopRecipe ----

UIItem_ShopRecipe::~UIItem_ShopRecipe() { delete frame; }

void UIItem_ShopRecipe::create() {
    delete frame;
    frame = panelFrame(this, 644, 564);
}

bool UIItem_ShopRecipe::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    return true;
}

// Swapping the two low bits turns 5 into 6 and 2 into 1, while higher bits pass through. Without
// an app the result is 0, which matches no recipe in render().
std::uint32_t UIItem_ShopRecipe::routeMask() {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return 0;
    }
    const std::uint32_t mask = app->expandFlagMask(static_cast<std::uint32_t>(app->getWork(92)));
    // Bits 0 and 1 of the story routes stand the other way round in the
    // recipes' words.
    return (mask & ~3u) | ((mask & 1u) << 1) | ((mask >> 1) & 1u);
}

void UIItem_ShopRecipe::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    KX3App* app = getApp();
    const WorldState& world = getWorldState();
    const PanelColours c = coloursOf(world);
    const Vector2 at = world.positionWithOffset();
    const float x = at.getX();
    const float y = at.getY();
    if (frame != nullptr) {
        frame->render();
    }
    blit(UIServices::systemTexture(UIServices::kImageWindow7), x + 230.0f, y + 18.0f, 816.0f, 464.0f, 208.0f, 32.0f,
         c.colour, c.add);
    const ItemData* row = itemRow(item);
    const NoteCookTable* cook = app != nullptr ? app->getTables().noteCook : nullptr;
    // cook is null whenever app is, so this test also covers the uses of app below.
    if (row == nullptr || row->action.category != kIngredient || cook == nullptr) {
        return;
    }
    const ItemManager* manager = app->getItemManager();
    const std::uint32_t routes = routeMask();
    float rowY = y + 72.0f;
    for (const NoteCookTable::CookData& recipe : cook->recipes) {
        if (recipe.recipeIndex == NoteCookTable::kNoRecipeWord) {
            continue;
        }
        // Bits 12 to 14 of the recipe's word are its routes, and one shared bit is enough to list
        // it. A word of 0x5000 gives 5: with routes 6 it shares bit 2 and is listed, with routes 2
        // it is skipped.
        const std::uint32_t recipeRoutes = (app->getRecipeWord(recipe.recipeIndex) >> 12) & 7u;
        if ((recipeRoutes & routes) == 0) {
            continue;
        }
        // One pass finds both whether the recipe needs the panel's item and whether each
        // ingredient is in stock. A shortage does not end the loop, since a later slot may still
        // hold the item.
        bool usesItem = false;
        bool enough = true;
        for (std::uint32_t n = 0; n < 8; ++n) {
            const std::uint16_t count = recipe.ingredientCounts[n];
            if (count == 0) {
                continue;
            }
            usesItem = usesItem || recipe.ingredientItems[n] == item;
            const std::uint32_t owned = manager != nullptr ? manager->getPartyItemCount(recipe.ingredientItems[n]) : 0;
            enough = enough && owned >= count;
        }
        if (!usesItem) {
            continue;
        }
        float iconColour[4] = {c.colour[0], c.colour[1], c.colour[2], c.colour[3]};
        if (!enough) {
            iconColour[0] = iconColour[1] = iconColour[2] = 0.46f;
        }
        (void)app->drawIcon(104, x + 27.0f, rowY, 48.0f, 48.0f, iconColour, 0.75f, c.add);
        (void)app->drawPlainTextAt(x + 64.0f, rowY, recipe.name.c_str(), enough ? 0xFFFFFFu : 0x777777u, 0.0f,
                                   c.colour[3], 36.0f, 1.0f, 0xFF000000u, 0, kShopTextUtf8);
        rowY += 33.0f;
    }
}

// ---- UIItem_Trade ----

UIItem_Trade::~UIItem_Trade() { delete frame; }

void UIItem_Trade::create(PTexture2D* tradeSheet) {
    // The frame belongs to the panel, while the sheet is just stored: the destructor leaves it
    // alone, so its lifetime stays with the caller.
    delete frame;
    frame = panelFrame(this, 644, 564);
    sheet = tradeSheet;
    spare = 0;
}

bool UIItem_Trade::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (frame != nullptr) {
        (void)frame->update(dt);
    }
    return true;
}

void UIItem_Trade::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    renderBody();
}

void UIItem_Trade::renderBody() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const WorldState& world = getWorldState();
    const PanelColours c = coloursOf(world);
    const Vector2 at = world.positionWithOffset();
    const float x = at.getX();
    const float y = at.getY();
    // A negative v means this kind has no heading; the list below is still drawn.
    float headingV = -1.0f;
    if (kind == 10) {
        headingV = 432.0f;
    } else if (kind == 12 || kind == 14 || kind == 15) {
        headingV = 400.0f;
    } else if (kind == kByProduct) {
        headingV = 624.0f;
    }
    if (headingV >= 0.0f) {
        blit(UIServices::systemTexture(UIServices::kImageWindow7), x + 230.0f, y + 18.0f, 816.0f, headingV, 208.0f,
             32.0f, c.colour, c.add);
    }
    const TradeTable* trades = app->getTables().trade;
    // tradeId is signed while the lookups take 16 unsigned bits, so a negative id has to stop
    // here: -1 would turn into 65535.
    if (tradeId == kNoTrade || tradeId < 0 || trades == nullptr) {
        return;
    }
    // For kByProduct, tradeId holds a product's item id instead of a row id, and the list shows
    // what the trade returns, not the materials it takes.
    const TradeTable::TradeData* trade = kind == kByProduct
                                             ? trades->findByProduct(static_cast<std::uint16_t>(tradeId))
                                             : trades->find(static_cast<std::uint16_t>(tradeId));
    if (trade == nullptr) {
        return;
    }
    const ItemManager* manager = app->getItemManager();
    const TradeTable::Pair* slots = kind == kByProduct ? trade->returns : trade->materials;
    float lineY = y + 72.0f;
    FontMgr& fonts = app->getFontMgr();
    for (std::uint32_t n = 0; n < 4; ++n) {
        const TradeTable::Pair& slot = slots[n];
        // An empty slot is passed over before lineY moves, so later entries close up without a
        // gap.
        if (slot.itemId == 9999) {
            continue;
        }
        const ItemData* row = itemRow(slot.itemId);
        if (row == nullptr) {
            return;
        }
        float iconColour[4] = {c.colour[0], c.colour[1], c.colour[2], c.colour[3]};
        const std::uint16_t icon = manager != nullptr ? manager->getItemIconId(row->action.category, row) : 0;
        (void)app->drawIcon(icon, x + 27.0f, lineY, 48.0f, 48.0f, iconColour, 0.75f, c.add);
        const std::uint32_t owned = manager != nullptr ? manager->getPartyItemCount(slot.itemId) : 0;
        const std::uint8_t category = row->action.category;
        // Other categories keep -1, which hides the worn column; a wearable item that is not worn
        // has 0 and still shows it.
        const bool wearable = category == 150 || (category >= 190 && category <= 194) || category == 200 ||
                              category == 201;
        const std::int32_t equipped =
            wearable && manager != nullptr ? static_cast<std::int32_t>(manager->getEquippedCount(slot.itemId)) : -1;
        std::uint32_t nameColour = 0xFFFFFFu;
        std::uint32_t countColour = 0xFFFFFFu;
        // In kind 10 a worn item makes up for a shortage, except in category 200. With 1 needed, 0
        // owned and 1 worn, a category 190 entry stays white in kind 10 and is marked short in
        // kind 12. Returned items are not marked, as the party does not have to own them.
        if (kind != kByProduct && owned < slot.count) {
            const bool wornCounts = kind == 10 && equipped > 0 && category != 200;
            if (!wornCounts) {
                nameColour = 0x777777u;
                countColour = 0xFF9999u;
            }
        }
        (void)app->drawPlainTextAt(x + 66.0f, lineY, row->action.name.c_str(), nameColour, 0.0f, c.colour[3], 36.0f,
                                   1.0f, 0xFF000000u, 0, kShopTextUtf8);
        // The fixed pitch lines up the digit columns. It is set on the app's font manager, so the
        // call with -1 at the end of the row has to run before the next name is drawn; nothing
        // between the two leaves the loop.
        fonts.setFixedPitch(79, 56);
        char text[64];
        const std::int32_t needed[1] = {slot.count};
        formatIntegers(text, sizeof text, getSystemText(155), needed, 1);
        (void)app->drawPlainTextAt(x + 484.0f, lineY, text, countColour, 0.0f, c.colour[3], 36.0f, 1.0f, 0xFF000000u,
                                   0, kShopTextUtf8);
        std::snprintf(text, sizeof text, kind == kByProduct ? "(%2u)" : "/%2u", owned);
        (void)app->drawPlainTextAt(x + 570.0f, lineY + 7.0f, text, countColour, 0.0f, c.colour[3], 30.0f, 1.0f,
                                   0xFF000000u, 0, kShopTextUtf8);
        if (kind != kByProduct && equipped != -1) {
            std::snprintf(text, sizeof text, "(E%2d)", equipped);
            (void)app->drawPlainTextAt(x + 615.0f, lineY + 7.0f, text, nameColour, 0.0f, c.colour[3], 30.0f, 1.0f,
                                       0xFF000000u, 0, kShopTextUtf8);
        }
        fonts.setFixedPitch(79, -1);
        lineY += 33.0f;
    }
}
