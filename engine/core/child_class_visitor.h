// Visitors of the nested objects in the payload of a header class, and the
// visitor that destroys them with their header.
#pragma once

#include <cstdint>

namespace Zizuz {

class PClassLayoutInterface;
class PType;

// A second layout's copy of an array member: its elements, their count and
// type, and the byte size of the object in that layout.
struct PSecondLayoutArray {
    const void* m_elements = nullptr;
    std::uint32_t m_count = 0;
    PType* m_elementType = nullptr;
    std::uint32_t m_objectSize = 0;
};

class PIChildClassVisitor {
public:
    // The elements are not objects of their own to destroy.
    static constexpr std::uint32_t kVisitFlagNotOwned = 0x2;

    explicit PIChildClassVisitor(PClassLayoutInterface* layout) : m_layout(layout) {}
    virtual ~PIChildClassVisitor();
    PIChildClassVisitor(const PIChildClassVisitor&) = delete;
    PIChildClassVisitor& operator=(const PIChildClassVisitor&) = delete;

    // One array of nested children, count elements of type from first.
    virtual void visit(void* first, std::uint32_t count, PType* type, std::uint32_t flags) = 0;
    // The same with a further argument, which every visitor here ignores.
    virtual void visitWithContext(void* first, std::uint32_t count, PType* type, std::uint32_t flags, void* context);
    // Asked by a payload function before it presents anything; true makes it present nothing.
    virtual bool query();
    // A visitor that converts towards a second layout gives that layout's
    // copy of the named array member of the object; false when it converts
    // to no second layout.
    virtual bool getSecondLayoutArray(void* basePointer, const char* memberName, PSecondLayoutArray* array);

    PClassLayoutInterface* m_layout;
};

namespace PInternal {

// Destroys every nested object of class type that the payload owns.
class PDeleteChildrenVisitor : public PIChildClassVisitor {
public:
    PDeleteChildrenVisitor();
    void visit(void* first, std::uint32_t count, PType* type, std::uint32_t flags) override;
    bool query() override { return false; }
};

}  // namespace PInternal

}  // namespace Zizuz
