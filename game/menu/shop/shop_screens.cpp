/*
 * Hands ShopMenu a factory that builds a ShopMenuScreen with its UI created, or withdraws that
 * factory again.
 */
#include "game/menu/shop/shop_screens.h"

#include "game/menu/shop/shop_menu.h"

namespace {

ShopMenu* makeShopMenu() {
    auto* menu = new ShopMenuScreen();
    menu->createUI();
    return menu;
}

}  // namespace

void installShopMenu() { ShopMenu::setMaker(&makeShopMenu); }

void uninstallShopMenu() { ShopMenu::setMaker(nullptr); }
