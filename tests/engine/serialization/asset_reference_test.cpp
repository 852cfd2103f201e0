/*
 * Exercises the registry of asset references: how ids become keys, how references enter and leave
 * it with their cluster, and how lookups and filtered searches read it back. The tests publish
 * into a PCluster through the fixture, or fill references by hand where they need a state that
 * creation would not give, and then ask the registry by id, by asset or by filter. The registry is
 * shared by the tests of one process, so they use clusters that are gone by their end and count a
 * full search only from below. The lock test closes the registry lock and ends with it made again.
 */
#include "engine/serialization/asset_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/instance_list.h"
#include "engine/serialization/utf8_text.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/serialization/asset_test_support.h"
#include "tests/engine/core/borrowed_text.h"

namespace {

using ZizuzTest::borrowed;

using Zizuz::PAssetReference;
using Zizuz::PClassDescriptor;
using Zizuz::PCluster;
using namespace ZizuzTest;

class AssetReference : public ::testing::Test {
protected:
    void SetUp() override { ensureAssetClassesStarted(); }

    // A null type becomes the descriptor of PBase, so a test that wants a reference without a type
    // has to clear m_assetType afterwards. The result pointer may stay null where the returned
    // reference says enough.
    PAssetReference* publish(PCluster& cluster, const char* id, Zizuz::PBase* asset = nullptr,
                             PClassDescriptor* type = nullptr, Zizuz::PResult* result = nullptr) {
        return PAssetReference::createAssetReference(id, asset, type != nullptr ? type : Zizuz::getPBaseClassDescriptor(),
                                                     &cluster, result);
    }

    // Keeps the order of the array. A search returns key order, which starts with the hash, so a
    // caller sorts these texts before comparing them with a list written by hand.
    static std::vector<std::string> ids(Zizuz::PSharray<PAssetReference*>& results) {
        std::vector<std::string> found;
        for (std::uint32_t index = 0; index < results.count(); ++index) {
            found.push_back(results[index]->getID());
        }
        return found;
    }
};

TEST_F(AssetReference, TheClassIsReflectedWithReadOnlyMembersAndATypedAsset) {
    PClassDescriptor* descriptor = PAssetReference::getStaticClassDescriptor();
    EXPECT_STREQ(descriptor->m_name, "PAssetReference");
    EXPECT_TRUE(descriptor->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor));
    EXPECT_EQ(descriptor->m_parent, Zizuz::getPBaseClassDescriptor());
    std::vector<std::string> names;
    for (auto* entry = descriptor->m_dataMembers.first(); entry != nullptr; entry = descriptor->m_dataMembers.next(entry)) {
        names.push_back(entry->m_name);
    }
    // The vector fixes the order of the members as well as their names, so a member added or moved
    // has to be entered here too.
    EXPECT_EQ(names, (std::vector<std::string>{"m_id", "m_asset", "m_assetType"}));
    auto* asset = PClassDescriptor::findDataMember(descriptor, "m_asset");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->m_flags, 0x16u) << "read only, pointer, dynamic type";
    PAssetReference reference;
    reference.m_assetType = PTestCircle::getStaticClassDescriptor();
    // The type of m_asset is looked up in the object at hand: with m_assetType set, the member
    // reports that class, and with null it falls back to PBase.
    EXPECT_EQ(asset->getType(static_cast<Zizuz::PBase*>(&reference)), PTestCircle::getStaticClassDescriptor());
    reference.m_assetType = nullptr;
    EXPECT_EQ(asset->getType(static_cast<Zizuz::PBase*>(&reference)), Zizuz::getPBaseClassDescriptor());
    EXPECT_FALSE(reference.isRegistered()) << "a constructed reference has no id";
}

TEST_F(AssetReference, KeysFoldThePathAndTextsWithoutMarkButNotTheName) {
    struct Case {
        const char* first;
        const char* second;
        Zizuz::PResult secondResult;
    };
    // The '#' divides path from name. "rock.dae" and "ROCK.DAE" differ only in the case of the
    // path and share a key, while "#Rock" and "#rock" are two keys. A text without '#' folds as a
    // whole. The last pair shows that a path which begins another path is still a key of its own.
    const Case cases[] = {
        {"meshes/rock.dae#Rock", "MESHES/ROCK.DAE#Rock", Zizuz::ZE_RESULT_NAME_EXISTS},
        {"meshes/pebble.dae#Rock", "meshes/pebble.dae#rock", Zizuz::ZE_RESULT_NO_ERROR},
        {"Occluder Cube", "occluder cube", Zizuz::ZE_RESULT_NAME_EXISTS},
        {"a/b#Name", "a/bc#Name", Zizuz::ZE_RESULT_NO_ERROR},
    };
    for (const Case& c : cases) {
        PCluster cluster;
        Zizuz::PResult result = Zizuz::ZE_RESULT_UNKNOWN_ERROR;
        ASSERT_NE(publish(cluster, c.first, nullptr, nullptr, &result), nullptr) << c.first;
        EXPECT_EQ(result, Zizuz::ZE_RESULT_NO_ERROR);
        // This reference belongs to no cluster and is registered directly, so the refusal comes
        // from the registry and not from the creation code.
        PAssetReference second;
        second.m_id.m_buffer = Zizuz::stringDuplicate(c.second);
        EXPECT_EQ(PAssetReference::registerReference(&second), c.secondResult) << c.second;
        EXPECT_EQ(second.isRegistered(), c.secondResult == Zizuz::ZE_RESULT_NO_ERROR);
        // Where the second id was refused, its text must still find the first: "occluder cube"
        // gives the reference whose id reads "Occluder Cube".
        EXPECT_EQ(PAssetReference::GetAssetReferenceByID(c.second)->getID(),
                  c.secondResult == Zizuz::ZE_RESULT_NO_ERROR ? std::string(c.second) : std::string(c.first));
    }
    EXPECT_EQ(PAssetReference::GetAssetReferenceByID("Occluder Cube"), nullptr) << "deleted clusters take theirs along";
}

TEST_F(AssetReference, TheKeyOrderComparesHashesFirstThenTheParts) {
    // The hash is an argument of its own, so two different texts can be given the same hash here
    // and the comparison of their parts is reached.
    const std::uint32_t h = 7;
    EXPECT_LT(Zizuz::compareAssetReferenceKeys(1, "z", 2, "a"), 0);
    // Texts without '#' run backwards, "b" before "a", and so do paths of equal length in the last
    // check, while names run forwards. The search test relies on the same function for its order.
    EXPECT_LT(Zizuz::compareAssetReferenceKeys(h, "b", h, "a"), 0) << "texts without mark: B against A";
    EXPECT_EQ(Zizuz::compareAssetReferenceKeys(h, "ABC", h, "abc"), 0);
    EXPECT_LT(Zizuz::compareAssetReferenceKeys(h, "p#A", h, "p#B"), 0) << "names in byte order";
    EXPECT_LT(Zizuz::compareAssetReferenceKeys(h, "p#Ab", h, "p#Abc"), 0) << "a prefix name first";
    // Length decides before content: "ab" has two characters and "abc" three, so the bytes are not
    // what puts the first in front.
    EXPECT_LT(Zizuz::compareAssetReferenceKeys(h, "ab#N", h, "abc#N"), 0) << "the shorter path first";
    EXPECT_EQ(Zizuz::compareAssetReferenceKeys(h, "AB/c#N", h, "ab/C#N"), 0);
    EXPECT_GT(Zizuz::compareAssetReferenceKeys(h, "aa#N", h, "ab#N"), 0) << "paths of one length: B against A";
}

TEST_F(AssetReference, LookupsFindByIdAndByAssetAndForgetDeletedClusters) {
    PTestCircle circle;
    // On the heap, so that the test can delete it halfway and look at the registry while the
    // circle is still alive.
    auto* cluster = new PCluster;
    PAssetReference* reference =
        publish(*cluster, "shapes.dae#Circle", &circle, PTestCircle::getStaticClassDescriptor());
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(reference->isRegistered());
    EXPECT_EQ(reference->m_cluster, cluster);
    EXPECT_EQ(reference->m_hash, Zizuz::hashUTF8Name("shapes.dae#Circle"));
    // Hashes are compared before texts, so this hit also shows that the hash folds the case of the
    // path.
    EXPECT_EQ(PAssetReference::GetAssetReferenceByID("SHAPES.DAE#Circle"), reference);
    EXPECT_EQ(PAssetReference::GetAssetReferenceByID("shapes.dae#circle"), nullptr);
    EXPECT_EQ(PAssetReference::GetAssetReferenceByID(nullptr), nullptr);
    // The search by asset goes by the address of the object; a second circle of the same class is
    // not found.
    EXPECT_EQ(PAssetReference::GetAssetReferenceByAsset(&circle), reference);
    PTestCircle other;
    EXPECT_EQ(PAssetReference::GetAssetReferenceByAsset(&other), nullptr);
    delete cluster;
    EXPECT_EQ(PAssetReference::GetAssetReferenceByID("shapes.dae#Circle"), nullptr);
    EXPECT_EQ(PAssetReference::GetAssetReferenceByAsset(&circle), nullptr);
}

TEST_F(AssetReference, CreationReportsWhatItRefuses) {
    PCluster cluster;
    HeapAnchor heap;
    Zizuz::PResult result = Zizuz::ZE_RESULT_NO_ERROR;
    EXPECT_EQ(publish(cluster, nullptr, nullptr, nullptr, &result), nullptr);
    EXPECT_EQ(result, Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(heap.liveBlocks(), 0) << "a null id allocates nothing";
    EXPECT_TRUE(cluster.m_instanceLists.isEmpty());

    PAssetReference* kept = publish(cluster, "textures#Grass");
    ASSERT_NE(kept, nullptr);
    RecordingSink sink;
    // Folds to the key of the reference just made and is refused. One line is logged, and it holds
    // the id as the caller wrote it, not as it is registered.
    EXPECT_EQ(publish(cluster, "TEXTURES#Grass", nullptr, nullptr, &result), nullptr);
    EXPECT_EQ(result, Zizuz::ZE_RESULT_NAME_EXISTS);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_NE(sink.lines()[0].find("TEXTURES#Grass"), std::string::npos);
    EXPECT_EQ(PAssetReference::GetAssetReferenceByID("textures#Grass"), kept) << "the registered one stays";
    // The one list is that of the kept reference. A refused reference left behind in a list of its
    // own would make it two.
    std::uint32_t lists = 0;
    for (auto* list = cluster.m_instanceLists.first(); list != nullptr; list = cluster.m_instanceLists.next(list)) {
        ++lists;
    }
    EXPECT_EQ(lists, 1u) << "the refused reference does not live on in the cluster";
}

TEST_F(AssetReference, FiltersTakeIdsByPathPartNamePartAndClass) {
    PCluster cluster;
    PTestCircle circle;
    PTestRoundedBox box;
    ASSERT_NE(publish(cluster, "Rock.dae#Base", &circle, PTestCircle::getStaticClassDescriptor()), nullptr);
    ASSERT_NE(publish(cluster, "data/rocks#Base", &box, PTestRoundedBox::getStaticClassDescriptor()), nullptr);
    ASSERT_NE(publish(cluster, "data/base#rock", &box, PTestBox::getStaticClassDescriptor()), nullptr);
    ASSERT_NE(publish(cluster, "Base"), nullptr);
    PAssetReference* untyped = publish(cluster, "untyped#Base");
    ASSERT_NE(untyped, nullptr);
    // Gives the search a reference without a class: a filter by name must still find it, and a
    // filter by class must pass it over.
    untyped->m_assetType = nullptr;

    struct Case {
        const char* name;
        const char* path;
        PClassDescriptor* type;
        std::vector<std::string> expected;
    };
    // "rock" as a path takes "Rock.dae" and "data/rocks" but not "data/base#rock", where it is the
    // name. "Base" has no '#' and counts as a name. The filter by PTestBox also takes the
    // PTestRoundedBox reference, so derived classes match, and in the last row three filters must
    // hold at once.
    const Case cases[] = {
        {nullptr, "rock", nullptr, {"Rock.dae#Base", "data/rocks#Base"}},
        {"base", nullptr, nullptr, {"Rock.dae#Base", "data/rocks#Base", "Base", "untyped#Base"}},
        {nullptr, nullptr, PTestBox::getStaticClassDescriptor(), {"data/rocks#Base", "data/base#rock"}},
        {"rock", "base", PTestShape::getStaticClassDescriptor(), {"data/base#rock"}},
    };
    for (const Case& c : cases) {
        Zizuz::PSharray<PAssetReference*> results;
        ASSERT_EQ(PAssetReference::findAssetReferences(results, c.name, c.path, c.type), Zizuz::ZE_RESULT_NO_ERROR);
        std::vector<std::string> found = ids(results);
        std::vector<std::string> expected = c.expected;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << (c.name ? c.name : "-") << " " << (c.path ? c.path : "-");
    }
    Zizuz::PSharray<PAssetReference*> all;
    ASSERT_EQ(PAssetReference::findAssetReferences(all, nullptr, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<PAssetReference*> inOrder(all.elements(), all.elements() + all.count());
    // Without filters the search returns what the whole process has registered, so five is a lower
    // bound.
    EXPECT_GE(inOrder.size(), 5u);
    for (std::size_t index = 1; index < inOrder.size(); ++index) {
        // Strictly less: two neighbours with equal keys would mean that the registry took a
        // duplicate.
        EXPECT_LT(Zizuz::compareAssetReferenceKeys(inOrder[index - 1]->m_hash, inOrder[index - 1]->m_key,
                                                   inOrder[index]->m_hash, inOrder[index]->m_key),
                  0)
            << "key order";
    }
}

TEST_F(AssetReference, AResultArrayShrinksToWhatWasFound) {
    PCluster cluster;
    PAssetReference* grass = publish(cluster, "fields#Grass");
    ASSERT_NE(grass, nullptr);
    for (const char* id : {"fields#Dirt", "fields#Sand", "fields#Mud", "fields#Stone"}) {
        ASSERT_NE(publish(cluster, id), nullptr);
    }
    Zizuz::PSharray<PAssetReference*> results;
    ASSERT_EQ(PAssetReference::findAssetReferences(results, nullptr, "fields#", nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(results.count(), 5u);
    // Five elements before, one match after: the match sits in the record.
    ASSERT_EQ(PAssetReference::findAssetReferences(results, "Grass", "fields", nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(results.count(), 1u);
    EXPECT_EQ(results[0], grass);
    // A single element lives in the record itself, so elements() has to point there and no longer
    // at the storage of the five.
    EXPECT_EQ(results.elements(), &results.m_u.m_single);
    // The same array again: a search replaces what the array held instead of adding to it.
    ASSERT_EQ(PAssetReference::findAssetReferences(results, "NoSuchName", nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(results.count(), 0u);
}

TEST_F(AssetReference, LoadedListsRegisterUntilAReferenceWithoutId) {
    auto* cluster = new PCluster;
    PClassDescriptor* descriptor = PAssetReference::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster->allocateInstances(3, descriptor, 0);
    ASSERT_NE(list, nullptr);
    auto* references = static_cast<PAssetReference*>(static_cast<Zizuz::PBase*>(list->m_firstInstance));
    // What a reader leaves: bytes from the file, borrowed ids.
    std::memset(static_cast<void*>(references), 0x5A, 3 * sizeof(PAssetReference));
    // An engine string marks a borrowed text in bit 0 of its address, so the text itself must
    // start at an even one.
    alignas(2) static const char first[] = "loaded#First";
    alignas(2) static const char third[] = "loaded#Third";
    references[0].m_id.m_buffer = borrowed(first);
    // Stops the pass at index 1: index 0 is registered by then and index 2 is not reached.
    references[1].m_id.m_buffer = nullptr;
    references[2].m_id.m_buffer = borrowed(third);
    EXPECT_EQ(descriptor->fixupInstances(list, nullptr, nullptr), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(references[0].m_cluster, cluster);
    EXPECT_NE(PAssetReference::GetAssetReferenceByID("loaded#First"), nullptr);
    EXPECT_EQ(PAssetReference::GetAssetReferenceByID("loaded#Third"), nullptr) << "registration stops at the failure";
    // The cluster goes with its list half registered; the one reference that got in must still
    // leave the registry.
    delete cluster;
    EXPECT_EQ(PAssetReference::GetAssetReferenceByID("loaded#First"), nullptr);
}

TEST_F(AssetReference, AbsorbedListsNameTheirNewCluster) {
    PCluster target;
    auto* source = new PCluster;
    PAssetReference* reference = publish(*source, "moved#One");
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(target.absorb(source), Zizuz::ZE_RESULT_NO_ERROR);
    // The reference keeps its address and only its owner changes, so deleting the emptied source
    // must not take it out of the registry.
    EXPECT_EQ(reference->m_cluster, &target);
    delete source;
    EXPECT_EQ(PAssetReference::GetAssetReferenceByID("moved#One"), reference);
}

TEST_F(AssetReference, TheRegistryLockIsMadeOnceAndClosedOnce) {
    Zizuz::PResult first = PAssetReference::initializeRegistryLock();
    // Earlier code of the process may have made the lock, so both answers are right for the first
    // call.
    EXPECT_TRUE(first == Zizuz::ZE_RESULT_NO_ERROR || first == Zizuz::ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(PAssetReference::initializeRegistryLock(), Zizuz::ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(PAssetReference::terminateRegistryLock(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(PAssetReference::terminateRegistryLock(), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    // Leaves the lock in place for the tests that follow in the same process.
    EXPECT_EQ(PAssetReference::initializeRegistryLock(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(AssetReference, ThreadsRegisterAndLookUpAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::atomic<int> misses{0};
    std::vector<std::thread> threads;
    std::vector<PCluster*> clusters;
    for (int t = 0; t < kThreads; ++t) {
        // One cluster for each thread, so that the threads meet only in the registry.
        clusters.push_back(new PCluster);
    }
    for (int t = 0; t < kThreads; ++t) {
        // The index t is copied because the loop goes on while the thread runs; the rest may be
        // taken by reference, as the threads are joined before it goes away.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                std::string id = "stress/" + std::to_string(t) + "#" + std::to_string(i);
                if (publish(*clusters[t], id.c_str()) == nullptr || PAssetReference::GetAssetReferenceByID(id.c_str()) == nullptr) {
                    ++misses;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(misses.load(), 0);
    Zizuz::PSharray<PAssetReference*> results;
    ASSERT_EQ(PAssetReference::findAssetReferences(results, nullptr, "stress/", nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(results.count(), static_cast<std::uint32_t>(kThreads * kPerThread));
    // The array points at references the clusters own, so it is emptied before they are deleted.
    results.reset();
    for (PCluster* cluster : clusters) {
        delete cluster;
    }
}

}  // namespace
