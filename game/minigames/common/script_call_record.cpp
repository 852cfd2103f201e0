/*
 * Stores calls in a ring indexed by the running total, so a new call overwrites the oldest once
 * the ring is full.
 */
#include "game/minigames/common/script_call_record.h"

#include "game/script/script_text.h"

void ScriptCallRecord::add(const char* op, std::initializer_list<std::int32_t> values,
                           std::initializer_list<float> floats, const char* text) {
    Call& call = m_calls[m_total % kCapacity];
    call = Call();
    call.op = op;
    std::uint32_t n = 0;
    for (const std::int32_t v : values) {
        if (n < 4) {
            call.values[n++] = v;
        }
    }
    n = 0;
    for (const float f : floats) {
        if (n < 2) {
            call.floats[n++] = f;
        }
    }
    copyBounded(call.text, sizeof call.text, text);
    ++m_total;
}

const ScriptCallRecord::Call& ScriptCallRecord::at(std::uint32_t n) const {
    // With 70 calls made, first is 6: at(0) reads slot 6 and at(63) reads slot 5, the newest.
    const std::uint32_t first = m_total < kCapacity ? 0 : m_total % kCapacity;
    return m_calls[(first + n) % kCapacity];
}
