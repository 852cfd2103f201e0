/*
 * Keeps the installed maker and releaser function pointers at file scope, each written by a setter
 * and returned by a getter. They start null, so a caller must test what a getter returns before
 * calling through it.
 */
#include "game/camp/active_menu.h"
#include "game/camp/item_explain.h"
#include "game/camp/renda_window.h"

namespace {

FieldHudMaker g_maker = nullptr;
FieldHudReleaser g_releaser = nullptr;

}  // namespace

// Both pointers are replaced together; passing null for both uninstalls the pair.
void setFieldHudMaker(FieldHudMaker maker, FieldHudReleaser releaser) {
    g_maker = maker;
    g_releaser = releaser;
}

FieldHudMaker getFieldHudMaker() { return g_maker; }

FieldHudReleaser getFieldHudReleaser() { return g_releaser; }

namespace {

ItemExplainMaker g_itemExplainMaker = nullptr;

}  // namespace

void setItemExplainMaker(ItemExplainMaker maker) { g_itemExplainMaker = maker; }

ItemExplainMaker getItemExplainMaker() { return g_itemExplainMaker; }

namespace {

RendaWindowMaker g_rendaWindowMaker = nullptr;

}  // namespace

void setRendaWindowMaker(RendaWindowMaker maker) { g_rendaWindowMaker = maker; }

RendaWindowMaker getRendaWindowMaker() { return g_rendaWindowMaker; }
