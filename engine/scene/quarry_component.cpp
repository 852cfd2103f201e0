// The quarry component's class.
#include "engine/scene/quarry_component.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {
namespace PGameplay {

// Registers the quarry component as a concrete class derived from PComponent and reflects its box
// and its previous world matrix, all three without member flags.
ZIZUZ_DEFINE_CLASS(PQuarryComponent, PClassDescriptorConcrete, PComponent, "PQuarryComponent")
void PQuarryComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PQuarryComponent, m_previousLocalToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PQuarryComponent, m_min, 0);
    ZIZUZ_DATA_MEMBER(PQuarryComponent, m_size, 0);
}

}  // namespace PGameplay
}  // namespace Zizuz
