// Annotation lists and the engine core's "WriteMask" key.
#include "engine/core/annotation.h"

namespace Zizuz {

PAnnotationKey* getWriteMaskAnnotationKey() {
    // One object for the whole run, since findAnnotation() compares addresses: another key with
    // the same text would not match.
    static PAnnotationKey key("WriteMask", 0, 0);
    return &key;
}

PAnnotation::~PAnnotation() = default;

void* PAnnotation::getValue() {
    return nullptr;
}

void PAnnotatable::addAnnotation(PAnnotatable* list, PAnnotation* annotation) {
    // Leaves its present list first, so it is never linked twice; adding it again moves it to the
    // front.
    annotation->unlink();
    list->m_annotations.pushFront(annotation);
}

PAnnotation* PAnnotatable::findAnnotation(PAnnotatable* list, const PAnnotationKey* key) {
    for (PAnnotation* annotation = list->m_annotations.first(); annotation != nullptr;
         annotation = list->m_annotations.next(annotation)) {
        // With two annotations under one key, the one added last is found.
        if (annotation->m_key == key) {
            return annotation;
        }
    }
    return nullptr;
}

void PAnnotatable::clearAnnotations(PAnnotatable* list) {
    list->m_annotations.clear();
}

}  // namespace Zizuz
