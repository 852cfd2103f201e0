// The cluster's node list handed to the engine's world-matrix jobs.
#include "framework/app/scene_update_jobs.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/worker_pool.h"
#include "engine/scene/node.h"
#include "engine/scene/world_matrix_update.h"

namespace FSceneUtils {

std::uint32_t updateLocalMatrices(Zizuz::PCluster* cluster) {
    if (cluster == nullptr) {
        return 0;
    }
    Zizuz::PClassDescriptor* nodeClass = Zizuz::PScene::PNode::getStaticClassDescriptor();
    for (Zizuz::PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
         list = cluster->m_instanceLists.next(list)) {
        // A list of a class derived from the node class counts as well. Empty lists are passed
        // over so that they cannot end the search, while the return inside the loop leaves any
        // later node list untouched.
        if (list->m_live != 0 && Zizuz::PClassDescriptor::derivesFrom(list->m_class, nodeClass)) {
            return Zizuz::PScene::updateWorldMatrices(*list, *Zizuz::PThreadPool::getDefault());
        }
    }
    // No list matched, so no job was started.
    return 0;
}

}  // namespace FSceneUtils
