// Engine lights with their placements, owned by a test, handed to the
// deferred lighters as the gathered array.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/rendering/light.h"
#include "engine/rendering/light_type.h"
#include "engine/serialization/world_matrix.h"

namespace ZizuzTest {

// The built-in light type of that name, or null.
inline Zizuz::PRendering::PLightType* lightTypeNamed(const char* name) {
    for (std::uint32_t index = 0; index < Zizuz::PRendering::kLightTypeCount; ++index) {
        if (std::strcmp(Zizuz::PRendering::getBuiltInLightType(index)->getName(), name) == 0) {
            return Zizuz::PRendering::getBuiltInLightType(index);
        }
    }
    return nullptr;
}

class LightSet {
public:
    // A light of ranges 1 and 10 at the placement.
    Zizuz::PRendering::PLight& add(Zizuz::PRendering::PLightType* type,
                                   const Zizuz::Math::Matrix4& placement = Zizuz::Math::Matrix4::identity()) {
        m_lights.push_back(std::make_unique<Zizuz::PRendering::PLight>());
        m_matrices.push_back(std::make_unique<Zizuz::PWorldMatrix>());
        m_matrices.back()->setMatrix(placement);
        Zizuz::PRendering::PLight& light = *m_lights.back();
        light.m_lightType = type;
        light.setLocalToWorldMatrix(m_matrices.back().get());
        light.setRange(1.0f, 10.0f);
        m_pointers.push_back(&light);
        return light;
    }
    Zizuz::PRendering::PLight& add(const char* typeName, const Zizuz::Math::Matrix4& placement = Zizuz::Math::Matrix4::identity()) {
        return add(lightTypeNamed(typeName), placement);
    }
    Zizuz::PRendering::PLight* const* data() const { return m_pointers.data(); }
    std::uint32_t count() const { return static_cast<std::uint32_t>(m_pointers.size()); }

private:
    std::vector<std::unique_ptr<Zizuz::PRendering::PLight>> m_lights;
    std::vector<std::unique_ptr<Zizuz::PWorldMatrix>> m_matrices;
    std::vector<Zizuz::PRendering::PLight*> m_pointers;
};

}  // namespace ZizuzTest
