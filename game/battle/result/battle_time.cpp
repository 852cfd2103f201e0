/*
 * Shows the battle's elapsed time by formatting the clock's distance from startTime on each update
 * for as long as stopped is 0. start() takes the reading that those updates subtract. Fades are
 * asked for by writing request, which the next update turns into one fadeTo call. The widget owns
 * its label, frame and text, and updates and draws them itself, skipping a null one.
 */
#include "game/battle/result/battle_time.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

namespace {

// Without an application both readings are 0, so the difference is 0 too.
double applicationClock() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getPlayTime() : 0.0;
}

}  // namespace

BattleTime::BattleTime(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    const BattleUIData* frameRow = find(table, 10503);
    const float frameWidth = width(frameRow);
    label = makeSprite(find(table, 10505), ui, this, 1.0f);
    if (label != nullptr) {
        label->moveTo(0.45f * frameWidth, label->getPosition().getY(), 0.0f, 0);
    }
    frame = makeSprite(frameRow, ui, this, 1.0f);
    // The vertical place centres text 36 high: a frame 60 high puts it at 12.
    timeText = UIItem_Text::create(frame, "0:00:00", 36.0f, true, true, 0.75f * frameWidth,
                                   (height(frameRow) - 36.0f) * 0.5f, 1.0f);
    fadeTo(0.0f, 0.0f, 0);
}

BattleTime::~BattleTime() {
    // The text goes before the frame, which is its parent.
    delete timeText;
    delete frame;
    delete label;
}

void BattleTime::start() {
    startTime = applicationClock();
    stopped = 0;
    request = kNone;
}

const char* BattleTime::getText() const { return timeText != nullptr ? timeText->getText() : ""; }

void BattleTime::formatTime(double seconds, char* out, std::uint32_t size) {
    const double whole = std::trunc(seconds);
    // Negative and NaN input fail the comparison and give 0. The cap of 1e15 comes before the cast
    // because a double beyond the int64 range has no defined conversion.
    const std::int64_t s = whole > 0.0 ? static_cast<std::int64_t>(std::fmin(whole, 1e15)) : 0;
    const std::int64_t hours = s / 3600;
    if (hours < 10) {
        // 3725.9 seconds become s = 3725, hours = 1, minutes 62 - 60 = 2 and seconds 5: "1:02:05".
        std::snprintf(out, size, "%d:%02d:%02d", static_cast<int>(hours), static_cast<int>(s / 60 - hours * 60),
                      static_cast<int>(s % 60));
    } else {
        std::snprintf(out, size, "9:59:59");
    }
}

bool BattleTime::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    if (request == kFadeIn) {
        fadeTo(1.0f, kFadeTime, 0);
    } else if (request == kFadeOut) {
        fadeTo(0.0f, kFadeTime, 0);
    }
    // Cleared after use, or every frame would start the fade again.
    request = kNone;
    if (stopped == 0 && timeText != nullptr) {
        char text[16];
        formatTime(applicationClock() - startTime, text, sizeof text);
        timeText->setText(text, 0.0f);
    }
    for (UIItem* child : {static_cast<UIItem*>(label), static_cast<UIItem*>(frame), static_cast<UIItem*>(timeText)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

void BattleTime::render() {
    // The frame comes first so that the label and the time are drawn over it.
    for (UIItem* child : {static_cast<UIItem*>(frame), static_cast<UIItem*>(label), static_cast<UIItem*>(timeText)}) {
        if (child != nullptr) {
            child->render();
        }
    }
}
