// The clone-or-share decision of hierarchy cloning: a callback asked per
// object (true: clone it, false: share the source's).
#pragma once

#include "engine/core/typed_object.h"

namespace Zizuz {
namespace PCloning {

struct PClonePredicate {
    using Plain = bool (*)(const PTypedObject& object);
    using WithUserValue = bool (*)(const PTypedObject& object, void* userValue);

    bool isEmpty() const { return m_plain == nullptr && m_withUserValue == nullptr; }
    // The plain callback when set, else the one with the user value, else false.
    bool ask(const PTypedObject& object) const;
    // Asks about a class alone (no object).
    bool askClass(PClassDescriptor* objectClass) const { return ask(PTypedObject(nullptr, objectClass)); }

    Plain m_plain = nullptr;
    WithUserValue m_withUserValue = nullptr;
    void* m_userValue = nullptr;
};

// Materials are cloned when their effect variant samples a lightmap
// ("LightmapSampler"); a material set when one of its materials is, or when it
// is no registered asset; anything else when there is no object or it is no
// registered asset.
bool defaultClonePredicate(const PTypedObject& object);
// An empty predicate becomes the default one (written into it).
void useDefaultWhenEmpty(PClonePredicate& predicate);
// Wraps predicate so that occluder instances are always shared; the wrapper
// refers to predicate, which must outlive it.
PClonePredicate noOccluderPredicate(const PClonePredicate& predicate);

}  // namespace PCloning
}  // namespace Zizuz
