/*
 * Shows a character's board as a 3D model inside a widget, with smaller models for the lines,
 * slots, quartz and cursor hung on its named nodes. The board lives in a UIItem_3D holder:
 * createHolder has to run before setChr, whose build loads the board once and then attaches the
 * pieces, sets the cover texture and restarts the animation. Steps that need the holder or the
 * loaded board return quietly without it, so calls made too early do no work on the model. The
 * attached pieces belong to this widget, which detaches them from the board before deleting them.
 * Updates step each piece, while drawing goes through the holder.
 */
#include "game/ui/ui_lumicore.h"

#include <cstdio>

#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_mgr.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/objects/object_ui.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_3d.h"

namespace {

// A uniform scale matrix.
void scaleMatrix(float s, float out[16]) {
    const float m[16] = {s, 0.0f, 0.0f, 0.0f, 0.0f, s, 0.0f, 0.0f, 0.0f, 0.0f, s, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int n = 0; n < 16; ++n) {
        out[n] = m[n];
    }
}

// Returns a loaded object that the caller has to delete, or null when the model cannot be loaded;
// the failed object is deleted here.
ObjectUI* loadedObject(const char* name) {
    auto* object = new ObjectUI;
    if (object != nullptr && !loadUIModel(*object, name, -1)) {
        delete object;
        return nullptr;
    }
    return object;
}

}  // namespace

UIItem_Lumicore::~UIItem_Lumicore() { destroyModel(); }

// Makes the bare widget only; the holder comes from createHolder.
UIItem_Lumicore* UIItem_Lumicore::create(UIItem* parentItem) {
    UIItem_Lumicore* panel = new UIItem_Lumicore;
    if (panel == nullptr) {
        return nullptr;
    }
    panel->setParent(parentItem);
    return panel;
}

// A second call keeps the existing holder. The new one starts in a neutral pose, looking at the
// origin from distance 1 with unit scale and no rotation or offset.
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

// The first two slots are the cores and the rest are numbered from 1 again: slot 0 gives Core1,
// slot 1 Core2, slot 2 slot1 and slot 5 slot4.
void UIItem_Lumicore::slotNodeName(std::uint32_t slot, char* out, std::uint32_t size) {
    if (slot < 2) {
        std::snprintf(out, size, "Core%u", slot + 1);
    } else {
        std::snprintf(out, size, "slot%u", slot - 1);
    }
}

void UIItem_Lumicore::setChr(std::int16_t character, std::uint16_t item) {
    charId = character;
    // With neither a character nor an item there is nothing to build, and the models already there
    // are left alone. The item serves only this test: build picks the character's own cover, so a
    // particular one has to be set with setCover afterwards.
    if (character == -1 && item == KX3App::kNoItem) {
        return;
    }
    build();
}

void UIItem_Lumicore::build() {
    if (holder == nullptr) {
        return;
    }
    // The board is the same model for each character, so it is loaded only when missing; a change
    // of character redoes just the steps below.
    if (holder->model.getModel() == nullptr) {
        if (!holder->create(kBoardModel, -1)) {
            return;
        }
        holder->model.setScale(Vector3(1.0f, 1.0f, 1.0f));
        holder->lightAngles[0] = -30.0f;
        holder->lightAngles[1] = -30.0f;
        holder->lightAngles[2] = 0.0f;
        // One empty object per slot, kept for as long as the board is. refreshQuartzModels loads
        // models into them and lets them go again without making new objects.
        for (ObjectUI*& object : quartzModels) {
            delete object;
            object = new ObjectUI;
        }
        quartzModelCount = kSlots;
    }
    // This has to come before the quartz: it detaches everything from the board, so quartz
    // attached earlier would be lost.
    buildLinesAndSlots();
    refreshQuartzModels();
    setCover(KX3App::kNoItem);
    // setAnimation may have been called before the board existed, in which case it only stored the
    // name; it is played now.
    if (animationName[0] != '\0') {
        setAnimation(animationName);
    }
}

void UIItem_Lumicore::buildLinesAndSlots() {
    KX3App* app = getApp();
    const LumicoreLineTable* table = app != nullptr ? app->getTables().lumicoreLine : nullptr;
    if (holder == nullptr || holder->model.getModel() == nullptr || charId < 0 || table == nullptr) {
        return;
    }
    const auto character = static_cast<std::uint16_t>(charId);
    const LumicoreLineTable::LumicoreBaseData* base = table->findBase(character);
    if (base == nullptr) {
        return;
    }
    // Done only once the character's base row is found, so the returns above leave the earlier
    // pieces in place.
    releasePieces();
    // The line models: one for each joined pair of a line's slots, the
    // line's own model at the pair's line node.
    for (std::uint16_t line = 0; line < base->lineCount; ++line) {
        const LumicoreLineTable::LumicoreLineData* row = table->findLine(character, line);
        if (row == nullptr) {
            continue;
        }
        // lineNodes yields at most one node per slot, so seven places are enough.
        std::int32_t nodes[7];
        float scales[7];
        const std::uint32_t count = lineNodes(row->slots, nodes, scales);
        char name[32];
        std::snprintf(name, sizeof name, "I_3D_TEL_LINE%u", static_cast<unsigned>(line + 1));
        for (std::uint32_t n = 0; n < count; ++n) {
            // This leaves the current line only; a later line with nodes meets the same check and
            // logs again.
            if (lineModelCount == kMaxLines) {
                Zizuz::logPrintf(1, "UIItem_Lumicore::buildLinesAndSlots too many lines [%d]\n", charId);
                break;
            }
            ObjectUI* piece = loadedObject(name);
            // All pieces of a line share one model name, so after a failed load the rest of the
            // line is given up.
            if (piece == nullptr) {
                break;
            }
            // Turned round about z for a backwards pair, lifted off the
            // board a little, stretched along its length.
            const float turn = nodes[n] < 0 ? -1.0f : 1.0f;
            // Negating both x and y is a half turn about z. Node -3 with scale 0.9 gives the
            // diagonal -1, -0.9, 1 on the node line3.
            const float matrix[16] = {turn, 0.0f, 0.0f, 0.0f, 0.0f, turn * scales[n], 0.0f, 0.0f,
                                      0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.001f,   1.0f};
            char node[16];
            std::snprintf(node, sizeof node, "line%d", static_cast<int>(nodes[n] < 0 ? -nodes[n] : nodes[n]));
            holder->model.addAttach(node, piece, "", matrix, 1);
            lineModels[lineModelCount++] = piece;
        }
    }
    // A slot model of its type on each board slot.
    for (std::uint32_t k = 1; k <= kBoardSlots; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "I_3D_TEL_SLOT%u", static_cast<unsigned>(base->slotElements[k - 1]));
        ObjectUI* piece = loadedObject(name);
        if (piece == nullptr) {
            continue;
        }
        char node[16];
        std::snprintf(node, sizeof node, "slot%u", k);
        holder->model.addAttach(node, piece, "", nullptr, 1);
        slotModels[slotModelCount++] = piece;
    }
    // The old cursor model was detached by releasePieces above, so it can be deleted. The new one
    // hangs on no node until setCursor is called.
    delete cursorModel;
    cursorModel = loadedObject(kCursorModel);
}

// Takes a slot's quartz off the board and drops its model but keeps the object, which the next
// refresh loads again. Detaching comes first, so the board does not hold an object whose model is
// gone.
void UIItem_Lumicore::letGoQuartz(std::uint32_t slot) {
    ObjectUI* object = quartzModels[slot];
    if (object == nullptr) {
        return;
    }
    if (holder != nullptr) {
        (void)holder->model.removeAttachment(object);
    }
    object->release();
}

void UIItem_Lumicore::refreshQuartzModels() {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const MasterQuartzTable* masters = app != nullptr ? app->getTables().masterQuartz : nullptr;
    if (holder == nullptr || holder->model.getModel() == nullptr || items == nullptr || charId < 0) {
        return;
    }
    const auto chr = static_cast<std::uint32_t>(charId);
    for (std::uint32_t slot = 0; slot < quartzModelCount && slot < kSlots; ++slot) {
        ObjectUI* object = quartzModels[slot];
        if (object == nullptr) {
            continue;
        }
        const std::uint16_t level = items->getQuartzSlotLevel(chr, slot);
        // Level 0 means the slot is still sealed, so its quartz is not asked for.
        const std::uint16_t id = level != 0 ? items->getQuartz(chr, slot) : KX3App::kNoItem;
        const ItemData* row = id != KX3App::kNoItem ? items->getItemData(id, 0, true) : nullptr;
        // Only the two core slots take master quartz; the other slots get their model from the
        // item's element.
        const MasterQuartzRecord* master =
            masters != nullptr && slot < 2 && id != KX3App::kNoItem ? masters->find(id) : nullptr;
        char name[32];
        float scale = 1.0f;
        const bool shown = quartzModelFor(slot, level, id, row != nullptr ? row->action.element : 0,
                                          master != nullptr ? master->baseA : 0, name, sizeof name, &scale);
        // Let go even when nothing new will be shown, so that a slot emptied since the last
        // refresh loses its old model.
        letGoQuartz(slot);
        // An empty slot or a failed load leaves the object without a model, and update passes over
        // it.
        if (!shown || !loadUIModel(*object, name, -1)) {
            continue;
        }
        char node[16];
        slotNodeName(slot, node, sizeof node);
        float matrix[16];
        scaleMatrix(scale, matrix);
        holder->model.addAttach(node, object, "", matrix, 1);
        // The first core's quartz hides the board's display, the second's
        // shows it.
        if (level != 0 && slot < 2) {
            // Slots run in rising order, so with a quartz shown in both cores slot 1 has the last
            // word and the display ends up visible.
            holder->model.setMeshVisible("display", slot == 1 ? 1 : 0, 1);
        }
    }
}

// Puts an item's cover texture on the board. kNoItem asks for the character's own cover: the
// special item first, then the default from the character table. An item of another category, or a
// texture that cannot be loaded, leaves the present cover.
void UIItem_Lumicore::setCover(std::uint16_t item) {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (holder == nullptr || holder->model.getModel() == nullptr || items == nullptr) {
        return;
    }
    if (item == KX3App::kNoItem) {
        if (charId < 0) {
            return;
        }
        item = items->getSpecialItem(static_cast<std::uint32_t>(charId));
        // Both 0 and kNoItem count as no special item.
        if (item == 0 || item == KX3App::kNoItem) {
            const CharDataTable* table = app->getTables().charData;
            const CharDataTable::CharData* row = table != nullptr ? table->find(charId) : nullptr;
            item = row != nullptr ? CharDataTable::defaultCover(*row) : KX3App::kNoItem;
        }
    }
    const ItemData* row = item != 0 && item != KX3App::kNoItem ? items->getItemData(item, 0, true) : nullptr;
    if (row == nullptr || ItemRow::category(*row) != kCoverCategory) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "I_3D_TEL_C%03u", static_cast<unsigned>(ItemRow::coverNumber(*row)));
    // The cover already in use is not loaded again; the names are compared without regard to case.
    if (coverTexture != nullptr && coverTexture->name != nullptr && _stricmp(coverTexture->name, name) == 0) {
        return;
    }
    TextureEntry* entry = app->getTextureMgr().loadTexture(name, nullptr, ItemRow::coverTextureOption(*row), -1);
    // An entry can come back without a texture, and it still has to be released.
    if (entry == nullptr || entry->texture == nullptr) {
        if (entry != nullptr) {
            app->getTextureMgr().releaseTexture(entry);
        }
        return;
    }
    if (holder->model.changeTexture(static_cast<std::int32_t>(kCoverMaterial), entry->texture) == 19) {
        Zizuz::logPrintf(1, "setCovoer(%s) is failed.  MaterialId(%d) is not found on %s\n", name,
                         static_cast<int>(kCoverMaterial), holder->model.uiName);
    }
    // The old entry is released only after the model has been given the new texture, so the board
    // is not left using a released one. coverTexture then holds the entry that a later change or
    // releaseModel gives back.
    if (coverTexture != nullptr) {
        app->getTextureMgr().releaseTexture(coverTexture);
    }
    coverTexture = entry;
}

void UIItem_Lumicore::setCursor(std::int16_t slot) {
    cursorSlot = slot;
    if (holder == nullptr || cursorModel == nullptr || slot < 0 || slot >= static_cast<std::int16_t>(kSlots)) {
        return;
    }
    char node[16];
    slotNodeName(static_cast<std::uint32_t>(slot), node, sizeof node);
    float matrix[16];
    // Full size on the two cores, 0.65 on the ordinary slots.
    scaleMatrix(slot < 2 ? 1.0f : 0.65f, matrix);
    (void)holder->model.removeAttachment(cursorModel);
    // The cursor was just taken off its former node, so it hangs on one slot at a time.
    holder->model.addAttach(node, cursorModel, "", matrix, 1);
}

void UIItem_Lumicore::setAnimation(const char* name) {
    if (name == nullptr) {
        return;
    }
    // build passes animationName itself, and printing a buffer into itself is undefined, so the
    // copy is skipped then. Longer names are cut to the buffer.
    if (name != animationName) {
        std::snprintf(animationName, sizeof animationName, "%s", name);
    }
    if (holder != nullptr && holder->model.getModel() != nullptr) {
        (void)holder->model.playAnimation(animationName, 0.0f, 1, 1, 0.0f, -1.0f, 0.0f, 0, 0, 0, 1.0f, 0, 0, 0);
    }
}

// Does nothing while the holder has a render entry, so repeated calls do not take a second target.
void UIItem_Lumicore::acquireRenderTarget() {
    KX3App* app = getApp();
    if (holder == nullptr || holder->renderEntry != nullptr || app == nullptr) {
        return;
    }
    holder->setRenderTarget(app->acquireRenderTarget(1), app->getBustShotDepthTarget());
}

void UIItem_Lumicore::releaseRenderTarget() {
    if (holder == nullptr) {
        return;
    }
    if (KX3App* app = getApp(); app != nullptr && holder->renderEntry != nullptr) {
        app->unregisterDrawEntry(1, holder->renderEntry);
    }
    // Cleared even without an app; a null renderEntry is what lets acquireRenderTarget take a
    // target again.
    holder->renderEntry = nullptr;
    holder->entryData = nullptr;
    holder->modelShown = 0;
}

// Picks the model name and scale for a slot and returns false when the slot is open but empty. It
// only reads its arguments and writes name and scale.
bool UIItem_Lumicore::quartzModelFor(std::uint32_t slot, std::uint16_t level, std::uint16_t quartzId,
                                     std::uint8_t element, std::uint16_t modelNumber, char* name, std::uint32_t size,
                                     float* scale) {
    *scale = 1.0f;
    // Tested before the quartz id, so a sealed slot shows the sealed model whatever id comes with
    // it. The second core's is drawn half as large again.
    if (level == 0) {
        std::snprintf(name, size, "%s", kSealedModel);
        *scale = slot == 1 ? 1.5f : 1.0f;
        return true;
    }
    if (quartzId == KX3App::kNoItem) {
        return false;
    }
    if (slot < 2) {
        std::snprintf(name, size, "I_3D_MQUARTZ%02u", static_cast<unsigned>(modelNumber));
    } else {
        // Elements 10 to 15 share model 9: element 12 gives I_3D_QUARTZ9, element 4 gives
        // I_3D_QUARTZ4.
        std::snprintf(name, size, "I_3D_QUARTZ%u", static_cast<unsigned>(element >= 10 && element <= 15 ? 9 : element));
    }
    return true;
}

// Finds the board node for the line between two slots, where 0 is the centre. Nodes 1 to 7 join
// slots 2 to 8 to the centre and nodes 8 to 13 join neighbours, so 5 to 0 gives 4 and 3 to 4 gives
// 9. The opposite direction gives the negative node, so 4 to 3 is -9. A pair that is not joined
// gives 0 and leaves scaleY untouched.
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

// Walks a line's slots, starting from the centre and ending at -1 or after seven. Slots 2, 3, 4,
// -1 give the nodes -1, 8, 9 with scales 0.9, 0.75, 0.75.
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
        // Moves on even when the pair had no node, so the next pair starts from this slot.
        previous = slots[k];
    }
    return count;
}

// The pieces are detached before they are deleted, so the board keeps no pointers to them. The
// cursor and quartz are detached as well but not deleted, and whoever calls this has to attach
// them again. With the counts back at 0 a second call deletes nothing.
void UIItem_Lumicore::releasePieces() {
    if (holder != nullptr) {
        holder->model.detachAll(true);
    }
    for (std::uint32_t n = 0; n < lineModelCount; ++n) {
        delete lineModels[n];
        lineModels[n] = nullptr;
    }
    for (std::uint32_t n = 0; n < slotModelCount; ++n) {
        delete slotModels[n];
        slotModels[n] = nullptr;
    }
    lineModelCount = 0;
    slotModelCount = 0;
    delete boardLines;
    boardLines = nullptr;
}

// Gives back all but the holder. The order matters: the render target and the pieces are released
// through the holder's model, so both go before the model itself.
void UIItem_Lumicore::releaseModel() {
    KX3App* app = getApp();
    releaseRenderTarget();
    if (coverTexture != nullptr && app != nullptr) {
        app->getTextureMgr().releaseTexture(coverTexture);
    }
    coverTexture = nullptr;
    releasePieces();
    delete cursorModel;
    cursorModel = nullptr;
    if (holder != nullptr) {
        // The board's package goes with its field object.
        holder->model.release();
    }
    for (ObjectUI*& piece : quartzModels) {
        delete piece;
        piece = nullptr;
    }
    // A count of 0 keeps update and refreshQuartzModels off the deleted objects until build makes
    // new ones.
    quartzModelCount = 0;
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
    // Passes over missing objects and those without a model, such as the quartz objects of empty
    // slots.
    const auto step = [dt](ObjectUI* object) {
        if (object != nullptr && object->getModel() != nullptr) {
            object->update(dt, -1);
        }
    };
    step(cursorModel);
    for (std::uint32_t n = 0; n < slotModelCount; ++n) {
        step(slotModels[n]);
    }
    for (std::uint32_t n = 0; n < lineModelCount; ++n) {
        step(lineModels[n]);
    }
    for (std::uint32_t n = 0; n < quartzModelCount; ++n) {
        step(quartzModels[n]);
    }
    return true;
}

void UIItem_Lumicore::render3D() {
    // Without a holder there is nothing to forward to.
    if (holder != nullptr) {
        holder->render3D();
    }
}

// Only the holder is drawn; the pieces hang on its board model and need no calls of their own.
void UIItem_Lumicore::render() {
    if (isUIItemHidden(this) || holder == nullptr) {
        return;
    }
    holder->render();
}
