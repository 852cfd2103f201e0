// The three images of one instance per class (defaults, validation mask and
// write mask), and the filling and construction of instances from them.
#include <algorithm>
#include <cstring>

#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_layout.h"
#include "engine/core/log.h"

namespace Zizuz {
namespace {

// Null for a missing type as well as for one that is no class, so callers need a single test to
// recognise plain values.
PClassDescriptor* classOf(PType* type) {
    return type != nullptr ? type->asClassDescriptor() : nullptr;
}

// Position of a member's first byte from the first byte of an instance.
std::int64_t memberPosition(PClassDescriptor* descriptor, PClassDataMember* member) {
    return std::int64_t{descriptor->m_offsetToBaseInAllocatedBlock} + member->m_offset - member->m_classDescriptor->m_offsetToBase;
}

// Copies bytes into a buffer of size bytes, dropping whatever falls outside it.
void copyClipped(unsigned char* buffer, std::uint32_t size, std::int64_t position, const void* source,
                 std::uint64_t bytes) {
    // A start outside the buffer drops the whole copy, even if later bytes would fall inside. Only
    // the end is trimmed: 8 bytes at position 12 of a 16-byte buffer become 4.
    if (source == nullptr || position < 0 || position >= size) {
        return;
    }
    std::memcpy(buffer + position, source, std::min<std::uint64_t>(bytes, size - position));
}

// Clips as copyClipped() does, so a negative position fills nothing at all.
void fillClipped(unsigned char* buffer, std::uint32_t size, std::int64_t position, unsigned char value,
                 std::uint64_t bytes) {
    if (position < 0 || position >= size) {
        return;
    }
    std::memset(buffer + position, value, std::min<std::uint64_t>(bytes, size - position));
}

// The number of elements lying side by side inside the instance. Other array kinds count as 1
// here, whatever they hold at run time.
std::uint32_t fixedCount(PClassDataMember* member) {
    PClassDataMemberArray* array = member->asArray();
    return array != nullptr && array->m_arrayKind == PClassDataMemberArray::kKindFixedSize
               ? static_cast<PClassDataMemberArrayFixedSize*>(array)->m_fixedCount
               : 1;
}

// Where the parent part starts inside an instance of the class.
std::int64_t parentPartPosition(PClassDescriptor* descriptor) {
    return std::int64_t{descriptor->m_offsetToBaseInAllocatedBlock} - descriptor->m_parent->m_offsetToBaseInAllocatedBlock;
}

// image = (defaults AND mask) OR (image AND NOT mask), a word at a time.
void mergeMasked(unsigned char* image, const unsigned char* defaults, const unsigned char* mask, std::uint32_t size,
                 const unsigned char* source) {
    std::uint32_t index = 0;
    // All three inputs are read before the result is stored, so image may be the same buffer as
    // source or defaults, and callers rely on both. The word copies need no alignment. A size of
    // 20 takes two words here and four single bytes below.
    for (; index + 8 <= size; index += 8) {
        std::uint64_t value;
        std::uint64_t fallback;
        std::uint64_t bits;
        std::memcpy(&value, source + index, 8);
        std::memcpy(&fallback, defaults + index, 8);
        std::memcpy(&bits, mask + index, 8);
        // A set mask bit takes the default and a clear one keeps the source: default 0x12, source
        // 0x34 and mask 0xF0 give 0x14.
        value = (fallback & bits) | (value & ~bits);
        std::memcpy(image + index, &value, 8);
    }
    for (; index < size; ++index) {
        image[index] = static_cast<unsigned char>((defaults[index] & mask[index]) | (source[index] & ~mask[index]));
    }
}

}  // namespace

// Fills the default image once per class; the flag makes later calls return early. For classes
// that get constructed, the validation buffer serves as scratch space for a second image, so
// buildMasks() has to come afterwards: the reverse order would destroy the mask.
void PClassDescriptor::buildDefaultBuffer(PClassDescriptor* descriptor, PClassLayoutInterface* layout) {
    unsigned char* defaults = descriptor->m_defaultBuffer;
    unsigned char* validation = descriptor->m_validationBuffer;
    if (defaults == nullptr || validation == nullptr || descriptor->hasFlag(kFlagDefaultBufferBuilt)) {
        return;
    }
    std::uint32_t size = descriptor->m_size;
    // No constructor is run for a dynamic class. Its image is put together from the images of its
    // parent and its embedded members, with sizes taken from the layout.
    if (descriptor->hasFlag(kFlagDynamic)) {
        buildDefaultFromParts(descriptor, layout);
        descriptor->m_classFlags |= kFlagDefaultBufferBuilt;
        return;
    }
    // Both images start from the same pattern, so bytes the constructor leaves unwritten, such as
    // padding, compare equal further down.
    std::memset(validation, 0xA5, size);
    std::memset(defaults, 0xA5, size);
    // An abstract class can't be constructed, so its image stays filled with the pattern.
    if (descriptor->hasFlag(kFlagAbstract)) {
        descriptor->m_classFlags |= kFlagDefaultBufferBuilt;
        return;
    }
    // Unregistered ancestors are just reported; building goes on.
    for (PClassDescriptor* ancestor = descriptor->m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
        if (!ancestor->hasFlag(kFlagRegistered)) {
            logPrintf(3,
                      "Class '%s' has not been added to a namespace which may result in a crash when destroying the "
                      "default buffer for a derived class.\n",
                      ancestor->displayName());
        }
    }
    if (descriptor->constructInstance(validation)) {
        // The same constructor runs at a second address. If the results differ, the contents
        // depend on where the object lies, as with a pointer into itself, and a byte copy of the
        // image would carry the wrong address. This is logged without stopping the build.
        if (!descriptor->hasFlag(kFlagNoDefaultConstructor)) {
            descriptor->constructInstance(defaults);
            if (std::memcmp(defaults, validation, size) != 0) {
                logPrintf(1,
                          "Class '%s' has a position dependant constructor and should be marked as having no default "
                          "constructor to avoid usage of the default buffer\n",
                          descriptor->displayName());
            }
            descriptor->destructInstance(descriptor->basePointerOf(defaults));
        }
        // The kept image is that of the object still alive in the validation buffer. The one in
        // the default buffer has been destructed, which may have altered its bytes, so this copy
        // must also precede the next destructor call.
        std::memcpy(defaults, validation, size);
        descriptor->destructInstance(descriptor->basePointerOf(validation));
    } else {
        // Without a constructed object the image comes from the parts, at the sizes of the running
        // program. Bytes no part supplies keep the pattern.
        buildDefaultFromParts(descriptor, nullptr);
    }
    for (PClassMember* entry = descriptor->m_dataMembers.first(); entry != nullptr;
         entry = descriptor->m_dataMembers.next(entry)) {
        auto* member = static_cast<PClassDataMember*>(entry);
        PClassDescriptor* memberClass = classOf(member->m_type);
        bool inPlace = (member->m_flags & PClassMember::kFlagInPlace) != 0;
        // These members take the default image of their own class over whatever the constructor
        // left there. Asking for that image may first initialise the member's class.
        if (memberClass == nullptr || member->isPointer() ||
            !(inPlace || member->getArrayKind() == PClassDataMemberArray::kKindZizuzSharray)) {
            continue;
        }
        copyClipped(defaults, size, memberPosition(descriptor, member), getDefaultBuffer(memberClass), memberClass->m_size);
    }
    descriptor->m_classFlags |= kFlagDefaultBufferBuilt;
}

// Builds the two masks over the bytes of an instance. In the validation mask 0xFF marks bytes that
// no member describes, which applyDefaults() fills from the defaults, and 0x00 marks bytes that
// belong to a member and are kept. The write mask starts at 0x00 and is opened by members. False
// is returned just for overlapping members; a class without buffers counts as success.
bool PClassDescriptor::buildMasks(PClassDescriptor* descriptor, PClassLayoutInterface* layout) {
    unsigned char* validation = descriptor->m_validationBuffer;
    unsigned char* writeMask = descriptor->m_writeMaskBuffer;
    if (validation == nullptr || writeMask == nullptr) {
        return true;
    }
    std::uint32_t size = descriptor->m_size;
    // Both flags are worked out anew below, so a repeated build doesn't inherit an old answer.
    descriptor->m_classFlags &= ~(kFlagHasSharrayMember | kFlagFullyCovered);
    std::memset(validation, 0xFF, size);
    std::memset(writeMask, 0x00, size);
    PClassDescriptor* parent = descriptor->m_parent;
    if (parent != nullptr && parent->m_size <= size) {
        // The parent's stored masks are reused just for the default layout. With another layout
        // its part stays at the starting values, though the sharray flag is still passed down.
        if (layout == nullptr || layout == PClassLayoutInterface::getDefault()) {
            std::int64_t position = parentPartPosition(descriptor);
            copyClipped(validation, size, position, getValidationBuffer(parent), parent->m_size);
            copyClipped(writeMask, size, position, getWriteMaskBuffer(parent), parent->m_size);
        }
        descriptor->m_classFlags |= parent->m_classFlags & kFlagHasSharrayMember;
    }
    std::uint32_t pointerSize = layout != nullptr ? layout->getPointerSize() : sizeof(void*);
    for (PClassMember* entry = descriptor->m_dataMembers.first(); entry != nullptr;
         entry = descriptor->m_dataMembers.next(entry)) {
        auto* member = static_cast<PClassDataMember*>(entry);
        bool byReference = member->isByReference();
        PClassDescriptor* memberClass = classOf(member->m_type);
        std::uint64_t elementSize = byReference ? pointerSize : PClassDataMember::getSize(member, layout);
        std::uint32_t count = fixedCount(member);
        std::uint64_t span = elementSize * count;
        std::int64_t position = memberPosition(descriptor, member);
        // Looks for bytes already claimed by the parent or an earlier member. A 4-byte member at
        // position 8 clears 8 to 11, so one starting at 10 is refused. Padding inside an embedded
        // object stays 0xFF and doesn't count as claimed. The range is cut to the buffer before it
        // is read.
        for (std::int64_t index = std::max<std::int64_t>(position, 0);
             index < std::min<std::int64_t>(position + static_cast<std::int64_t>(span), size); ++index) {
            if (validation[index] == 0x00) {
                logPrintf(1, "Data Member %s on class %s overlaps existing data members\n", member->m_name,
                          descriptor->displayName());
                return false;
            }
        }
        // A reference belongs to a member and so keeps its value when defaults are applied, but it
        // doesn't open the write mask.
        if (byReference) {
            fillClipped(validation, size, position, 0x00, span);
            continue;
        }
        if (member->getArrayKind() == PClassDataMemberArray::kKindZizuzSharray) {
            descriptor->m_classFlags |= kFlagHasSharrayMember;
        }
        if (memberClass == nullptr) {
            fillClipped(validation, size, position, 0x00, span);
            PAnnotation* annotation = PAnnotatable::findAnnotation(member, getWriteMaskAnnotationKey());
            void* value = annotation != nullptr ? annotation->getValue() : nullptr;
            // The whole span is opened before the annotation's value is laid over its start. With
            // a span of 8 and a 4-byte value, the first four bytes come from the annotation and
            // the last four stay 0xFF. For an array the value is applied once, not per element.
            fillClipped(writeMask, size, position, 0xFF, span);
            if (value != nullptr && annotation->m_type != nullptr) {
                copyClipped(writeMask, size, position, value, std::min<std::uint64_t>(span, annotation->m_type->m_size));
            }
            continue;
        }
        // The member's class must have its masks before they can be copied into this one.
        ensureInitialized(memberClass);
        for (std::uint32_t element = 0; element < count; ++element) {
            std::int64_t at = position + static_cast<std::int64_t>(element * elementSize);
            // Copying the member class's own mask keeps the gaps inside the object visible as gaps
            // here. A class without a mask is taken as covered throughout.
            if (memberClass->m_validationBuffer != nullptr) {
                copyClipped(validation, size, at, memberClass->m_validationBuffer, elementSize);
            } else {
                fillClipped(validation, size, at, 0x00, elementSize);
            }
            if (memberClass->m_writeMaskBuffer != nullptr) {
                copyClipped(writeMask, size, at, memberClass->m_writeMaskBuffer, elementSize);
            } else {
                fillClipped(writeMask, size, at, 0xFF, elementSize);
            }
        }
    }
    // With no gap left, applying defaults could not change a byte, and applyDefaults() uses this
    // flag to return at once. A size of 0 also counts as covered.
    if (std::all_of(validation, validation + size, [](unsigned char byte) { return byte == 0x00; })) {
        descriptor->m_classFlags |= kFlagFullyCovered;
    }
    return true;
}

// Lays the parent's image down first and the images of embedded objects over it. Plain values and
// references have no image to take from, so their bytes stay as the caller or the parent's image
// left them.
void PClassDescriptor::buildDefaultFromParts(PClassDescriptor* descriptor, PClassLayoutInterface* layout) {
    unsigned char* defaults = descriptor->m_defaultBuffer;
    if (defaults == nullptr) {
        return;
    }
    std::uint32_t size = descriptor->m_size;
    PClassDescriptor* parent = descriptor->m_parent;
    if (parent != nullptr) {
        std::uint32_t parentSize = layout != nullptr ? layout->getClassSize(parent) : parent->m_size;
        if (size >= parentSize) {
            // The layout may give the parent another size than its stored image has. Taking the
            // smaller one keeps the read inside that image.
            copyClipped(defaults, size, parentPartPosition(descriptor), getDefaultBuffer(parent),
                        std::min(parentSize, parent->m_size));
        }
    }
    for (PClassMember* entry = descriptor->m_dataMembers.first(); entry != nullptr;
         entry = descriptor->m_dataMembers.next(entry)) {
        auto* member = static_cast<PClassDataMember*>(entry);
        PClassDescriptor* memberClass = classOf(member->m_type);
        if (memberClass == nullptr || member->isByReference()) {
            continue;
        }
        std::uint32_t elementSize = PClassDataMember::getSize(member, layout);
        std::int64_t position = memberPosition(descriptor, member);
        const unsigned char* memberDefaults = getDefaultBuffer(memberClass);
        for (std::uint32_t element = 0, count = fixedCount(member); element < count; ++element) {
            // Elements are spaced by their size in the layout, while the bytes copied are limited
            // to what the member's class really has.
            copyClipped(defaults, size, position + std::int64_t{element} * elementSize, memberDefaults,
                        std::min(elementSize, memberClass->m_size));
        }
    }
}

// Like the two getters below, this makes sure the class is initialised first, then returns the
// class's own buffer, which can be null. It is no copy: changes made through it alter the class.
unsigned char* PClassDescriptor::getDefaultBuffer(PClassDescriptor* descriptor) {
    ensureInitialized(descriptor);
    return descriptor->m_defaultBuffer;
}

unsigned char* PClassDescriptor::getValidationBuffer(PClassDescriptor* descriptor) {
    ensureInitialized(descriptor);
    return descriptor->m_validationBuffer;
}

unsigned char* PClassDescriptor::getWriteMaskBuffer(PClassDescriptor* descriptor) {
    ensureInitialized(descriptor);
    return descriptor->m_writeMaskBuffer;
}

// An instance set explicitly takes precedence and is returned without initialising the class.
// Otherwise the result points into the default buffer itself, so writing through it changes what
// later instances are constructed from; the flag records that such a pointer is out.
void* PClassDescriptor::getDefaultInstance(PClassDescriptor* descriptor) {
    if (descriptor->m_defaultInstance != nullptr) {
        return descriptor->m_defaultInstance;
    }
    ensureInitialized(descriptor);
    if (descriptor->m_defaultBuffer == nullptr) {
        return nullptr;
    }
    descriptor->m_classFlags |= kFlagDefaultInstanceHandedOut;
    return descriptor->basePointerOf(descriptor->m_defaultBuffer);
}

// Fills the gaps between members in count instances lying m_size bytes apart, and leaves the
// members' values alone. A fully covered class succeeds before the pointer is even looked at;
// false means nothing was written.
bool PClassDescriptor::applyDefaults(PClassDescriptor* descriptor, void* basePointer, std::uint32_t count) {
    if (descriptor->hasFlag(kFlagFullyCovered)) {
        return true;
    }
    ensureInitialized(descriptor);
    if (basePointer == nullptr || descriptor->m_defaultBuffer == nullptr || descriptor->m_validationBuffer == nullptr) {
        return false;
    }
    // The buffers begin at the first byte of the object, which need not be where the base pointer
    // points.
    auto* instance = static_cast<unsigned char*>(descriptor->objectStart(basePointer));
    for (std::uint32_t index = 0; index < count; ++index, instance += descriptor->m_size) {
        mergeMasked(instance, descriptor->m_defaultBuffer, descriptor->m_validationBuffer, descriptor->m_size, instance);
    }
    return true;
}

void PClassDescriptor::setDefaultValues(PClassDescriptor* descriptor, const void* image) {
    unsigned char* defaults = descriptor->m_defaultBuffer;
    if (image == nullptr || defaults == nullptr || descriptor->m_validationBuffer == nullptr) {
        return;
    }
    // The masks work the other way round here: member bytes come from the given image, and gaps
    // keep the present defaults. The image must hold m_size bytes. The class is not initialised by
    // this call, so without buffers it does nothing.
    mergeMasked(defaults, defaults, descriptor->m_validationBuffer, descriptor->m_size,
                static_cast<const unsigned char*>(image));
    applyComponentClassField(descriptor);
}

// With a default image, construction is a plain byte copy and no constructor runs. Without one,
// the constructor runs and embedded objects are then set from their own classes. Null is returned
// just when that constructor fails.
void* PClassDescriptor::constructInstanceFromDefault(PClassDescriptor* descriptor, void* basePointer) {
    ensureInitialized(descriptor);
    void* start = descriptor->objectStart(basePointer);
    if (descriptor->m_defaultBuffer != nullptr) {
        std::memcpy(start, descriptor->m_defaultBuffer, descriptor->m_size);
        return basePointer;
    }
    if (!descriptor->constructInstance(start)) {
        return nullptr;
    }
    // Embedded objects take their own class's defaults.
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        for (PClassMember* entry = walk->m_dataMembers.first(); entry != nullptr; entry = walk->m_dataMembers.next(entry)) {
            auto* member = static_cast<PClassDataMember*>(entry);
            PClassDescriptor* memberClass = classOf(member->m_type);
            // What a pointer or a dynamic array refers to is not embedded in the instance, so it
            // is left as constructed.
            if (memberClass == nullptr || member->isPointer() || member->getArrayKind() == PClassDataMemberArray::kKindDynamic) {
                continue;
            }
            const unsigned char* memberDefaults = getDefaultBuffer(memberClass);
            auto* element = static_cast<unsigned char*>(member->addressIn(basePointer));
            for (std::uint32_t index = 0, count = fixedCount(member); index < count; ++index, element += memberClass->m_size) {
                // The constructor has already built this object, and it is destructed before the
                // image replaces its bytes, so that whatever it holds can be released. Members
                // declared by a dynamic class skip this step.
                if (!walk->hasFlag(kFlagDynamic)) {
                    memberClass->destructInstance(memberClass->basePointerOf(element));
                }
                if (memberDefaults != nullptr) {
                    std::memcpy(element, memberDefaults, memberClass->m_size);
                }
            }
        }
    }
    return basePointer;
}

}  // namespace Zizuz
