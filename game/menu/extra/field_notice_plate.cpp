// The notice plate's show and hide, and its frame.
#include "game/menu/extra/field_notice_plate.h"

#include <cmath>

#include "game/app/kx3_app.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

constexpr float kScreenFade = 0.3f;

// A script's time as a time: anything but a finite positive one is at once.
float timeOf(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// Falls back to an empty string when the application, the table or the entry is missing, so
// callers get a pointer they can use without a check.
const char* plateText(std::int32_t id) {
    KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

FieldNoticePlate::~FieldNoticePlate() { release(); }

// A plate already up refuses a second show and keeps its text; it has to be hidden first. Only the
// line item is essential: without it the flag is taken back, while a missing text or emblem is
// skipped.
bool FieldNoticePlate::show(std::uint16_t variant, float slideTime, float fadeTime) {
    if (active) {
        return false;
    }
    active = true;
    // The banner sheet the field's header lines come from.
    Zizuz::PRendering::PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow4);
    lineItem = UIItem_LineMulti::createHeaderLine(nullptr, sheet);
    if (lineItem == nullptr) {
        active = false;
        return false;
    }
    // The calls with time 0 set the starting state, transparent and 160 units off the resting
    // place, before the timed ones bring the line in.
    lineItem->fadeTo(0.0f, 0.0f, 0);
    lineItem->moveTo(0.0f, -160.0f, 0.0f, 0);
    lineItem->moveTo(0.0f, 0.0f, timeOf(slideTime), 2);
    lineItem->fadeTo(1.0f, timeOf(fadeTime), 2);
    textItem = UIItem_Text::create(lineItem, "---", 64.0f, false, true, 0.0f, 0.0f, 1.0f);
    if (textItem != nullptr) {
        textItem->show();
        // An unknown variant reads an empty line rather than another text.
        textItem->setText(variant < kVariants ? plateText(kFirstText + variant) : "", 484.0f);
    }
    // Only variant 0 shows the emblem, and its text starts further along, at 266 instead of 218,
    // to leave room for it.
    const bool emblem = variant == 0;
    emblemItem = emblem ? UIItem_Sprite::create(lineItem, 0, 0, 184, 152, 1808, 864, 1992, 1016, 102, -13, sheet, 1.0f)
                        : UIItem_Sprite::create(lineItem, 0, 0, 184, 152, 0, 0, 184, 152, 102, -13, sheet, 1.0f);
    if (textItem != nullptr) {
        textItem->moveTo(emblem ? 266.0f : 218.0f, 58.0f, 0.0f, 0);
    }
    if (emblemItem != nullptr) {
        emblem ? emblemItem->show() : emblemItem->hide();
    }
    // The list only lends the pointers to update and render; release deletes the items through the
    // three fields.
    for (UIItem* item : {static_cast<UIItem*>(lineItem), static_cast<UIItem*>(textItem), static_cast<UIItem*>(emblemItem)}) {
        if (item != nullptr) {
            (void)items.pushBack(item);
        }
    }
    if (KX3App* app = getApp()) {
        app->fadeIn(0, 0, kScreenFade, 1.0f);
    }
    return true;
}

void FieldNoticePlate::hide(bool keepScreen) {
    if (active) {
        // Show leaves the flag set only when the line item exists, hence no null check.
        lineItem->fadeTo(0.0f, 0.0f, 0);
        if (!keepScreen) {
            if (KX3App* app = getApp()) {
                app->fadeOut(0, 0, kScreenFade, 1.0f);
            }
        }
        release();
    }
    active = false;
}

void FieldNoticePlate::release() {
    // The children before the line they hang from.
    delete emblemItem;
    delete textItem;
    delete lineItem;
    emblemItem = nullptr;
    textItem = nullptr;
    // Cleared pointers let the destructor run release again after a hide, and the emptied list
    // keeps no deleted items.
    lineItem = nullptr;
    (void)items.reset();
}

void FieldNoticePlate::update(float dt) {
    if (active) {
        for (UIItem* item : items) {
            (void)item->update(dt);
        }
    }
}

void FieldNoticePlate::render() {
    if (active) {
        for (UIItem* item : items) {
            item->render();
        }
    }
}

// Registers a function that builds a new plate on each call and returns it as a raw pointer, so
// deleting it falls to the receiver.
void installFieldNoticePlate() {
    setFieldNoticePlateMaker([]() -> FieldNoticePlateBase* { return new FieldNoticePlate(); });
}
