#include "game/minigames/mg13/minigame13.h"

#include "game/app/frame_state_record.h"

void MiniGame13::setUp(std::int32_t argument) {
    partnerId = argument;
    calls.add("load", {argument});
}

std::int32_t MiniGame13::stepScript(float) {
    calls.add("stepScript");
    return 0;
}

std::int32_t MiniGame13::stepField(float) { return 1; }

bool MiniGame13::release(bool leavingMap) {
    calls.add("release");
    if (!leavingMap) {
        calls.add("restoreField");
    }
    return true;
}

void MiniGame13::putOnEyewear() { calls.add("putOnEyewear"); }

void MiniGame13::writeFrameState(FrameStateWriter& writer) const {
    writer.addU32("mg13Partner", static_cast<std::uint32_t>(partnerId));
    writer.addU32("mg13Calls", calls.total());
}

void installMiniGame13() {
    static const MinigameRow row = minigameBaseRow<MiniGame13>();
    setMinigameRow(113, &row);
}
