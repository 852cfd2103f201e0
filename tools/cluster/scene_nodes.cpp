/*
 * Makes scene nodes, and animation channels that name the node they move, as objects of the
 * caller's cluster, with null for an object that could not be made.
 */
#include "tools/cluster/scene_nodes.h"

#include "engine/animation/animation_channel.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/cluster.h"
#include "engine/scene/node.h"
#include "tools/cluster/fixture_objects.h"

namespace ZizuzTools {

using namespace Zizuz;
using namespace Zizuz::PAnimation;
using Zizuz::PScene::PNode;

PNode* makeSceneNode(PCluster& cluster, const char* name, PNode* parent, const Math::Matrix4& local) {
    auto* made = make<PNode>(cluster);
    if (made == nullptr) {
        return nullptr;
    }
    made->setName(name);
    made->m_localMatrix = PMatrix4(local);
    if (parent != nullptr) {
        parent->addChild(*made);
    }
    return made;
}

PAnimationChannel* makeNodeChannel(PCluster& cluster, PAnimationChannelTimes* times, const char* target,
                                   std::uint32_t keyType, const float* values, std::uint32_t count) {
    auto* made = make<PAnimationChannel>(cluster);
    // Floats in a key. count is in floats, not keys: 12 values make 3 rotation keys or 4 keys of
    // another type. It should be a multiple of the width, since the division below drops a
    // remainder while all the floats are still copied.
    const std::uint32_t width = keyType == kKeyRotation ? 4 : 3;
    if (made == nullptr || made->m_valueKeys.resize(count) != ZE_RESULT_NO_ERROR ||
        made->setTargetName(target) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    made->m_type = kTargetSceneNode;
    made->m_instanceObjectType = PNode::getStaticClassDescriptor();
    made->m_keyType = getKeyDataType(keyType);
    made->m_interp = keyType == kKeyRotation ? kInterpRotation : kInterpLinear;
    // The channel stores the pointer it was given, so channels made with the same times share one
    // object.
    made->m_times = times;
    made->m_keyCount = count / width;
    for (std::uint32_t n = 0; n < count; ++n) {
        made->m_valueKeys[n] = values[n];
    }
    return made;
}

}  // namespace ZizuzTools
