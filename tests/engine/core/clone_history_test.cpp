/*
 * Checks how a clone history decides whether an object referred to twice is cloned once or twice.
 * Cloner plays the part of a cloning operation: it asks the history for a known clone, makes one
 * if there is none and records it. With the null history nothing is remembered, while
 * PCloneHistory keeps one plain clone per source and, separately, one clone per source and class.
 * The last test leaves cloning aside and checks the class descriptors, above all destruction
 * through a base pointer in memory that the caller owns.
 */
#include "engine/core/clone_history.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/typed_object.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PCloning::PCloneHistory;
using Zizuz::PCloning::PCloneHistoryBase;
using Zizuz::PCloning::PCloneHistoryNull;

// A cloning pass as the cloning operations run it: the history is asked
// before a referenced object is cloned, and told afterwards.
struct Part {
    int m_value = 0;
};

struct Cloner {
    // cloneReferenced() hands out pointers into m_clones, so the vector must not reallocate. The
    // reserve keeps them valid for up to 16 clones per Cloner; a seventeenth could move the
    // earlier ones.
    Cloner() { m_clones.reserve(16); }
    Part* cloneReferenced(const Part* source, PCloneHistoryBase* history) {
        // A null history is replaced by the shared null history, so the code below can query and
        // record without a branch of its own.
        PCloneHistoryBase& used = Zizuz::PCloning::historyOrNull(history);
        if (void* known = used.findClone(source)) {
            return static_cast<Part*>(known);
        }
        m_clones.push_back(Part{source->m_value});
        Part* clone = &m_clones.back();
        used.recordClone(source, clone, nullptr);
        return clone;
    }
    std::vector<Part> m_clones;
};

TEST(CloneHistory, TheNullHistoryClonesAnObjectReferredToTwiceTwice) {
    Part shared{4};
    Cloner cloner;
    // Both calls find nothing, since the record made by the first is not kept, and each therefore
    // pushes a new Part.
    Part* first = cloner.cloneReferenced(&shared, nullptr);
    Part* second = cloner.cloneReferenced(&shared, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(cloner.m_clones.size(), 2u);
    EXPECT_EQ(PCloneHistoryNull::getInstance().findClone(&shared), nullptr);
    EXPECT_EQ(PCloneHistoryNull::getInstance().findCloneOfClass(&shared, Zizuz::getPBaseClassDescriptor()), nullptr);
    EXPECT_EQ(&PCloneHistoryNull::getInstance(), &PCloneHistoryNull::getInstance());
    EXPECT_EQ(&Zizuz::PCloning::historyOrNull(nullptr), &PCloneHistoryNull::getInstance());
}

TEST(CloneHistory, ARecordingHistoryClonesAnObjectReferredToTwiceOnce) {
    Part shared{4};
    Part other{5};
    PCloneHistory history;
    Cloner cloner;
    Part* first = cloner.cloneReferenced(&shared, &history);
    Part* second = cloner.cloneReferenced(&shared, &history);
    Part* third = cloner.cloneReferenced(&other, &history);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_EQ(cloner.m_clones.size(), 2u);
    EXPECT_EQ(third->m_value, 5);
    EXPECT_EQ(history.getRecordCount(), 2u);
}

TEST(CloneHistory, RecordsOfManySourcesAreAllFoundAndALaterRecordReplaces) {
    PCloneHistory history;
    // More records than one pool chunk holds, entered out of address order.
    std::vector<int> sources(3 * PCloneHistory::kRecordsPerChunk + 5);
    std::vector<int> clones(sources.size());
    PClassDescriptor* base = Zizuz::getPBaseClassDescriptor();
    for (std::size_t step = 0; step < sources.size(); ++step) {
        // Multiplying by 37 scatters the insertions, and as long as 37 and the size share no
        // factor, each index comes up exactly once. With a size divisible by 37 some indices would
        // repeat and others be missed, which the count check below would catch.
        std::size_t index = (step * 37) % sources.size();
        history.recordClone(&sources[index], &clones[index], base);
    }
    ASSERT_EQ(history.getRecordCount(), sources.size()) << "37 is prime to the count, so every source is met once";
    for (std::size_t index = 0; index < sources.size(); ++index) {
        ASSERT_EQ(history.findClone(&sources[index]), &clones[index]) << index;
    }
    int replacement = 0;
    // The second record for the same source overwrites both the clone and its class. The null from
    // findCloneClass() is thus the newly stored class, not a missing record, and the count does
    // not grow.
    history.recordClone(&sources[3], &replacement, nullptr);
    EXPECT_EQ(history.findClone(&sources[3]), &replacement);
    EXPECT_EQ(history.findCloneClass(&sources[3]), nullptr);
    EXPECT_EQ(history.findCloneClass(&sources[4]), base);
    EXPECT_EQ(history.getRecordCount(), sources.size());
    EXPECT_EQ(history.findClone(&replacement), nullptr) << "a clone is no source";
    history.clear();
    EXPECT_EQ(history.getRecordCount(), 0u);
    EXPECT_EQ(history.findClone(&sources[0]), nullptr);
    history.recordClone(&sources[0], &clones[0], base);
    EXPECT_EQ(history.findClone(&sources[0]), &clones[0]) << "the history records again after clearing";
}

TEST(CloneHistory, ClonesPerClassAreKeptApartFromThePlainClone) {
    PCloneHistory history;
    int source = 0;
    int plain = 0;
    int asTyped = 0;
    int asHistory = 0;
    PClassDescriptor* typedClass = Zizuz::PTypedObject::getStaticClassDescriptor();
    PClassDescriptor* historyClass = PCloneHistory::getStaticClassDescriptor();
    // Recorded before any plain clone exists, so that findClone() would show it if the two kinds
    // shared a place.
    history.recordCloneOfClass(&source, &asTyped, typedClass);
    EXPECT_EQ(history.findClone(&source), nullptr) << "a per-class clone is not the plain one";
    history.recordClone(&source, &plain, nullptr);
    history.recordCloneOfClass(&source, &asHistory, historyClass);
    // This passes &plain with no class. It must neither be stored nor disturb the plain record,
    // which leaves three records: the plain one and one for each of the two classes.
    history.recordCloneOfClass(&source, &plain, nullptr);
    EXPECT_EQ(history.findClone(&source), &plain);
    EXPECT_EQ(history.findCloneOfClass(&source, typedClass), &asTyped);
    EXPECT_EQ(history.findCloneOfClass(&source, historyClass), &asHistory);
    // Both recorded classes are asked for by their exact descriptor; asking for the base class
    // does not fall back to a clone stored under another class.
    EXPECT_EQ(history.findCloneOfClass(&source, Zizuz::getPBaseClassDescriptor()), nullptr) << "exactly the class";
    EXPECT_EQ(history.findCloneOfClass(&source, nullptr), nullptr);
    EXPECT_EQ(history.getRecordCount(), 3u) << "a per-class record without a class is refused";
}

// Tells its destruction, to see the descriptor run the virtual destructor.
class CountingHistory : public PCloneHistoryNull {
public:
    explicit CountingHistory(int& destroyed) : m_destroyed(destroyed) {}
    ~CountingHistory() override { ++m_destroyed; }
    // A reference to a counter outside the object, so the count can still be read once the object
    // is gone.
    int& m_destroyed;
};

TEST(CloneHistory, TheClassesAreAbstractAndDestroyInPlaceThroughTheVirtualDestructor) {
    PClassDescriptor* base = PCloneHistoryBase::getStaticClassDescriptor();
    PClassDescriptor* recording = PCloneHistory::getStaticClassDescriptor();
    EXPECT_STREQ(base->m_name, "PCloneHistoryBase");
    EXPECT_STREQ(recording->m_name, "PCloneHistory");
    EXPECT_TRUE(base->hasFlag(PClassDescriptor::kFlagAbstract));
    EXPECT_TRUE(recording->hasFlag(PClassDescriptor::kFlagAbstract));
    EXPECT_EQ(base->m_parent, Zizuz::getPBaseClassDescriptor());
    EXPECT_EQ(recording->m_parent, base);
    EXPECT_EQ(base->m_alignment, 16u);
    EXPECT_EQ(recording->m_size, sizeof(PCloneHistory));
    // The buffer has the size and the alignment of 16 that the descriptors report. As construction
    // is refused, nothing in it needs destroying.
    alignas(16) unsigned char storage[sizeof(PCloneHistory)];
    EXPECT_FALSE(recording->constructInstance(storage)) << "scripts and clusters cannot make one";

    int destroyed = 0;
    alignas(CountingHistory) unsigned char place[sizeof(CountingHistory)];
    // Placement new leaves the lifetime to the test: destructInstance() below is the one call that
    // ends it, and there must be no delete.
    auto* object = ::new (place) CountingHistory(destroyed);
    PCloneHistoryBase* asBase = object;
    // The descriptor works on the address of the PBase part, which may differ from that of the
    // PCloneHistoryBase object. Casting to PBase* before void* lets the compiler apply that shift;
    // a direct cast to void* would lose it.
    void* basePointer = static_cast<Zizuz::PBase*>(asBase);
    EXPECT_EQ(static_cast<unsigned char*>(basePointer) - reinterpret_cast<unsigned char*>(asBase),
              base->m_offsetFromParent)
        << "the base part's place is taken from the compiled class";
    EXPECT_TRUE(base->destructInstance(basePointer));
    EXPECT_EQ(destroyed, 1) << "the object's own destructor ran, its memory stays the caller's";
}

}  // namespace
