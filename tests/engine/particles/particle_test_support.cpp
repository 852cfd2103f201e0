// Start-up shared by the particle tests.
#include "tests/engine/particles/particle_test_support.h"

#include <gtest/gtest.h>

#include "engine/particles/utility_particle.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

void ensureParticleTestsStarted() {
    static const bool started = [] {
        const bool initialized = Zizuz::PParticle::getUtilityParticle().initialize() == Zizuz::ZE_RESULT_NO_ERROR;
        ensureSceneTestsStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        return initialized;
    }();
    ASSERT_TRUE(started);
}

void fillElementList(Zizuz::PArray<Zizuz::PParticle::PParticleElementType*>& list,
                     std::initializer_list<Zizuz::PParticle::PParticleElementType*> types) {
    for (Zizuz::PParticle::PParticleElementType* type : types) {
        ASSERT_EQ(list.pushBack(type), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

}  // namespace ZizuzTest
