// Blenders, the inner nodes of a network: the weighted and the additive
// blender over a list of sources, and the target blender at the root.
#pragma once

#include <cstdint>

#include "engine/animation/animation_data_source.h"
#include "engine/core/array.h"

namespace Zizuz {
namespace PAnimation {

class PAnimationNetworkInstance;

class PAnimationBlenderController : public PAnimationDataSource {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t getChildCount() const override { return m_sources.count(); }
    PAnimationDataSource* getChild(std::uint32_t index) const override {
        return index < m_sources.count() ? m_sources[index] : nullptr;
    }
    bool visit(PAnimationHierarchyVisitContext& context, void* parent) override;
    // n sources, the first kept and new ones null; 13 with the old array kept.
    virtual PResult setChildCount(std::uint32_t n);
    // 17 without a set, 19 for a source of another set, 3 out of range.
    PResult setSource(std::uint32_t index, PAnimationDataSource* dataSource);

    PArray<PAnimationDataSource*> m_sources;
};

class PAnimationWeightedBlenderController : public PAnimationBlenderController {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t getPreprocessBufferSize() const override;
    // Inputs with a weight of zero are not requested.
    void markRequiredInputs(std::uint8_t* required, const std::uint32_t* inputs, std::uint32_t count) const override;
    std::uint32_t preprocess(PAnimationNetworkInstance* instance, void* block, void* persistent) override;
    PAnimationEvaluateFunction getEvaluateFunction() const override;
    // Sources and weights resized together: both change or neither (13).
    PResult setChildCount(std::uint32_t n) override;
    // 3 out of range.
    // In the header: every state machine sets two weights a frame.
    PResult setWeight(std::uint32_t index, float weight) {
        if (index >= m_sourceWeights.count()) {
            return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
        }
        m_sourceWeights[index] = weight;
        return ZE_RESULT_NO_ERROR;
    }

    PArray<float> m_sourceWeights;
};

class PAnimationAdditiveBlenderController : public PAnimationWeightedBlenderController {
    ZIZUZ_REFLECTED_CLASS();

    // The base is always requested, layers only with a weight.
    void markRequiredInputs(std::uint8_t* required, const std::uint32_t* inputs, std::uint32_t count) const override;
    PAnimationEvaluateFunction getEvaluateFunction() const override;
};

class PAnimationTargetBlenderController : public PAnimationDataSource {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t getChildCount() const override { return 1; }
    PAnimationDataSource* getChild(std::uint32_t index) const override {
        return index == 0 ? m_animDataSource : nullptr;
    }
    bool visit(PAnimationHierarchyVisitContext& context, void* parent) override;
    std::uint32_t getPreprocessBufferSize() const override { return 0; }
    std::uint32_t preprocess(PAnimationNetworkInstance*, void*, void*) override { return 0; }
    PAnimationEvaluateFunction getEvaluateFunction() const override { return nullptr; }
    // 17 without a set, 19 for a source of another set.
    PResult setSource(PAnimationDataSource* dataSource);
    // Writes the finished root slot array into the instance's bound targets.
    virtual void applyToTargets(PAnimationNetworkInstance& instance, const PAnimationSlotElement* output);

    PAnimationDataSource* m_animDataSource = nullptr;
};

// The blend rules on n present input values, exposed for their tests: 1 when
// a value was produced into out.
bool blendWeighted(const float* const* values, const float* weights, std::uint32_t n, std::int32_t mode, float* out);
bool blendAdditive(const float* base, float baseWeight, const float* const* layers, const float* weights,
                   std::uint32_t n, std::int32_t mode, float* out);

}  // namespace PAnimation
}  // namespace Zizuz
