// What the field asks of its holder of 3D UI items. The widget library sits
// above the field, so it installs the maker of the holder at start-up; the
// field makes one with itself and steps, resets and asks it through this.
// Until the library installs its maker the field has no holder: nothing is
// busy and there is nothing to reset.
#pragma once

class FieldModelWidgets {
public:
    virtual ~FieldModelWidgets() = default;
    // The held items' per-frame step.
    virtual void update(float dt) = 0;
    // Every held item released (the end of an event).
    virtual void reset() = 0;
    // True while a held item still eases in or out.
    virtual bool isBusy() const = 0;
};

// Null when memory is short.
using FieldModelWidgetsMaker = FieldModelWidgets* (*)();
void setFieldModelWidgetsMaker(FieldModelWidgetsMaker maker);
FieldModelWidgetsMaker getFieldModelWidgetsMaker();
