// The UI script: the table in which a screen keeps its widgets by slot, the
// same widgets ordered by draw priority for the update, and 107 image slots
// for the textures loaded for the screen.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"
#include "game/script/kx3_script.h"

class UIItem;

namespace Zizuz::PRendering {
class PTexture2D;
}

class UIScript : public KX3Script, public Zizuz::PSimpleListElement<UIScript> {
public:
    static constexpr std::uint32_t kImageCount = 107;
    static constexpr std::uint32_t kNameLength = 31;

    struct DrawRecord {
        UIItem* item = nullptr;
        std::int32_t index = -1;
    };

    UIScript(std::int32_t count, const char* name);
    ~UIScript() override;

    // Places the widget in its slot (the script owns it from then on) with
    // the priority (-1 keeps the widget's) under the widget of parentIndex
    // (-1: none). False, with a log line, for a null widget or an index or
    // parent index outside the table; the caller keeps the widget then. A
    // widget already in the slot is deleted.
    bool setItem(std::int32_t index, UIItem* item, std::int16_t priority, std::int16_t parentIndex);
    void removeFromDrawOrder(std::int32_t index);
    // Hands the slot's widget back to the caller undeleted.
    UIItem* releaseItem(std::int32_t index);
    UIItem* getItem(std::int32_t index) const {
        return index >= 0 && index < count ? items[index] : nullptr;
    }
    const DrawRecord* getDrawOrder() const { return drawOrder; }
    std::int32_t getCount() const { return count; }
    const char* getName() const { return name; }

    void update(float dt);
    // pass3D: the widgets' 3D pass; otherwise their 2D render.
    int render(bool pass3D);

    // The asset's first texture into the image slot; its loader handle, or 0.
    std::int32_t loadImage(std::int32_t slot, const char* assetName, const char* alias);
    void releaseImage(std::int32_t slot);
    Zizuz::PRendering::PTexture2D* getImage(std::int32_t slot) const {
        return slot >= 0 && slot < static_cast<std::int32_t>(kImageCount) ? images[slot] : nullptr;
    }

    UIItem** items = nullptr;
    DrawRecord* drawOrder = nullptr;
    std::int32_t count = 0;
    Zizuz::PRendering::PTexture2D* images[kImageCount] = {};
    std::int32_t imageHandles[kImageCount] = {};
    std::uint64_t spareWide = 0;
    std::uint16_t spareShort = 0;
    char name[kNameLength + 1] = {};
};

// Makes the field step and draw its chains of UI scripts through
// UIScript::update and UIScript::render, and make and delete its own UI
// script.
void installFieldUiScriptStep();
