/*
 * Tests the intrusive list in which the values of a named semantic are kept. Each semantic type
 * has one list shared by the whole process, linked through the values themselves, so a value must
 * leave it before its memory goes away. The tests use local objects whose destructors do this,
 * which lets every test begin with an empty list. One test type is registered by explicit calls,
 * the other registers itself on construction.
 */
#include "engine/core/named_semantic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Zizuz::PNamedSemantic;

// A semantic with virtual operations of its own, like the resolution calculators.
class PTestCalculator : public PNamedSemantic<PTestCalculator> {
public:
    explicit PTestCalculator(const char* name) : PNamedSemantic(name) {}
    virtual ~PTestCalculator() = default;
    virtual int scale() const { return 1; }
};

// A semantic whose values list themselves.
class PTestMetric : public PNamedSemantic<PTestMetric> {
public:
    PTestMetric(const char* name, int weight) : PNamedSemantic(name, Zizuz::PSelfListing{}), m_weight(weight) {}
    virtual ~PTestMetric() = default;
    int m_weight;
};

// Collects the names in list order, so one comparison checks content, order and links together.
std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (PTestCalculator* value = PTestCalculator::first(); value != nullptr; value = PTestCalculator::next(value)) {
        names.push_back(value->m_name);
    }
    return names;
}

TEST(NamedSemantic, ValuesAreListedNewestFirstAndFoundByExactName) {
    PTestCalculator fixed("Fixed");
    PTestCalculator texels("TexelsPerUnit");
    EXPECT_EQ(PTestCalculator::registerValue(&fixed), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(PTestCalculator::registerValue(&texels), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(listed(), (std::vector<std::string>{"TexelsPerUnit", "Fixed"}));
    EXPECT_EQ(PTestCalculator::find("Fixed"), &fixed);
    EXPECT_EQ(PTestCalculator::find("TexelsPerUnit"), &texels);
    EXPECT_EQ(PTestCalculator::find("fixed"), nullptr);
    EXPECT_EQ(PTestCalculator::find(nullptr), nullptr);

    PTestCalculator again("Fixed");
    // A name can be held by one value only. The second is refused, the first stays findable, and
    // the refused one's link is left null.
    EXPECT_EQ(PTestCalculator::registerValue(&again), Zizuz::ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(PTestCalculator::find("Fixed"), &fixed);
    EXPECT_EQ(again.m_next, nullptr);

    PTestCalculator nameless(nullptr);
    // A value without a name could never be found, so it is refused with a different result from a
    // duplicate, and the list keeps its two entries.
    EXPECT_EQ(PTestCalculator::registerValue(&nameless), Zizuz::ZE_RESULT_INSUFFICIENT_DATA);
    EXPECT_EQ(listed().size(), 2u);
}

TEST(NamedSemantic, UnregisteringTheHeadOrAnUnlistedValue) {
    PTestCalculator a("A");
    PTestCalculator b("B");
    PTestCalculator c("C");
    for (PTestCalculator* value : {&a, &b, &c}) {
        ASSERT_EQ(PTestCalculator::registerValue(value), Zizuz::ZE_RESULT_NO_ERROR);
    }
    PTestCalculator loose("Loose");
    // Removing a value that was never registered must leave the list as it is, so a destructor can
    // call this without knowing whether registration succeeded.
    PTestCalculator::unregisterValue(&loose);
    EXPECT_EQ(listed(), (std::vector<std::string>{"C", "B", "A"}));
    // The values were added as A, B, C, so C is the head. Removing it has to move the head to B
    // and clear C's own link.
    PTestCalculator::unregisterValue(&c);
    EXPECT_EQ(PTestCalculator::first(), &b);
    EXPECT_EQ(c.m_next, nullptr);
    // A is the tail here, so B's link has to end the list afterwards.
    PTestCalculator::unregisterValue(&a);
    EXPECT_EQ(listed(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(PTestCalculator::find("A"), nullptr);
}

TEST(NamedSemantic, DestroyedValuesLeaveTheList) {
    PTestCalculator kept("Kept");
    ASSERT_EQ(PTestCalculator::registerValue(&kept), Zizuz::ZE_RESULT_NO_ERROR);
    {
        PTestCalculator passing("Passing");
        ASSERT_EQ(PTestCalculator::registerValue(&passing), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(passing.scale(), 1);
    }
    EXPECT_EQ(listed(), (std::vector<std::string>{"Kept"}));
}

TEST(NamedSemantic, SelfListingValuesKeepTheFirstOfAName) {
    PTestMetric distance("Distance", 1);
    PTestMetric area("Area", 2);
    EXPECT_EQ(PTestMetric::first(), &area);
    {
        // The constructor cannot return a result, so a refused duplicate is an ordinary object
        // that is simply not listed. Its destructor must remove by identity: removing by name
        // would take out the first Distance instead.
        PTestMetric duplicate("Distance", 3);
        EXPECT_EQ(duplicate.m_next, nullptr);
        EXPECT_EQ(PTestMetric::find("Distance"), &distance);
    }
    EXPECT_EQ(PTestMetric::find("Distance"), &distance) << "the unlisted duplicate's end changes nothing";
    EXPECT_EQ(PTestMetric::first(), &area);
    EXPECT_EQ(PTestMetric::next(&area), &distance);
}

}  // namespace
