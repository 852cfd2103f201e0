// The registry of one family of particle values (element types and the
// three operation families): a named-semantic descriptor of a fixed set
// whose values the particle module lists at start-up and takes out again
// at shutdown. Names match byte for byte.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/named_semantic_type.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PParticle {

template <class T>
class PParticleSemanticDescriptor : public PNamedSemanticDescriptorForType<T> {
public:
    using PNamedSemanticDescriptorForType<T>::PNamedSemanticDescriptorForType;

    // 17 without a name, 18 when the name is taken (the value stays out);
    // otherwise the value heads the list.
    static PResult registerSemantic(T* value) { return T::registerValue(value); }
    // A value that is not listed is left alone.
    static void unregisterSemantic(T* value) { T::unregisterValue(value); }
    // The first listed value of exactly that name; null for a null name.
    static T* findSemantic(const char* name) { return T::find(name); }
    // Every listed value, the most recently listed first; 13 without memory,
    // the array unchanged then.
    static PResult getAllSemantics(PArray<T*>& values) {
        return PNamedSemanticDescriptorOf<T>::listValues(values);
    }
};

}  // namespace PParticle
}  // namespace Zizuz
