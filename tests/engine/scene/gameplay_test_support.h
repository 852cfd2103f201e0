// Start-up shared by the locator, trigger, cloning and spawner tests, and a
// cluster attached to a world of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/result.h"
#include "engine/core/world.h"
#include "engine/core/vector_math.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

// Registers the locator, trigger, quarry, receiver, spawner, scriptable,
// animation and emitter classes and the semantics, then starts the scene geometry tests' reflection; once per process.
void ensureGameplayTestsStarted();

// A cluster in a world whose class entries are prepared, so that the world
// finds the cluster's objects by class.
class WorldCluster {
public:
    WorldCluster();
    ~WorldCluster();
    WorldCluster(const WorldCluster&) = delete;
    WorldCluster& operator=(const WorldCluster&) = delete;

    template <class T>
    T* create() {
        return createObjects<T>(m_cluster);
    }
    // A world matrix of the cluster holding the transform.
    Zizuz::PWorldMatrix* worldMatrix(const Zizuz::Math::Matrix4& transform);

    Zizuz::PWorld m_world;
    Zizuz::PCluster m_cluster;
};

// A writer-made cluster file of one list of default objects of the class,
// one per name, whose pointer member names a value of the named semantic by
// the name, as stored data does; read back into a fresh cluster.
struct LoadedNamedValues {
    std::unique_ptr<Zizuz::PCluster> m_cluster;
    Zizuz::PResult m_result;
    // The objects of the list, in order.
    std::vector<void*> objects() const;
};
LoadedNamedValues loadNamedValues(Zizuz::PClassDescriptor* descriptor, const char* member, const char* semantic,
                                  const std::vector<std::string>& names);

}  // namespace ZizuzTest
