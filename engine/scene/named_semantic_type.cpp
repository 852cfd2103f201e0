// The named-semantic descriptor base, its list and the shared resolver.
#include "engine/scene/named_semantic_type.h"

namespace Zizuz {

PNamedSemanticDescriptor::PNamedSemanticDescriptor(const char* name, std::uint32_t valueSize,
                                                   std::uint32_t valueAlignment, GetReferenceName getter,
                                                   ResolveReferenceName resolver)
    : PType(name, valueSize, valueAlignment) {
    setReferenceCallbacks(this, getter, resolver);
    // New descriptors go to the front, so the list runs from the newest to the oldest.
    getDescriptorList().pushFront(this);
}

PNamedSemanticDescriptor::~PNamedSemanticDescriptor() {
    // Takes the descriptor out of the shared list, which would otherwise keep a pointer to a
    // destroyed object.
    PSimpleDoubleListElement<PNamedSemanticDescriptor>::unlink();
}

PSimpleDoubleList<PNamedSemanticDescriptor>& PNamedSemanticDescriptor::getDescriptorList() {
    // Built before the first descriptor, so it outlives them all at exit.
    static PSimpleDoubleList<PNamedSemanticDescriptor> list;
    return list;
}

// The output is written in every case: a missing descriptor or an unknown name leaves null there
// along with the error, so an old value never survives a failed lookup.
PResult resolveNamedValue(PNamedSemanticDescriptor* descriptor, PType** value, const char* name) {
    void* found = descriptor != nullptr ? descriptor->findValue(name) : nullptr;
    *value = static_cast<PType*>(found);
    return found != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
}

// Only the letters A to Z are folded, whatever the locale; other bytes must match exactly. Neither
// text may be null. "Cube" equals "cUBE", but "Cube" and "Cub" differ at the fourth byte, 'e'
// against the terminator.
bool namesEqualIgnoringCase(const char* a, const char* b) {
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c; };
    for (;; ++a, ++b) {
        unsigned char left = fold(static_cast<unsigned char>(*a));
        if (left != fold(static_cast<unsigned char>(*b))) {
            return false;
        }
        // Both bytes are equal here, so one test finds the end of both texts.
        if (left == '\0') {
            return true;
        }
    }
}

}  // namespace Zizuz
