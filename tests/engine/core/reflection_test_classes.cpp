// Descriptors of the reflection test class set.
#include "tests/engine/core/reflection_test_classes.h"

#include <new>

#include "engine/core/child_class_visitor.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"

namespace ZizuzTest {

using Zizuz::PBase;
using Zizuz::PClassDataMemberArrayDynamic;
using Zizuz::PClassDescriptor;
using Zizuz::PClassMember;

namespace {

// The cast from void* adjusts nothing, so basePointer has to be the address of the PTestArrays
// itself. The count is read from the object on each call, so it follows later changes of
// m_sampleCount.
std::uint32_t sampleCount(void* basePointer) {
    return static_cast<PTestArrays*>(basePointer)->m_sampleCount;
}

// Stores the caller's pointer without copying elements or freeing the earlier buffer, so the
// buffer must outlive its use through m_samples. A count of 0 is accepted with any pointer, null
// included.
Zizuz::PResult setSamples(void* basePointer, void* elements, std::int32_t count) {
    // Checked before anything is written: a refused call leaves both pointer and count as they
    // were, and a count of -1 cannot turn into 4294967295 in the unsigned field.
    if (count < 0) {
        return Zizuz::ZE_RESULT_INVALID_ARGUMENT;
    }
    auto* arrays = static_cast<PTestArrays*>(basePointer);
    arrays->m_samples = static_cast<std::uint16_t*>(elements);
    arrays->m_sampleCount = static_cast<std::uint32_t>(count);
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Builds the handle in place, with id 0, because PTestHandle has no default constructor to call.
// The caller supplies storage of the right size and alignment and stays its owner.
bool constructPlaceholderHandle(void* objectStart) {
    ::new (objectStart) PTestHandle(0);
    return true;
}

// Hands over the whole payload as one array in a single call, also when m_childCount is 0; the
// pointer then refers to no child and must not be read.
void visitChunkChildren(void* basePointer, Zizuz::PIChildClassVisitor* visitor) {
    auto* chunk = static_cast<PTestChunk*>(basePointer);
    visitor->visit(chunk->children(), chunk->m_childCount, PTestChild::getStaticClassDescriptor(), 0);
}

}  // namespace

PTestShape::~PTestShape() = default;

float PTestCircle::area() const {
    return 3.14159265f * m_radius * m_radius;
}

// The extents count from the centre, so each side is twice its extent: m_x = 1 and m_y = 2 give 4
// * 1 * 2 = 8, a 2 by 4 rectangle. m_z plays no part.
float PTestBox::area() const {
    return 4.0f * m_extent.m_x * m_extent.m_y;
}

// Computes the address right behind the header, with no check of its own. It is usable only if the
// chunk sits in a block of at least sizeWithChildren(m_childCount) bytes and the children were
// constructed there; a plain local PTestChunk has no such room.
PTestChild* PTestChunk::children() {
    return reinterpret_cast<PTestChild*>(reinterpret_cast<unsigned char*>(this) + sizeof(PTestChunk));
}

// A count of 0 gives the header alone. The result is 32 bits wide, so count has to stay small
// enough for the total to fit.
std::uint32_t PTestChunk::sizeWithChildren(std::uint32_t count) {
    return sizeof(PTestChunk) + count * sizeof(PTestChild);
}

ZIZUZ_DEFINE_CLASS(PTestScalars, PClassDescriptorConcrete, PBase, "PTestScalars")
void PTestScalars::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestScalars, m_flag, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_char, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_byte, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_short, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_ushort, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_int, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_uint, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_long, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_ulong, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_float, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_double, 0);
    ZIZUZ_DATA_MEMBER(PTestScalars, m_word, 0);
}

ZIZUZ_DEFINE_CLASS(PTestVector, PClassDescriptorConcrete, PBase, "PTestVector")
void PTestVector::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestVector, m_x, 0);
    ZIZUZ_DATA_MEMBER(PTestVector, m_y, 0);
    ZIZUZ_DATA_MEMBER(PTestVector, m_z, 0);
}

ZIZUZ_DEFINE_CLASS(PTestArrays, PClassDescriptorConcrete, PBase, "PTestArrays")
void PTestArrays::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestArrays, m_fixed, 0);
    ZIZUZ_DATA_MEMBER(PTestArrays, m_sampleCount, 0);
    // A bare pointer says nothing about its length, so this member is built by hand from the
    // element type, the offset of the pointer and the two callbacks. As a local static it is
    // constructed on the first run of describeClass and keeps its address until the program ends.
    static PClassDataMemberArrayDynamic s_samples(descriptor, Zizuz::PTypeOf<std::uint16_t>::get(), "m_samples",
                                                  ZIZUZ_OFFSET_OF(PTestArrays, m_samples), 0, alignof(std::uint16_t),
                                                  &sampleCount, nullptr, &setSamples);
    ZIZUZ_DATA_MEMBER(PTestArrays, m_values, 0);
    ZIZUZ_DATA_MEMBER(PTestArrays, m_names, 0);
    ZIZUZ_DATA_MEMBER(PTestArrays, m_corners, 0);
}

ZIZUZ_DEFINE_CLASS(PTestComposite, PClassDescriptorConcrete, PBase, "PTestComposite")
void PTestComposite::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestComposite, m_position, 0);
    ZIZUZ_DATA_MEMBER(PTestComposite, m_target, 0);
    ZIZUZ_DATA_MEMBER(PTestComposite, m_kind, PClassMember::kFlagReadOnly);
    ZIZUZ_ENUM_MEMBER(PTestComposite, m_mode, 0, 3);
    ZIZUZ_DATA_MEMBER(PTestComposite, m_label, 0);
}

// area() is pure virtual, so no instance can be constructed, and the class gets the abstract kind
// of descriptor.
ZIZUZ_DEFINE_CLASS(PTestShape, PClassDescriptorAbstract, PBase, "PTestShape")
void PTestShape::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestShape, m_id, 0);
}

// Names PTestShape as parent and describes its own field only; m_id is described once, by the
// parent.
ZIZUZ_DEFINE_CLASS(PTestCircle, PClassDescriptorConcrete, PTestShape, "PTestCircle")
void PTestCircle::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestCircle, m_radius, 0);
}

ZIZUZ_DEFINE_CLASS(PTestBox, PClassDescriptorConcrete, PTestShape, "PTestBox")
void PTestBox::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestBox, m_extent, 0);
}

// The third level of the hierarchy. It inherits area() from PTestBox, so m_cornerRadius does not
// change the result.
ZIZUZ_DEFINE_CLASS(PTestRoundedBox, PClassDescriptorConcrete, PTestBox, "PTestRoundedBox")
void PTestRoundedBox::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestRoundedBox, m_cornerRadius, 0);
}

// PTestPrefix is the first base, so the PTestVector part starts behind its 8 bytes and the address
// of the object differs from that of its reflected parent. m_prefix is not described.
ZIZUZ_DEFINE_CLASS(PTestPlacedVector, PClassDescriptorConcrete, PTestVector, "PTestPlacedVector")
void PTestPlacedVector::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestPlacedVector, m_w, 0);
}

ZIZUZ_DEFINE_CLASS(PTestHandle, PClassDescriptorWithoutDefaultConstructor, PBase, "PTestHandle",
                   &constructPlaceholderHandle)
void PTestHandle::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestHandle, m_id, 0);
}

ZIZUZ_DEFINE_CLASS(PTestChild, PClassDescriptorConcrete, PBase, "PTestChild")
void PTestChild::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestChild, m_value, 0);
}

// m_childCount is the one described field; the children behind the header are no C++ member and
// are reached through the visitor callback.
ZIZUZ_DEFINE_CLASS(PTestChunk, PClassDescriptorHeader, PBase, "PTestChunk", &visitChunkChildren)
void PTestChunk::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTestChunk, m_childCount, 0);
}

void registerReflectionTestClasses() {
    // Parents stand before the classes derived from them, and PTestVector before the classes that
    // embed it. Keep that order when adding a class.
    PClassDescriptor* classes[] = {
        PTestScalars::getStaticClassDescriptor(),    PTestVector::getStaticClassDescriptor(),
        PTestArrays::getStaticClassDescriptor(),     PTestComposite::getStaticClassDescriptor(),
        PTestShape::getStaticClassDescriptor(),      PTestCircle::getStaticClassDescriptor(),
        PTestBox::getStaticClassDescriptor(),        PTestRoundedBox::getStaticClassDescriptor(),
        PTestPlacedVector::getStaticClassDescriptor(), PTestHandle::getStaticClassDescriptor(),
        PTestChild::getStaticClassDescriptor(),      PTestChunk::getStaticClassDescriptor(),
    };
    for (PClassDescriptor* descriptor : classes) {
        // Skipping registered classes lets this function run again without initializing a class
        // twice.
        if (!descriptor->hasFlag(PClassDescriptor::kFlagRegistered)) {
            descriptor->initializeClass();
        }
    }
}

void ensureReflectionStarted() {
    // The initializer of a local static runs once, even if several threads arrive together. Inside
    // it the order matters: the object model's own classes come first, then the test set, and the
    // type system is finished when all of them are registered.
    static const bool started = [] {
        Zizuz::initializeObjectModelClasses();
        registerReflectionTestClasses();
        return Zizuz::finishTypeSystem() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    (void)started;
}

}  // namespace ZizuzTest
