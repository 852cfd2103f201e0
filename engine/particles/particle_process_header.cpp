// Process headers and their operation records.
#include "engine/particles/particle_process_header.h"

#include <new>

#include "engine/core/child_class_visitor.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/memory_base.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Builds and frees process headers whose operation records lie directly behind them in one
// allocation, and describes headers and records to the reflection system. The records are not
// members, so the header's class is registered with a visitor function that reports them as two
// arrays, updates first and then emissions. Visitor and allocator both find the emission records
// through the stored update count, so that count has to be right before they are reached.
void visitOperations(void* basePointer, PIChildClassVisitor* visitor) {
    // A reader's look-up may ask at any address: only a header where one can
    // lie is read.
    if (reinterpret_cast<std::uintptr_t>(basePointer) % alignof(PParticleProcessHeader) != 0) {
        return;
    }
    auto* header = static_cast<PParticleProcessHeader*>(basePointer);
    if (header->m_updateOperationCount != 0) {
        visitor->visit(header->updates(), header->m_updateOperationCount,
                       PParticleProcessUpdateOperation::getStaticClassDescriptor(), 0);
    }
    if (header->m_emissionOperationCount != 0) {
        visitor->visit(header->emissions(), header->m_emissionOperationCount,
                       PParticleProcessEmissionOperation::getStaticClassDescriptor(), 0);
    }
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PParticleProcessUpdateOperation, PClassDescriptorConcrete, PBase, "PParticleProcessUpdateOperation")
void PParticleProcessUpdateOperation::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleProcessUpdateOperation, m_type, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessUpdateOperation, m_stateOffset, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessUpdateOperation, m_offsets, 0);
}

ZIZUZ_DEFINE_CLASS(PParticleProcessEmissionOperation, PClassDescriptorConcrete, PBase,
                   "PParticleProcessEmissionOperation")
void PParticleProcessEmissionOperation::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleProcessEmissionOperation, m_type, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessEmissionOperation, m_stateOffset, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessEmissionOperation, m_offsets, 0);
}

ZIZUZ_DEFINE_CLASS(PParticleProcessHeader, PClassDescriptorHeader, PBase, "PParticleProcessHeader", &visitOperations)
void PParticleProcessHeader::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PParticleProcessHeader, m_updateStateSize, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessHeader, m_emissionStateSize, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessHeader, m_stride, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessHeader, m_updateOperationCount, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessHeader, m_emissionOperationCount, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessHeader, m_capacity, 0);
    ZIZUZ_DATA_MEMBER(PParticleProcessHeader, m_offsetToParticleState, 0);
}

// Two updates and three emissions take 32 + 32 x 5 = 192 bytes, with the updates at byte 32 and
// the emissions at byte 96. Each count has to fit in the 8-bit field that stores it. The result is
// null when the allocation fails.
PParticleProcessHeader* PParticleProcessHeader::allocateHeap(std::uint32_t updates, std::uint32_t emissions) {
    void* memory = memAlignedAlloc(sizeFor(updates, emissions), 16);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* header = ::new (memory) PParticleProcessHeader();
    // The counts are set before the records are built because emissions() derives its address from
    // the update count; with that still 0, the emission records would be built on top of the
    // updates.
    header->m_updateOperationCount = static_cast<std::uint8_t>(updates);
    header->m_emissionOperationCount = static_cast<std::uint8_t>(emissions);
    for (std::uint32_t index = 0; index < updates; ++index) {
        ::new (&header->updates()[index]) PParticleProcessUpdateOperation();
    }
    for (std::uint32_t index = 0; index < emissions; ++index) {
        ::new (&header->emissions()[index]) PParticleProcessEmissionOperation();
    }
    return header;
}

// Null is accepted. The header was built with placement new, so its destructor is called by hand
// before the block, trailing records included, is released in one piece.
void PParticleProcessHeader::freeHeap(PParticleProcessHeader* header) {
    if (header != nullptr) {
        header->~PParticleProcessHeader();
        PMemoryBase::operator delete(header);
    }
}

}  // namespace PParticle
}  // namespace Zizuz
