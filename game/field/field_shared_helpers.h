// Small helpers several field sources share: distances on the ground plane,
// a script character as the field's character, names compared without case,
// a table string's text, an ani function or animation started on a
// character that may be missing, and the pairs of an element's attributes.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/vector_math.h"
#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/tables/table_string.h"

// The distance of two points seen from above (x and z).
inline float flatDistance(const Zizuz::Math::Vector3& a, const Zizuz::Math::Vector3& b) {
    const float dx = a.getX() - b.getX();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

// Its square, from the points' elements.
inline float xzDistanceSqr(const Zizuz::Math::Vector3& a, const Zizuz::Math::Vector3& b) {
    const float dx = a[0] - b[0];
    const float dz = a[2] - b[2];
    return dx * dx + dz * dz;
}

// The field's characters are the script's characters.
inline CharWork* asChar(ScriptCharacter* character) { return static_cast<CharWork*>(character); }

// Two names, both present, equal but for ASCII case.
inline bool sameNoCase(const char* a, const char* b) { return a != nullptr && b != nullptr && _stricmp(a, b) == 0; }

inline const char* text(const TableString& value) { return value.c_str(); }

inline void copy3(float* out, const float* in) { std::memcpy(out, in, 3 * sizeof(float)); }

// An ani function of a character, when there is one.
inline void callAni(CharWork* c, const char* name) {
    if (c != nullptr) {
        (void)c->callAniFunction(name, 0);
    }
}

// An animation started at once on a thread of a character, when there is one.
inline void playAni(CharWork* c, const char* name, float blend = -1.0f, std::int32_t thread = 0) {
    if (c != nullptr) {
        (void)c->play_ani(thread, name, true, false, false, blend, 1.0f, 0.0f, 0);
    }
}

// Each name and value of an element's attribute list (pairs, null-ended; a
// null list has none).
template <class F>
void forEachAttribute(const char** attributes, F&& f) {
    if (attributes == nullptr) {
        return;
    }
    for (const char** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2) {
        f(a[0], a[1]);
    }
}
