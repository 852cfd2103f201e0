// The application's colour filter over the 3-D scene picture: the
// picture's colour times the first vector plus the second (their first
// three parts); both zero is off. The link cut-in turns the scene negative
// with it.
#pragma once

#include "engine/core/vector_math.h"

struct SceneColourFilter {
    Zizuz::Math::Vector4 multiply = Zizuz::Math::Vector4::zero();
    Zizuz::Math::Vector4 add = Zizuz::Math::Vector4::zero();

    void set(const Zizuz::Math::Vector4& byMultiply, const Zizuz::Math::Vector4& byAdd) {
        multiply = byMultiply;
        add = byAdd;
    }
};

// The one filter of the program.
inline SceneColourFilter& sceneColourFilter() {
    static SceneColourFilter filter;
    return filter;
}
