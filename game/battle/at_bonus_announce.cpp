// The announcement of a granted AT bonus in the middle of the screen: the
// band sweeps in from the left and the back grows in, the icon and name
// flash, hold for a second and leave.
#include <initializer_list>

#include "game/battle/at_bonus_strip.h"
#include "game/ui/ui_sprite.h"

namespace {

// Shared by the sweep in and the leaving, so both take an eighth of a second.
constexpr float kSweep = 0.125f;

}  // namespace

// Steps the announcement by announceState: 0 is idle, 1 to 3 each wait for announceTimer to run
// out and then start the next stage, 4 starts the leaving at once, and 5 waits for it to end.
// apply() enters at state 1; advance() jumps to state 4 with dt 0 to send off one that is still
// running.
void AtBonusStrip::stepAnnouncement(float dt) {
    if (announceState >= 1 && announceState <= 3) {
        announceTimer -= dt;
        // At most one stage passes per call, and the time by which the timer overshot is dropped,
        // since each stage sets it anew.
        if (announceTimer < 0.0f) {
            switch (announceState) {
            case 1:
                if (announceBand != nullptr) {
                    // A call with duration 0 sets the start value and the next one eases away from
                    // it, so these pairs must stay in this order.
                    announceBand->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                    announceBand->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                    announceBand->addColorTo(1.0f, 1.0f, 1.0f, 0.0f, kSweep, 0);
                    announceBand->fadeTo(0.0f, 0.0f, 0);
                    announceBand->fadeTo(1.0f, kSweep, 0);
                    announceBand->offsetTo(-1920.0f, 0.0f, 0.0f, 0);
                    announceBand->offsetTo(0.0f, 0.0f, kSweep, 2);
                }
                if (announceIcon != nullptr) {
                    // The icon and name get only colours here: they hang on the back, where there
                    // is one, and come in with it.
                    announceIcon->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                    announceIcon->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
                }
                if (announceBack != nullptr) {
                    announceBack->colorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                    announceBack->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                    announceBack->addColorTo(1.0f, 1.0f, 1.0f, 0.0f, kSweep, 0);
                    announceBack->fadeTo(0.0f, 0.0f, 0);
                    announceBack->fadeTo(1.0f, 0.0625f, 0);
                    announceBack->scaleTo(1.5f, 0.0f, 0.0f, 0);
                    announceBack->scaleTo(1.0f, 1.0f, kSweep, 0);
                    // The back comes in from the side opposite to the band.
                    announceBack->moveTo(960.0f, 0.0f, 0.0f, 0);
                    announceBack->moveTo(0.0f, 0.0f, kSweep, 2);
                }
                if (announceName != nullptr) {
                    announceName->colorTo(1.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0);
                    announceName->addColorTo(0.25f, 0.1f, 0.0f, 1.0f, 0.0f, 0);
                }
                announceTimer = kSweep;
                announceState = 2;
                break;
            case 2:
                if (announceIcon != nullptr) {
                    announceIcon->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                    // The flash eases back over the same 1 second that state 3 then waits.
                    announceIcon->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 2);
                }
                if (announceName != nullptr) {
                    announceName->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
                    announceName->addColorTo(0.25f, 0.1f, 0.0f, 1.0f, 1.0f, 2);
                }
                announceTimer = 1.0f;
                announceState = 3;
                break;
            case 3:
                // State 4 leaves the timer alone, so state 5 counts down this 0.25 s, which
                // outlasts the 0.125 s the parts take to leave.
                announceTimer = 0.25f;
                announceState = 4;
                break;
            default: break;
            }
        }
    } else if (announceState == 4) {
        if (announceBand != nullptr) {
            announceBand->offsetTo(960.0f, 0.0f, kSweep, 1);
            announceBand->fadeTo(0.0f, kSweep, 1);
        }
        if (announceBack != nullptr) {
            announceBack->moveTo(-960.0f, 0.0f, kSweep, 1);
            announceBack->fadeTo(0.0f, kSweep, 1);
        }
        announceState = 5;
    } else if (announceState == 5) {
        announceTimer -= dt;
        if (announceTimer < 0.0f) {
            announceState = 0;
        }
    }
    // Runs in every state, so an ease started above already gets this call's dt.
    for (UIItem* item : {announceRoot, static_cast<UIItem*>(announceBack), static_cast<UIItem*>(announceBand),
                         static_cast<UIItem*>(announceIcon), static_cast<UIItem*>(announceName)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
}
