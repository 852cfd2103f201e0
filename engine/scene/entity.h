// Entities: a world transform to follow and a list of components; and the
// process-wide registry that finds the entity following a world matrix.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/red_black_tree.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PComponent;
class PWorldMatrix;

class PEntity : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The entity's entry in the world-matrix registry, keyed by the matrix's address.
    struct PRegistryEntry : PRedBlackTreeNode {
        PWorldMatrix* m_key;
        PEntity* m_value;
    };

    // No components, no world matrix, and an all-zero registry entry.
    PEntity();
    // Detaches every component (they are not destroyed) and leaves the registry.
    ~PEntity();

    // The first component of that class or a derived one, typed with its own
    // class; (null, the class) when there is none.
    PTypedObject getComponent(const PClassDescriptor& type);
    PWorldMatrix* getWorldMatrix() const { return m_worldMatrix; }
    // Follows the matrix (null allowed). The entity is findable by it unless
    // another entity was registered under it first.
    void setWorldMatrix(PWorldMatrix* worldMatrix);
    // 0 when added (or already this entity's); 18 when the class is no
    // component or is on one line of descent with a component of the entity.
    // A component of another entity moves here.
    PResult addComponent(PComponent& component);
    // 5 when the component names another entity.
    PResult removeComponent(PComponent& component);

    static PEntity* FindEntityForWorldMatrix(PWorldMatrix* worldMatrix);
    // A world matrix directly, or the world matrix an object's
    // "getLocalToWorldMatrix" method answers.
    static PEntity* FindEntityForObject(PTypedObject object);
    // The world matrix an object sits at: the object itself when it is a
    // world matrix, else what its class's "getLocalToWorldMatrix" method
    // answers. False when the object is null or has no such method giving a
    // world matrix; a method that answers null gives true and null.
    static bool findLocalToWorldMatrix(PTypedObject object, PWorldMatrix** worldMatrix);

    // Registers the entity under its world matrix when it is not in the
    // registry yet (the pass after a cluster load).
    void registerLoaded();
    bool isRegistered() const;

    PComponent* m_firstComponent = nullptr;
    PWorldMatrix* m_worldMatrix = nullptr;
    PRegistryEntry m_registryEntry;

private:
    void insertIntoRegistry();
};

}  // namespace Zizuz
