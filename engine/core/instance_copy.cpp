// Member-by-member copy of instances and the byte swap of whole instances
// between byte orders.
#include <cstring>

#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"

namespace Zizuz {
namespace {

// Every other kind of member, including one that is no array, counts as a single element.
std::uint32_t fixedCountOf(PClassDataMemberArray* array) {
    return array != nullptr && array->m_arrayKind == PClassDataMemberArray::kKindFixedSize
               ? static_cast<PClassDataMemberArrayFixedSize*>(array)->m_fixedCount
               : 1;
}

// Copies one member in one of three ways: arrays held through a pointer are shared, pointers and
// plain values are copied as bytes, and embedded objects go back through copyInstance() so that
// their own members get the same treatment. The type is looked up in the source instance.
void copyMember(PClassDataMember* member, void* destination, void* source) {
    PClassDataMemberArray* array = member->asArray();
    std::uint32_t kind = array != nullptr ? array->m_arrayKind : 0;
    PType* type = member->getType(source);
    PClassDescriptor* memberClass = type != nullptr ? type->asClassDescriptor() : nullptr;
    if (kind == PClassDataMemberArray::kKindDynamic || kind == PClassDataMemberArray::kKindZizuzArray ||
        kind == PClassDataMemberArray::kKindZizuzSharray) {
        // The destination uses the source's elements.
        std::uint32_t count = array->getElementCount(source);
        array->setElements(destination, array->getElementsForWrite(source), static_cast<std::int32_t>(count));
        // One element stored in place is an embedded object, so its members are copied as well.
        // The addresses are asked for after setElements(), since that call may change what the
        // destination reports.
        bool singleInPlace = kind == PClassDataMemberArray::kKindDynamic &&
                             (member->m_flags & PClassMember::kFlagInPlace) != 0 && count == 1;
        if (singleInPlace && memberClass != nullptr && !member->isPointer()) {
            PClassDescriptor::copyInstance(memberClass,
                                           memberClass->basePointerOf(array->getElementsForWrite(destination)),
                                           memberClass->basePointerOf(array->getElementsForWrite(source)));
        }
        return;
    }
    std::uint32_t count = fixedCountOf(array);
    if (memberClass == nullptr || member->isPointer()) {
        // A pointer is copied as it is, so both instances then refer to the same target. A fixed
        // array of 4 pointers of 8 bytes moves 32 bytes; a value without a type has size 0 and
        // moves none.
        std::uint32_t size = member->isPointer() ? sizeof(void*) : type != nullptr ? type->m_size : 0;
        std::memcpy(member->addressIn(destination), member->addressIn(source), std::uint64_t{size} * count);
        return;
    }
    auto* to = static_cast<unsigned char*>(member->addressIn(destination));
    auto* from = static_cast<unsigned char*>(member->addressIn(source));
    for (std::uint32_t index = 0; index < count; ++index, to += memberClass->m_size, from += memberClass->m_size) {
        // Elements lie m_size bytes apart, counted from their first bytes, while copyInstance()
        // expects base pointers, hence the conversion on both sides.
        PClassDescriptor::copyInstance(memberClass, memberClass->basePointerOf(to), memberClass->basePointerOf(from));
    }
}

void swapMember(PClassDataMember* member, void* basePointer, bool direction) {
    PClassDataMemberArray* array = member->asArray();
    std::uint32_t kind = array != nullptr ? array->m_arrayKind : 0;
    bool inPlace = (member->m_flags & PClassMember::kFlagInPlace) != 0;
    // What a pointer or a separately stored dynamic array refers to lies outside this instance's
    // bytes, and neither is touched here.
    if (member->isPointer() || (kind == PClassDataMemberArray::kKindDynamic && !inPlace)) {
        return;
    }
    std::uint32_t count = kind == PClassDataMemberArray::kKindFixedSize || inPlace ? array->getElementCount(basePointer) : 1;
    // In-place storage is swapped just when it holds exactly one element; any other count leaves
    // the member as it is.
    if (inPlace && count != 1) {
        return;
    }
    auto* element = static_cast<unsigned char*>(kind == PClassDataMemberArray::kKindFixedSize
                                                     ? array->getElementsForWrite(basePointer)
                                                     : member->addressIn(basePointer));
    PType* type = member->getType(basePointer);
    if (type == nullptr) {
        return;
    }
    // The type does the actual swap, one element at a time, so an embedded class can handle its
    // members individually.
    for (std::uint32_t index = 0; index < count; ++index, element += type->m_size) {
        type->endianSwap(element, direction);
    }
}

}  // namespace

// Goes from the class itself up through its parents, copying the members each one declares. Bytes
// that no data member describes are not carried over, unlike in a plain memory copy.
void PClassDescriptor::copyInstance(PClassDescriptor* descriptor, void* destination, void* source) {
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        for (PClassMember* entry = walk->m_dataMembers.first(); entry != nullptr; entry = walk->m_dataMembers.next(entry)) {
            copyMember(static_cast<PClassDataMember*>(entry), destination, source);
        }
    }
}

void PClassDescriptor::endianSwapInstance(PClassDescriptor* descriptor, void* basePointer, bool direction) {
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        PSimpleDoubleList<PClassMember>& members = walk->m_dataMembers;
        // The direction also picks the member order: first to last when true, last to first when
        // false. Type and element count are asked of the instance itself, so where they depend on
        // another member, this order decides whether that member is already swapped. Parents
        // follow the derived class in both directions.
        PClassMember* entry = direction ? members.first() : members.last();
        for (; entry != nullptr; entry = direction ? members.next(entry) : members.previous(entry)) {
            swapMember(static_cast<PClassDataMember*>(entry), basePointer, direction);
        }
    }
}

}  // namespace Zizuz
