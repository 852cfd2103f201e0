/*
 * Tests how pointers to objects of another cluster are stored as two-byte import indices and
 * filled in later. Resolving an index writes no object yet: it links the pointer slot into a chain
 * that starts at the import's m_pendingSlots, with each slot holding the address of the next. A
 * later resolve looks the import's id up among published assets and writes the object into every
 * slot of the chain. The tests publish into one cluster and import from another, and clear a
 * cluster's state flag before asking it to do a pass again.
 */
#include "engine/serialization/asset_reference_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/instance_list.h"
#include "engine/serialization/load_context.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/serialization/asset_test_support.h"

namespace {

using Zizuz::PAssetReference;
using Zizuz::PAssetReferenceImport;
using Zizuz::PClassDescriptor;
using Zizuz::PCluster;
using Zizuz::PSerialization::PLoadContext;
using namespace ZizuzTest;

// Objects that point at imported assets, as a loaded cluster holds them.
struct PointerHolder {
    void* m_first = nullptr;
    void* m_second = nullptr;
};

// The imports live in m_importing and the assets are published into m_publishing, so a lookup that
// succeeds has crossed from one cluster to the other.
class AssetReferenceImport : public ::testing::Test {
protected:
    void SetUp() override { ensureAssetClassesStarted(); }

    // One list of imports in the importing cluster, the load context over it.
    void makeImports(std::uint32_t count) {
        // A failed ASSERT here returns from this helper only, not from the test that called it.
        m_imports = createImports(m_importing, count);
        ASSERT_NE(m_imports, nullptr);
        // The null entry makes the search for the import list step over an empty place; the
        // imports are found at index 1.
        m_lists[0] = nullptr;
        m_lists[1] = m_importing.m_instanceLists.first();
        m_context.m_listCount = 2;
        m_context.m_lists = m_lists;
    }

    // The return type must be void because ASSERT_EQ leaves the function with a plain return.
    static void setImport(PAssetReferenceImport& import, const char* id, PClassDescriptor* type) {
        ASSERT_EQ(Zizuz::PString::assign(import.m_id.m_buffer, id), Zizuz::ZE_RESULT_NO_ERROR);
        import.m_targetAssetType = type;
    }

    Zizuz::PResult chain(void** slot, std::uint32_t index) {
        // High byte first: index 2 becomes {0, 2} and index 0x100 becomes {1, 0}.
        const std::uint8_t stored[2] = {static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
        return PAssetReferenceImport::resolveImportReferenceName(slot, stored, 2, &m_context);
    }

    PCluster m_importing;
    PCluster m_publishing;
    PAssetReferenceImport* m_imports = nullptr;
    // m_context keeps a pointer to this array, so it has to live as long as the context does.
    Zizuz::PInstanceList* m_lists[2] = {};
    PLoadContext m_context;
};

TEST_F(AssetReferenceImport, AConstructedImportExpectsAnyObject) {
    PClassDescriptor* descriptor = PAssetReferenceImport::getStaticClassDescriptor();
    EXPECT_STREQ(descriptor->m_name, "PAssetReferenceImport");
    EXPECT_FALSE(descriptor->hasFlag(PClassDescriptor::kFlagAbstract));
    PAssetReferenceImport import;
    EXPECT_EQ(import.m_targetAssetType, Zizuz::getPBaseClassDescriptor());
    EXPECT_EQ(import.getID(), nullptr);
    EXPECT_EQ(import.m_pendingSlots, nullptr);
    std::vector<std::string> names;
    for (auto* entry = descriptor->m_dataMembers.first(); entry != nullptr; entry = descriptor->m_dataMembers.next(entry)) {
        names.push_back(entry->m_name);
    }
    // The comparison is on the whole vector, so a member added, removed or declared in another
    // order fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"m_id", "m_targetAssetType"}));
}

TEST_F(AssetReferenceImport, StoredIndicesAreTwoBytesMostSignificantFirst) {
    makeImports(3);
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(PAssetReferenceImport::getImportReferenceName(&m_imports[2], &bytes, &length, &m_context),
              Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 2);
    // The count of two bytes comes with the top bit set. The same value is handed back to the
    // resolve call below, which accepts it just as it accepts the plain 2 passed by chain.
    EXPECT_EQ(length, 0x80000002u);
    // Pointing the slot at itself gives it a known value that is not null, so the null written by
    // the call can be seen.
    void* slot = &slot;
    EXPECT_EQ(PAssetReferenceImport::resolveImportReferenceName(&slot, bytes, length, &m_context), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_imports[2].m_pendingSlots, &slot);
    EXPECT_EQ(slot, nullptr) << "the first waiting slot ends the chain";
    // The caller owns the bytes from getImportReferenceName and frees them with the engine's own
    // operator delete, after their last use.
    Zizuz::PMemoryBase::operator delete(bytes);
    EXPECT_EQ(m_context.m_cache, m_lists[1]) << "the import list is cached";
    PAssetReferenceImport outside;
    EXPECT_EQ(PAssetReferenceImport::getImportReferenceName(&outside, &bytes, &length, &m_context),
              Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    // The slot is a local variable that dies before the fixture's cluster, so the import must not
    // keep its address.
    m_imports[2].m_pendingSlots = nullptr;
}

TEST_F(AssetReferenceImport, StoredIndicesFromFilesAreChecked) {
    makeImports(2);
    void* slot = &slot;
    EXPECT_EQ(chain(&slot, 2), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE) << "past the last import";
    // The bytes are {1, 0}. Reading the low byte alone would give 0, a valid import, and the call
    // would wrongly succeed.
    EXPECT_EQ(chain(&slot, 0x100), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE) << "the high byte counts";
    const std::uint8_t one[1] = {0};
    EXPECT_EQ(PAssetReferenceImport::resolveImportReferenceName(&slot, one, 1, &m_context),
              Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    EXPECT_EQ(slot, &slot) << "a refused slot keeps its value";
    // The index bytes are well formed here, so the different result code comes from the context,
    // which has no imports to search.
    PLoadContext noImports;
    const std::uint8_t zero[2] = {0, 0};
    EXPECT_EQ(PAssetReferenceImport::resolveImportReferenceName(&slot, zero, 2, &noImports),
              Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_EQ(PAssetReferenceImport::resolveImportReferenceName(&slot, zero, 2, nullptr),
              Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_EQ(slot, &slot);
    // A refused index must not link the slot either, or a later resolve would write through it.
    EXPECT_EQ(m_imports[0].m_pendingSlots, nullptr);
    EXPECT_EQ(m_imports[1].m_pendingSlots, nullptr);
}

TEST_F(AssetReferenceImport, SlotsWaitInAChainAndAllReceiveTheAsset) {
    makeImports(1);
    setImport(m_imports[0], "shapes#Round", PTestShape::getStaticClassDescriptor());
    PTestCircle circle;
    ASSERT_NE(PAssetReference::createAssetReference("shapes#Round", &circle, PTestCircle::getStaticClassDescriptor(),
                                                    &m_publishing),
              nullptr);
    PointerHolder holder;
    ASSERT_EQ(chain(&holder.m_first, 0), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(chain(&holder.m_second, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(holder.m_first, nullptr);
    // Newest first: m_pendingSlots holds &m_second, which holds &m_first, which holds null.
    // Resolving must therefore read the next address out of a slot before it overwrites that slot
    // with the asset.
    EXPECT_EQ(holder.m_second, &holder.m_first);
    RecordingSink sink;
    EXPECT_EQ(PAssetReferenceImport::resolve(&m_imports[0]), Zizuz::ZE_RESULT_NO_ERROR);
    // The import asks for PTestShape, so the expected address is that of the circle converted to
    // its base.
    PTestShape* expected = &circle;
    EXPECT_EQ(holder.m_first, expected);
    EXPECT_EQ(holder.m_second, expected);
    EXPECT_EQ(m_imports[0].m_pendingSlots, nullptr);
    EXPECT_TRUE(sink.lines().empty()) << "a derived class is what was asked for";
}

TEST_F(AssetReferenceImport, UnknownIdsFallBackAndOtherClassesAreUsedWithAWarning) {
    makeImports(3);
    setImport(m_imports[0], "missing#Thing", PTestVector::getStaticClassDescriptor());
    setImport(m_imports[1], "boxes#Crate", PTestCircle::getStaticClassDescriptor());
    setImport(m_imports[2], "nobody#Uses", PTestVector::getStaticClassDescriptor());
    PTestBox crate;
    ASSERT_NE(PAssetReference::createAssetReference("boxes#Crate", &crate, PTestBox::getStaticClassDescriptor(),
                                                    &m_publishing),
              nullptr);
    PointerHolder holder;
    ASSERT_EQ(chain(&holder.m_first, 0), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(chain(&holder.m_second, 1), Zizuz::ZE_RESULT_NO_ERROR);
    RecordingSink sink;
    // resolveAssetReferences passes over a cluster that has this flag set, so it is cleared to
    // make the imports be looked up.
    m_importing.m_stateFlags &= ~PCluster::kStateAssetReferencesResolved;
    EXPECT_EQ(m_importing.resolveAssetReferences(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(holder.m_first, PClassDescriptor::getDefaultInstance(PTestVector::getStaticClassDescriptor()));
    // A published object of an unrelated class is still stored; only an id that nobody published
    // gets the default instance.
    EXPECT_EQ(holder.m_second, static_cast<void*>(&crate));
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{
                                "Failed to find asset missing#Thing of type PTestVector, using fallback\n",
                                "Found asset boxes#Crate of wrong type, wanted PTestCircle, got PTestBox\n",
                            }))
        << "an import nothing points at is not looked up";
    EXPECT_NE(m_importing.m_stateFlags & PCluster::kStateAssetReferencesResolved, 0u);
    holder.m_first = nullptr;
    // This slot is chained after the cluster was marked as resolved, so the next call leaves it
    // waiting.
    ASSERT_EQ(chain(&holder.m_first, 2), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_importing.resolveAssetReferences(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_imports[2].m_pendingSlots, &holder.m_first) << "a resolved cluster is passed over";
    m_imports[2].m_pendingSlots = nullptr;
}

TEST_F(AssetReferenceImport, ImportsResolveAcrossAChainOfClusters) {
    auto* chained = new PCluster;
    m_importing.m_nextCluster = chained;
    PAssetReferenceImport* imports = createImports(*chained, 1);
    ASSERT_NE(imports, nullptr);
    setImport(imports[0], "chain#Target", PTestCircle::getStaticClassDescriptor());
    PTestCircle target;
    ASSERT_NE(PAssetReference::createAssetReference("chain#Target", &target, PTestCircle::getStaticClassDescriptor(),
                                                    &m_publishing),
              nullptr);
    void* slot = &slot;
    // The slot is linked by hand because m_context has no lists in this test. It is set to null
    // next, since a slot's content is the link to the next one and null ends the chain.
    imports[0].m_pendingSlots = &slot;
    slot = nullptr;
    // The flag is cleared on the second cluster, yet the call is made on the first, so the pass
    // has to follow m_nextCluster to reach the import.
    chained->m_stateFlags &= ~PCluster::kStateAssetReferencesResolved;
    EXPECT_EQ(m_importing.resolveAssetReferences(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(slot, static_cast<void*>(&target));
}

TEST_F(AssetReferenceImport, ALoadedClassGivesWayToTheClassItImportsByName) {
    makeImports(1);
    setImport(m_imports[0], "PTestCircle", PClassDescriptor::getStaticClassDescriptor());
    // The asset published here is a class descriptor itself, under the same name as the loaded
    // class.
    ASSERT_NE(PAssetReference::createAssetReference(
                  "PTestCircle", static_cast<Zizuz::PBase*>(PTestCircle::getStaticClassDescriptor()),
                  PClassDescriptor::getStaticClassDescriptor(), &m_publishing),
              nullptr);
    auto* loaded = new Zizuz::PClassDescriptorDynamic(&m_importing, "PTestCircle", PTestShape::getStaticClassDescriptor());
    PClassDescriptor::registerInNamespace(loaded);
    ASSERT_EQ(m_importing.getClassDescriptor("PTestCircle"), loaded);
    Zizuz::PInstanceList* objects = m_importing.allocateInstances(2, PTestCircle::getStaticClassDescriptor(), 0);
    ASSERT_NE(objects, nullptr);
    // The list is allocated for PTestCircle and then labelled with the loaded class, with no
    // object counted as constructed, so the fixups have a list whose class they must replace.
    objects->m_class = loaded;
    objects->m_constructed = 0;
    m_importing.m_stateFlags &= ~PCluster::kStateFixupsDone;
    EXPECT_EQ(m_importing.runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(objects->m_class, PTestCircle::getStaticClassDescriptor());
    // From here on the pointer in loaded must not be used; only the name is looked up.
    EXPECT_EQ(m_importing.getClassDescriptor("PTestCircle"), nullptr) << "the loaded class is gone";
    EXPECT_NE(m_importing.m_stateFlags & PCluster::kStateFixupsDone, 0u);
}

}  // namespace
