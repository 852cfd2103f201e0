// The import class whose references cluster loads resolve per pointer.
#include "engine/serialization/cluster_load_context.h"

namespace Zizuz {
namespace PSerialization {
namespace {

PClassDescriptor* s_importClass = nullptr;
PImportReferenceResolver s_importResolver = nullptr;

}  // namespace

void setImportReferenceClass(PClassDescriptor* importClass, PImportReferenceResolver resolver) {
    s_importClass = resolver != nullptr ? importClass : nullptr;
    s_importResolver = importClass != nullptr ? resolver : nullptr;
}

PClassDescriptor* getImportReferenceClass() {
    return s_importClass;
}

PImportReferenceResolver getImportReferenceResolver() {
    return s_importResolver;
}

}  // namespace PSerialization
}  // namespace Zizuz
