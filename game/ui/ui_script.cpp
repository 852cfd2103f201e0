// The UI script's widget table: slots, the priority-ordered update list and
// the image slots.
#include "game/ui/ui_script.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/field/field_ui_script_chain.h"
#include "game/ui/ui_item.h"

using Zizuz::PRendering::PTexture2D;

// A slot count of zero or less becomes 0, yet both arrays still get one entry, so a null pointer
// afterwards means that memory ran out. In that case count drops to 0 as well, and the loops over
// the slots then do nothing.
UIScript::UIScript(std::int32_t slotCount, const char* scriptName) : count(slotCount > 0 ? slotCount : 0) {
    items = new (std::nothrow) UIItem*[count > 0 ? count : 1]();
    drawOrder = new (std::nothrow) DrawRecord[count > 0 ? count : 1];
    if (items == nullptr || drawOrder == nullptr) {
        Zizuz::logPrintf(1, "UIScript(%s): no memory for %d slots\n", scriptName != nullptr ? scriptName : "",
                         slotCount);
        delete[] items;
        delete[] drawOrder;
        items = nullptr;
        drawOrder = nullptr;
        count = 0;
    }
    // A longer name is cut to 31 characters and still ends with a zero.
    std::snprintf(name, sizeof(name), "%s", scriptName != nullptr ? scriptName : "");
}

UIScript::~UIScript() {
    // The widget's record leaves the list before the widget is deleted, so the list never points
    // at a freed widget. The images are unloaded after the widgets are gone.
    for (std::int32_t n = 0; n < count; ++n) {
        removeFromDrawOrder(n);
        delete items[n];
        items[n] = nullptr;
    }
    for (std::uint32_t slot = 0; slot < kImageCount; ++slot) {
        releaseImage(static_cast<std::int32_t>(slot));
    }
    delete[] drawOrder;
    delete[] items;
}

// Keeps drawOrder sorted with the highest priority first. The new record goes in front of the
// first one with a strictly lower priority, so equals stay in the order they were set: into 5, 3 a
// 4 lands between them, and another 3 goes last. The parent is read from the table as it stands
// now, so it has to be set before its children; an empty parent slot gives no parent.
bool UIScript::setItem(std::int32_t index, UIItem* item, std::int16_t priority, std::int16_t parentIndex) {
    if (item == nullptr) {
        return false;
    }
    if (index < 0 || index >= count || parentIndex < -1 || parentIndex >= count) {
        Zizuz::logPrintf(1, "UIScript(%s)::setItem: slot %d or parent %d outside 0..%d\n", name, index, parentIndex,
                         count - 1);
        return false;
    }
    if (items[index] != nullptr && items[index] != item) {
        // A replaced widget would stay in the update list after its deletion.
        Zizuz::logPrintf(1, "UIScript(%s)::setItem: slot %d was in use; its widget is deleted\n", name, index);
        removeFromDrawOrder(index);
        delete items[index];
    } else if (items[index] == item) {
        // The same widget set again loses its old record first; otherwise it would be listed, and
        // updated, twice.
        removeFromDrawOrder(index);
    }
    items[index] = item;
    if (priority != -1) {
        item->drawPriority = priority;
    }
    item->setParent(parentIndex != -1 ? items[parentIndex] : nullptr);
    const DrawRecord record{item, index};
    for (std::int32_t n = 0; n < count; ++n) {
        DrawRecord& at = drawOrder[n];
        if (at.item == nullptr || at.index == -1) {
            at = record;
            return true;
        }
        if (at.item->drawPriority < item->drawPriority) {
            // Records move back starting from the end, so none is overwritten before it has been
            // copied. The last entry is free at this point, because the slot being filled has no
            // record yet.
            for (std::int32_t m = count - 1; m > n; --m) {
                drawOrder[m] = drawOrder[m - 1];
            }
            at = record;
            return true;
        }
    }
    return true;
}

// setItem and update both stop at the first empty record, so a gap left here would cut off the
// widgets behind it.
void UIScript::removeFromDrawOrder(std::int32_t index) {
    if (drawOrder == nullptr) {
        return;
    }
    // Every record of the slot goes and the rest close up, so the list stays
    // packed at the front.
    std::int32_t kept = 0;
    for (std::int32_t n = 0; n < count; ++n) {
        if (drawOrder[n].index == index) {
            continue;
        }
        drawOrder[kept++] = drawOrder[n];
    }
    for (; kept < count; ++kept) {
        drawOrder[kept] = DrawRecord{};
    }
}

// The slot and the update list both forget the widget, but its parent link is left as it was.
UIItem* UIScript::releaseItem(std::int32_t index) {
    if (index < 0 || index >= count) {
        return nullptr;
    }
    UIItem* item = items[index];
    items[index] = nullptr;
    removeFromDrawOrder(index);
    return item;
}

void UIScript::update(float dt) {
    if (drawOrder == nullptr) {
        return;
    }
    for (std::int32_t n = 0; n < count; ++n) {
        UIItem* item = drawOrder[n].item;
        if (item == nullptr) {
            break;
        }
        // A widget counts as hidden through its parent or through its own flag, and
        // kUpdateWhileHidden overrides both.
        const bool hidden = isUIParentHidden(item) || (item->getFlags() & UIItem::kHidden) != 0;
        if (hidden && (item->getFlags() & UIItem::kUpdateWhileHidden) == 0) {
            continue;
        }
        (void)item->update(dt);
    }
}

// Widgets are drawn in slot order, not in priority order, so a higher slot comes later. Zero world
// alpha drops a widget from the 2D pass but not from the 3D pass.
int UIScript::render(bool pass3D) {
    for (std::int32_t n = 0; n < count; ++n) {
        UIItem* item = items[n];
        if (item == nullptr || isUIItemHidden(item)) {
            continue;
        }
        if (pass3D) {
            item->render3D();
        } else if (item->getWorldAlpha(true) != 0.0f) {
            item->render();
        }
    }
    return 0;
}

// The asset is loaded by assetName, then looked up by alias when one is given. On failure the slot
// keeps what it held.
std::int32_t UIScript::loadImage(std::int32_t slot, const char* assetName, const char* alias) {
    FAssetLoader* loader = getAssetLoader();
    const char* shownName = assetName != nullptr ? assetName : "";
    const char* shownAlias = alias != nullptr ? alias : "";
    std::uint32_t handle = 0;
    PTexture2D* texture = nullptr;
    if (loader != nullptr && assetName != nullptr && slot >= 0 && slot < static_cast<std::int32_t>(kImageCount) &&
        loader->load(assetName, &handle, nullptr, nullptr) == 0 && handle != 0) {
        const FAsset* asset = loader->findAsset(shownAlias[0] != '\0' ? shownAlias : assetName);
        texture = asset != nullptr ? findFirstObject<PTexture2D>(getFirstCluster(asset)) : nullptr;
    }
    if (texture == nullptr) {
        Zizuz::logPrintf(1, "UIScript::loadImage( %s, %s ) is failed\n", shownName, shownAlias);
        return 0;
    }
    images[slot] = texture;
    imageHandles[slot] = static_cast<std::int32_t>(handle);
    return imageHandles[slot];
}

void UIScript::releaseImage(std::int32_t slot) {
    // Handle 0 marks an empty slot, so releasing a slot twice does nothing the second time.
    if (slot < 0 || slot >= static_cast<std::int32_t>(kImageCount) || imageHandles[slot] == 0) {
        return;
    }
    if (FAssetLoader* loader = getAssetLoader()) {
        (void)loader->unload(static_cast<std::uint32_t>(imageHandles[slot]), 0);
    }
    images[slot] = nullptr;
    imageHandles[slot] = 0;
}

namespace {

void stepUiScriptChain(UIScript* first, float dt) {
    // The link is read after the script has run, so a script must still exist when its own update
    // returns.
    for (UIScript* script = first; script != nullptr; script = script->m_next) {
        script->update(dt);
    }
}

void renderUiScriptChain(UIScript* first, bool pass3D) {
    for (UIScript* script = first; script != nullptr; script = script->m_next) {
        (void)script->render(pass3D);
    }
}

// Returns the address of the link, so the caller can relink the chain as well as walk it.
UIScript** nextInChain(UIScript* script) { return &script->m_next; }

UIScript* makeUiScript(std::int32_t count, const char* name) { return new UIScript(count, name); }

void deleteUiScript(UIScript* script) { delete script; }

}  // namespace

void installFieldUiScriptStep() {
    setUiScriptChainStep(&stepUiScriptChain);
    setUiScriptChainRender(&renderUiScriptChain);
    setUiScriptChainLink(&nextInChain);
    setUiScriptMaker(&makeUiScript, &deleteUiScript);
}
