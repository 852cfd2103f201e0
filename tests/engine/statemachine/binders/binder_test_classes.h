// Reflected receivers for the binder tests: methods of every parameter and
// result kind the binders wrap, a method hidden by a subclass, methods of 8
// and 9 parameters, one that takes any number of script arguments and an
// entry without a caller; data members for the member binder.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"
#include "engine/core/vector_math_reflection.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace ZizuzTest {

class PBinderTestReceiver : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    virtual ~PBinderTestReceiver() = default;
    float addScaled(float value, std::int32_t times) {
        ++m_calls;
        m_total += value * static_cast<float>(times);
        return m_total;
    }
    void reset() {
        ++m_calls;
        m_total = 0.0f;
    }
    Zizuz::PResult check(bool valid) {
        ++m_calls;
        return valid ? Zizuz::ZE_RESULT_NO_ERROR : Zizuz::ZE_RESULT_INVALID_ARGUMENT;
    }
    // The length of the text, -1 for none.
    std::int32_t textLength(const char* text);
    const char* greeting() const { return "hello"; }
    float measure(PTestShape* shape) {
        ++m_calls;
        return shape != nullptr ? shape->area() : -1.0f;
    }
    // Records the three arguments; the third is an object.
    void place(std::int32_t slot, float weight, PTestShape* shape) {
        ++m_calls;
        m_lastSlot = slot;
        m_lastWeight = weight;
        m_lastShape = shape;
    }
    Zizuz::Math::Vector3 offset(Zizuz::Math::Vector3 by) const { return by + m_offset; }
    std::uint64_t wide(std::uint8_t small, std::int16_t signedShort, std::uint16_t unsignedShort, std::uint32_t word,
                       std::int64_t big, double precise, char letter, bool flag) const;
    std::int32_t sumOfNine(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
                           std::int32_t f, std::int32_t g, std::int32_t h, std::int32_t i) const {
        return a + b + c + d + e + f + g + h + i;
    }
    virtual std::int32_t kind() const { return 1; }
    std::int32_t anyCount() { return ++m_calls; }

    float m_total = 0.0f;
    std::int32_t m_calls = 0;
    std::int32_t m_lastSlot = 0;
    float m_lastWeight = 0.0f;
    PTestShape* m_lastShape = nullptr;
    Zizuz::Math::Vector3 m_offset{1.0f, 2.0f, 3.0f};
    char m_label[8] = {};
    bool m_flag = false;
};

// Registers "kind" itself, hiding the receiver's entry of that name.
class PBinderTestDerivedReceiver : public PBinderTestReceiver {
    ZIZUZ_REFLECTED_CLASS();

    std::int32_t kind() const override { return 2; }
    std::int32_t ownKind() const { return kind() * 10; }
};

// Registers the binder classes and these receivers (again is harmless). A test
// program whose other classes must register too calls this before starting
// the reflection.
void registerBinderTestClasses();
// The registration above, then the script test context's reflection.
void ensureBinderTestsStarted();

}  // namespace ZizuzTest
