// The instance groups' fills on the worker pool (four workers) against a
// plain loop over the same objects, on the null device: every pass kind of
// one frame writes its own ring slot and leaves the earlier ones as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tests/game/objects/object_test_support.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// Builds a field with instance blocks on a small device, places objects and compares what the
// group fills wrote to the GPU with a serial recomputation. SetUp gives the preprocess ring its
// storage before the field exists, and TearDown undoes this in reverse. In between, a test places
// objects, collects their meshes once and then fills pass by pass. expected() derives the wanted
// elements from the same group and model state the objects carry, readSlot() copies a slot back,
// and expectSame() compares both byte for byte.
class InstanceFills : public ObjectTest::ObjectFixture {
protected:
    void SetUp() override {
        ObjectFixture::SetUp();
        Zizuz::PRendering::PRenderInterface& ri = Zizuz::PRendering::getRenderInterface();
        // A device that already exists is reused, so only the first test to get here without one
        // creates the 64 by 64 swap chain.
        if (!ri.hasDevice()) {
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(ri.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // The 16 spare bytes leave room to round the start up to a multiple of 16. An address
        // ending in 0x9 becomes the next one ending in 0x0, skipping 7 bytes; at most 15 are
        // skipped, so the full 256 KiB still fits.
        m_ring.resize(256 * 1024 + 16);
        void* aligned =
            reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(m_ring.data()) + 15) & ~std::uintptr_t{15});
        ASSERT_EQ(Zizuz::getPreprocessRingBuffer().setStorage(aligned, 256 * 1024), Zizuz::ZE_RESULT_NO_ERROR);
        m_field = std::make_unique<FieldMap>(0, nullptr);
        ASSERT_EQ(m_field->createInstanceBlocks(), 0);
    }
    // The field goes first, while the ring still has its storage. The ring is then reclaimed and
    // detached, because m_ring's bytes are freed with the fixture and the global ring buffer
    // outlives it.
    void TearDown() override {
        m_field->freeInstanceBlocks();
        m_field.reset();
        Zizuz::getPreprocessRingBuffer().reclaim();
        Zizuz::getPreprocessRingBuffer().setStorage(nullptr, 0);
        ObjectFixture::TearDown();
    }

    // A placed kit object; its meshes pass every cull unless hidden.
    ObjectWork* place(int n, std::int32_t variant, float fade, bool shadow, bool reflected, bool hidden) {
        // The kit's second level is its proxy, built only with these flags.
        ObjectWork* object = makeObject<ObjectWork>(2, FDaeController::kKeepCollisionMeshes | FDaeController::kProxy);
        // ASSERT macros need a void function, so a failure is handed back as null for the test to
        // assert on.
        if (object == nullptr) {
            return nullptr;
        }
        // x differs for every n, so no two objects share a transform and a swapped or missing
        // element shows up. Object 8 stands at (4, 0.25, -3).
        object->setPosition(Vector3(0.5f * n, 0.25f * (n % 7), -1.0f * (n % 5)));
        object->setRotation(Vector3(0.0f, 0.1f * n, 0.0f));
        // Has to follow the position and rotation: expected() reads the root matrix, not these two
        // values.
        object->updateModelMatrix(0);
        FDaeController* model = object->getModel();
        model->m_currentLod = variant;
        model->m_lodFade = fade;
        model->m_shadowCasting = shadow;
        model->m_reflected = reflected;
        for (std::int32_t list : {-1, 0, 1}) {
            for (Zizuz::PRendering::PMeshInstance* mesh : model->getInstanceList(list)) {
                // The flags are assigned, not added, so nothing from loading remains. With the
                // frustum test skipped, the hidden bit alone decides visibility and the default
                // camera of the test does not matter.
                if (mesh != nullptr && mesh->getBounds() != nullptr) {
                    mesh->getBounds()->m_visibilityFlags = Zizuz::PRendering::kVisibilitySkipFrustum |
                                                           (hidden ? Zizuz::PRendering::kVisibilityHidden : 0u);
                }
            }
        }
        return object;
    }

    // What the fill of one group must write, by a plain loop.
    static std::vector<InstanceElement> expected(const InstanceGroup& group, std::int32_t pass) {
        std::vector<InstanceElement> out;
        // Elements are relative to the group's first object, even when that object is itself
        // hidden or skipped. The group must therefore not be empty.
        const Matrix4 toGroup = Zizuz::Math::inverse(group.objects[0]->getRootMatrix()->toMatrix4());
        for (std::uint32_t n = 0; n < group.count; ++n) {
            const ObjectBase& object = *group.objects[n];
            const FDaeController& model = *object.getModel();
            // The kit's two levels hold one mesh each.
            const Zizuz::PRendering::PMeshInstance* mesh = model.getInstanceList(group.variant)[0];
            if ((mesh->getBounds()->m_visibilityFlags & Zizuz::PRendering::kVisibilityHidden) != 0) {
                continue;
            }
            // A fading object is listed in two variants but casts its shadow only from its current
            // one, so its partner entry is dropped here.
            if (pass == kInstancePassShadow && (!model.m_shadowCasting || model.m_currentLod != group.variant)) {
                continue;
            }
            if (pass == kInstancePassReflection && !model.m_reflected) {
                continue;
            }
            const Matrix4 t = toGroup * object.getRootMatrix()->toMatrix4();
            // Zeroed first, since the comparison covers the whole element, including anything not
            // set below.
            InstanceElement e{};
            for (int row = 0; row < 3; ++row) {
                for (int k = 0; k < 4; ++k) {
                    // Column k of the matrix becomes entry k of each row, which puts the
                    // translation in the fourth entry: rows[0][3] is x.
                    e.rows[row][k] = t.getCol(k)[row];
                }
            }
            const float f = model.m_lodFade;
            // A fade of 0.25 gives 0.75 here, with 1 below for the object's current variant and -1
            // for its partner. Without a fade both values are 1.
            e.colour[0] = f > 0.0f ? 1.0f - f : 1.0f;
            e.colour[1] = f > 0.0f ? (group.variant == model.m_currentLod ? 1.0f : -1.0f) : 1.0f;
            out.push_back(e);
        }
        return out;
    }

    // The current copy of a ring slot's block, read back through a staging buffer.
    static std::vector<InstanceElement> readSlot(const InstanceGroup& group, std::uint32_t slot, std::uint32_t count) {
        Zizuz::PGeometry::PDataBlockD3D11* block = slotBlock(group.slots[slot]);
        ID3D11Buffer* buffer = block->getBuffer(block->m_currentBuffer);
        std::vector<InstanceElement> out(count);
        // A missing buffer gives an empty list although elements were wanted, so the size check in
        // expectSame() fails instead of comparing nothing.
        if (buffer == nullptr || count == 0) {
            return count == 0 ? out : std::vector<InstanceElement>();
        }
        Zizuz::PRendering::PRenderInterface& ri = Zizuz::PRendering::getRenderInterface();
        D3D11_BUFFER_DESC desc;
        buffer->GetDesc(&desc);
        // CopyResource needs both buffers to be of equal size, so only the byte width is kept.
        // Staging usage with read access and no bind flags is what allows Map to read it.
        desc = {desc.ByteWidth, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
        ID3D11Buffer* staging = nullptr;
        // Held until the return, so the copy, the map and the read are not interleaved with other
        // users of the context that take this lock.
        Zizuz::PDeviceContextLockGuard lock;
        if (ri.m_device->CreateBuffer(&desc, nullptr, &staging) != S_OK) {
            return {};
        }
        ri.m_context->CopyResource(staging, buffer);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (ri.m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped) == S_OK) {
            std::memcpy(out.data(), mapped.pData, count * sizeof(InstanceElement));
            ri.m_context->Unmap(staging, 0);
        }
        staging->Release();
        return out;
    }

    static void expectSame(const std::vector<InstanceElement>& got, const std::vector<InstanceElement>& want,
                           const char* what) {
        // A fatal failure leaves only this helper, which keeps the loop below from reading past
        // the end of the shorter list; the caller goes on with the next slot.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t n = 0; n < want.size(); ++n) {
            // Bitwise equality is stricter than comparing floats: even 0.0 and -0.0 differ, so
            // expected() must do its arithmetic in the same order as the fill.
            EXPECT_EQ(std::memcmp(&got[n], &want[n], sizeof(InstanceElement)), 0) << what << " element " << n;
        }
    }

    std::vector<unsigned char> m_ring;
    std::unique_ptr<FieldMap> m_field;
};

TEST_F(InstanceFills, EveryPassOfAFrameMatchesThePlainLoopInItsOwnSlot) {
    for (int n = 0; n < 130; ++n) {
        // The different periods mix the cases. Objects 3, 13 up to 113 fade, 12 in all; object 3
        // also casts no shadow, and object 93 is both fading and hidden.
        ObjectWork* object = place(n, n < 120 ? 0 : 1, n % 10 == 3 && n < 120 ? 0.25f : 0.0f, n % 3 != 0, n % 4 != 0,
                                   n % 11 == 5);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(m_field->addInstanceObject(object));
    }
    m_field->collectInstanceMeshes();
    const FieldInstancing& in = m_field->getInstancing();
    // A record listed twice would be culled by two jobs at once.
    for (const auto* list : {&in.instanceMeshes, &in.shadowMeshes, &in.reflectionMeshes}) {
        std::set<const Zizuz::PRendering::PMeshInstanceBounds*> seen(list->begin(), list->end());
        EXPECT_EQ(seen.size(), list->count());
    }
    std::vector<const InstanceGroup*> used;
    for (const InstanceGroup& group : in.groups) {
        if (group.count != 0) {
            used.push_back(&group);
        }
    }
    // Variant 1 holds its own 10 objects and the 12 fading partners, 22 together.
    ASSERT_EQ(used.size(), 3u) << "variant 0 (100 + 20), and variant 1 with the fading objects' partners";
    Zizuz::PCameraProjection camera;
    const std::int32_t passes[3] = {kInstancePassMain, kInstancePassShadow, kInstancePassReflection};
    std::vector<std::vector<InstanceElement>> wanted[3];
    // Two frames make six fills for four slots, so the ring wraps: the second frame's shadow and
    // reflection fills reuse the slots of the first frame's main and shadow fills.
    for (int frame = 0; frame < 2; ++frame) {
        for (int p = 0; p < 3; ++p) {
            m_field->fillInstanceGroups(camera, false, static_cast<std::uint32_t>(passes[p]));
            wanted[p].clear();
            for (const InstanceGroup* group : used) {
                wanted[p].push_back(expected(*group, passes[p]));
                // Checked right after the fill, because the next pass sets the count anew.
                EXPECT_EQ(group->visibleCount, wanted[p].back().size());
            }
        }
    }
    // After the reflection fill, the main and shadow fills still sit in the two slots before it.
    for (std::size_t g = 0; g < used.size(); ++g) {
        const InstanceGroup& group = *used[g];
        for (int p = 0; p < 3; ++p) {
            // ringSlot is the slot of the last fill, the reflection one. With ringSlot 1, main is
            // (1 + 4 - 2) % 4 = 3, shadow 0 and reflection 1; adding 4 avoids going below zero.
            const std::uint32_t slot = (group.ringSlot + 4 - (2 - p)) % 4;
            expectSame(readSlot(group, slot, static_cast<std::uint32_t>(wanted[p][g].size())), wanted[p][g],
                       p == 0 ? "main" : (p == 1 ? "shadow" : "reflection"));
        }
    }
    // The fading objects' two groups: y 1.0 in their own variant, -1.0 in the next.
    bool sawPlus = false;
    bool sawMinus = false;
    for (const auto& group : wanted[0]) {
        for (const InstanceElement& e : group) {
            // Exact comparison works because 1 - 0.25 has no rounding in binary. These are the
            // expected lists, so this proves that the placed objects really exercise both signs.
            sawPlus = sawPlus || (e.colour[0] == 0.75f && e.colour[1] == 1.0f);
            sawMinus = sawMinus || (e.colour[0] == 0.75f && e.colour[1] == -1.0f);
        }
    }
    EXPECT_TRUE(sawPlus);
    EXPECT_TRUE(sawMinus);
}

}  // namespace
