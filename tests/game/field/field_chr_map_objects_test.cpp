// obj_cmd, chr_asset and check_name on a real field: flags by pattern with
// one line for no match, placement relative to where an object stands, the
// no-load fragment read by the next map load, clip bounds, names, and
// asynchronous loads of real packages, one request per thread; map objects
// placed from a package take the collision bodies of its cluster.
#include <chrono>
#include <string>
#include <thread>

#include "engine/physics/physics_rigid_body.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/asset_loader.h"
#include "game/objects/object_work.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/cluster/model_kit_motion.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using Zizuz::Math::Vector3;

// Fixture for commands that act on map objects, packages and names. It adds to the base field one
// character with id 5, two script threads that tests drive by hand, and a loader that exists only
// in tests that call useLoader. Simple commands go through run; commands that depend on the acting
// character go through loadFunctions and startOn.
class FieldChrMapObjects : public FieldTest::FieldChrCommands {
protected:
    // Both lamps share one asset and one flag value and differ only in name, so a difference in
    // how they load can come from nothing but the name.
    void writeFiles() override {
        FieldChrCommands::writeFiles();
        writeMap("m0200", "Ops version=1\n  MapSetting\n  MapObjects\n"
                          "    AssetObject asset=\"O_LAMP\" name=\"lamp_night01\" flag=0x1\n"
                          "    AssetObject asset=\"O_LAMP\" name=\"lamp_day01\" flag=0x1\n");
    }
    // The base runs first because createChara needs its field. The two motion packages are written
    // to disk here, so a test can load them by name later.
    void SetUp() override {
        FieldChrCommands::SetUp();
        // The motion clips' classes registered for the writer.
        ZizuzTest::ensureDaeTestsStarted();
        // Each package carries a single clip, WALK. A failed ASSERT leaves SetUp at once, so m_a
        // then stays null.
        for (const char* name : {"CHR_A_MOT", "CHR_B_MOT"}) {
            std::vector<std::string> problems;
            const PkgTool::Bytes bytes = ZizuzTools::writeModelKitMotionPackage(name, {{"WALK", 0.5f}}, &problems);
            ASSERT_TRUE(problems.empty()) << problems.front();
            writeText(std::string("data/asset/D3D11/") + name + ".pkg", std::string(bytes.begin(), bytes.end()));
        }
        // Place (2, 0, 3) and turn 1.0 are values that later tests read back, for example when an
        // object is put where character 5 stands. Changing them means changing those expectations.
        m_a = m_field->createChara("CH_KIT", "kit", 5, Vector3(2, 0, 3), Vector3(0, 1.0f, 0), Vector3(1, 1, 1), 0.4f,
                                   1.6f, 0, 1, 3, 8, true, 0, false);
        ASSERT_NE(m_a, nullptr);
    }
    // The order matters. The threads are reset first so they drop their requests while the loader
    // still exists, then the app lets go of the loader and pending loads are cancelled.
    void TearDown() override {
        m_threads[0].init();
        m_threads[1].init();
        if (m_loader != nullptr) {
            m_app.useAssetLoader(nullptr);
            m_loader->cancelAllAsyncLoads();
        }
        FieldChrCommands::TearDown();
        // The loader outlives the base teardown, so unload requests still queued by then can be
        // processed before it is deleted.
        if (m_loader != nullptr) {
            m_loader->processUnloadRequests(true);
            delete m_loader;
        }
    }
    // The fixture owns the loader and the app is only handed the pointer. Call it once in a test,
    // after SetUp: TearDown deletes just the one loader that m_loader holds.
    void useLoader() {
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
    }
    // The map's script with the functions A and B.
    void loadFunctions(const std::string& a, const std::string& b = "") {
        // Both functions are written into the same m0100 script file, so a second call replaces A
        // and B together. With b left empty, B holds nothing but its end.
        writeScript("scripts/scena/dat/m0100.dat", ".script m0100\n.function A\n.function B\nA:\n" + a +
                                                       "\n  end\nB:\n" + b + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/m0100.dat", 2, true), nullptr);
    }
    // The character id is set after init, so the reset cannot undo it, and before the start,
    // because the function already runs up to its first wait inside startScriptFunction. Tests
    // therefore read results straight after this call. An id of 0xFFFF means the thread acts for
    // no one.
    void startOn(ScriptScnThread& thread, const char* function, std::uint16_t chrId) {
        thread.init();
        thread.m_chrId = chrId;
        ASSERT_TRUE(startScriptFunction(&m_script, &thread, function, true, true, false, true));
    }
    // Lines of the log holding the text.
    std::size_t count(const std::string& text) {
        std::size_t n = 0;
        for (const std::string& line : m_sink.lines()) {
            // Counts lines, not occurrences: a line that holds the text twice still adds one.
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    CharWork* m_a = nullptr;
    FAssetLoader* m_loader = nullptr;
    ScriptScnThread m_threads[2];
};

TEST_F(FieldChrMapObjects, APatternSetsTheBitsOfEveryMatchAndNoMatchSaysSoOnce) {
    ObjectWork* lamp1 = addMapObject("lamp01", false);
    ObjectWork* lamp2 = addMapObject("LampPost", false);
    ObjectWork* door = addMapObject("door01", false);
    run("  obj_cmd 0 \"lamp*\" 0x40000");
    EXPECT_NE(lamp1->getFlags() & 0x40000u, 0u);
    EXPECT_EQ(lamp2->getFlags() & 0x40000u, 0u) << "the pattern's letters match as they stand";
    EXPECT_EQ(door->getFlags() & 0x40000u, 0u);
    // Sub-command 24 asks whether the bits are set and answers in m_intResult: 1 here after
    // sub-command 0 set them, and 0 below once sub-command 1 has cleared them.
    run("  obj_cmd 24 \"lamp01\" 0x40000");
    EXPECT_EQ(m_script.m_intResult, 1);
    run("  obj_cmd 1 \"lamp*\" 0x40000\n  obj_cmd 24 \"lamp01\" 0x40000");
    EXPECT_EQ(m_script.m_intResult, 0);
    // The log is emptied so that the count covers the next command alone.
    m_sink.clear();
    run("  obj_cmd 0 \"gate*\" 0x1");
    EXPECT_EQ(count("set_obj_flag : \"gate*\" is not found\n"), 1u);
    m_app.m_quietMissingMapObjects = 1;
    m_sink.clear();
    // The quiet switch has to cover both ways of naming an object: a plain name in sub-command 2
    // and a pattern in sub-command 0.
    run("  obj_cmd 2 \"gate\" 0 0 0\n  obj_cmd 0 \"gate*\" 0x1");
    EXPECT_EQ(count("is not found"), 0u) << "quiet";
}

TEST_F(FieldChrMapObjects, PlacementIsSetOrAddedToWhereTheObjectStands) {
    ObjectWork* door = addMapObject("door01", false);
    door->setPosition(Vector3(1.0f, 2.0f, 3.0f));
    // A plain name is found whatever its case, DOOR01 for door01, unlike the patterns of
    // sub-command 0. The offset is added to the place set above: y goes from 2 to 3 and x stays 1.
    run("  obj_cmd 12 \"DOOR01\" 0.0 1.0 0.0");
    EXPECT_FLOAT_EQ(door->getPosition().getY(), 3.0f) << "lifted by one from where it was";
    EXPECT_FLOAT_EQ(door->getPosition().getX(), 1.0f);
    // Sub-command 3 sets the turn and 13 adds to it, both in degrees, while the object keeps
    // radians: 90 + 90 = 180 degrees, read back as 3.14159.
    run("  obj_cmd 3 \"door01\" 0.0 90.0 0.0\n  obj_cmd 13 \"door01\" 0.0 90.0 0.0");
    EXPECT_NEAR(door->getRotation().getY(), 3.14159265f, 1e-5f);
    // The relative scale is a sum, not a product: x is 2 + 1 = 3 and y is 2 + 0 = 2. A product
    // would leave x at 2 and bring y to 0.
    run("  obj_cmd 4 \"door01\" 2.0 2.0 2.0\n  obj_cmd 14 \"door01\" 1.0 0.0 0.0");
    EXPECT_FLOAT_EQ(door->getScale().getX(), 3.0f);
    EXPECT_FLOAT_EQ(door->getScale().getY(), 2.0f);
    // Sub-command 11 copies place and turn from character 5, replacing what the earlier steps
    // built up. The turn arrives as 1.0 with no conversion, since the character's is in radians
    // too.
    run("  obj_cmd 11 \"door01\" 5");
    EXPECT_FLOAT_EQ(door->getPosition().getX(), 2.0f) << "the character's place";
    EXPECT_FLOAT_EQ(door->getPosition().getZ(), 3.0f);
    EXPECT_FLOAT_EQ(door->getRotation().getY(), 1.0f);
    run("  obj_cmd 10 \"door01\"");
    EXPECT_EQ(m_script.m_intResult, 1);
    run("  obj_cmd 10 \"door02\"");
    EXPECT_EQ(m_script.m_intResult, 0);
}

// The fragment is kept by the field, so the next map's objects of that
// name come without their models.
TEST_F(FieldChrMapObjects, AFragmentKeepsTheNextMapsObjectsWithoutModels) {
    // The fragment must be set before the map is entered, because it is looked at while the map's
    // objects are made.
    run("  obj_cmd 9 \"_night\"");
    m_sink.clear();
    enter("m0200", "DefaultEntry");
    EXPECT_TRUE(m_sink.contains(2, "マップオブジェクトアセット読み込まない lamp_night01\n"));
    EXPECT_FALSE(m_sink.contains(2, "マップオブジェクトアセット読み込まない lamp_day01\n"));
    // The object itself is still created and can be found by name; what is skipped is the request
    // for its asset.
    ASSERT_NE(m_field->findMapObject("lamp_night01"), nullptr);
    EXPECT_FALSE(m_field->findMapObject("lamp_night01")->isAssetRequested());
    EXPECT_TRUE(m_field->findMapObject("lamp_day01")->isAssetRequested());
}

TEST_F(FieldChrMapObjects, ClipBoundsOfTheKindsOnNodes) {
    // The object name is empty because the bounds go to the character whose id follows. After the
    // id come the kind and the node it hangs on; kinds 0 and 4 are both accepted.
    run("  obj_cmd 16 \"\" 5 0 \"Lamp\" 0.5 1.0 1.5 0.0 1.0 0.0\n  obj_cmd 16 \"\" 5 4 \"Body\" 0.7 0 0 0 0 0");
    ASSERT_EQ(m_a->getClipBounds().count(), 2u);
    // Three commands that must leave the two bounds alone: a kind that is not supported, a node
    // the model lacks, and a removal for an id that belongs to no one. The first two also log a
    // line.
    run("  obj_cmd 16 \"\" 5 3 \"Lamp\" 1 1 1 0 0 0\n  obj_cmd 16 \"\" 5 0 \"NoSuchNode\" 1 1 1 0 0 0\n"
        "  obj_cmd 15 \"\" 0xFE05");
    EXPECT_TRUE(m_sink.contains(1, "非対応の BBClipBound です。\n"));
    EXPECT_TRUE(m_sink.contains(1, "BBClipBound:: attachPoint \"NoSuchNode\" is not found.\n"));
    EXPECT_EQ(m_a->getClipBounds().count(), 2u) << "0xFE05 names no one";
    run("  obj_cmd 15 \"\" 5");
    EXPECT_EQ(m_a->getClipBounds().count(), 0u);
}

TEST_F(FieldChrMapObjects, NamesOfTheMapTheModelAndTheClip) {
    m_a->setClipName(0, "straight");
    struct Case {
        const char* command;
        int result;
    };
    // The three kinds of name compare differently: the map's name takes a pattern, the model's
    // name must match in case, and the clip's name ignores case. A character that does not exist,
    // 99, gives 0.
    for (const Case& c : {Case{"check_name 0 \"m01*\"", 1}, Case{"check_name 0 \"m02*\"", 0},
                          Case{"check_name 1 5 \"CH_KIT\"", 1}, Case{"check_name 1 5 \"ch_kit\"", 0},
                          Case{"check_name 2 5 \"STRAIGHT\"", 1}, Case{"check_name 2 5 \"bent\"", 0},
                          Case{"check_name 2 99 \"straight\"", 0}}) {
        // The result starts at -1, so a command that writes no answer fails the check instead of
        // passing on the value left by the case before.
        m_script.m_intResult = -1;
        run(std::string("  ") + c.command);
        EXPECT_EQ(m_script.m_intResult, c.result) << c.command;
    }
    run("  check_name 3 \"*\"");
    EXPECT_TRUE(m_sink.contains(2, std::string("★") + m_app.getPreviousMapName() + "\n"));
}

TEST_F(FieldChrMapObjects, AssetsOfTheActingCharacterOrOfNoOne) {
    useLoader();
    // Sub-command 0 loads, 1 lets go and 2 asks. The load is finished when the command returns, so
    // the question on the next line already sees it and no frame has to pass.
    loadFunctions("  chr_asset 0 \"CHR_A_MOT\"\n  chr_asset 2 \"CHR_A_MOT\"",
                  "  chr_asset 1 \"CHR_A_MOT\"\n  chr_asset 2 \"CHR_A_MOT\"");
    startOn(m_threads[0], "A", 5);
    EXPECT_EQ(m_script.m_intResult, 1);
    EXPECT_NE(m_a->findLoadedPackage("CHR_A_MOT"), 0u);
    startOn(m_threads[0], "B", 5);
    EXPECT_EQ(m_script.m_intResult, 0);
    const std::uint32_t before = m_field->getLoadedAssetCount();
    // This replaces the script, so A now loads the second package, which nothing has loaded
    // before. That is why the count must rise by exactly one.
    loadFunctions("  chr_asset 0 \"CHR_B_MOT\"\n  chr_asset 2 \"CHR_B_MOT\"");
    startOn(m_threads[0], "A", 0xFFFF);
    EXPECT_EQ(m_script.m_intResult, 0) << "a thread acting for no one has no assets";
    EXPECT_EQ(m_field->getLoadedAssetCount(), before + 1) << "the map's";
}

// Each thread waits for its own request and goes on in the frame that
// request is done; the loader finishes one request a frame, so the two
// threads never go on in the same frame.
TEST_F(FieldChrMapObjects, TwoThreadsLoadAtOnceEachWaitingForItsOwn) {
    useLoader();
    const std::uint32_t before = m_field->getLoadedAssetCount();
    loadFunctions("  chr_asset 3 \"CHR_A_MOT\"\n  set_int_var 63 [ 1 ]",
                  "  chr_asset 3 \"CHR_B_MOT\"\n  set_int_var 62 [ 1 ]");
    // Both variables start at 0, so a 1 at the end can only come from the line after each thread's
    // wait.
    m_script.setVar(63, 0);
    m_script.setVar(62, 0);
    // The order of these two starts is the order of the requests, and the check that thread 1 ends
    // later rests on it.
    startOn(m_threads[0], "A", 5);
    startOn(m_threads[1], "B", 0xFFFF);
    ASSERT_TRUE(m_threads[0].isRunning() && m_threads[1].isRunning());
    int ended[2] = {-1, -1};
    for (int frame = 0; frame < 5000 && (m_threads[0].isRunning() || m_threads[1].isRunning()); ++frame) {
        // The loader runs before the threads in each frame, so a request finished now is seen by
        // its thread in the same frame.
        m_loader->processAsyncLoads();
        for (int n = 0; n < 2; ++n) {
            if (!m_threads[n].isRunning()) {
                continue;
            }
            // Read before update, because the thread may let go of its request while it runs on. A
            // thread whose request was not done must still be running afterwards, and one whose
            // request was done must have ended.
            const bool ready = m_threads[n].m_assetRequest != nullptr && m_threads[n].m_assetRequest->m_done;
            m_threads[n].update(1.0f / 30.0f);
            EXPECT_EQ(m_threads[n].isRunning(), !ready) << "thread " << n << " at frame " << frame;
            if (!m_threads[n].isRunning()) {
                ended[n] = frame;
            }
        }
        // A short sleep gives the load real time to progress. With the limit of 5000 frames, a
        // load that never finishes ends the test after some seconds instead of hanging it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(ended[0], 0);
    EXPECT_GT(ended[1], ended[0]) << "the first request is done first";
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_script.getVar(62), 1);
    EXPECT_NE(m_a->findLoadedPackage("CHR_A_MOT"), 0u) << "recorded for the acting character";
    // Both packages count for the field, the one loaded for character 5 as well as the one loaded
    // for no one.
    EXPECT_EQ(m_field->getLoadedAssetCount(), before + 2);
}

TEST_F(FieldChrMapObjects, AResetThreadLetsItsRequestGo) {
    useLoader();
    const std::uint32_t before = m_field->getLoadedAssetCount();
    loadFunctions("  chr_asset 3 \"CHR_A_MOT\"", "  chr_asset 3 \"NO_SUCH_PACKAGE\"\n  set_int_var 63 [ 1 ]");
    startOn(m_threads[0], "A", 5);
    ASSERT_NE(m_threads[0].m_assetRequest, nullptr);
    m_threads[0].init();
    EXPECT_EQ(m_threads[0].m_assetRequest, nullptr);
    // A loader pass after the reset shows that the abandoned request does not come back: neither
    // the field nor the character records the package.
    m_loader->processAsyncLoads();
    EXPECT_EQ(m_field->getLoadedAssetCount(), before);
    EXPECT_EQ(m_a->findLoadedPackage("CHR_A_MOT"), 0u);
    m_script.setVar(63, 0);
    // The package does not exist, so the thread has to be released by the failure itself. Variable
    // 63 proves that the line after the wait ran, and the unchanged count that nothing was
    // recorded.
    startOn(m_threads[0], "B", 5);
    for (int frame = 0; frame < 5000 && m_threads[0].isRunning(); ++frame) {
        m_loader->processAsyncLoads();
        m_threads[0].update(1.0f / 30.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(m_threads[0].isRunning()) << "a failed load goes on, silently";
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_field->getLoadedAssetCount(), before);
}

}  // namespace

namespace {

// The field takes the objects its characters carry out of the world and
// leaves the characters themselves in it.
TEST_F(FieldChrMapObjects, TheCarriedObjectsLeaveTheWorldTheirCharactersStay) {
    CharWork* carried = m_field->createChara("CH_KIT", "kit", 6, Vector3(2, 0, 3), Vector3(0, 0, 0), Vector3(1, 1, 1),
                                             0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(carried, nullptr);
    carried->attachToParent(m_a, "", "Body", 0);
    ASSERT_EQ(m_a->getAttachmentCount(), 1u);
    // Both characters are brought into the world if they are not there yet; otherwise the checks
    // after the detach could pass without it having done anything.
    if (!carried->isInWorld()) {
        carried->addToWorld();
    }
    if (!m_a->isInWorld()) {
        m_a->addToWorld();
    }
    ASSERT_TRUE(carried->isInWorld());
    m_field->detachCharaAttachments();
    EXPECT_FALSE(carried->isInWorld());
    EXPECT_TRUE(m_a->isInWorld());
    EXPECT_EQ(carried->getParent(), m_a) << "still attached, only out of the world";
}

// A map object placed by the field from a package whose cluster holds
// collision nodes with bodies: the bodies are copied (typed by flag 0x10,
// in the world only under flag 0x2) and the collision nodes draw nothing,
// while the object's other nodes are drawn.
TEST_F(FieldChrMapObjects, AMapObjectTakesTheBodiesOfItsClusterIntoTheWorld) {
    {
        Zizuz::PCluster kit;
        ZizuzTools::ModelKit parts;
        ASSERT_TRUE(ZizuzTools::buildModelKit(kit, parts, kitOptions()));
        std::vector<std::string> problems;
        const PkgTool::Bytes scene = ZizuzTools::writeObjectGraph(kit, ZizuzTools::ByteOrder::kLittle, &problems);
        // Released before the check on problems, since a failed ASSERT returns from the test and
        // would skip it. The package is built from the bytes in scene, which no longer need the
        // cluster.
        kit.releaseContents();
        ASSERT_TRUE(problems.empty()) << problems.front();
        const std::vector<PkgTool::IndexAsset> assets = {{"O_KITGATE", {{"data/map/D3D11/kitgate.scene.clu", "p_scene"}}}};
        const PkgTool::Bytes package = PkgTool::writePackage(
            {{"kitgate.scene.clu", scene, PkgTool::Method::Zstd}, PkgTool::assetIndexEntry(assets)});
        writeText("data/asset/D3D11/O_KITGATE.pkg", std::string(package.begin(), package.end()));
    }
    useLoader();
    struct Case {
        const char* name;
        std::uint32_t flags;
        float z;
        bool inWorld;
        std::uint8_t type;
    };
    // The objects of earlier cases stay in the field, so the cases stand 4 apart in z. A wall box
    // reaches 1 to each side, which keeps the ray at z 18 clear of the wall placed at 14.
    const Case cases[] = {
        {"gate_static", ObjectWork::kFlagActive | ObjectWork::kFlagCollision, 10.0f, true,
         Zizuz::PPhysics::ZE_RIGIDBODYTYPE_STATIC},
        {"gate_kinematic", ObjectWork::kFlagActive | ObjectWork::kFlagCollision | ObjectWork::kFlagKinematic, 14.0f,
         true, Zizuz::PPhysics::ZE_RIGIDBODYTYPE_KINEMATIC},
        {"gate_no_collision", ObjectWork::kFlagActive, 18.0f, false, Zizuz::PPhysics::ZE_RIGIDBODYTYPE_STATIC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float at[3] = {0.0f, 0.0f, c.z};
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        const float one[3] = {1.0f, 1.0f, 1.0f};
        ObjectWork* object = m_field->createMapObject("O_KITGATE", c.name, c.flags, at, zero, one);
        ASSERT_NE(object, nullptr);
        FDaeController* model = object->getModel();
        ASSERT_NE(model, nullptr);
        for (const char* node : {"CAbox", "CKbox", "CBbox", "CSbox", "CAwater", "CAfloor"}) {
            // The body is there in all three cases, even without the collision flag; that flag
            // decides only whether it is enabled, which is checked separately below.
            Zizuz::PPhysics::PPhysicsRigidBody* body = model->findPhysicsBody(object->findTreeNode(node));
            ASSERT_NE(body, nullptr) << node << " keeps its body";
            EXPECT_EQ(body->m_rigidBodyType, c.type) << node;
            EXPECT_EQ(body->isEnabled(), c.inWorld) << node;
            EXPECT_EQ(model->findMeshInstanceEntry(object->findTreeNode(node)), nullptr) << node << " is not drawn";
        }
        EXPECT_NE(model->findMeshInstanceEntry(object->findTreeNode("Body")), nullptr) << "the object itself is drawn";
        EXPECT_NE(object->getNodeInfoCount(), 0u) << "the root's record for the bodies";

        // A ray down onto the wall node's box stops on its top (half extents
        // 1) with the bodies in the world, on the ground below without.
        KX3App::RayHitResult hit{};
        // The ray runs from y 5 down to y -5 at x 6, so it meets the wall's top at 1 before the
        // ground at 0. This checks the physics world itself and not just the state of the bodies.
        ASSERT_TRUE(m_app.rayTest(&hit, nullptr, Vector3(6, 5, c.z), Vector3(6, -5, c.z), 0xFFFF, 0));
        EXPECT_NEAR(hit.point[1], c.inWorld ? 1.0f : 0.0f, 1e-3f);
    }
}

}  // namespace

// A map object made for a while and taken away again: the last entry fills
// its place, an object the list does not hold is refused, and the storage
// goes with the last one.
TEST_F(FieldChrMapObjects, RemovingAMapObjectMovesTheLastIntoItsPlace) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    // The map may already hold objects, so every count and index below is taken relative to this
    // one.
    const std::uint32_t before = m_field->getMapObjectList().count();
    ObjectWork* first = m_field->createMapObject("O_A", "made_a", 0, zero, zero, one);
    ObjectWork* second = m_field->createMapObject("O_B", "made_b", 0, zero, zero, one);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // This lookup also prepares the later one: had a search by name remembered the object, the
    // search after the removal would still return it.
    EXPECT_EQ(m_field->findMapObject("made_a"), first) << "found before it goes";
    EXPECT_TRUE(m_field->removeMapObject(first));
    ASSERT_EQ(m_field->getMapObjectList().count(), before + 1);
    // With before = n, the first object stood at n and the second at n + 1; after the removal the
    // second stands at n. The list does not keep its order, so an index held across a removal may
    // name another object.
    EXPECT_EQ(m_field->getMapObjectList()[before], second) << "the last entry took the freed place";
    EXPECT_EQ(m_field->findMapObject("made_a"), nullptr) << "no cached lookup keeps it";
    EXPECT_FALSE(m_field->removeMapObject(first)) << "gone already";
    EXPECT_FALSE(m_field->removeMapObject(nullptr));
    EXPECT_TRUE(m_field->removeMapObject(second));
    EXPECT_EQ(m_field->getMapObjectList().count(), before);
    // The storage is freed only when the list becomes empty, so this can be checked only if the
    // map had no objects of its own.
    if (before == 0) {
        EXPECT_EQ(m_field->getMapObjectList().begin(), nullptr) << "the storage freed with the last";
    }
}
