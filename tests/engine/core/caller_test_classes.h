// A reflected class with script methods and functions of every parameter and
// result kind the callers convert, for the caller and script bridge tests.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"
#include "engine/core/vector_math.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace ZizuzTest {

class PCallerTestCounter : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::int32_t add(std::int32_t amount) {
        ++m_calls;
        m_total += amount;
        return m_total;
    }
    float scaled(float value, float factor) const { return value * factor; }
    void reset() {
        ++m_calls;
        m_total = 0;
    }
    bool isAbove(std::int32_t limit) const { return m_total > limit; }
    Zizuz::PResult check(bool valid) const { return valid ? Zizuz::ZE_RESULT_NO_ERROR : Zizuz::ZE_RESULT_INVALID_ARGUMENT; }
    const char* label() const { return m_label; }
    // Keeps the first 31 bytes of the text; null leaves the label empty.
    void setLabel(const char* text);
    PTestScalars* target() { return m_target; }
    void setTarget(PTestScalars* target) { m_target = target; }
    PCallerTestCounter& self() { return *this; }
    float measure(PTestShape* shape) const { return shape != nullptr ? shape->area() : -1.0f; }
    std::uint32_t boxId(const PTestBox& box) const { return box.m_id; }
    Zizuz::PTypedObject passThrough(Zizuz::PTypedObject object) const { return object; }
    Zizuz::Math::Vector3 offset(const Zizuz::Math::Vector3& by) const { return by + m_offset; }
    std::int64_t wide(std::int64_t value, std::uint8_t small, double precise) const {
        return value + small + static_cast<std::int64_t>(precise);
    }

    static std::int32_t twice(std::int32_t value) { return 2 * value; }
    static const char* greeting() { return "hello"; }
    static std::int32_t sumOfSix(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
                                 std::int32_t f) {
        return a + b + c + d + e + f;
    }

    std::int32_t m_total = 0;
    std::int32_t m_calls = 0;
    PTestScalars* m_target = nullptr;
    // Hidden from scripts.
    std::uint32_t m_secret = 7;
    Zizuz::Math::Vector3 m_offset{1.0f, 2.0f, 3.0f};
    PTestScalars* m_slots[3] = {};
    char m_label[32] = {};
};

// Registers the class (once per process), before the reflection starts.
void registerCallerTestClasses();

}  // namespace ZizuzTest
