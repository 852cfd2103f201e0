// The field HUD's two full-screen effect slots as the scripts play, wait for
// and stop them: four effect kinds (0 and 2 with a sound). Until the HUD's
// effect drawing comes each plays for a fixed second.
#pragma once

#include <cstdint>

class HudScreenEffects {
public:
    static constexpr std::uint32_t kSlotCount = 2;
    static constexpr std::int32_t kKindCount = 4;
    static constexpr float kLength = 1.0f;

    // False for a kind or slot outside the HUD's.
    bool play(std::int32_t kind, std::int32_t slot) {
        if (kind < 0 || kind >= kKindCount || slot < 0 || slot >= static_cast<std::int32_t>(kSlotCount)) {
            return false;
        }
        m_slots[slot] = {kind, kLength};
        return true;
    }
    // A negative slot asks for either.
    bool isPlaying(std::int32_t slot) const {
        if (slot < 0) {
            return isPlaying(0) || isPlaying(1);
        }
        return slot < static_cast<std::int32_t>(kSlotCount) && m_slots[slot].left > 0.0f;
    }
    // A negative slot stops both; the flag asks for the effect's own fade.
    void stop(std::int32_t slot, bool fade) {
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(kSlotCount); ++n) {
            if (slot < 0 || slot == n) {
                m_slots[n].left = 0.0f;
                m_stoppedWithFade = fade;
            }
        }
    }
    void update(float dt) {
        for (Slot& slot : m_slots) {
            slot.left = slot.left > dt ? slot.left - dt : 0.0f;
        }
    }
    std::int32_t getKind(std::uint32_t slot) const { return slot < kSlotCount ? m_slots[slot].kind : -1; }
    bool stoppedWithFade() const { return m_stoppedWithFade; }

private:
    struct Slot {
        std::int32_t kind = -1;
        float left = 0.0f;
    };
    Slot m_slots[kSlotCount];
    bool m_stoppedWithFade = false;
};
