// The object tests' start-up and world.
#include "tests/game/objects/object_test_support.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/engine_string.h"
#include "engine/physics/physics_interface.h"
#include "framework/animation/joint_globals.h"
#include "framework/app/game_services.h"
#include "framework/core/asset_loader.h"
#include "tests/framework/animation/dae_test_support.h"

namespace ObjectTest {

// Every request is recorded before the result is chosen, so a refused id still shows up in
// m_sounds. Ids 0 and 0xFFFF give 9, others 0. Only the presence of a position is kept, not its
// value.
int TestObjectWorld::playSe(std::uint16_t id, const Zizuz::Math::Vector3* position) {
    m_sounds.push_back({id, position != nullptr});
    return id == 0 || id == 0xFFFF ? 9 : 0;
}

// The eye is written even when the answer is false, so a caller has to go by the return value.
bool TestObjectWorld::getCameraEye(Zizuz::Math::Vector3& eye) const {
    eye = m_eye;
    return m_haveEye;
}

// The radius plays no part, and a centre exactly on the limit is out of view.
bool TestObjectWorld::isSphereVisible(const Zizuz::Math::Vector3& centre, float) const {
    return centre.getX() < m_viewLimitX;
}

// The pointer leads into the vector, so a later addRow may leave it dangling.
const ObjectVisibilityRow* TestObjectWorld::getVisibilityRow(std::uint32_t row) const {
    return row < m_rows.size() ? &m_rows[row] : nullptr;
}

const ObjectVisibilityOverride* TestObjectWorld::getVisibilityOverride(std::uint32_t n) const {
    return n < m_overrides.size() ? &m_overrides[n] : nullptr;
}

// Names must match a known package exactly. An unknown one gives 0 and leaves m_loadedHashes
// untouched.
std::uint32_t TestObjectWorld::loadAsset(const char* name, std::int16_t) {
    for (const std::string& known : m_knownPackages) {
        if (known == name) {
            const std::uint32_t hash = hashAssetName(name, true);
            m_loadedHashes.push_back(hash);
            return hash;
        }
    }
    return 0;
}

std::uint32_t TestObjectWorld::unloadAsset(const char*, std::uint32_t hash) {
    m_unloadedHashes.push_back(hash);
    return hash;
}

// Values past kColumnCount are dropped; a shorter list leaves the remaining columns as the row was
// constructed.
void TestObjectWorld::addRow(const char* name, std::initializer_list<std::uint8_t> columns) {
    ObjectVisibilityRow row;
    std::strncpy(row.m_name, name, sizeof row.m_name - 1);
    std::uint32_t n = 0;
    for (std::uint8_t value : columns) {
        if (n < ObjectVisibilityRow::kColumnCount) {
            row.m_columns[n++] = value;
        }
    }
    m_rows.push_back(row);
}

void TestObjectWorld::addOverride(const char* pattern, std::int32_t kind) {
    ObjectVisibilityOverride entry;
    std::strncpy(entry.m_pattern, pattern, sizeof entry.m_pattern - 1);
    entry.m_kind = kind;
    m_overrides.push_back(entry);
}

void ObjectFixture::SetUp() {
    ZizuzTest::ensureDaeTestsStarted();
    resetJointGlobals();
    ZizuzTools::ModelKitOptions options;
    options.m_objectNodes = true;
    ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
    setObjectWorld(&m_world);
    m_log.clear();
}

void ObjectFixture::TearDown() {
    // Objects go first, while the world is still installed and m_source still holds the contents
    // their models were made from.
    m_objects.clear();
    setObjectWorld(nullptr);
    m_source.releaseContents();
    resetJointGlobals();
}

ObjectBase* ObjectFixture::makeBareObject() {
    m_objects.push_back(std::make_unique<ObjectBase>());
    return m_objects.back().get();
}

SettingsFolder::SettingsFolder() : m_folder("inf_" + std::to_string(::getpid())) {
    std::filesystem::create_directories(m_folder);
    m_entry = new FClusterContainer;
    // For process 42 the entry's path is "inf_42/D3D11/kit.model.cluster", while write() puts
    // "kit.inf" directly into "inf_42". The D3D11 folder is never created; only its path is
    // needed.
    Zizuz::PString::assign(m_entry->m_path, (m_folder + "/D3D11/kit.model.cluster").c_str());
    m_asset.m_clusters.pushBack(m_entry);
}

SettingsFolder::~SettingsFolder() {
    // The list is emptied before the entry is deleted, so the asset never holds a dangling
    // pointer.
    m_asset.m_clusters.reset();
    delete m_entry;
    std::filesystem::remove_all(m_folder);
}

std::string SettingsFolder::write(const InfTool::Document& document, const InfTool::Damage& damage, const char* name) {
    const std::string path = m_folder + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << InfTool::writeDocument(document, damage);
    return path;
}

void PhysicsObjectFixture::SetUp() {
    ObjectFixture::SetUp();
    Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
    // The interface outlives a single test, so only the first one initializes it. A failure leaves
    // 0, and the next test tries again.
    if (physics.m_initialized == 0) {
        const Zizuz::PResult result =
            Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(&physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{});
        physics.m_initialized = result == Zizuz::ZE_RESULT_NO_ERROR ? 1 : 0;
    }
    m_world.m_physicsWorld = makeFrameworkPhysicsWorld();
    ASSERT_NE(m_world.m_physicsWorld, nullptr);
}

void PhysicsObjectFixture::TearDown() {
    // Bodies have to leave the physics world before it is deleted, so the objects are cleared here
    // and not left to the base class.
    m_objects.clear();
    deleteFrameworkPhysicsWorld(m_world.m_physicsWorld);
    m_world.m_physicsWorld = nullptr;
    ObjectFixture::TearDown();
}

}  // namespace ObjectTest
