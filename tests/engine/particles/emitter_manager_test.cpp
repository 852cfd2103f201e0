#include "engine/particles/emitter_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/engine/core/heap_exhaustion.h"

namespace {

using Zizuz::PParticle::PEmitterInstance;
using Zizuz::PParticle::PEmitterManager;

std::vector<PEmitterInstance*> held(const PEmitterManager& manager) {
    std::vector<PEmitterInstance*> instances;
    for (std::uint32_t index = 0; index < manager.getInstanceCount(); ++index) {
        instances.push_back(manager.getInstance(index));
    }
    return instances;
}

TEST(EmitterManager, AddsOnceRefusesAnotherManagersInstanceAndRemovesInOrder) {
    PEmitterManager manager;
    PEmitterManager other;
    PEmitterInstance a, b, c;
    EXPECT_EQ(manager.addEmitterInstance(&a), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(manager.addEmitterInstance(&b), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(manager.addEmitterInstance(&c), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(manager.addEmitterInstance(&b), Zizuz::ZE_RESULT_NO_ERROR) << "already one of its entries";
    EXPECT_EQ(held(manager), (std::vector<PEmitterInstance*>{&a, &b, &c}));
    EXPECT_EQ(other.addEmitterInstance(&a), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(a.getManager(), &manager);
    EXPECT_EQ(manager.m_entries.count(), 3u) << "exactly one entry per instance";

    manager.m_entries[2].m_emittedSinceUpdate = 9;
    manager.m_changed = false;
    EXPECT_EQ(manager.removeEmitterInstance(&b), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(held(manager), (std::vector<PEmitterInstance*>{&a, &c})) << "later entries move down";
    EXPECT_EQ(manager.m_entries[1].m_emittedSinceUpdate, 0u) << "bookkeeping reset";
    EXPECT_TRUE(manager.m_changed);
    EXPECT_EQ(b.getManager(), nullptr);
    EXPECT_EQ(manager.removeEmitterInstance(&b), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(other.addEmitterInstance(&b), Zizuz::ZE_RESULT_NO_ERROR) << "free to join another";
    EXPECT_EQ(manager.removeEmitterInstance(&a), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(manager.removeEmitterInstance(&c), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(manager.m_entries.m_els, nullptr) << "the storage goes with the last entry";
}

TEST(EmitterManager, AnInstanceLeavesItsManagerWhenDestroyedAndAFullHeapChangesNothing) {
    PEmitterManager manager;
    PEmitterInstance kept;
    {
        PEmitterInstance passing;
        ASSERT_EQ(manager.addEmitterInstance(&passing), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(manager.addEmitterInstance(&kept), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(held(manager), (std::vector<PEmitterInstance*>{&kept}));
    PEmitterInstance refused;
    {
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(manager.addEmitterInstance(&refused), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(held(manager), (std::vector<PEmitterInstance*>{&kept}));
    EXPECT_EQ(refused.getManager(), nullptr);
    auto owner = std::make_unique<PEmitterManager>();
    PEmitterInstance orphan;
    ASSERT_EQ(owner->addEmitterInstance(&orphan), Zizuz::ZE_RESULT_NO_ERROR);
    owner.reset();
    EXPECT_EQ(orphan.getManager(), nullptr) << "a manager that goes lets its instances go";
}

}  // namespace
