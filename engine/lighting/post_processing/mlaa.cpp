// MLAA's classes.
#include "engine/lighting/post_processing/mlaa.h"

namespace Zizuz {
namespace PPostProcessing {

// Defines the MLAA class chain, of which only PMLAA is concrete, and releases its render target
// references on destruction.
ZIZUZ_DEFINE_CLASS(PMLAABase, PClassDescriptorAbstract, PPostEffectBase, "PMLAABase")
ZIZUZ_DEFINE_CLASS(PMLAAD3D11, PClassDescriptorAbstract, PMLAABase, "PMLAAD3D11")
ZIZUZ_DEFINE_CLASS(PMLAA, PClassDescriptorConcrete, PMLAAD3D11, "PMLAA")

void PMLAABase::describeClass(PClassDescriptor*) {}
void PMLAAD3D11::describeClass(PClassDescriptor*) {}
void PMLAA::describeClass(PClassDescriptor*) {}

PMLAA::PMLAA() {
    m_classDescriptor = getStaticClassDescriptor();
}

PMLAA::~PMLAA() {
    // Bound by reference so that the release gets the address of the member itself, not of a loop
    // copy.
    for (PRendering::PRenderTarget*& target : m_targets) {
        releaseRenderTargetRef(&target);
    }
}

}  // namespace PPostProcessing
}  // namespace Zizuz
