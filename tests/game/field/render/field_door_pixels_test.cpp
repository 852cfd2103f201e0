// The field's door gimmick with the demo's door, its package and settings
// file as the demo writes them, on the Vulkan device: the player walking
// into the shut door, head on or at a slant, swings it open away from him, it stays open with its
// collision off while he is near and swings shut once he has gone; a door
// the player touches, or a monster stands by, as the map is entered is
// open at once. Judged by where the panel stands and by the frame's pixels.
// Placed as the demo's map places it, the door swings clear of the back
// wall behind it.
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics_rigid_body.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/dae_controller.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/demo/demo_door.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_tables.h"
#include "tools/demo/demo_walls.h"
#include "tools/ops/ops_writer.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;

constexpr std::uint32_t kFirstSide = 0x20;
constexpr std::uint32_t kSecondSide = 0x40;
constexpr float kStep = 1.0f / 30.0f;
// The door's panel centred one unit up, standing on the floor.
const Vector3 kDoorAt(0.0f, 1.0f, 0.0f);
const Vector4 kDoorGrey(((DemoTool::kDoorColour >> 16) & 0xFF) / 255.0f, ((DemoTool::kDoorColour >> 8) & 0xFF) / 255.0f,
                        (DemoTool::kDoorColour & 0xFF) / 255.0f, 1.0f);

class FieldDoorPixels : public FieldRenderPixels {
protected:
    void SetUp() override {
        FieldRenderPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoDoor(files, &problem)) << problem;
        for (const DemoTool::DemoFile& file : files) {
            writeBytes(file.path, file.bytes);
        }
        // The player and a monster: the model kit's figure.
        writeFigurePackage("CHR_PLAYER");
        std::vector<TblTool::Row> names;
        for (const std::int64_t id : {1, 2}) {
            names.push_back(TblTool::schemaRow(
                "NameTableData", {{"id", id}, {"name", std::string("Figure")}, {"model", std::string("CHR_PLAYER")}}));
        }
        useNameRows(names);
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        m_floor = std::make_unique<GameAppTest::BulletBoxes>(m_app);
        m_floor->addBox(btVector3(0.0f, -0.5f, 0.0f), btVector3(40.0f, 0.5f, 40.0f));
        m_floor->world()->updateAabbs();
        m_player = m_field->createChara(nullptr, nullptr, 1, Vector3(0.0f, 0.0f, 30.0f), Vector3(0.0f, 0.0f, 0.0f),
                                        Vector3(1.0f, 1.0f, 1.0f), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
        ASSERT_NE(m_player, nullptr);
        m_field->setPlayerChr(1);
        ASSERT_EQ(m_field->getPlayerChara(), m_player);
        const float at[3] = {kDoorAt.getX(), kDoorAt.getY(), kDoorAt.getZ()};
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        const float one[3] = {1.0f, 1.0f, 1.0f};
        // As the demo's map places it: active, colliding, kinematic.
        m_door = m_field->createMapObject(DemoTool::kDemoDoorAsset, DemoTool::kDemoDoorObject, 0x13, at, zero, one);
        ASSERT_NE(m_door, nullptr);
        ASSERT_NE(m_door->getModel(), nullptr);
        ASSERT_EQ(m_door->getModel()->getPhysicsBodyCount(), 1u) << "the settings file's box";
        // Seen from the front right, the sun behind the camera.
        placeCamera(Vector3(3.0f, 5.0f, 8.0f), kDoorAt);
        float* toSun = m_field->getEnvironment().activeColorSet.lightDirection;
        toSun[0] = 0.3f;
        toSun[1] = 0.5f;
        toSun[2] = 0.8f;
        m_field->applyMapLighting(false);
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        if (m_door != nullptr) {
            m_door->release();
        }
        m_floor.reset();
        FieldRenderPixels::TearDown();
    }
    // The player stands at (x, z), facing the door's middle along z.
    void placePlayer(float x, float z) {
        m_player->setPosition(Vector3(x, 0.0f, z));
        m_player->setRotation(Vector3(0.0f, z > 0.0f ? 3.14159265f : 0.0f, 0.0f));
        m_player->updateModelMatrix(0);
    }
    // Frames of the game: the doors' step, then the door's animation.
    void frames(int count) {
        for (int n = 0; n < count; ++n) {
            m_field->updateDoors(false);
            m_door->update(kStep, -1);
        }
    }
    // Where the panel's middle stands.
    Vector3 panel() const {
        const Zizuz::PScene::PNode* node = m_door->findTreeNode(DemoTool::kDemoDoorPanelNode);
        EXPECT_NE(node, nullptr);
        if (node == nullptr || node->getLocalToWorldMatrix() == nullptr) {
            return Vector3(1e9f, 1e9f, 1e9f);
        }
        return node->getLocalToWorldMatrix()->getMatrix().toMatrix4().getTranslation();
    }
    bool colliding() const { return m_door->getModel()->getPhysicsBodyList()[0]->isEnabled(); }
    // Shut again for a next case: the player far away, the clip that holds
    // it open over.
    void shutAgain() {
        placePlayer(-5.0f, 40.0f);
        for (int n = 0; n < 120 && (m_door->getFlags() & (kFirstSide | kSecondSide)) != 0; ++n) {
            frames(1);
        }
        frames(static_cast<int>(DemoTool::kDemoDoorSwingSeconds / kStep) + 5);
        ASSERT_TRUE(at(panel(), kDoorAt)) << "shut again: " << text(panel());
        ASSERT_TRUE(colliding());
    }
    static bool at(const Vector3& a, const Vector3& b) { return Zizuz::Math::length(a - b) < 0.02f; }
    Vector3 colourAt(const ZizuzTest::DrawnImage& image, const Vector3& point) const {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        project(point, column, row);
        return pixel(image, column, row);
    }
    // The shut or swung panel's corners in the world.
    std::vector<Vector3> panelCorners() const {
        const Zizuz::PScene::PNode* node = m_door->findTreeNode(DemoTool::kDemoDoorPanelNode);
        EXPECT_NE(node, nullptr);
        std::vector<Vector3> corners;
        if (node == nullptr || node->getLocalToWorldMatrix() == nullptr) {
            return corners;
        }
        const Zizuz::Math::Matrix4 world = node->getLocalToWorldMatrix()->getMatrix().toMatrix4();
        const float* half = DemoTool::kDemoDoorHalf;
        for (int n = 0; n < 8; ++n) {
            const Vector4 corner(n & 1 ? half[0] : -half[0], n & 2 ? half[1] : -half[1], n & 4 ? half[2] : -half[2], 1.0f);
            const Vector4 placed = world * corner;
            corners.emplace_back(placed.getX(), placed.getY(), placed.getZ());
        }
        return corners;
    }
    static std::string text(const Vector3& v) {
        return std::to_string(v.getX()) + "," + std::to_string(v.getY()) + "," + std::to_string(v.getZ());
    }

    // Where the demo's walkable map places the object of that name.
    static Vector3 demoPlace(const char* name) {
        OpsTool::Element root;
        std::string error;
        EXPECT_TRUE(OpsTool::parseSource(DemoTool::demoMapSource(DemoTool::kDemoFieldMap), root, &error)) << error;
        std::vector<const OpsTool::Element*> open{&root};
        while (!open.empty()) {
            const OpsTool::Element* element = open.back();
            open.pop_back();
            bool named = false;
            const OpsTool::Value* pos = nullptr;
            for (const auto& [key, value] : element->attributes) {
                named = named || (key == "name" && value.text == name);
                pos = key == "pos" && value.numbers.size() == 3 ? &value : pos;
            }
            if (named && pos != nullptr) {
                return Vector3(static_cast<float>(pos->numbers[0]), static_cast<float>(pos->numbers[1]),
                               static_cast<float>(pos->numbers[2]));
            }
            for (const OpsTool::Element& child : element->children) {
                open.push_back(&child);
            }
        }
        ADD_FAILURE() << "the demo's map places no " << name;
        return Vector3(0.0f, 0.0f, 0.0f);
    }

    std::unique_ptr<GameAppTest::BulletBoxes> m_floor;
    CharWork* m_player = nullptr;
    ObjectWork* m_door = nullptr;
};

// The panel turns about its -x edge; opened, its middle stands half its
// width from the hinge on the side away from the player, and where the shut
// panel stood the background shows.
TEST_F(FieldDoorPixels, WalkingIntoTheShutDoorSwingsItAwayThenItClosesBehindThePlayer) {
    const float half = DemoTool::kDemoDoorHalf[0];
    const float thick = DemoTool::kDemoDoorHalf[2];
    const Vector3 hinge = kDoorAt + Vector3(-half, 0.0f, 0.0f);
    // On the shut panel's face towards the camera, right of the middle.
    const Vector3 shutFace = kDoorAt + Vector3(0.5f * half, 0.0f, thick);
    struct Side {
        const char* what;
        float z;  // where the player stands, facing the door
        std::uint32_t flag;
        float swungTo;  // the z the panel's middle swings to
    };
    // Just clear of the panel (radius 0.4).
    const Side sides[] = {
        {"from +z", thick + 0.42f, kSecondSide, -half},
        {"from -z", -(thick + 0.42f), kFirstSide, half},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.what);
        const std::string name = side.z > 0.0f ? "door_from_front" : "door_from_back";
        placePlayer(0.0f, side.z);
        Vector3 towards = kDoorAt - m_player->getPosition();
        towards.setY(0.0f);
        ASSERT_GT(Zizuz::Math::dot(m_player->getForwardVector(), towards) / Zizuz::Math::length(towards), 0.99f)
            << "the player faces the door";
        EXPECT_TRUE(at(panel(), kDoorAt)) << "shut: " << text(panel());
        EXPECT_TRUE(colliding());

        frames(1);
        EXPECT_EQ(m_door->getFlags() & (kFirstSide | kSecondSide), side.flag) << "opened away from the player";
        frames(static_cast<int>(DemoTool::kDemoDoorSwingSeconds / kStep) + 5);
        const Vector3 swung = hinge + Vector3(0.0f, 0.0f, side.swungTo);
        EXPECT_TRUE(at(panel(), swung)) << "swung away: " << text(panel());
        EXPECT_FALSE(colliding()) << "an open door lets the player through";

        // Aside but within 8 units: it stays open.
        placePlayer(-5.0f, side.z * 10.0f);
        frames(10);
        EXPECT_NE(m_door->getFlags() & side.flag, 0u) << "open while the player is near";
        const ZizuzTest::DrawnImage open = renderField(name + "_open");
        ASSERT_EQ(open.size(), kWidth * kHeight * 3);
        EXPECT_TRUE(near(colourAt(open, shutFace), kBlack, 2.0f)) << "nothing where the shut panel stood";
        // The swung panel's face towards +x, the camera's side.
        const Vector3 seen = colourAt(open, swung + Vector3(thick, 0.0f, 0.0f));
        EXPECT_TRUE(near(seen, kDoorGrey, 12.0f)) << "the swung panel: " << text(seen);

        // Gone: it swings shut and collides again.
        placePlayer(-5.0f, side.z * 30.0f);
        frames(1);
        EXPECT_EQ(m_door->getFlags() & (kFirstSide | kSecondSide), 0u);
        EXPECT_TRUE(colliding());
        frames(static_cast<int>(DemoTool::kDemoDoorSwingSeconds / kStep) + 5);
        EXPECT_TRUE(at(panel(), kDoorAt)) << "shut again: " << text(panel());
        const ZizuzTest::DrawnImage shut = renderField(name + "_shut");
        ASSERT_EQ(shut.size(), kWidth * kHeight * 3);
        const Vector3 face = colourAt(shut, shutFace);
        EXPECT_TRUE(near(face, kDoorGrey, 12.0f)) << "the shut panel: " << text(face);
    }
}

// A monster within 3 units of the door as the map is entered finds it open
// at once, away from it.
TEST_F(FieldDoorPixels, ADoorAMonsterStandsByOnEnteringIsOpenAtOnce) {
    CharWork* monster = m_field->createChara(nullptr, nullptr, 2, Vector3(0.0f, 0.0f, -2.0f), Vector3(0.0f, 0.0f, 0.0f),
                                             Vector3(1.0f, 1.0f, 1.0f), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(monster, nullptr);
    monster->m_characterRole = CharWork::kRoleMonster;
    m_field->updateDoors(true);
    EXPECT_EQ(m_door->getFlags() & (kFirstSide | kSecondSide), kFirstSide);
    m_door->update(kStep, -1);
    const float half = DemoTool::kDemoDoorHalf[0];
    EXPECT_TRUE(at(panel(), kDoorAt + Vector3(-half, 0.0f, half))) << text(panel());
}

// Entering the map, a player the entry puts in the shut door's doorway
// (placed as the entry places him: his position and turn, his body still
// where he was made) finds it open at once, away from him; one a step away
// leaves it shut.
TEST_F(FieldDoorPixels, ADoorThePlayerTouchesOnEnteringIsOpenAtOnce) {
    const float half = DemoTool::kDemoDoorHalf[0];
    const float thick = DemoTool::kDemoDoorHalf[2];
    const float radius = 0.4f;
    const Vector3 hinge = kDoorAt + Vector3(-half, 0.0f, 0.0f);
    struct Case {
        const char* what;
        float z;  // where the entry puts him, facing the door
        std::uint32_t flag;
        float swungTo;  // the z the panel's middle stands at
    };
    const Case cases[] = {
        {"in the doorway, in front", thick + 0.5f * radius, kSecondSide, -half},
        {"in the doorway, behind", -(thick + 0.5f * radius), kFirstSide, half},
        {"a step away", thick + radius + 0.3f, 0u, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float position[4] = {0.0f, 0.0f, c.z, 1.0f};
        const float rotation[4] = {0.0f, c.z > 0.0f ? 3.14159265f : 0.0f, 0.0f, 0.0f};
        ASSERT_TRUE(m_field->placeCharacter(m_player->getId(), position, rotation));
        ASSERT_TRUE(at(panel(), kDoorAt)) << "shut before the map is entered: " << text(panel());
        m_field->updateDoors(true);
        EXPECT_EQ(m_door->getFlags() & (kFirstSide | kSecondSide), c.flag);
        m_door->update(kStep, -1);
        const Vector3 expected = c.flag != 0 ? hinge + Vector3(0.0f, 0.0f, c.swungTo) : kDoorAt;
        EXPECT_TRUE(at(panel(), expected)) << text(panel());
        shutAgain();
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The player walking into the shut door by his own steps (the sweep that
// stops him short of the panel and slides him along it): head on or at a
// slant too steep for the facing rays, it opens away from him; walking past
// beside it leaves it shut.
TEST_F(FieldDoorPixels, WalkingIntoTheShutDoorOpensItHeadOnOrAtASlant) {
    const float thick = DemoTool::kDemoDoorHalf[2];
    const float radius = 0.4f;
    struct Case {
        const char* what;
        float x, z;  // where he starts
        float yaw;   // the way he walks and faces
        std::uint32_t flag;
    };
    const Case cases[] = {
        {"past beside it", -1.5f, thick + radius + 0.03f, 0.5f * 3.14159265f, 0u},
        {"head on", 0.0f, thick + radius + 0.3f, 3.14159265f, kSecondSide},
        {"at a slant of 60 degrees", -0.5f, thick + radius + 0.3f, 2.0f * 3.14159265f / 3.0f, kSecondSide},
        {"at a slant from behind", 0.5f, -(thick + radius + 0.3f), -3.14159265f / 3.0f, kFirstSide},
    };
    const float stepLength = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 direction(std::sin(c.yaw), 0.0f, std::cos(c.yaw));
        m_player->setPosition(Vector3(c.x, 0.0f, c.z));
        m_player->setRotation(Vector3(0.0f, c.yaw, 0.0f));
        m_player->updateModelMatrix(0);
        for (int n = 0; n < 30 && (m_door->getFlags() & (kFirstSide | kSecondSide)) == 0; ++n) {
            const Vector3 from = m_player->getPosition();
            const Vector3 to = m_field->slidePlayerStep(*m_player, from, from + direction * stepLength, direction,
                                                        stepLength, kStep);
            m_player->setPosition(to);
            m_player->updateModelMatrix(0);
            frames(1);
        }
        EXPECT_EQ(m_door->getFlags() & (kFirstSide | kSecondSide), c.flag);
        shutAgain();
        if (HasFatalFailure()) {
            return;
        }
    }
}

// Placed by the map's entry, the player's body stands where he was put at
// once, before any physics step: a monster's body test finds him at his new
// place and no longer at the old one, and the door he now stands in counts
// him as touching it.
TEST_F(FieldDoorPixels, AnEntryPlacementBringsThePlayersBodyAlong) {
    CharWork* monster = m_field->createChara(nullptr, nullptr, 2, Vector3(10.0f, 0.0f, 10.0f), Vector3(0.0f, 0.0f, 0.0f),
                                             Vector3(1.0f, 1.0f, 1.0f), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(monster, nullptr);
    const Vector3 old = m_player->getPosition();
    const float thick = DemoTool::kDemoDoorHalf[2];
    const Vector3 doorway(0.0f, 0.0f, thick + 0.2f);
    const float position[4] = {doorway.getX(), doorway.getY(), doorway.getZ(), 1.0f};
    const float rotation[4] = {0.0f, 3.14159265f, 0.0f, 0.0f};
    ASSERT_FALSE(m_door->isTouching(m_player));
    ASSERT_TRUE(m_field->placeCharacter(m_player->getId(), position, rotation));
    // The monster's body moved along -z onto each place: walls it runs into
    // count, the floor does not.
    const auto touches = [&](const Vector3& at, CharContact* contact) {
        return CharPhysics::contactTest(*monster, at, at + Vector3(0.0f, 0.0f, 5.0f), CharWorld::kContactMask, false,
                                        contact);
    };
    CharContact contact;
    ASSERT_TRUE(touches(doorway + Vector3(0.0f, 0.0f, 0.5f), &contact)) << "his body at his new place";
    EXPECT_EQ(contact.m_other, m_player);
    EXPECT_FALSE(touches(old, nullptr)) << "nothing left where he was";
    EXPECT_TRUE(m_door->isTouching(m_player));
}

// Where the demo's map places the door and the back wall, each way the
// door opens swings its panel clear of the wall, every frame of the swing.
TEST_F(FieldDoorPixels, TheDemosDoorSwingsClearOfTheBackWall) {
    std::vector<DemoTool::DemoFile> files;
    std::string problem;
    ASSERT_TRUE(DemoTool::buildDemoWalls(files, &problem)) << problem;
    for (const DemoTool::DemoFile& file : files) {
        writeBytes(file.path, file.bytes);
    }
    const Vector3 wallAt = demoPlace(DemoTool::kDemoBackWallObject);
    const float place[3] = {wallAt.getX(), wallAt.getY(), wallAt.getZ()};
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    ObjectWork* wall = m_field->createMapObject(DemoTool::kDemoWallAcross.asset, DemoTool::kDemoBackWallObject, 0x3,
                                                place, zero, one);
    ASSERT_NE(wall, nullptr);
    const Vector3 wallMin = wall->getPosition() + wall->getBounds().m_min;
    const Vector3 wallMax = wallMin + wall->getBounds().m_size;
    wall->release();
    ASSERT_GT(wallMax.getX() - wallMin.getX(), 2.0f * DemoTool::kDemoDoorHalf[0]) << "the wall's bounds";
    m_door->setPosition(demoPlace(DemoTool::kDemoDoorObject));
    m_door->update(0.0f, -1);
    for (const char* clip : {"open1", "open2"}) {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(m_door->playAnimation(clip, 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0));
        float reached = 0.0f;  // how far the panel swung from its shut middle
        const Vector3 shut = panel();
        for (int frame = 0; frame <= static_cast<int>(DemoTool::kDemoDoorSwingSeconds / kStep) + 2; ++frame) {
            m_door->update(kStep, -1);
            reached = std::fmax(reached, Zizuz::Math::length(panel() - shut));
            const std::vector<Vector3> corners = panelCorners();
            ASSERT_EQ(corners.size(), 8u);
            Vector3 lo = corners.front();
            Vector3 hi = lo;
            for (const Vector3& corner : corners) {
                lo = Vector3(std::fmin(lo.getX(), corner.getX()), std::fmin(lo.getY(), corner.getY()),
                             std::fmin(lo.getZ(), corner.getZ()));
                hi = Vector3(std::fmax(hi.getX(), corner.getX()), std::fmax(hi.getY(), corner.getY()),
                             std::fmax(hi.getZ(), corner.getZ()));
            }
            const bool apart = hi.getX() <= wallMin.getX() || lo.getX() >= wallMax.getX() ||
                               hi.getY() <= wallMin.getY() || lo.getY() >= wallMax.getY() ||
                               hi.getZ() <= wallMin.getZ() || lo.getZ() >= wallMax.getZ();
            EXPECT_TRUE(apart) << "frame " << frame << ": the panel " << text(lo) << " - " << text(hi)
                               << " in the wall " << text(wallMin) << " - " << text(wallMax);
        }
        EXPECT_GT(reached, 0.8f * DemoTool::kDemoDoorHalf[0] * 1.41f) << "it swung a quarter turn";
        (void)m_door->playAnimation("wait", 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
        m_door->update(kStep, -1);
    }
}

}  // namespace
