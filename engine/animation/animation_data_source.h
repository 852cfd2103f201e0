// The evaluation network's shared pieces: slot elements, preprocess blocks,
// chunk contexts, the visit context of the network walkers, and the abstract
// bases of every network node (data sources) and time controller.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PAnimation {

class PAnimationDataSource;
class PAnimationKeyDataType;
class PAnimationNetworkInstance;
class PAnimationSet;
class PAnimationSlotListIndex;
class PTimeController;

// What a node produces for one slot. A null semantic means nothing was produced.
struct PAnimationSlotElement {
    float m_value[4];
    const PAnimationKeyDataType* m_semantic;
    std::int32_t m_interp;
    std::int32_t m_targetIndex;
    std::uint64_t m_reserved;

    void clear() {
        m_value[0] = m_value[1] = m_value[2] = m_value[3] = 0.0f;
        m_semantic = nullptr;
        m_interp = 3;
        m_targetIndex = 0;
        m_reserved = 0;
    }
};
static_assert(sizeof(PAnimationSlotElement) == 40, "40-byte slot elements");

// The slots of one chunk: their list entries from the first, their count and
// the first slot's index.
struct PAnimationChunkContext {
    const PAnimationSlotListIndex* m_slots;
    std::uint32_t m_count;
    std::uint32_t m_first;
};

// Head of a preprocess block: where the parameters start and how many data
// references follow the header.
struct PPreprocessBlockHeader {
    std::uint32_t m_parameterOffset;
    std::uint32_t m_referenceCount;
    std::uint32_t m_zero;
    std::uint32_t m_padding;
};
struct PPreprocessReference {
    std::uint32_t m_size;
    std::uint32_t m_padding;
    const void* m_address;
};
static_assert(sizeof(PPreprocessBlockHeader) == 16 && sizeof(PPreprocessReference) == 16, "16-byte records");

// The worker side of a node: fills the chunk's elements of its destination
// slot array (element of slot d at (*destination)[d - chunk.m_first]).
using PAnimationEvaluateFunction = void (*)(PAnimationSlotElement** destination,
                                            PAnimationSlotElement** const* inputs, std::uint32_t inputCount,
                                            const void* preprocess, void* persistent,
                                            const PAnimationChunkContext& chunk);

class PAnimationHierarchyVisitContext {
public:
    virtual ~PAnimationHierarchyVisitContext() = default;
    virtual bool enterDataSource(PAnimationDataSource* node, void* parent);
    virtual bool enterTimeController(PTimeController* node, void* parent);
    virtual void leaveDataSource(PAnimationDataSource* node);
    virtual void leaveTimeController(PTimeController* node);
};

class PAnimationHierarchyNode : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationHierarchyNode() = default;
    PAnimationHierarchyNode(const PAnimationHierarchyNode&) = default;
    PAnimationHierarchyNode& operator=(const PAnimationHierarchyNode&) = default;
    virtual ~PAnimationHierarchyNode() = default;
    virtual std::uint32_t getChildCount() const { return 0; }
    virtual PAnimationDataSource* getChild(std::uint32_t) const { return nullptr; }
    // False stops the walk.
    virtual bool visit(PAnimationHierarchyVisitContext& context, void* parent) = 0;
};

class PAnimationDataSource : public PAnimationHierarchyNode {
    ZIZUZ_REFLECTED_CLASS();

    virtual std::uint32_t getPersistentBufferSize() const { return 0; }
    // An upper bound of what preprocess writes.
    virtual std::uint32_t getPreprocessBufferSize() const = 0;
    virtual bool isAlwaysPreprocessed(const std::uint8_t* /*required*/, void* /*preprocess*/,
                                      void* /*persistent*/) const {
        return false;
    }
    virtual std::uint32_t getScratchSize() const { return 0; }
    // Sets the required flag of every input slot array this node reads.
    virtual void markRequiredInputs(std::uint8_t* required, const std::uint32_t* inputs, std::uint32_t count) const;
    // Fills the block on the starting thread; the bytes written.
    virtual std::uint32_t preprocess(PAnimationNetworkInstance* instance, void* block, void* persistent) = 0;
    virtual PAnimationEvaluateFunction getEvaluateFunction() const = 0;

    PAnimationSet* m_animationSet = nullptr;
};

// Walks a data source's one child (its time controller or its input), when
// it has one, between its enter and leave.
bool visitWithChild(PAnimationDataSource* node, PAnimationHierarchyNode* child, PAnimationHierarchyVisitContext& context,
                    void* parent);

}  // namespace PAnimation
}  // namespace Zizuz
