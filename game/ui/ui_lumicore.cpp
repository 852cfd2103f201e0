#include "game/ui/ui_lumicore.h"

#include <cstdio>

#include "engine/core/log.h"
#include "framework/core/asset_loader.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/missions/item_manager.h"
#include "game/objects/object_ui.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/master_quartz_table.h"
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
    holder->lookAt.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    holder->viewAngles.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
    holder->viewDistance.set(1.0f, 0.0f, 0);
    holder->alphaFactor.set(0.0f, 0.0f, 0);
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
    const MasterQuartzTable* masters = app != nullptr ? app->getTables().masterQuartz : nullptr;
    for (std::uint32_t slot = 0; slot < kSlots && items != nullptr && character >= 0; ++slot) {
        const auto chr = static_cast<std::uint32_t>(character);
        const std::uint16_t id = items->getQuartz(chr, slot);
        const ItemData* row = id != KX3App::kNoItem ? items->getItemData(id) : nullptr;
        const MasterQuartzRecord* master = masters != nullptr && slot < 2 && id != KX3App::kNoItem ? masters->find(id) : nullptr;
        char name[32];
        float scale = 1.0f;
        if (!quartzModelFor(slot, items->getQuartzSlotLevel(chr, slot), id, row != nullptr ? row->action.element : 0,
                            master != nullptr ? master->baseA : 0, name, sizeof name, &scale)) {
            continue;
        }
        ObjectUI* piece = new ObjectUI;
        if (piece == nullptr || !loadUIModel(*piece, name, -1)) {
            delete piece;
            continue;
        }
        char node[16];
        slotNodeName(slot, node, sizeof node);
        const float matrix[16] = {scale, 0.0f, 0.0f, 0.0f, 0.0f, scale, 0.0f, 0.0f,
                                  0.0f,  0.0f, scale, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        holder->model.addAttach(node, piece, "", matrix, 1);
        // The first core hides the board's display meshes, the second
        // shows them.
        if (slot < 2) {
            holder->model.setMeshVisible("display", slot == 1 ? 1 : 0, 1);
        }
        quartz[slot] = piece;
        ++quartzObjects;
    }
    // The board's line pieces: one for each joined pair of a line's slots,
    // the line's own model at the pair's line node.
    const LumicoreLineTable* table = app != nullptr ? app->getTables().lumicoreLine : nullptr;
    const LumicoreLineTable::LumicoreBaseData* base =
        table != nullptr && character >= 0 ? table->findBase(static_cast<std::uint16_t>(character)) : nullptr;
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    for (std::uint16_t line = 0; base != nullptr && loader != nullptr && line < base->lineCount; ++line) {
        const LumicoreLineTable::LumicoreLineData* row = table->findLine(static_cast<std::uint16_t>(character), line);
        if (row == nullptr) {
            continue;
        }
        std::int32_t nodes[7];
        float scales[7];
        const std::uint32_t count = lineNodes(row->slots, nodes, scales);
        char name[32];
        std::snprintf(name, sizeof name, "I_3D_TEL_LINE%u", static_cast<unsigned>(line + 1));
        for (std::uint32_t n = 0; n < count && loader->exists(name, nullptr); ++n) {
            if (linePieces == kMaxLines) {
                Zizuz::logPrintf(1, "UIItem_Lumicore::loadBoard too many lines [%d]\n", character);
                break;
            }
            ObjectUI* piece = new ObjectUI;
            if (piece == nullptr || !loadUIModel(*piece, name, -1)) {
                delete piece;
                continue;
            }
            // Turned round about z for a backwards pair, lifted off the
            // board a little, stretched along its length.
            const float turn = nodes[n] < 0 ? -1.0f : 1.0f;
            const float matrix[16] = {turn, 0.0f, 0.0f, 0.0f, 0.0f, turn * scales[n], 0.0f, 0.0f,
                                      0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.001f,   1.0f};
            char node[16];
            std::snprintf(node, sizeof node, "line%d", static_cast<int>(nodes[n] < 0 ? -nodes[n] : nodes[n]));
            holder->model.addAttach(node, piece, "", matrix, 1);
            lines[linePieces++] = piece;
        }
    }
    return true;
}

bool UIItem_Lumicore::quartzModelFor(std::uint32_t slot, std::uint16_t level, std::uint16_t quartz,
                                     std::uint8_t element, std::uint16_t modelNumber, char* name, std::uint32_t size,
                                     float* scale) {
    *scale = 1.0f;
    if (level == 0) {
        std::snprintf(name, size, "%s", kQuartzModel);
        *scale = slot == 1 ? 1.5f : 1.0f;
        return true;
    }
    if (quartz == KX3App::kNoItem) {
        return false;
    }
    if (slot < 2) {
        std::snprintf(name, size, "I_3D_MQUARTZ%02u", static_cast<unsigned>(modelNumber));
    } else {
        std::snprintf(name, size, "I_3D_QUARTZ%u", static_cast<unsigned>(element >= 10 && element <= 15 ? 9 : element));
    }
    return true;
}

std::int32_t UIItem_Lumicore::connectionNode(std::int32_t from, std::int32_t to, float* scaleY) {
    const auto forward = [&](std::int32_t a, std::int32_t b) -> std::int32_t {
        if (b == 0 && a >= 2 && a <= 8) {
            *scaleY = 0.9f;
            return a - 1;
        }
        if (a >= 2 && a <= 7 && b == a + 1) {
            *scaleY = 0.75f;
            return a + 6;
        }
        return 0;
    };
    // The table runs from a slot to the centre or to the next slot.
    if (const std::int32_t node = forward(from, to); node != 0) {
        return node;
    }
    if (const std::int32_t node = forward(to, from); node != 0) {
        return -node;
    }
    return 0;
}

std::uint32_t UIItem_Lumicore::lineNodes(const std::int16_t slots[7], std::int32_t nodes[7], float scales[7]) {
    std::uint32_t count = 0;
    std::int32_t previous = 0;
    for (std::uint32_t k = 0; k < 7 && slots[k] != -1; ++k) {
        float scale = 1.0f;
        const std::int32_t node = connectionNode(previous, slots[k], &scale);
        if (node != 0) {
            nodes[count] = node;
            scales[count] = scale;
            ++count;
        }
        previous = slots[k];
    }
    return count;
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
        if (app != nullptr && holder->renderEntry != nullptr) {
            app->unregisterDrawEntry(1, holder->renderEntry);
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
