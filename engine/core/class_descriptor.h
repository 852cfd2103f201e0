// The run-time description of one reflected class: name and namespace, size,
// parent, data members, script-callable methods, default images and the
// operations that construct, destroy and byte-swap its instances.
#pragma once

#include <cstdint>

#include "engine/core/annotation.h"
#include "engine/core/class_member.h"
#include "engine/core/list_element.h"
#include "engine/core/result.h"
#include "engine/core/type.h"

namespace Zizuz {

class PClassDataMember;
class PClassLayoutInterface;
class PIChildClassVisitor;
class PInstanceList;
class PNamespace;

class PClassDescriptor : public PType, public PSimpleDoubleListElement<PClassDescriptor>, public PAnnotatable {
public:
    static constexpr std::uint32_t kFlagDynamic = 0x1;
    static constexpr std::uint32_t kFlagAbstract = 0x2;
    static constexpr std::uint32_t kFlagHeader = 0x4;
    static constexpr std::uint32_t kFlagNoDefaultConstructor = 0x8;
    static constexpr std::uint32_t kFlagPackedChildren = 0x10;
    static constexpr std::uint32_t kFlagNoVirtualTable = 0x20;
    static constexpr std::uint32_t kFlagHasSharrayMember = 0x8000000;
    static constexpr std::uint32_t kFlagFullyCovered = 0x10000000;
    static constexpr std::uint32_t kFlagDefaultInstanceHandedOut = 0x20000000;
    static constexpr std::uint32_t kFlagRegistered = 0x40000000;
    static constexpr std::uint32_t kFlagDefaultBufferBuilt = 0x80000000;

    // The name is not copied. The class id comes from the class counter.
    PClassDescriptor(PNamespace* nameSpace, const char* name, std::uint32_t size, std::uint32_t alignment,
                     PClassDescriptor* parent, std::int32_t offsetFromParent);
    PClassDescriptor(PNamespace* nameSpace, const char* name, std::uint32_t size, std::uint32_t alignment);
    // Gives the class id back when it is the last one handed out, leaves the
    // namespace (and a cluster namespace it leaves empty leaves the global
    // one), frees the method entries that own themselves and unlinks the rest.
    ~PClassDescriptor() override;

    PClassDescriptor* asClassDescriptor() override { return this; }

    // 5 when the member lies outside the class, 21 without a name, 18 when
    // the class or an ancestor has a member of that name.
    virtual PResult addDataMember(PClassDataMember* member, PClassLayoutInterface* layout);
    virtual void removeDataMember(PClassDataMember* member);
    // Default-constructs an instance at its first byte; false when the class cannot.
    virtual bool constructInstance(void* objectStart);
    // Runs the destructor of the instance at basePointer without freeing it.
    virtual bool destructInstance(void* basePointer);
    // Completes the class once: type tree, members, methods, namespace.
    virtual void initializeClass();
    // Pushes the objects of the named class that object holds; -1 when the
    // class offers no such lookup.
    virtual std::int32_t getObjectsOfClass(void* object, lua_State* context, const char* className);
    // The pass run over each instance list of the class after a cluster loads.
    virtual PResult fixupInstances(PInstanceList* list, PClassDescriptor* importClass, PClassDescriptor* referenceClass);
    // Presents the nested objects of a header class's payload.
    virtual void visitChildClasses(void* basePointer, PIChildClassVisitor* visitor);
    // Tells a header object read from a file how many payload bytes lie
    // behind it, before anything visits its payload: what it says of its
    // payload must not reach past them. Nothing for other classes.
    virtual void limitPayload(void* /*basePointer*/, std::uint64_t /*payloadBytes*/) {}

    // Registration and structure.
    static void registerInNamespace(PClassDescriptor* descriptor);
    static void computeOffsetsToBase(PClassDescriptor* descriptor);
    // Registers the class when needed and builds its default images once.
    static void ensureInitialized(PClassDescriptor* descriptor);
    bool isTypeOf(PClassDescriptor* other);
    static bool derivesFrom(const PClassDescriptor* descriptor, const PClassDescriptor* ancestor);
    // Pre-order numbering of the global namespace's classes; 13 without memory.
    static PResult assignHierarchyIndices();
    static std::uint32_t getClassCounter();
    // Hands out the next class id.
    static std::uint32_t takeNextClassId();
    static std::uint32_t getIndexedClassCount();
    // The data member of that exact name in the class or an ancestor, or null.
    static PClassDataMember* findDataMember(PClassDescriptor* descriptor, const char* name);
    static void setDefaultInstanceData(PClassDescriptor* descriptor, void* buffer);
    static void setDefaultMaskData(PClassDescriptor* descriptor, void* buffer);
    static void setInstanceBuffer3(PClassDescriptor* descriptor, void* buffer);
    static void setExtraSizePerInstance(PClassDescriptor* descriptor, std::uint32_t size, std::uint32_t alignment);
    // The class's number of ancestors.
    static std::int32_t getDepth(const PClassDescriptor* descriptor);

    // Default images and masks (instance_defaults.cpp).
    static void buildDefaultBuffer(PClassDescriptor* descriptor, PClassLayoutInterface* layout);
    // False when two data members overlap.
    static bool buildMasks(PClassDescriptor* descriptor, PClassLayoutInterface* layout);
    static void buildDefaultFromParts(PClassDescriptor* descriptor, PClassLayoutInterface* layout);
    static unsigned char* getDefaultBuffer(PClassDescriptor* descriptor);
    static unsigned char* getValidationBuffer(PClassDescriptor* descriptor);
    static unsigned char* getWriteMaskBuffer(PClassDescriptor* descriptor);
    static void* getDefaultInstance(PClassDescriptor* descriptor);
    // Fills the bytes no member covers in count instances laid out m_size apart.
    static bool applyDefaults(PClassDescriptor* descriptor, void* basePointer, std::uint32_t count);
    // Takes the member-covered bytes of an image of one instance as the defaults.
    static void setDefaultValues(PClassDescriptor* descriptor, const void* image);
    static void* constructInstanceFromDefault(PClassDescriptor* descriptor, void* basePointer);
    // Copy and byte swap member by member (instance_copy.cpp).
    static void copyInstance(PClassDescriptor* descriptor, void* destination, void* source);
    static void endianSwapInstance(PClassDescriptor* descriptor, void* basePointer, bool direction);

    // The component class, whose default instances name their own class in a
    // field; set by the module that owns that class.
    static void setComponentClass(PClassDescriptor* componentClass, std::uint32_t classFieldOffset);
    // Writes the class into the component class field of its default instance
    // when it derives from the component class.
    static void applyComponentClassField(PClassDescriptor* descriptor);
    // The same for count instances laid out m_size apart, whose field a
    // loaded file may have set to another class: a component is always of
    // its own class.
    static void applyComponentClassField(PClassDescriptor* descriptor, void* firstObject, std::uint32_t count);

    // The descriptor of PClassDescriptor itself ("PClassDescriptor").
    static PClassDescriptor* getStaticClassDescriptor();
    // Callbacks of the "PClassDescriptor" type.
    static PResult getClassReferenceName(PType* referenced, const char** name, std::uint32_t* length);
    static PResult resolveClassReferenceName(PType** referenced, const char* name);

    void* objectStart(void* basePointer) const {
        return static_cast<unsigned char*>(basePointer) - m_offsetToBaseInAllocatedBlock;
    }
    void* basePointerOf(void* objectStart) const {
        return static_cast<unsigned char*>(objectStart) + m_offsetToBaseInAllocatedBlock;
    }
    bool hasFlag(std::uint32_t flag) const { return (m_classFlags & flag) != 0; }

    PNamespace* m_namespace;
    PClassDescriptor* m_parent;
    PSimpleDoubleList<PClassMember> m_dataMembers;
    PSimpleDoubleList<PClassMember> m_methods;
    PSimpleDoubleList<PClassMember> m_functions;
    PSimpleDoubleList<PClassMember> m_staticData;
    unsigned char* m_defaultBuffer = nullptr;
    unsigned char* m_validationBuffer = nullptr;
    unsigned char* m_writeMaskBuffer = nullptr;
    void* m_defaultInstance = nullptr;
    std::uint32_t m_extraSizePerInstance = 0;
    std::uint32_t m_extraAlignment = 0;
    std::uint32_t m_classId;
    std::int32_t m_hierarchyIndex = -1;
    std::int32_t m_offsetFromParent;
    std::int32_t m_offsetToBase = 0;
    std::int32_t m_offsetToBaseInAllocatedBlock = 0;
    std::uint32_t m_classFlags = 0;

protected:
    // The state of a descriptor inside a default image: null links, no
    // class id, nothing that points into the buffer it is built in.
    explicit PClassDescriptor(PNullLinks);
};

// The descriptor of PBase ("PBase"), the root of every class chain.
PClassDescriptor* getPBaseClassDescriptor();

}  // namespace Zizuz
