#include "game/ui/ui_lumicore.h"

#include <cstdio>

#include "engine/core/log.h"
#include "framework/core/asset_loader.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/missions/item_manager.h"
#include "game/objects/object_ui.h"
#include "game/tables/lumicore_tables.h"
#include "game/ui/ui_3d.h"

UIItem_Lumicore::~UIItem_Lumicore() { destroyModel(); }

UIItem_Lumicore* UIItem_Lumicore::create(UIItem* parentItem) {
    UIItem_Lumicore* panel = new UIItem_Lumicore;
    if (panel == nullptr) {
        return nullptr;
    }
    panel->setParent(parentItem);
    return panel;
}

void UIItem_Lumicore::createHolder() {
    if (holder != nullptr) {
        return;
    }
    holder = new UIItem_3D;
    if (holder == nullptr) {
        return;
    }
    holder->modelPosition.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    holder->modelRotation.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    holder->modelScale.set(1.0f, 0.0f, 0);
    holder->imageAlpha.set(0.0f, 0.0f, 0);
    holder->setParent(this);
    holder->moveTo(0.0f, 0.0f, 0.0f, 0);
    holder->scaleTo3D(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    holder->rotateTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    holder->offsetTo3D(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
}

void UIItem_Lumicore::slotNodeName(std::uint32_t slot, char* out, std::uint32_t size) {
    if (slot < 2) {
        std::snprintf(out, size, "Core%u", slot + 1);
    } else {
        std::snprintf(out, size, "slot%u", slot - 1);
    }
}

bool UIItem_Lumicore::loadBoard(std::int16_t character) {
    createHolder();
    if (holder == nullptr) {
        return false;
    }
    releaseModel();
    charId = character;
    if (!loadUIModel(holder->model, kBoardModel, -1)) {
        return false;
    }
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    for (std::uint32_t slot = 0; slot < kSlots && items != nullptr && character >= 0; ++slot) {
        if (items->getQuartz(static_cast<std::uint32_t>(character), slot) == KX3App::kNoItem) {
            continue;
        }
        ObjectUI* piece = new ObjectUI;
        if (piece == nullptr || !loadUIModel(*piece, kQuartzModel, -1)) {
            delete piece;
            continue;
        }
        char node[16];
        slotNodeName(slot, node, sizeof node);
        holder->model.addAttach(node, piece, "", nullptr, 1);
        quartz[slot] = piece;
        ++quartzObjects;
    }
    // The board's line pieces: one model a line of the character's board.
    const LumicoreLineTable* table = app != nullptr ? app->getTables().lumicoreLine : nullptr;
    const LumicoreLineTable::LumicoreBaseData* base =
        table != nullptr && character >= 0 ? table->findBase(static_cast<std::uint16_t>(character)) : nullptr;
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    for (std::uint16_t line = 0; base != nullptr && loader != nullptr && line < base->lineCount; ++line) {
        if (linePieces == kMaxLines) {
            Zizuz::logPrintf(1, "UIItem_Lumicore::loadBoard too many lines [%d]\n", character);
            break;
        }
        char name[32];
        std::snprintf(name, sizeof name, "I_3D_TEL_LINE%u", static_cast<unsigned>(line));
        if (!loader->exists(name, nullptr)) {
            continue;
        }
        ObjectUI* piece = new ObjectUI;
        if (piece == nullptr || !loadUIModel(*piece, name, -1)) {
            delete piece;
            continue;
        }
        holder->model.addAttach("", piece, "", nullptr, 1);
        lines[linePieces++] = piece;
    }
    return true;
}

void UIItem_Lumicore::playAnimation(const char* name) {
    if (name == nullptr) {
        return;
    }
    std::snprintf(animationName, sizeof animationName, "%s", name);
    if (holder != nullptr && holder->model.getModel() != nullptr) {
        (void)holder->model.playAnimation(name, 0.0f, 1, 1, 0.0f, -1.0f, 0.0f, 0, 0, 0, 1.0f, 0, 0, 0);
    }
}

void UIItem_Lumicore::selectSlot(std::int16_t slot) { selectedSlot = slot; }

float UIItem_Lumicore::slotHighlight(std::uint32_t slot) const {
    if (static_cast<std::int32_t>(slot) != selectedSlot) {
        return 0.0f;
    }
    return slot < 2 ? 1.0f : 0.65f;
}

void UIItem_Lumicore::releasePieces() {
    if (holder != nullptr) {
        holder->model.detachAll(true);
    }
    for (std::uint32_t n = 0; n < linePieces; ++n) {
        delete lines[n];
        lines[n] = nullptr;
    }
    for (std::uint32_t n = 0; n < pieceCount; ++n) {
        delete pieces[n];
        pieces[n] = nullptr;
    }
    linePieces = 0;
    pieceCount = 0;
    delete boardLines;
    boardLines = nullptr;
}

void UIItem_Lumicore::releaseModel() {
    KX3App* app = getApp();
    if (holder != nullptr) {
        if (app != nullptr && holder->renderEntry != nullptr && holder->entryData != nullptr) {
            app->unregisterDrawEntry(1, static_cast<Zizuz::PRendering::PRenderTarget*>(holder->entryData));
        }
        holder->renderEntry = nullptr;
        holder->entryData = nullptr;
        holder->modelShown = 0;
    }
    if (boardTexture != nullptr && app != nullptr) {
        app->getTextureMgr().releaseTexture(boardTexture);
    }
    boardTexture = nullptr;
    releasePieces();
    if (holder != nullptr) {
        // The board's package goes with its field object.
        holder->model.release();
    }
    for (ObjectUI*& piece : quartz) {
        delete piece;
        piece = nullptr;
    }
    quartzObjects = 0;
}

void UIItem_Lumicore::destroyModel() {
    releaseModel();
    delete holder;
    holder = nullptr;
}

void* UIItem_Lumicore::getObject3D() { return holder != nullptr ? holder->getObject3D() : nullptr; }

bool UIItem_Lumicore::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (holder != nullptr) {
        (void)holder->update(dt);
    }
    return true;
}

void UIItem_Lumicore::render3D() {
    // Without a holder there is nothing to forward to.
    if (holder != nullptr) {
        holder->render3D();
    }
}

void UIItem_Lumicore::render() {
    if (isUIItemHidden(this) || holder == nullptr) {
        return;
    }
    holder->render();
}
