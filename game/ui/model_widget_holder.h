// The field map's holder of 3D UI items: the model, character and mesh
// widgets a screen shows over the field. It owns the items it is given,
// steps them each frame with the field's UI, is busy while one of them still
// eases (the scripts wait on that) and releases them all when an event ends.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/field/field_model_widgets.h"

class UIItem;

class ModelWidgetHolder : public FieldModelWidgets, public Zizuz::PMemoryBase {
public:
    ModelWidgetHolder() = default;
    ~ModelWidgetHolder() override;
    ModelWidgetHolder(const ModelWidgetHolder&) = delete;
    ModelWidgetHolder& operator=(const ModelWidgetHolder&) = delete;

    // Takes the item over; false (the item deleted) when the list cannot grow.
    bool add(UIItem* item);
    std::uint32_t getCount() const { return m_items.count(); }
    UIItem* getItem(std::uint32_t n) const { return n < m_items.count() ? m_items[n] : nullptr; }

    void update(float dt) override;
    void reset() override;
    bool isBusy() const override;

private:
    Zizuz::PArray<UIItem*> m_items;
};

// The field makes its holder through this from then on.
void installModelWidgetHolder();
