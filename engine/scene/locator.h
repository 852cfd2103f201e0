// Locators: named markers placed in a scene at a world transform, each with a
// shape type from the named semantic "PLocatorShapeType".
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/named_semantic.h"
#include "engine/core/result.h"
#include "engine/core/named_semantic_type.h"

namespace Zizuz {

class PWorldMatrix;

namespace PGameplay {

class PLocatorShapeType : public PNamedSemantic<PLocatorShapeType> {
public:
    PLocatorShapeType(const char* name, PSelfListing listing) : PNamedSemantic(name, listing) {}
};

// The values, listed on first use in the order "Cross", "Cube", "Plane" (so
// the list runs "Plane", "Cube", "Cross").
PLocatorShapeType* getCrossLocatorShape();
PLocatorShapeType* getCubeLocatorShape();
PLocatorShapeType* getPlaneLocatorShape();
// The static-set descriptor "PLocatorShapeType".
PNamedSemanticDescriptor* getLocatorShapeTypeDescriptor();
// Puts the descriptor into the type tree (the gameplay module's start-up);
// running it again changes nothing.
void initializeLocatorShapeTypes();

class PLocator : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // No world matrix, no name, the shape "Cross".
    PLocator();
    // Frees an owned name.
    ~PLocator();
    PLocator(const PLocator&) = delete;
    PLocator& operator=(const PLocator&) = delete;

    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }
    void setLocalToWorldMatrix(PWorldMatrix* worldMatrix) { m_localToWorldMatrix = worldMatrix; }
    // Null when the locator has no name.
    const char* getName() const { return m_name.c_str(); }
    // An owned copy of the text; null clears the name. 13 when the copy
    // cannot be made, the old name kept.
    PResult setName(const char* name);

    PWorldMatrix* m_localToWorldMatrix = nullptr;
    PString m_name;
    PLocatorShapeType* m_shapeType;
};

}  // namespace PGameplay
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PGameplay::PLocatorShapeType, PGameplay::getLocatorShapeTypeDescriptor)
