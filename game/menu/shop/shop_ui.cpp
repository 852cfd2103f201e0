// The shop's widget tree, made once with the field scene and registered in
// drawing order; its 2D and 3D draws and its release at the scene's exit.
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_exchange_window.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_shop_windows.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_tgt_list.h"
#include "game/ui/ui_wave.h"

using Zizuz::PRendering::PTexture2D;

using namespace ShopUi;

namespace {

// Builds the shop's widgets in one pass, draws them and tears them down. buildUI() starts with
// deleteWidgets(), creates each parent before its children, and then fills the two item lists that
// render() draws, back items before UI items. The members own the widgets through raw pointers,
// while the lists and m_litCommand merely refer to them, so these are cleared before anything is
// deleted. release() closes an open shop while the widgets still exist, and both draw methods do
// nothing while the shop is closed.
constexpr std::uint32_t kWindow1 = 3;
constexpr std::uint32_t kWindow2 = 4;
constexpr std::uint32_t kWindow4 = 6;
constexpr std::uint32_t kWindow5 = 7;
constexpr std::uint32_t kWindow7 = 9;
constexpr std::uint32_t kWhite = 0;
constexpr std::uint32_t kBlack = 25;

// The origin of each command's 320 x 80 image on "I_WINDOW7".
constexpr float kCommandImages[ShopMenuScreen::kCommandCount][2] = {
    {1344, 80},  {1344, 160}, {1344, 240}, {1344, 320}, {1344, 400}, {1024, 80}, {1344, 480}, {1664, 80}, {1344, 560},
    {1664, 0},   {1664, 320}, {1664, 160}, {1664, 240}, {1664, 400}, {1664, 240}, {1344, 240}, {1664, 480}};

// Falls back to the default texture both without an app and for a slot that has no texture, so
// callers pass the result on unchecked.
PTexture2D* image(std::uint32_t slot) {
    KX3App* app = getApp();
    PTexture2D* texture = app != nullptr ? app->getSystemTexture(slot) : nullptr;
    return texture != nullptr ? texture : UIServices::defaultTexture();
}

UIItem_List* makeList(UIItem* parent, float w, float h, float x, float y, float alpha) {
    return UIItem_List::create(parent, w, h, 36, 36, 72, 72, 0, 0, x, y, image(kWindow1), image(kWindow2), alpha);
}

// Takes the pointer by reference so that the member itself becomes null. Deleting null does
// nothing, so deleteWidgets() may run again on a tree that is already gone.
template <class T>
void drop(T*& item) {
    delete item;
    item = nullptr;
}

}  // namespace

void ShopMenuScreen::createUI() { buildUI(); }

void ShopMenuScreen::buildUI() {
    // A second build would otherwise overwrite the pointers and leak the first tree.
    deleteWidgets();
    PTexture2D* window1 = image(kWindow1);
    PTexture2D* window4 = image(kWindow4);
    PTexture2D* window7 = image(kWindow7);
    m_uiRoot = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    m_uiRoot->hide();
    // Has no parent, so hiding the root does not hide it or the texts attached to it; it starts at
    // alpha 0 instead.
    m_uiHeaderLine = UIItem_Sprite::create(nullptr, 0, 0, 1920, 120, 2, 0, 1922, 120, 0, 0, window4, 0.0f);
    m_uiHeaderBar = UIItem_Sprite::create(m_uiRoot, 0, 0, 1920, 318, 2, 162, 1922, 480, 0, 794, window4, 0.0f);
    m_uiOpenEffect = UIItem_Effect::create(m_uiRoot);
    m_uiVuveWindow = new UIItem_VuveItemWindow();
    m_uiVuveWindow->setParent(m_uiRoot);
    m_uiVuveWindow->create();
    m_uiVuveWindow->moveTo(98.0f, 660.0f, 0.0f, 0);
    m_uiVuveWindow->fadeTo(0.0f, 0.0f, 0);
    m_uiRecipeWindow = new UIItem_ShopRecipe();
    m_uiRecipeWindow->setParent(m_uiRoot);
    m_uiRecipeWindow->create();
    m_uiRecipeWindow->moveTo(1150.0f, 232.0f, 0.0f, 0);
    m_uiRecipeWindow->fadeTo(0.0f, 0.0f, 0);
    m_uiShopName = UIItem_Text::create(m_uiHeaderLine, "---", 64.0f, true, true, 218.0f, 58.0f, 1.0f);
    m_uiHelpText = UIItem_Text::create(m_uiHeaderBar, "---", 36.0f, true, true, 135.0f, 153.0f, 1.0f);
    // Starts empty at x 1920, the right edge of the layout. updateHelpText() moves it in when
    // there is a guide to show and back here when there is none.
    m_uiGuideText = UIItem_Text::create(m_uiHeaderLine, "", 32.0f, true, true, 1920.0f, 173.0f, 1.0f);
    m_uiMoneyText = UIItem_Text::create(m_uiHeaderLine, "---", 32.0f, true, true, 1776.0f, 182.0f, 1.0f);
    if (m_uiMoneyText != nullptr) {
        m_uiMoneyText->align = 2;
    }
    m_uiCursor = UIItem_WaveSprite::create(m_uiRoot, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, window1, 1.0f);
    if (m_uiCursor != nullptr) {
        m_uiCursor->setWave(12.0f, 0.0f, 0.65f, true, 3);
        // Its wave never ends: the pointing cursor holds no input back.
        m_uiCursor->addFlags(UIItem::kNeverAnimating);
    }
    // A 16 x 16 patch stretched over the full 1920 x 1080 screen and tinted black at alpha 0, so
    // that raising the alpha alone darkens what lies below.
    m_uiDim = UIItem_Sprite::create(m_uiRoot, 0, 0, 1920, 1080, 0, 0, 16, 16, 0, 0, image(kWhite), 0.0f);
    m_uiDim->colorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    m_uiDim->hide();
    m_uiCounter = new UIItem_Counter();
    m_uiCounter->setParent(m_uiRoot);
    m_uiCounter->setTitle("");
    m_uiCounter->minValue = 1;
    m_uiCounter->setRange(1, 99);
    m_uiCounter->createFrame();
    m_uiCounter->moveTo(100.0f, 100.0f, 0.0f, 0);
    m_uiCounter->fadeTo(0.0f, 0.0f, 0);
    m_uiShopItemList = makeList(m_uiRoot, 635, 497, 404, 252, 1.0f);
    m_uiShopItemList->hide();
    m_uiTargetList = new UIItem_TgtList();
    m_uiTargetList->setParent(m_uiRoot);
    m_uiTargetList->m_layout = 1;
    m_uiTargetList->moveTo(1150.0f, 232.0f, 0.0f, 0);
    m_uiTargetList->fadeTo(0.0f, 0.0f, 0);
    m_uiTargetList->hide();
    m_uiCommandPanel = UIItem::createNode(m_uiRoot, 0.0f, 0.0f, 1.0f);
    // Each command gets two sprites cut from the same area, a button and a page title. Command 5,
    // for example, is cut from u 1024 to 1344 and v 80 to 160. Commands 2 and 15 share one image,
    // as do 12 and 14.
    for (std::uint32_t n = 0; n < kCommandCount; ++n) {
        const float u = kCommandImages[n][0];
        const float v = kCommandImages[n][1];
        m_uiCommand[n] = UIItem_Sprite::create(m_uiCommandPanel, 0, 0, 320, 80, u, v, u + 320, v + 80, 0, 0, window7, 1.0f);
        m_uiCommand[n]->hide();
        // The lit command pulses every frame: its colour holds no input back.
        m_uiCommand[n]->addFlags(UIItem::kNeverAnimating);
        // Parked at x -360: with a width of 320 its right edge lies at -40, outside the screen,
        // and its alpha is 0 as well.
        m_uiPageTitle[n] = UIItem_Sprite::create(m_uiRoot, 0, 0, 320, 80, u, v, u + 320, v + 80, -360, 160, window7, 0.0f);
    }
    m_uiBuyPage = UIItem::createNode(m_uiRoot, 0.0f, 0.0f, 1.0f);
    m_uiBuyPage->hide();
    m_uiSellPage = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    m_uiSellPage->hide();
    m_uiSellList = makeList(m_uiSellPage, 650, 500, 628, 228, 1.0f);
    PTexture2D* window5 = image(kWindow5);
    // The tab images lie 72 apart and the tabs stand 106 apart: k = 3 is cut from v 216 to 288 and
    // placed at x 318.
    for (std::int32_t k = 0; k < 8; ++k) {
        const float v = 72.0f * static_cast<float>(k);
        (void)m_uiSellList->menu.tabs.addTab(0, 0, 128, 72, 1216, v, 1344, v + 72, window5, 106.0f * static_cast<float>(k), 0, k);
    }
    m_uiSellList->menu.tabs.layoutTabs(4, 11.0f, 11.0f);
    // The exchange page has no parent: the pages give it the root's place.
    m_uiExchangePage = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    m_uiExchangePage->hide();
    m_uiExchangeWindow = new UIItem_ExchangeWindow();
    m_uiExchangeWindow->setParent(m_uiExchangePage);
    m_uiExchangeWindow->create(window1, image(kWindow5));
    m_uiExchangeWindow->moveTo(600.0f, 252.0f, 0.0f, 0);
    m_uiExchangeWindow2 = new UIItem_ExchangeWindow2();
    m_uiExchangeWindow2->setParent(m_uiExchangePage);
    m_uiExchangeWindow2->create(window1, image(kWindow5));
    m_uiExchangeWindow2->moveTo(600.0f, 252.0f, 0.0f, 0);
    m_uiTradePage = UIItem::createNode(m_uiRoot, 0.0f, 0.0f, 1.0f);
    m_uiTradePage->hide();
    m_uiShopItemListTrade = makeList(m_uiRoot, 635, 497, 404, 252, 1.0f);
    (void)m_uiShopItemListTrade->setName("m_uiShopItemListTrade");
    m_uiShopItemListTrade->hide();
    // Each row holds the image's u and v, the tab's x and the number passed last to addTab().
    // Floats hold 5, 6 and 7 exactly, so the cast back to an integer loses nothing.
    const float tradeTabs[3][4] = {{1344, 432, 106, 5}, {1344, 504, 212, 6}, {1216, 288, 318, 7}};
    for (const auto& tab : tradeTabs) {
        (void)m_uiShopItemListTrade->menu.tabs.addTab(0, 0, 128, 72, tab[0], tab[1], tab[0] + 128, tab[1] + 72, window5,
                                                      tab[2], 0, static_cast<std::int32_t>(tab[3]));
    }
    m_uiShopItemListTrade->menu.tabs.layoutTabs(1, 11.0f, 11.0f);
    m_uiTradeWindow = new UIItem_Trade();
    m_uiTradeWindow->setParent(m_uiTradePage);
    m_uiTradeWindow->create(window4);
    m_uiTradeWindow->moveTo(1150.0f, 232.0f, 0.0f, 0);
    m_uiEmptyText = UIItem_Text::create(m_uiHeaderLine, "---", 32.0f, true, true, 766.0f, 574.0f, 1.0f);
    m_uiEmptyText->hide();
    m_uiBlack = UIItem_Sprite2::create(m_uiRoot, 0, 0, 1920, 1080, 0, 0, 16, 16, 0, 0, image(kBlack), 0.0f);

    // Registration is drawing order.
    clearItemLists();
    addUIItem(m_uiRoot);
    addUIItem(m_uiCommandPanel);
    for (std::uint32_t n = 0; n < kCommandCount; ++n) {
        addUIItem(m_uiCommand[n]);
        addUIItem(m_uiPageTitle[n]);
    }
    addUIItem(m_uiBuyPage);
    addUIItem(m_uiShopItemList);
    addUIItem(m_uiSellPage);
    addUIItem(m_uiSellList);
    addUIItem(m_uiExchangePage);
    addUIItem(m_uiExchangeWindow);
    addUIItem(m_uiExchangeWindow2);
    addUIItem(m_uiTradePage);
    addUIItem(m_uiShopItemListTrade);
    addUIItem(m_uiTradeWindow);
    addUIItem(m_uiEmptyText);
    addUIItem(m_uiHeaderLine);
    addUIItem(m_uiRecipeWindow);
    addUIItem(m_uiTargetList);
    addUIItem(m_uiCounter);
    addUIItem(m_uiShopName);
    addUIItem(m_uiHeaderBar);
    addUIItem(m_uiHelpText);
    addUIItem(m_uiGuideText);
    addUIItem(m_uiVuveWindow);
    addUIItem(m_uiMoneyText);
    // Comes after the pages, windows and texts so that it can darken them, but before the cursor,
    // which stays bright.
    addUIItem(m_uiDim);
    addUIItem(m_uiCursor);
    // Last in the list, so that its fade also covers the cursor.
    addUIItem(m_uiBlack);
    // Hangs from the root like the others, but the back list puts it behind every UI item.
    addBackItem(m_uiOpenEffect);
}

void ShopMenuScreen::deleteWidgets() {
    clearItemLists();
    // Points at one of the command sprites deleted below; left set, it would dangle and update()
    // could tint it.
    m_litCommand = nullptr;
    // Children before their parents.
    drop(m_uiShopName);
    drop(m_uiHelpText);
    drop(m_uiGuideText);
    drop(m_uiMoneyText);
    drop(m_uiEmptyText);
    drop(m_uiTradeWindow);
    drop(m_uiExchangeWindow);
    drop(m_uiExchangeWindow2);
    drop(m_uiShopItemListTrade);
    drop(m_uiSellList);
    drop(m_uiShopItemList);
    drop(m_uiTargetList);
    drop(m_uiCounter);
    drop(m_uiVuveWindow);
    drop(m_uiRecipeWindow);
    drop(m_uiOpenEffect);
    drop(m_uiCursor);
    drop(m_uiDim);
    drop(m_uiBlack);
    for (std::uint32_t n = 0; n < kCommandCount; ++n) {
        drop(m_uiCommand[n]);
        drop(m_uiPageTitle[n]);
    }
    // The panel is the parent of the command sprites and so follows their loop. The root goes last
    // because the panel, the header bar and several pages hang from it.
    drop(m_uiCommandPanel);
    drop(m_uiBuyPage);
    drop(m_uiSellPage);
    drop(m_uiTradePage);
    drop(m_uiExchangePage);
    drop(m_uiHeaderBar);
    drop(m_uiHeaderLine);
    drop(m_uiRoot);
}

int ShopMenuScreen::release() {
    if (isShopOpen()) {
        // A scene left with the shop open gives the field back first.
        (void)close();
    }
    // Written directly instead of through setState(), so no page change is started for widgets
    // that are about to be deleted.
    m_state = static_cast<std::int32_t>(ShopState::Closed);
    m_open = false;
    m_litCommand = nullptr;
    deleteWidgets();
    return 0;
}

void ShopMenuScreen::render() {
    // update() sets m_firstUpdateDone in the block that also updates the widgets, so a shop whose
    // widgets have had no update yet is not drawn.
    if (!isShopOpen() || m_firstUpdateDone == 0) {
        return;
    }
    KX3App* app = getApp();
    PTexture2D* capture = UIServices::sceneCaptureTexture();
    // The captured scene serves as the backdrop. Without a capture the widgets are still drawn,
    // over whatever the target already holds.
    if (app != nullptr && capture != nullptr) {
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        (void)fillRect(capture, 0.0f, 0.0f, 1920.0f, 1080.0f, white);
    }
    renderBackItems();
    renderUIItems();
}

// Unlike render(), this does not wait for m_firstUpdateDone. Empty holders and those hidden in the
// widget tree are passed over.
void ShopMenuScreen::render3D() {
    if (!isShopOpen()) {
        return;
    }
    for (UIItem_3DChar* holder : m_3dChar) {
        if (holder != nullptr && !reinterpret_cast<UIItem*>(holder)->isHiddenInTree()) {
            holder->renderCharacter(false);
        }
    }
}
