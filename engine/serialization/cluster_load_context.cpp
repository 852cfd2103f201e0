// The reference classes that cluster loads treat apart.
#include "engine/serialization/cluster_load_context.h"

namespace Zizuz {
namespace PSerialization {
namespace {

PReferenceClasses s_referenceClasses;

}  // namespace

void setReferenceClasses(const PReferenceClasses& classes) {
    s_referenceClasses = classes;
    if (classes.m_importClass == nullptr || classes.m_resolveImport == nullptr) {
        s_referenceClasses.m_importClass = nullptr;
        s_referenceClasses.m_resolveImport = nullptr;
    }
}

const PReferenceClasses& getReferenceClasses() {
    return s_referenceClasses;
}

}  // namespace PSerialization
}  // namespace Zizuz
