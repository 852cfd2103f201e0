/*
 * Keeps the field's model widgets in one list of owned pointers: installModelWidgetHolder
 * registers makeHolder as the field's maker, and each holder then adds, steps, polls and frees
 * items through that list.
 */
#include "game/ui/model_widget_holder.h"

#include "game/ui/ui_item.h"

namespace {

FieldModelWidgets* makeHolder() { return new ModelWidgetHolder(); }

}  // namespace

ModelWidgetHolder::~ModelWidgetHolder() { reset(); }

bool ModelWidgetHolder::add(UIItem* item) {
    if (item == nullptr) {
        return false;
    }
    if (m_items.pushBack(item) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete item;
        return false;
    }
    return true;
}

void ModelWidgetHolder::update(float dt) {
    for (UIItem* item : m_items) {
        (void)item->update(dt);
    }
}

void ModelWidgetHolder::reset() {
    // Items go before the list is reset, so update and isBusy meet no deleted pointer.
    for (UIItem* item : m_items) {
        delete item;
    }
    (void)m_items.reset();
}

bool ModelWidgetHolder::isBusy() const {
    for (const UIItem* item : m_items) {
        if (UIItem::isAnimating(item)) {
            return true;
        }
    }
    return false;
}

void installModelWidgetHolder() { setFieldModelWidgetsMaker(&makeHolder); }
