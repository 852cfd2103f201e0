// The descriptors of the two classes that store classes created at load in
// cluster files, and their passes that complete loaded class and member
// objects.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/class_data_member_dynamic.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/world.h"

namespace Zizuz {
namespace {

template <class T>
T* objectAt(PClassDescriptor* descriptor, void* basePointer) {
    return static_cast<T*>(static_cast<void*>(static_cast<unsigned char*>(basePointer) - descriptor->m_offsetToBase));
}

bool isLoadedObject(PCluster* cluster, const void* address) {
    return cluster->findInstanceList(address) != nullptr;
}

// A loaded class takes the place of a class of the same name that the
// reader created in the same cluster, and its defaults for the bytes its
// members cover.
void replaceCreatedClass(PCluster* cluster, PClassDescriptorDynamic* loaded, PClassDescriptor* other) {
    PClassDescriptor::ensureInitialized(other);
    if (loaded->m_defaultBuffer != nullptr && loaded->m_validationBuffer != nullptr && other->m_defaultBuffer != nullptr) {
        std::uint32_t size = std::min(loaded->m_size, other->m_size);
        for (std::uint32_t index = 0; index < size; ++index) {
            if (loaded->m_validationBuffer[index] == 0x00) {
                loaded->m_defaultBuffer[index] = other->m_defaultBuffer[index];
            }
        }
    }
    PClassDescriptor::applyComponentClassField(loaded);
    cluster->replaceClass(other, loaded);
}

class PDescriptorOfDynamicClasses : public PClassDescriptorWithoutDefaultConstructor<PClassDescriptorDynamic> {
public:
    using PClassDescriptorWithoutDefaultConstructor<PClassDescriptorDynamic>::PClassDescriptorWithoutDefaultConstructor;

    // Completes loaded class objects and registers them in the list's cluster.
    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        PCluster* cluster = list->m_cluster;
        for (std::uint32_t index = 0; index < list->m_count; ++index) {
            void* basePointer = list->getInstance(index);
            if (basePointer == nullptr) {
                continue;
            }
            auto* loaded = objectAt<PClassDescriptorDynamic>(this, basePointer);
            PClassDescriptorDynamic::resetLayout(loaded);
            loaded->m_classId = takeNextClassId();
            PClassDescriptor* other = nullptr;
            for (PClassDescriptor* walk = cluster->m_classes.first(); walk != nullptr && loaded->m_name != nullptr;
                 walk = cluster->m_classes.next(walk)) {
                if (walk != loaded && walk->m_name != nullptr && std::strcmp(walk->m_name, loaded->m_name) == 0) {
                    other = walk;
                    break;
                }
            }
            if (other != nullptr) {
                replaceCreatedClass(cluster, loaded, other);
            }
            // An earlier class of that name created at load gives up the name;
            // a class of the program keeps it.
            PType* named = findType(loaded->m_name);
            PClassDescriptor* namedClass = named != nullptr ? named->asClassDescriptor() : nullptr;
            if (namedClass != nullptr && namedClass->hasFlag(kFlagDynamic)) {
                removeFromTypeTree(namedClass);
            }
            loaded->m_namespace = cluster;
            registerInNamespace(loaded);
        }
        return ZE_RESULT_NO_ERROR;
    }
};

class PDescriptorOfDynamicMembers : public PClassDescriptorWithoutDefaultConstructor<PClassDataMemberDynamic> {
public:
    using PClassDescriptorWithoutDefaultConstructor<PClassDataMemberDynamic>::PClassDescriptorWithoutDefaultConstructor;

    // Completes loaded member objects and adds them to their classes.
    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        for (std::uint32_t index = 0; index < list->m_count; ++index) {
            void* basePointer = list->getInstance(index);
            if (basePointer == nullptr) {
                continue;
            }
            auto* member = objectAt<PClassDataMemberDynamic>(this, basePointer);
            static_cast<PSimpleDoubleListElement<PClassMember>*>(member)->reset();
            member->m_annotations.resetHead();
            member->m_name = PString::textOf(member->m_nameAsString.m_buffer);
            member->m_flags &= ~PClassMember::kFlagOwnsName;
            PClassDescriptor* owner = member->m_classDescriptor;
            if (owner == nullptr || !owner->hasFlag(kFlagDynamic) || member->m_type == nullptr ||
                PClassDataMemberDynamic::isDefaultInstanceName(member->m_name)) {
                continue;
            }
            auto* dynamicOwner = static_cast<PClassDescriptorDynamic*>(owner);
            member->m_offset = static_cast<std::uint32_t>(
                PClassDescriptorDynamic::layoutNextMember(dynamicOwner, member->m_type, member->m_flags, nullptr));
            if (dynamicOwner->PClassDescriptor::addDataMember(member, nullptr) != ZE_RESULT_NO_ERROR) {
                continue;
            }
            ++dynamicOwner->m_memberCount;
            ++dynamicOwner->m_currentMemberCount;
            if (PClassDescriptorDynamic::rebuildBuffers(dynamicOwner, nullptr) != ZE_RESULT_NO_ERROR) {
                dynamicOwner->removeDataMember(member);
                PClassDescriptorDynamic::rebuildBuffers(dynamicOwner, nullptr);
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        return ZE_RESULT_NO_ERROR;
    }
};

// The default image of loaded classes: a class without name, lists or buffers.
bool constructPlaceholderClass(void* objectStart) {
    ::new (objectStart) PClassDescriptorDynamic(PNullLinks{});
    return true;
}

bool constructPlaceholderMember(void* objectStart) {
    ::new (objectStart) PClassDataMemberDynamic(PNullLinks{});
    return true;
}

// A reference to a class created at load is stored as that class object of
// the cluster; any other type by name.
PType* typeOfTypeReference(PClassDataMemberDynamic* holder, void*) {
    PClassDescriptor* referenced = holder->m_type != nullptr ? holder->m_type->asClassDescriptor() : nullptr;
    if (referenced != nullptr && referenced->hasFlag(PClassDescriptor::kFlagDynamic)) {
        return PClassDescriptorDynamic::getStaticClassDescriptor();
    }
    return getPTypeType();
}

void describeDynamicClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_size, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_parent, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_offsetFromParent, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_offsetToBase, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_offsetToBaseInAllocatedBlock, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_currentMemberCount, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_actualSize, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_nameAsString, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_defaultBufferStorage, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_validationBufferStorage, 0);
    ZIZUZ_DATA_MEMBER(PClassDescriptorDynamic, m_writeMaskBufferStorage, 0);
}

void describeDynamicMember(PClassDescriptor* descriptor) {
    static PClassDataMember type(descriptor, getPTypeType(), "m_type", ZIZUZ_OFFSET_OF(PClassDataMemberDynamic, m_type),
                                 PClassMember::kFlagPointer);
    // The hook is given base pointers, which lie at the member's PClassMember part.
    alignas(PClassDataMemberDynamic) unsigned char probe[sizeof(PClassDataMemberDynamic)];
    static PClassDataMemberDynamicType<PClassDataMemberDynamic> typeHook(
        &type, &typeOfTypeReference, -PInternal::offsetOfParentPart<PClassDataMemberDynamic, PClassMember>(probe));
    ZIZUZ_DATA_MEMBER(PClassDataMemberDynamic, m_offset, 0);
    ZIZUZ_DATA_MEMBER(PClassDataMemberDynamic, m_nameAsString, 0);
}

}  // namespace

void PCluster::replaceClass(PClassDescriptor* oldClass, PClassDescriptor* newClass) {
    PCluster* cluster = this;
    for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
         list = cluster->m_instanceLists.next(list)) {
        if (list->m_class == oldClass) {
            if (cluster->m_world != nullptr) {
                cluster->m_world->removeInstanceList(list);
            }
            list->m_class = newClass;
            if (cluster->m_world != nullptr) {
                cluster->m_world->addInstanceList(list);
            }
        }
        if (list->m_class == PClassDataMemberDynamic::getStaticClassDescriptor()) {
            for (std::uint32_t index = 0; index < list->m_count; ++index) {
                void* basePointer = list->getInstance(index);
                if (basePointer == nullptr) {
                    continue;
                }
                auto* member = objectAt<PClassDataMemberDynamic>(list->m_class, basePointer);
                if (member->m_type == oldClass) {
                    member->m_type = newClass;
                }
                if (member->m_classDescriptor == oldClass) {
                    member->m_classDescriptor = newClass;
                }
            }
        }
    }
    for (PClassDescriptor* descriptor = cluster->m_classes.first(); descriptor != nullptr;
         descriptor = cluster->m_classes.next(descriptor)) {
        if (descriptor->m_parent == oldClass) {
            descriptor->m_parent = newClass;
        }
        for (PClassMember* entry = descriptor->m_dataMembers.first(); entry != nullptr;
             entry = descriptor->m_dataMembers.next(entry)) {
            auto* member = static_cast<PClassDataMember*>(entry);
            if (member->m_type == oldClass) {
                member->m_type = newClass;
            }
        }
    }
    if (isLoadedObject(cluster, oldClass)) {
        // A class object of one of the cluster's lists stays with its list, out of the namespace.
        static_cast<PSimpleDoubleListElement<PClassDescriptor>*>(oldClass)->unlink();
    } else {
        delete oldClass;
    }
}

PClassDescriptor* PClassDescriptorDynamic::getStaticClassDescriptor() {
    static PStaticClassRegistration<PDescriptorOfDynamicClasses, PClassDescriptorDynamic, PClassDescriptor>
        registration("PClassDescriptorDynamic", &describeDynamicClass, &constructPlaceholderClass);
    return &registration.m_descriptor;
}

PClassDescriptor* PClassDataMemberDynamic::getStaticClassDescriptor() {
    static PStaticClassRegistration<PDescriptorOfDynamicMembers, PClassDataMemberDynamic, PClassMember> registration(
        "PClassDataMemberDynamic", &describeDynamicMember, &constructPlaceholderMember);
    return &registration.m_descriptor;
}

}  // namespace Zizuz
