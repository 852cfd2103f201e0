// Locators and their shape types.
#include "engine/scene/locator.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PGameplay {
namespace {

// Built and listed together, in this order; a name listed before stays with
// the value listed first.
struct PLocatorShapes {
    // Members are built in the order they are declared, and each one lists itself while it is
    // built, so moving one of these lines also changes the order of the list.
    PLocatorShapeType m_cross{"Cross", PSelfListing{}};
    PLocatorShapeType m_cube{"Cube", PSelfListing{}};
    PLocatorShapeType m_plane{"Plane", PSelfListing{}};
};

// The first call builds all three shapes at once, so asking for one lists the others too. Later
// calls return the same objects, whose addresses stay valid until exit.
PLocatorShapes& shapes() {
    static PLocatorShapes values;
    return values;
}

}  // namespace

PLocatorShapeType* getCrossLocatorShape() {
    return &shapes().m_cross;
}

PLocatorShapeType* getCubeLocatorShape() {
    return &shapes().m_cube;
}

PLocatorShapeType* getPlaneLocatorShape() {
    return &shapes().m_plane;
}

PNamedSemanticDescriptor* getLocatorShapeTypeDescriptor() {
    // The values are built before the descriptor, so a lookup by name finds them even if no shape
    // getter has run, and at exit they are destroyed after it.
    shapes();
    static PNamedSemanticDescriptorForType<PLocatorShapeType> descriptor("PLocatorShapeType");
    return &descriptor;
}

void initializeLocatorShapeTypes() {
    PNamedSemanticDescriptor* descriptor = getLocatorShapeTypeDescriptor();
    // Without this test a second start-up call would insert the same descriptor again.
    if (!descriptor->isInTypeTree()) {
        PType::insertIntoTypeTree(descriptor);
    }
}

PLocator::PLocator() : m_shapeType(getCrossLocatorShape()) {}

PLocator::~PLocator() {
    // Only the name text is freed. The world matrix and the shape are plain pointers that the
    // locator does not own.
    PString::release(m_name.m_buffer);
}

PResult PLocator::setName(const char* name) {
    return PString::assign(m_name.m_buffer, name);
}

ZIZUZ_DEFINE_CLASS(PLocator, PClassDescriptorConcrete, PBase, "PLocator")
void PLocator::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PLocator, m_localToWorldMatrix, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PLocator, m_name, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PLocator, m_shapeType, PClassMember::kFlagReadOnly);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PLocator::getLocalToWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setLocalToWorldMatrix", &PLocator::setLocalToWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getName", &PLocator::getName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setName", &PLocator::setName);
}

}  // namespace PGameplay
}  // namespace Zizuz
