// Class descriptor records: construction and teardown, registration in a
// namespace, offsets to the base, lookups and the default operations.
#include "engine/core/class_descriptor.h"

#include <cstring>
#include <initializer_list>

#include "engine/core/class_data_member.h"
#include "engine/core/log.h"
#include "engine/core/namespace.h"

namespace Zizuz {
namespace {

// The next class id; constant-initialized, so descriptors built during static
// construction in any order find it ready.
std::uint32_t g_classCounter = 0;

// Stays null until setComponentClass is called; until then applyComponentClassField does nothing.
PClassDescriptor* g_componentClass = nullptr;
// Counted from the start of the component class's own part of an object, not from the base
// pointer.
std::uint32_t g_componentClassFieldOffset = 0;

}  // namespace

// Takes the next class id, so ids follow the order of construction. The offsets to the base are
// not worked out here but in computeOffsetsToBase.
PClassDescriptor::PClassDescriptor(PNamespace* nameSpace, const char* name, std::uint32_t size,
                                   std::uint32_t alignment, PClassDescriptor* parent, std::int32_t offsetFromParent)
    : PType(name, size, alignment),
      m_namespace(nameSpace),
      m_parent(parent),
      m_classId(g_classCounter++),
      m_offsetFromParent(offsetFromParent) {}

PClassDescriptor::PClassDescriptor(PNamespace* nameSpace, const char* name, std::uint32_t size,
                                   std::uint32_t alignment)
    : PClassDescriptor(nameSpace, name, size, alignment, nullptr, 0) {}

// Takes no id from the counter and leaves the lists with null links.
PClassDescriptor::PClassDescriptor(PNullLinks)
    : PType(nullptr, 0, 1),
      PSimpleDoubleListElement<PClassDescriptor>(PNullLinks{}),
      PAnnotatable(PNullLinks{}),
      m_namespace(nullptr),
      m_parent(nullptr),
      m_dataMembers(PNullLinks{}),
      m_methods(PNullLinks{}),
      m_functions(PNullLinks{}),
      m_staticData(PNullLinks{}),
      m_classId(0xFFFFFFFFu),
      m_offsetFromParent(0) {}

PClassDescriptor::~PClassDescriptor() {
    // Only the newest id is given back. With the counter at 8, destroying class 7 lowers it to 7,
    // while destroying class 5 changes nothing, since 6 and 7 may still be in use.
    if (m_classId + 1 == g_classCounter) {
        --g_classCounter;
    }
    // Read before the unlink, which would otherwise hide whether this class was the one that
    // emptied the namespace.
    bool wasLinked = PSimpleDoubleListElement<PClassDescriptor>::isLinked();
    PSimpleDoubleListElement<PClassDescriptor>::unlink();
    // Undoes what registration does for a first class: a namespace left without classes drops out
    // of its list. The global namespace is the root and stays.
    if (wasLinked && m_namespace != nullptr && m_namespace != PNamespace::GetGlobalNamespace() &&
        m_namespace->m_classes.isEmpty()) {
        static_cast<PSimpleDoubleListElement<PNamespace>*>(m_namespace)->unlink();
    }
    for (PSimpleDoubleList<PClassMember>* list : {&m_methods, &m_functions}) {
        for (PClassMember* entry = list->first(); entry != nullptr;) {
            // Fetched before the delete, after which the entry's links can no longer be read.
            PClassMember* next = list->next(entry);
            // The owned-name flag decides which records are deleted here. Others are only dropped
            // from the lists by the clears below, so their storage must belong to someone else.
            if ((entry->m_flags & PClassMember::kFlagOwnsName) != 0) {
                delete static_cast<PClassMethod*>(entry);
            }
            entry = next;
        }
    }
    m_dataMembers.clear();
    m_methods.clear();
    m_functions.clear();
    m_staticData.clear();
    clearAnnotations(this);
}

// Checks in order that the member fits the class, has a name and that the name is free; the member
// is linked only when all three hold. A refused member stays unlinked, which its destructor relies
// on.
PResult PClassDescriptor::addDataMember(PClassDataMember* member, PClassLayoutInterface* layout) {
    // The end is summed in 64 bits so that a huge offset cannot wrap round and pass. With both
    // base offsets 0, a member of 8 bytes at offset 16 ends at 24: a class of 24 bytes takes it,
    // one of 20 refuses it.
    std::int64_t end = std::int64_t{member->m_offset} + m_offsetToBaseInAllocatedBlock +
                       PClassDataMember::getSize(member, layout) - m_offsetToBase;
    if (std::int64_t{m_size} < end) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (member->m_name == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The search covers the parents too, so a class cannot reuse the name of an inherited member.
    if (findDataMember(this, member->m_name) != nullptr) {
        return ZE_RESULT_NAME_EXISTS;
    }
    m_dataMembers.pushBack(member);
    return ZE_RESULT_NO_ERROR;
}

void PClassDescriptor::removeDataMember(PClassDataMember* member) {
    member->unlink();
}

// The default builds nothing and says so with false; classes whose instances can be constructed
// override it.
bool PClassDescriptor::constructInstance(void*) {
    return false;
}

bool PClassDescriptor::destructInstance(void*) {
    return false;
}

void PClassDescriptor::initializeClass() {}

std::int32_t PClassDescriptor::getObjectsOfClass(void*, lua_State*, const char*) {
    return -1;
}

PResult PClassDescriptor::fixupInstances(PInstanceList*, PClassDescriptor*, PClassDescriptor*) {
    return ZE_RESULT_NO_ERROR;
}

void PClassDescriptor::visitChildClasses(void*, PIChildClassVisitor*) {}

// Lists the class in its namespace unless the name is taken or it is already listed. The
// registered flag is set in each of these cases, and a dynamic class also enters the type tree
// again. A class without a namespace returns untouched.
void PClassDescriptor::registerInNamespace(PClassDescriptor* descriptor) {
    PNamespace* nameSpace = descriptor->m_namespace;
    if (nameSpace == nullptr) {
        return;
    }
    PClassDescriptor* found = PNamespace::getClassDescriptor(nameSpace, descriptor->m_name);
    if (found != nullptr && found != descriptor) {
        logPrintf(1, "A class descriptor with the name \"%s\" already exists in this namespace\n", descriptor->m_name);
    } else if (found == nullptr && !descriptor->hasFlag(kFlagRegistered)) {
        // Offsets are computed here only once the namespace is initializing or initialized; in an
        // earlier state they are left alone.
        if (nameSpace->m_state == PNamespace::kStateInitializing) {
            computeOffsetsToBase(descriptor);
        } else if (nameSpace->m_state == PNamespace::kStateInitialized) {
            logPrintf(1, "Adding class '%s' to namespace after initialization\n", descriptor->m_name);
            computeOffsetsToBase(descriptor);
        }
        // Noted before linking, so that the check below can tell whether this class was the
        // namespace's first.
        bool wasEmpty = nameSpace->m_classes.isEmpty();
        // Behind a parent of the same namespace, even one not listed yet: the
        // class then waits in the parent's ring and comes in with it.
        PClassDescriptor* parent = descriptor->m_parent;
        if (parent != nullptr && parent->m_namespace == nameSpace) {
            descriptor->linkBehind(parent);
        } else {
            nameSpace->m_classes.pushFront(descriptor);
        }
        // The list can still be empty here when the class was linked behind a parent that is not
        // listed itself. The namespace is then not attached to the global one yet.
        if (wasEmpty && nameSpace != PNamespace::GetGlobalNamespace() && !nameSpace->m_classes.isEmpty()) {
            PNamespace* global = PNamespace::GetGlobalNamespace();
            static_cast<PSimpleDoubleListElement<PNamespace>*>(nameSpace)->unlink();
            global->m_children.pushFront(nameSpace);
        }
    }
    descriptor->m_classFlags |= kFlagRegistered;
    if (descriptor->hasFlag(kFlagDynamic)) {
        // A loaded class carries the tree links of the image it was filled
        // from; a class already in the tree leaves it first.
        if (descriptor->isInTypeTree()) {
            removeFromTypeTree(descriptor);
        }
        // The links, hash and key may be copies from the image, so they are reset before the
        // insertion instead of being taken as this class's own.
        descriptor->detach();
        descriptor->m_hash = 0;
        descriptor->m_key = nullptr;
        insertIntoTypeTree(descriptor);
    }
}

// Adds up the offsets from the class to the root, once with their signs and once counting only the
// positive ones. For steps of 8 and -16 below a root with offset 0, m_offsetToBase becomes -8 and
// m_offsetToBaseInAllocatedBlock 8. The root's own offset is left out of the signed sum.
void PClassDescriptor::computeOffsetsToBase(PClassDescriptor* descriptor) {
    PClassDescriptor* root = getPBaseClassDescriptor();
    std::int32_t toBase = 0;
    std::int32_t inBlock = 0;
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        if (walk != root) {
            toBase += walk->m_offsetFromParent;
        }
        if (walk->m_offsetFromParent > 0) {
            inBlock += walk->m_offsetFromParent;
        }
        if (walk == root) {
            break;
        }
    }
    descriptor->m_offsetToBase = toBase;
    descriptor->m_offsetToBaseInAllocatedBlock = inBlock;
}

void PClassDescriptor::ensureInitialized(PClassDescriptor* descriptor) {
    // Makes repeated calls cheap: once the default buffer is built, neither it nor the masks are
    // built again.
    if (descriptor->hasFlag(kFlagDefaultBufferBuilt)) {
        return;
    }
    if (!descriptor->hasFlag(kFlagRegistered)) {
        descriptor->initializeClass();
    }
    buildDefaultBuffer(descriptor, nullptr);
    buildMasks(descriptor, nullptr);
}

bool PClassDescriptor::isTypeOf(PClassDescriptor* other) {
    return derivesFrom(this, other);
}

// A class counts as derived from itself. A null ancestor is never matched, because the walk stops
// before comparing null.
bool PClassDescriptor::derivesFrom(const PClassDescriptor* descriptor, const PClassDescriptor* ancestor) {
    for (const PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        if (walk == ancestor) {
            return true;
        }
    }
    return false;
}

// Counts the parents: 0 for a class without one, 2 for a class with a parent and a grandparent.
std::int32_t PClassDescriptor::getDepth(const PClassDescriptor* descriptor) {
    std::int32_t depth = 0;
    for (const PClassDescriptor* walk = descriptor->m_parent; walk != nullptr; walk = walk->m_parent) {
        ++depth;
    }
    return depth;
}

std::uint32_t PClassDescriptor::getClassCounter() {
    return g_classCounter;
}

// Reserves an id without building a descriptor. The destructor lowers the counter only for the id
// just below it, so an id reserved here keeps older classes from giving theirs back.
std::uint32_t PClassDescriptor::takeNextClassId() {
    return g_classCounter++;
}

// Searches the class itself before its parents and returns the first match by exact,
// case-sensitive name. Members without a name are passed over.
PClassDataMember* PClassDescriptor::findDataMember(PClassDescriptor* descriptor, const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        for (PClassMember* member = walk->m_dataMembers.first(); member != nullptr;
             member = walk->m_dataMembers.next(member)) {
            if (member->m_name != nullptr && std::strcmp(member->m_name, name) == 0) {
                return static_cast<PClassDataMember*>(member);
            }
        }
    }
    return nullptr;
}

// Stores the address without copying, so the buffer has to stay valid as long as the descriptor
// uses it. The two setters below work the same way.
void PClassDescriptor::setDefaultInstanceData(PClassDescriptor* descriptor, void* buffer) {
    descriptor->m_defaultBuffer = static_cast<unsigned char*>(buffer);
}

// Sets the validation buffer only; the write mask has its own setter, setInstanceBuffer3.
void PClassDescriptor::setDefaultMaskData(PClassDescriptor* descriptor, void* buffer) {
    descriptor->m_validationBuffer = static_cast<unsigned char*>(buffer);
}

void PClassDescriptor::setInstanceBuffer3(PClassDescriptor* descriptor, void* buffer) {
    descriptor->m_writeMaskBuffer = static_cast<unsigned char*>(buffer);
}

void PClassDescriptor::setExtraSizePerInstance(PClassDescriptor* descriptor, std::uint32_t size,
                                               std::uint32_t alignment) {
    descriptor->m_extraSizePerInstance = size;
    descriptor->m_extraAlignment = alignment;
}

void PClassDescriptor::setComponentClass(PClassDescriptor* componentClass, std::uint32_t classFieldOffset) {
    g_componentClass = componentClass;
    g_componentClassFieldOffset = classFieldOffset;
}

void PClassDescriptor::applyComponentClassField(PClassDescriptor* descriptor) {
    applyComponentClassField(descriptor, descriptor->m_defaultBuffer, 1);
}

// Writes the descriptor's address into the class field of count objects lying one after another,
// m_size bytes apart. It does nothing when no component class is set, the class does not derive
// from it, or the class is too small: with the field at offset 16 and 8-byte pointers, m_size must
// be at least 24.
void PClassDescriptor::applyComponentClassField(PClassDescriptor* descriptor, void* firstObject,
                                                std::uint32_t count) {
    if (g_componentClass == nullptr || firstObject == nullptr || !derivesFrom(descriptor, g_componentClass) ||
        descriptor->m_size < g_componentClassFieldOffset + sizeof(PClassDescriptor*)) {
        return;
    }
    auto* object = static_cast<unsigned char*>(firstObject);
    for (std::uint32_t i = 0; i < count; ++i, object += descriptor->m_size) {
        // Goes from the object to its base pointer, then back to the start of the component part,
        // from which the field's offset counts. This finds the field even where the derived class
        // begins at another address than the component class.
        unsigned char* field = static_cast<unsigned char*>(descriptor->basePointerOf(object)) -
                               g_componentClass->m_offsetToBase + g_componentClassFieldOffset;
        // Copies the pointer itself, not the descriptor, so each object names its actual class and
        // not the component class.
        std::memcpy(field, &descriptor, sizeof(descriptor));
    }
}

// On failure name and length are left unwritten, so callers must look at the result first. The
// length includes the terminating zero, 4 for a name of three characters, and is 0 for a null
// name.
PResult PClassDescriptor::getClassReferenceName(PType* referenced, const char** name, std::uint32_t* length) {
    PClassDescriptor* descriptor = referenced != nullptr ? referenced->asClassDescriptor() : nullptr;
    if (descriptor == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // Classes created at load are refused here, before their name is handed out.
    if (descriptor->hasFlag(kFlagDynamic)) {
        return ZE_RESULT_WRONG_TYPE;
    }
    *name = descriptor->m_name;
    *length = descriptor->m_name != nullptr ? static_cast<std::uint32_t>(std::strlen(descriptor->m_name)) + 1 : 0;
    return ZE_RESULT_NO_ERROR;
}

PResult PClassDescriptor::resolveClassReferenceName(PType** referenced, const char* name) {
    return resolveTypeReferenceName(referenced, name);
}

}  // namespace Zizuz
