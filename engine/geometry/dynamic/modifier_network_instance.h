// Modifier network instances: what one drawn object keeps of a shared
// network (one user-data object per modifier and persistent state), the
// user data itself (morph weights), and two instance-level input records
// that clusters may hold.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/render_stream.h"

namespace Zizuz {

class PCluster;

namespace PDynamicGeometry {

class PModifierUserData : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PModifierUserData() = default;
    PModifierUserData(const PModifierUserData&) = delete;
    PModifierUserData& operator=(const PModifierUserData&) = delete;
    virtual ~PModifierUserData() = default;
    // A copy of this object in the cluster, or null.
    virtual PModifierUserData* clone(PCluster* cluster) = 0;
};

class PMorphModifierWeightsUserDataObject : public PModifierUserData {
    ZIZUZ_REFLECTED_CLASS();

    PModifierUserData* clone(PCluster* cluster) override;

    // Indexed by the morph input buffers' m_info.
    PArray<float, 4> m_weights;
};

class PModifierNetworkInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PModifierNetworkInstance() = default;
    PModifierNetworkInstance(const PModifierNetworkInstance&) = delete;
    PModifierNetworkInstance& operator=(const PModifierNetworkInstance&) = delete;

    // Sizes the user data (kept entries, null new ones) and the persistent
    // state (kept words, zeroed new ones) for the network, into owned
    // storage; 13 without memory.
    PResult setModifierNetwork(PModifierNetwork* network);
    PModifierUserData* getUserData(std::uint32_t index) const;
    // 3 at or beyond the count.
    PResult setUserData(std::uint32_t index, PModifierUserData* userData);
    bool hasUserData() const;

    PModifierNetwork* m_modifierNetwork = nullptr;
    // Owned by their cluster, not by the instance.
    PArray<PModifierUserData*> m_modifierUserData;
    PArray<PQWord> m_persistentState;
};

class PModifierNetworkInstanceInput : public PRenderStreamInput {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_elementSize = 0;
    PRenderStream m_renderStream;
};

class PModifierNetworkInstancePacketInput : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_source = 0;
    std::uint32_t m_list = 0;
};

}  // namespace PDynamicGeometry
}  // namespace Zizuz
