// The balloon pool and the five draw layers of the field map.
#include "game/draw/popups/popup_pool.h"

#include "framework/core/text_helpers.h"

// Finding a popup does not reserve it. It counts as free until its flags become non-zero, so a
// second call before that returns the same one.
Popup* PopupPool::getPopupWork() {
    for (Popup& popup : m_popups) {
        if (popup.isFree()) {
            return &popup;
        }
    }
    frameworkLog(1, "getPopupWork::not enough\n");
    return nullptr;
}

// Resetting a popup leaves the lists alone, so the layers have to be detached and cleared as a
// separate step.
void PopupPool::initPopupWorks() {
    for (Popup& popup : m_popups) {
        popup.reset();
    }
    for (DrawList& layer : m_layers) {
        detachDrawList(layer);
        layer = nullptr;
    }
}

void PopupPool::addToDrawLayer(DrawObject* object, std::uint32_t layer) {
    if (layer < kLayerCount) {
        (void)addToDrawList(object, &m_layers[layer]);
    }
}

// Sorts into local arrays and leaves the layer's list order as it was. Keys 5, 9, 5 are drawn as
// 9, 5, 5, with the two fives in list order.
void PopupPool::renderDrawLayer(std::uint32_t layer) {
    if (layer >= kDrawnLayerCount) {
        return;
    }
    DrawObject* drawn[kPopupCount];
    float keys[kPopupCount];
    std::uint32_t count = 0;
    // Objects past the 256th are left out of this draw, which keeps both arrays within bounds.
    for (DrawObject* object = m_layers[layer]; object != nullptr && count < kPopupCount; object = object->getNext()) {
        const auto* popup = dynamic_cast<const Popup*>(object);
        // Drawables that are not popups get key 0, so they come after every popup with a positive
        // key.
        const float key = popup != nullptr ? popup->getSortKey() : 0.0f;
        // Stable insertion: farther first, equal keys in list order.
        std::uint32_t at = count;
        while (at > 0 && keys[at - 1] < key) {
            drawn[at] = drawn[at - 1];
            keys[at] = keys[at - 1];
            --at;
        }
        drawn[at] = object;
        keys[at] = key;
        ++count;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        drawn[n]->render();
    }
}

void PopupPool::updateDrawLayers(float dt) {
    for (DrawList& layer : m_layers) {
        // An update may free its object, which leaves the list: read the link first.
        for (DrawObject* object = layer; object != nullptr;) {
            DrawObject* next = object->getNext();
            object->update(dt);
            object = next;
        }
    }
}

void PopupPool::releaseDrawLayers() {
    for (DrawList& layer : m_layers) {
        DrawObject* first = layer;
        releaseDrawList(first);
        detachDrawList(layer);
    }
}
