// The field frame's gather, culls and caches over real models (the model
// kit's box) on the null device: which objects and characters are gathered,
// the limits of the occluder lists and the instance groups with their
// messages, the background pass with nothing visible, the VR caches of 500,
// the reflection without characters and the shadow pass's group box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "framework/animation/dae_controller.h"
#include "game/field/char_work.h"
#include "game/field/field_view_basis.h"
#include "game/field/map_records.h"
#include "game/objects/object_work.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/render/field_frame_fixture.h"
#include "tools/cluster/model_kit.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PRendering::PMeshInstance;

// A map object flag that leaves the model's occluders out of the gather.
constexpr std::uint32_t kNoOccluder = 0x20000;
// Lets gatherMeshes hand a fully shown object to an instance group instead of the mesh list. While
// the object fades, or when no group is free, its meshes are gathered like those of an unflagged
// object.
constexpr std::uint32_t kInstanced = 0x2000;
// Puts the object into the frame's "__BG" part. Together with kInstanced it is drawn through a
// background instance group instead of the background's visible list.
constexpr std::uint32_t kBackground = 0x4000;

// Fixture for gathers over the kit's static model. The render thread and device must be up before
// the base fixture enters the map, and the thread must still run while the base takes the field
// down, so SetUp and TearDown mirror each other. Tests place objects, gather or render a frame,
// then read the recorded steps in m_steps and the messages in m_sink.
class FieldGather : public FieldTest::FieldFrameOnMaps {
protected:
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        ASSERT_EQ(Zizuz::PRendering::initRenderThreadGlobals(), Zizuz::ZE_RESULT_NO_ERROR);
        {
            Zizuz::PDeviceContextLockGuard lock;
            Zizuz::PRendering::PRenderInterface& ri = Zizuz::PRendering::getRenderInterfaceLocked();
            // The device outlives the test, since TearDown leaves it alone. Later tests in the
            // same process therefore find one here and must not create a second.
            if (!ri.hasDevice()) {
                ASSERT_EQ(ri.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
            }
        }
        // The recorded frames are played, so that what they used is free
        // again when the field releases it.
        ASSERT_EQ(Zizuz::PRendering::getRenderThread().start(), Zizuz::ZE_RESULT_NO_ERROR);
        // Set only once the start has succeeded. GoogleTest runs TearDown even after a fatal
        // failure in SetUp, and the flag keeps it from kicking or stopping a thread that is not
        // running.
        m_threadStarted = true;
        FieldFrameOnMaps::SetUp();
        // An ASSERT inside the base SetUp leaves only that function, so its failure has to be
        // asked for here before anything uses the field.
        if (HasFatalFailure()) {
            return;
        }
        ZizuzTools::ModelKitOptions options;
        options.m_skinned = false;
        options.m_animation = false;
        options.m_lod = false;
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
        // The field camera 10 units back on +z, looking at the origin.
        placeCamera(Vector3(0.0f, 0.0f, 10.0f), Vector3(0.0f, 0.0f, 0.0f));
        // Messages from entering the map are dropped, so that logged() counts only what the test
        // itself causes.
        m_sink.clear();
    }
    // The order matters: play what is still recorded, detach and delete the attachments while
    // their parents exist, let the base take down the field, then release the cluster the models
    // were built from, and stop the thread last.
    void TearDown() override {
        if (m_threadStarted) {
            played();
        }
        // The fixture owns these children. Each is taken off its parent before it is deleted, so
        // that no character keeps a pointer to freed memory. A child whose setup failed may never
        // have been attached, hence the ignored result.
        for (const Attached& a : m_attached) {
            (void)a.parent->removeAttachment(a.child);
            delete a.child;
        }
        m_attached.clear();
        FieldFrameOnMaps::TearDown();
        m_source.releaseContents();
        if (m_threadStarted) {
            Zizuz::PRendering::getRenderThread().stop();
            m_threadStarted = false;
        }
    }
    // Submits the recording and waits for the render thread, so nothing is still in flight on
    // return. It uses EXPECT, so a failed kick does not skip the sync, and TearDown can carry on.
    void played() {
        EXPECT_EQ(m_app.renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(Zizuz::PRendering::getRenderThread().sync(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // One field frame, recorded with its steps and played.
    void frame() {
        // The steps then belong to this frame alone. Indexes and iterators into m_steps taken from
        // an earlier frame are no longer valid after this.
        m_steps.clear();
        ASSERT_EQ(m_field->render(), 0);
        played();
    }
    // The matrix alone is not enough: updateFromTransform has to follow it so the camera takes
    // over the new transform, and the target is stored separately in the camera's parameters. The
    // shadow box test depends on that stored target to choose between its two cases.
    void placeCamera(const Vector3& eye, const Vector3& target) {
        Zizuz::PCameraPerspective& camera = m_field->getCameraMngr();
        ASSERT_NE(camera.m_localToWorldMatrix, nullptr);
        camera.m_localToWorldMatrix->setMatrix(fieldViewBasis(eye, target, 1.0f, 0.0f));
        camera.updateFromTransform();
        float* at = m_field->getCameraMngr().getParam().target;
        at[0] = target.getX();
        at[1] = target.getY();
        at[2] = target.getZ();
    }
    // Gives the model its segment contexts (as the loaded map's objects have)
    // and, when asked, lets its meshes pass every frustum.
    static void readyModel(ObjectBase& object, bool anyFrustum) {
        // The matrix is updated before the model, so the model is updated from the object's
        // current place. A test that moves an object has to call readyModel again, as the
        // background test does after setPosition.
        object.updateModelMatrix(0);
        object.updateModel(0.0f);
        FDaeController* model = object.getModel();
        for (std::uint32_t n = 0; n < model->getModelInstanceCount(); ++n) {
            PMeshInstance* instance = model->getModelInstance(n);
            (void)instance->m_segmentContext.resize(instance->m_mesh->m_meshSegments.count());
            // Bounds may be missing, so they are checked first. The bit is added with OR to keep
            // the other visibility flags, and it makes visibility independent of where the camera
            // looks.
            if (anyFrustum && instance->getBounds() != nullptr) {
                instance->getBounds()->m_visibilityFlags |= Zizuz::PRendering::kVisibilitySkipFrustum;
            }
        }
    }
    // Creates a map object with one scale for all three axes and no rotation. The field owns it,
    // so the fixture does not delete it. On failure it records a non-fatal failure and returns
    // null, which the caller has to check before using the result.
    ObjectWork* place(const std::string& name, const Vector3& at, std::uint32_t flags, float scale = 0.2f,
                      bool anyFrustum = false) {
        const float pos[3] = {at.getX(), at.getY(), at.getZ()};
        const float rot[3] = {0.0f, 0.0f, 0.0f};
        const float scl[3] = {scale, scale, scale};
        ObjectWork* object = m_field->createMapObject("kit", name.c_str(), flags, pos, rot, scl);
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr || !object->createModel(&m_source, "kit", nullptr, 0)) {
            ADD_FAILURE() << "no model for " << name;
            return nullptr;
        }
        readyModel(*object, anyFrustum);
        return object;
    }
    // A field character on the kit, with one kit object attached to it.
    CharWork* addCharacterWithAttachment(std::uint16_t id, ObjectWork*& child) {
        // The child comes back through the reference. It stays null when the character has no
        // model, but it is already set if only its own model fails, so a non-null child alone does
        // not prove that it was attached.
        CharWork* character = m_field->addCharacter(id);
        EXPECT_NE(character, nullptr);
        child = nullptr;
        if (character == nullptr || !character->createModel(&m_source, "kit", nullptr, 0)) {
            ADD_FAILURE() << "no model for character " << id;
            return character;
        }
        readyModel(*character, false);
        child = new ObjectWork();
        // Registered before its model is created, so that the early return below still leaves the
        // child to TearDown for deletion.
        m_attached.push_back({character, child});
        if (!child->createModel(&m_source, "kit", nullptr, 0)) {
            ADD_FAILURE() << "no model for the attachment";
            return character;
        }
        readyModel(*child, false);
        character->addAttach("", child, "", nullptr, 0);
        EXPECT_EQ(character->getAttachmentCount(), 1u);
        return character;
    }
    // Null entries and instances without a mesh are skipped, so the size of the result can be
    // compared directly with the counts that the draws note.
    static std::vector<PMeshInstance*> meshesOf(const ObjectBase& object) {
        std::vector<PMeshInstance*> out;
        for (PMeshInstance* instance : object.getModel()->getInstanceList(-2)) {
            if (instance != nullptr && instance->m_mesh != nullptr) {
                out.push_back(instance);
            }
        }
        return out;
    }
    // True for an empty mesh vector too, so a test should know that the object has meshes before
    // it relies on the answer.
    static bool holdsAll(const FieldRenderState::MeshList& list, const std::vector<PMeshInstance*>& meshes) {
        for (PMeshInstance* mesh : meshes) {
            if (std::find(list.begin(), list.end(), mesh) == list.end()) {
                return false;
            }
        }
        return true;
    }
    // Not the opposite of holdsAll: with 2 of 5 meshes in the list both return false. A test that
    // expects an object to be left out entirely needs this one.
    static bool holdsNone(const FieldRenderState::MeshList& list, const std::vector<PMeshInstance*>& meshes) {
        for (PMeshInstance* mesh : meshes) {
            if (std::find(list.begin(), list.end(), mesh) != list.end()) {
                return false;
            }
        }
        return true;
    }
    // Counts lines since the last m_sink.clear(). A line that holds the text twice still counts
    // once.
    std::size_t logged(const std::string& text) {
        std::size_t said = 0;
        for (const std::string& line : m_sink.lines()) {
            said += line.find(text) != std::string::npos ? 1 : 0;
        }
        return said;
    }
    // The counts the frame's draws of the visible lists noted after the
    // pass's name, between the steps first and last (exclusive; the end
    // when last is empty).
    std::vector<std::uint32_t> drawnIn(const std::string& pass, const std::string& first, const std::string& last,
                                       std::size_t from = 0) const {
        // Collects one number per draw of the pass. With the steps "__BG", "Opaque", "drawn:5",
        // "instanceGroups:1", "__Culling", asking for "Opaque" between "__BG" and "__Culling"
        // gives {5}. An empty result means the pass noted no draw there, while a 0 in it means a
        // draw of an empty list.
        std::vector<std::uint32_t> out;
        bool on = false;
        for (std::size_t n = from; n < m_steps.size(); ++n) {
            const std::string& step = m_steps[n];
            if (step == first) {
                on = true;
                continue;
            }
            if (on && !last.empty() && step == last) {
                break;
            }
            // The count must be the very next step after the pass's name. The prefix "drawn:" is 6
            // characters long, so substr(6) leaves only the digits.
            if (on && step == pass && n + 1 < m_steps.size() && m_steps[n + 1].rfind("drawn:", 0) == 0) {
                out.push_back(static_cast<std::uint32_t>(std::stoul(m_steps[n + 1].substr(6))));
            }
        }
        return out;
    }

    // Every kit model is created from this cluster, so its contents must stay until the field and
    // its objects are gone.
    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    struct Attached {
        ObjectBase* parent;
        ObjectWork* child;
    };
    std::vector<Attached> m_attached;
    bool m_threadStarted = false;
};

// The limit counts lists, one per model, and not single occluders. The test relies on the gather
// visiting objects in the order they were created: indexes 0 to 99 are kept and index 100 is
// refused.
TEST_F(FieldGather, TheHundredAndFirstOccluderListIsLeftOutAndSaidOnce) {
    std::vector<ObjectWork*> objects;
    for (int n = 0; n < 101; ++n) {
        objects.push_back(place("OB_occ" + std::to_string(n), Vector3(0.3f * n - 15.0f, 0.0f, 0.0f), 0));
        ASSERT_NE(objects.back(), nullptr);
    }
    // The flag concerns occluders only, so this object's meshes are still expected in the gathered
    // list below.
    ObjectWork* without = place("OB_without", Vector3(0.0f, 2.0f, 0.0f), kNoOccluder);
    ASSERT_NE(without, nullptr);
    const FDaeController& model = *objects[0]->getModel();
    // All objects share the kit, so the first model's count holds for each of them, and 100 kept
    // lists give 100 times this number.
    const std::uint32_t perModel = model.getOccluderCount();
    ASSERT_GT(perModel, 0u) << "the kit's model carries occluders";

    FieldRenderState::MeshList meshes;
    Zizuz::PArray<void*> occluders;
    m_field->gatherMeshes(&meshes, &occluders, 14);
    EXPECT_EQ(occluders.count(), 100u * perModel) << "the first 100 lists, the flagged object's none";
    EXPECT_EQ(logged("too much occluder."), 1u);
    // Compares occluder pointers. This can tell models apart only because each has occluders of
    // its own; if the kit's were shared, the refused model would seem to be held.
    const auto held = [&](const FDaeController& of) {
        bool all = true;
        for (std::uint32_t k = 0; k < of.getOccluderCount(); ++k) {
            all = all && std::find(occluders.begin(), occluders.end(), of.getOccluder(k)) != occluders.end();
        }
        return all;
    };
    EXPECT_TRUE(held(*objects[0]->getModel()));
    EXPECT_TRUE(held(*objects[99]->getModel()));
    EXPECT_FALSE(held(*objects[100]->getModel())) << "the 101st list is refused";
    // The refused list's model is still drawn.
    EXPECT_TRUE(holdsAll(meshes, meshesOf(*objects[100])));
    EXPECT_TRUE(holdsAll(meshes, meshesOf(*without)));

    // A gather without an occluder array keeps none and says nothing.
    m_sink.clear();
    m_field->gatherMeshes(&meshes, nullptr, 14);
    EXPECT_EQ(logged("too much occluder."), 0u);
}

TEST_F(FieldGather, AFullyShownInstancedObjectIsDrawnInItsGroupAndOtherwiseGathered) {
    // 150 objects, each its own variant, take every instance group.
    std::vector<ObjectWork*> fillers;
    // The fillers are created before the object under test, so they claim their groups first and
    // only what is left over remains for it.
    for (int n = 0; n < 150; ++n) {
        ObjectWork* filler = place("OB_fill" + std::to_string(n), Vector3(0.1f * n, 3.0f, 0.0f), kInstanced);
        ASSERT_NE(filler, nullptr);
        fillers.push_back(filler);
    }
    ObjectWork* shown = place("OB_shown", Vector3(0.0f, 0.0f, 0.0f), kInstanced);
    ObjectWork* faded = place("OB_faded", Vector3(1.0f, 0.0f, 0.0f), kInstanced);
    ObjectWork* plain = place("OB_plain", Vector3(2.0f, 0.0f, 0.0f), 0);
    ASSERT_TRUE(shown != nullptr && faded != nullptr && plain != nullptr);
    (void)faded->setFade(1, 0.0f, 0, 0);
    // Makes sure the fade took hold, because an alpha below 1 is what keeps this flagged object
    // out of the groups.
    ASSERT_LT(faded->getFadeAlpha().current, 1.0f);

    const struct {
        const char* what;
        bool groupsFull;
        ObjectWork* object;
        bool gathered;
    } cases[] = {
        {"shown, a group free", false, shown, false},
        {"fading, a group free", false, faded, true},
        {"not flagged", false, plain, true},
        {"shown, every group taken", true, shown, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Groups filled by the previous case would otherwise still be taken and decide this one.
        m_field->clearInstanceGroups();
        for (int n = 0; n < 150; ++n) {
            // The LOD is part of what makes a variant. At 0 the fillers share a group and leave
            // others free; with 1 to 150 each takes its own, and none is left for the shown
            // object.
            fillers[n]->getModel()->m_currentLod = c.groupsFull ? n + 1 : 0;
        }
        m_sink.clear();
        FieldRenderState::MeshList meshes;
        m_field->gatherMeshes(&meshes, nullptr, 14);
        const std::vector<PMeshInstance*> own = meshesOf(*c.object);
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(holdsAll(meshes, own), c.gathered);
        // A failed holdsAll would also accept a partly gathered object, so a grouped one is
        // checked for having no mesh in the list at all.
        if (!c.gathered) {
            EXPECT_TRUE(holdsNone(meshes, own)) << "drawn by its group alone";
        }
        // Apart from the fillers, OB_shown is the only flagged object at full alpha, so with every
        // group taken it alone asks in vain and one message is expected.
        EXPECT_EQ(logged("InstanceObjWork is full."), c.groupsFull ? 1u : 0u);
        // The fillers are never gathered: each is in a group.
        EXPECT_TRUE(holdsNone(meshes, meshesOf(*fillers[0])));
    }
    for (ObjectWork* filler : fillers) {
        filler->getModel()->m_currentLod = 0;
    }
    m_field->clearInstanceGroups();
}

// The attachment is not a map object of its own: it reaches the gather through its character, so
// hiding the parent has to remove both.
TEST_F(FieldGather, AHiddenCharacterTakesItsAttachmentsOutOfTheGather) {
    ObjectWork* child = nullptr;
    CharWork* character = addCharacterWithAttachment(900, child);
    ASSERT_NE(character, nullptr);
    ASSERT_NE(child, nullptr);
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        character->setShown(shown);
        FieldRenderState::MeshList meshes;
        m_field->gatherMeshes(&meshes, nullptr, 4);
        EXPECT_EQ(holdsAll(meshes, meshesOf(*character)), shown);
        EXPECT_EQ(holdsAll(meshes, meshesOf(*child)), shown);
        if (!shown) {
            EXPECT_TRUE(holdsNone(meshes, meshesOf(*child)));
        }
        // Source 2 alone leaves the characters out.
        m_field->gatherMeshes(&meshes, nullptr, 2);
        // The list is reused without clearing. In the shown round it held the child's meshes a
        // moment ago, so this also requires gatherMeshes to empty the list before filling it.
        EXPECT_TRUE(holdsNone(meshes, meshesOf(*child)));
    }
    character->setShown(true);
}

TEST_F(FieldGather, ABackgroundWithNothingVisibleDrawsNothingNotEvenItsGroups) {
    // One background object drawn as a model, in front of the camera and
    // then behind it, and one in a background instance group that stays in
    // view: the group is drawn only with the list.
    ObjectWork* model = place("OB_bg", Vector3(0.0f, 0.0f, 0.0f), kBackground);
    ASSERT_NE(place("OB_bg_grouped", Vector3(1.0f, 0.0f, 0.0f), kBackground | kInstanced), nullptr);
    ASSERT_NE(model, nullptr);
    const struct {
        const char* what;
        // The camera stands at z = 10 and looks towards the origin, so an object at z = 40 lies 30
        // units behind it.
        float z;
        bool drawn;
    } cases[] = {{"in front", 0.0f, true}, {"behind the camera", 40.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->setPosition(Vector3(0.0f, 0.0f, c.z));
        readyModel(*model, false);
        frame();
        const std::vector<std::uint32_t> opaque = drawnIn("Opaque", "__BG", "__Culling");
        const std::vector<std::uint32_t> transparent = drawnIn("Transparent", "__BG", "__Culling");
        const std::vector<std::string> steps = stepsFrom("__BG");
        // Steps are compared whole, so "__Culling_Instance" does not end the background part; only
        // the plain "__Culling" does.
        const auto bgEnd = std::find(steps.begin(), steps.end(), "__Culling");
        const bool groupsDrawn = std::find(steps.begin(), bgEnd, "instanceGroups:1") != bgEnd;
        if (c.drawn) {
            // A pass notes the size of the visible list it was given, not the number of meshes
            // with a matching material. Opaque and Transparent therefore both show the model's
            // full mesh count.
            const std::vector<std::uint32_t> own{static_cast<std::uint32_t>(meshesOf(*model).size())};
            EXPECT_EQ(opaque, own) << "the model's meshes, not the grouped object's";
            EXPECT_EQ(transparent, own);
            EXPECT_TRUE(groupsDrawn);
            // Each pass draws the list, then the groups.
            for (const char* name : {"Opaque", "OpaqueAlphaTest", "Transparent", "TransparentNoDepthMask"}) {
                const auto pass = std::find(steps.begin(), bgEnd, name);
                // Behind the pass's name come "drawn:N" and then the groups, so the step two
                // places on is read. The distance check keeps that read inside the range; a pass
                // that is missing gives a distance of 0.
                ASSERT_GT(std::distance(pass, bgEnd), 2) << name;
                EXPECT_EQ(*(pass + 2), "instanceGroups:1") << name;
            }
        } else {
            EXPECT_TRUE(opaque.empty());
            EXPECT_TRUE(transparent.empty());
            EXPECT_FALSE(groupsDrawn) << "no group without a visible list";
        }
    }
}

TEST_F(FieldGather, InVrSixHundredVisibleGiveOneMessageAndFiveHundredDrawnForBothEyes) {
    // The kit's model shows 5 meshes: 120 objects give 600 visible instances.
    std::vector<ObjectWork*> objects;
    for (int n = 0; n < 120; ++n) {
        // A grid of 30 columns and 4 rows, 0.4 apart: x runs from -6 to 5.6, y from -4 to -2.8 and
        // z from 0 to -6. The last argument lets every mesh pass the frustum, so the visible count
        // does not depend on the view.
        objects.push_back(place("OB_vr" + std::to_string(n),
                                Vector3(0.4f * (n % 30) - 6.0f, 0.4f * (n / 30) - 4.0f, -static_cast<float>(n % 7)),
                                kNoOccluder, 0.1f, true));
        ASSERT_NE(objects.back(), nullptr);
    }
    ASSERT_EQ(meshesOf(*objects[0]).size(), 5u);
    m_field->getRenderState().shadowSwitch = 0;
    (void)m_field->setVrMode(true);
    frame();
    // Eye 1 draws from the cache that eye 0's cull filled. A cull of its own would say the message
    // a second time.
    EXPECT_EQ(logged("totalVisible over than GatherMeshCache::MaxInstanceCount"), 1u) << "eye 0's cull alone";
    const FieldRenderState& state = m_field->getRenderState();
    ASSERT_EQ(state.vrVisibleCount, 500u);
    // The cache holds 500 distinct instances of the map.
    std::vector<PMeshInstance*> cached(state.vrVisibleCache, state.vrVisibleCache + state.vrVisibleCount);
    // Sorting brings equal pointers together, so unique returns the end only if there are no
    // duplicates. It works on a copy and leaves the cache's own order alone.
    std::sort(cached.begin(), cached.end());
    EXPECT_EQ(std::unique(cached.begin(), cached.end()), cached.end());
    const std::vector<std::string>::const_iterator handOver =
        std::find(m_steps.begin(), m_steps.end(), std::string("resolveEyeTarget"));
    ASSERT_NE(handOver, m_steps.end());
    // "resolveEyeTarget" closes eye 0's part. Starting one step behind it makes the second search
    // find eye 1's "__Map" and not the first one again.
    const std::size_t eye1 = static_cast<std::size_t>(handOver - m_steps.begin()) + 1;
    const std::vector<std::uint32_t> first = drawnIn("Opaque", "__Map", "resolveEyeTarget");
    const std::vector<std::uint32_t> second = drawnIn("Opaque", "__Map", "resolveEyeTarget", eye1);
    EXPECT_EQ(first, std::vector<std::uint32_t>{500u}) << "eye 0 draws what it keeps";
    EXPECT_EQ(second, std::vector<std::uint32_t>{500u}) << "eye 1 draws the cache";

    // Below the cap nothing is said and every instance is drawn.
    for (int n = 20; n < 120; ++n) {
        objects[n]->setShown(false);
    }
    m_sink.clear();
    frame();
    EXPECT_EQ(logged("totalVisible over than GatherMeshCache::MaxInstanceCount"), 0u);
    EXPECT_EQ(m_field->getRenderState().vrVisibleCount, 100u);
    EXPECT_EQ(drawnIn("Opaque", "__Map", "resolveEyeTarget"), std::vector<std::uint32_t>{100u});
    (void)m_field->setVrMode(false);
}

TEST_F(FieldGather, TheCharacterOptionTakesTheCharacterPassesOutOfTheReflectionOnly) {
    m_field->getEnvironment().mapFlags |= MapFlag::kReflection;
    m_field->getEnvironment().reflectionHeight.set(1.0f);
    // Lifts the eye to y = 5, above the reflection height of 1 set just before.
    placeCamera(Vector3(0.0f, 5.0f, 10.0f), Vector3(0.0f, 0.0f, 0.0f));
    ObjectWork* seen = place("OB_seen", Vector3(0.0f, 0.0f, 0.0f), kNoOccluder, 0.2f, true);
    ASSERT_NE(seen, nullptr);
    const std::vector<std::uint32_t> all{static_cast<std::uint32_t>(meshesOf(*seen).size())};
    const struct {
        std::uint32_t options;
        bool charactersReflected;
    } cases[] = {{0, true}, {0x4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        m_field->getRenderState().renderOptions = c.options;
        frame();
        ASSERT_TRUE(recorded("reflectionScene"));
        for (const char* pass : {"OpaqueChr", "OpaqueChrAlphaTest"}) {
            // The size of the result tells how often the pass noted a draw, whatever number it
            // drew, so the check does not depend on how many character meshes are visible.
            EXPECT_EQ(drawnIn(pass, "reflectionScene", "__Culling_Instance").size(), c.charactersReflected ? 1u : 0u)
                << pass << " in the reflection";
            // The empty last step lets the search run to the end of the frame. The reflection's
            // steps come before "__Culling" and are therefore not counted again.
            EXPECT_EQ(drawnIn(pass, "__Culling", "").size(), 1u) << pass << " in the main view";
        }
        for (const char* pass : {"Opaque", "OpaqueAlphaTest", "Transparent", "TransparentNoDepthMask", "TransparentDelay"}) {
            EXPECT_EQ(drawnIn(pass, "reflectionScene", "__Culling_Instance"), all) << pass << " in the reflection";
        }
    }
    m_field->getRenderState().renderOptions = 0;
}

// The shadow pass's group box: only casters whose bounds centre lies inside.
class FieldGatherShadowBox : public FieldGather {
protected:
    // Replaces the map's contents with one that has a single group box. The entry "EN_a" has to
    // stay, because the base SetUp enters the map through it.
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n  Groups\n"
                          "    GroupBox name=\"GB_near\" flag=3 pos=0,0,0,0,0,0,4,4,4\n");
    }
};

TEST_F(FieldGatherShadowBox, OnlyCastersWhoseCentreLiesInTheBoxAreConsidered) {
    ASSERT_EQ(m_field->getGroupBoxes().count(), 1u);
    // The box spans -2 to 2 about the origin. The kit's five meshes stand 3
    // units apart along x (0.6 at this scale): the first model lies wholly
    // inside, the second has its first centre inside and the next one (at
    // 2.1, reaching to 1.9) outside.
    std::vector<ObjectWork*> objects = {place("OB_inside", Vector3(-1.0f, 0.0f, 0.0f), kNoOccluder, 0.2f, true),
                                        place("OB_reaching", Vector3(1.5f, 0.0f, 0.0f), kNoOccluder, 0.2f, true),
                                        place("OB_far", Vector3(30.0f, 0.0f, 0.0f), kNoOccluder, 0.2f, true)};
    std::vector<PMeshInstance*> meshes;
    for (ObjectWork* object : objects) {
        ASSERT_NE(object, nullptr);
        for (PMeshInstance* mesh : meshesOf(*object)) {
            ASSERT_NE(mesh->getBounds(), nullptr);
            meshes.push_back(mesh);
        }
    }
    // Takes the middle of the local bounds and moves it into the world. A minimum of -1 and a size
    // of 2 give 0, which for a model at x = 1.5 lands on 1.5, inside. The comparison is strict, so
    // a centre exactly on the box's face counts as outside.
    const auto centreInBox = [](const PMeshInstance& mesh) {
        const Zizuz::PRendering::PMeshInstanceBounds& b = *mesh.getBounds();
        const Zizuz::Math::Point3 centre(b.m_min[0] + b.m_size[0] * 0.5f, b.m_min[1] + b.m_size[1] * 0.5f,
                                         b.m_min[2] + b.m_size[2] * 0.5f);
        const Vector3 at = (b.m_worldMatrix->getMatrix().toMatrix4() * centre).getXYZ();
        return std::fabs(at.getX()) < 2.0f && std::fabs(at.getY()) < 2.0f && std::fabs(at.getZ()) < 2.0f;
    };
    std::size_t inBox = 0;
    for (const PMeshInstance* mesh : meshes) {
        inBox += centreInBox(*mesh) ? 1 : 0;
    }
    // With five meshes per model, the first has centres from -1 to 1.4, all inside, and the second
    // only its first at 1.5. That makes 6 of 15, which is more than 5 here and less than 10 in the
    // next check.
    ASSERT_GT(inBox, meshesOf(*objects[0]).size()) << "some of the reaching model's centres lie inside";
    ASSERT_LT(inBox, meshes.size() - meshesOf(*objects[2]).size()) << "and some outside";
    const struct {
        const char* what;
        Vector3 target;
        bool boxed;
    } cases[] = {
        {"the target in the box", Vector3(0.0f, 0.0f, 0.0f), true},
        {"no box holds the target", Vector3(0.0f, 0.0f, 50.0f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The camera moves along with its target and keeps the same distance, so the two cases
        // differ in whether the box holds the target.
        placeCamera(c.target + Vector3(0.0f, 0.0f, 10.0f), c.target);
        m_field->clearInstanceGroups();
        FieldRenderState& state = m_field->getRenderState();
        m_field->gatherMeshes(&state.meshList, nullptr, 14);
        (void)m_field->selectByFlags(state.meshList, state.shadowCasters, 0, 0x10000);
        // All meshes must reach the caster list in both cases; otherwise a mesh missing later
        // could be blamed on the box when the selection had dropped it.
        ASSERT_EQ(state.shadowCasters.count(), meshes.size());
        // The pass is called directly and not through frame(), so the previous case's steps have
        // to be cleared by hand.
        m_steps.clear();
        EXPECT_EQ(m_field->renderShadowPass(), 0);
        played();
        ASSERT_TRUE(recorded("shadowPass"));
        ASSERT_FALSE(recorded("clearShadowMap")) << "the shadow map was bound";
        for (std::size_t n = 0; n < meshes.size(); ++n) {
            // The meshes skip the frustum test, so this bit shows the box's effect alone. When no
            // box holds the target all 15 must be considered, even those of the model at x = 30.
            const bool considered =
                (meshes[n]->getBounds()->m_visibilityFlags & Zizuz::PRendering::kVisibilityVisible) != 0;
            EXPECT_EQ(considered, !c.boxed || centreInBox(*meshes[n])) << "mesh " << n;
        }
        // These settings are global. A region left behind would go on limiting later culls to the
        // box, in this test and in those that follow.
        EXPECT_EQ(Zizuz::PRendering::getVisibilitySettings().m_regionMatrix, nullptr) << "cleared after the pass";
        EXPECT_EQ(Zizuz::PRendering::getVisibilitySettings().m_exclusionMask, 0u);
    }
}

}  // namespace
