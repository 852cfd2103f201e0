// A small set of reflected classes for tests: every member kind (scalars of
// each width, an enumeration, the four array kinds, embedded classes and
// pointers), a polymorphic hierarchy, a class placed behind another base, a
// class without default constructor and a header class with a payload.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/sharray.h"

namespace ZizuzTest {

enum class PTestMode : std::int32_t { Off, Slow, Fast };

class PTestScalars : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    bool m_flag = false;
    char m_char = 0;
    std::uint8_t m_byte = 0;
    std::int16_t m_short = 0;
    std::uint16_t m_ushort = 0;
    std::int32_t m_int = 0;
    std::uint32_t m_uint = 0;
    std::int64_t m_long = 0;
    std::uint64_t m_ulong = 0;
    float m_float = 0.0f;
    double m_double = 0.0;
    Zizuz::PQWord m_word{};
};

class PTestVector : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};

class PTestArrays : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTestArrays() = default;
    PTestArrays(const PTestArrays&) = delete;
    PTestArrays& operator=(const PTestArrays&) = delete;

    float m_fixed[4] = {};
    // A dynamic array kept as a count and a pointer the class does not own.
    std::uint32_t m_sampleCount = 0;
    std::uint16_t* m_samples = nullptr;
    Zizuz::PArray<std::uint32_t> m_values;
    Zizuz::PSharray<Zizuz::PString> m_names;
    PTestVector m_corners[2];
};

class PTestComposite : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTestVector m_position;
    PTestScalars* m_target = nullptr;
    Zizuz::PClassDescriptor* m_kind = nullptr;
    PTestMode m_mode = PTestMode::Slow;
    Zizuz::PString m_label;
};

// An abstract polymorphic root with three classes below it.
class PTestShape : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    virtual ~PTestShape();
    virtual float area() const = 0;

    std::uint32_t m_id = 0;
};

class PTestCircle : public PTestShape {
    ZIZUZ_REFLECTED_CLASS();

    float area() const override;

    float m_radius = 1.0f;
};

class PTestBox : public PTestShape {
    ZIZUZ_REFLECTED_CLASS();

    float area() const override;

    PTestVector m_extent;
};

class PTestRoundedBox : public PTestBox {
    ZIZUZ_REFLECTED_CLASS();

    float m_cornerRadius = 0.25f;
};

// Puts the reflected parent behind a base of its own, so the base pointer
// lies inside the object.
struct PTestPrefix {
    std::uint64_t m_prefix = 0x5050505050505050ull;
};

class PTestPlacedVector : public PTestPrefix, public PTestVector {
    ZIZUZ_REFLECTED_CLASS();

    float m_w = 1.0f;
};

// Built only with an id; the default image comes from a placeholder.
class PTestHandle : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    explicit PTestHandle(std::uint32_t id) : m_id(id) {}

    std::uint32_t m_id;
};

class PTestChild : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    ~PTestChild() { ++s_destroyed; }

    std::uint32_t m_value = 0;

    // Destructor runs so far, for tests that watch payload children go.
    static inline std::uint32_t s_destroyed = 0;
};

// A header instance is followed by m_childCount PTestChild objects.
class PTestChunk : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    PTestChild* children();
    // Bytes of a chunk with that many children.
    static std::uint32_t sizeWithChildren(std::uint32_t count);

    std::uint32_t m_childCount = 0;
};

// Registers every class of the set (the reflection's start-up step of a test program).
void registerReflectionTestClasses();
// Starts the object model once per process: its own classes, the test set,
// the type tree and the hierarchy numbering.
void ensureReflectionStarted();

}  // namespace ZizuzTest
