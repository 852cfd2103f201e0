/*
 * Exercises a named, placed marker from C++ and from scripts, then the set of shape values its
 * shape pointer picks from. The fixture starts the gameplay types before the script context, so
 * that the objects a test binds have known classes. In memory a shape is told apart by its
 * address, while files and the descriptor refer to it by name, so the later tests go from name to
 * pointer and back. The list of shapes is shared by the whole process, so a shape added by a test
 * has to be gone before the test ends.
 */
#include "engine/scene/locator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor.h"
#include "engine/scene/entity.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/gameplay_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PNamedSemanticDescriptor;
using Zizuz::PGameplay::PLocator;
using Zizuz::PGameplay::PLocatorShapeType;

class Locator : public ScriptTest {
protected:
    void SetUp() override {
        ensureGameplayTestsStarted();
        ScriptTest::SetUp();
    }

    // Asks the descriptor for its values and keeps their names in the order it delivers them. A
    // failed listing is recorded by the expectation, and the names gathered so far are still
    // returned.
    static std::vector<std::string> shapeNames() {
        Zizuz::PArray<void*> values;
        EXPECT_EQ(Zizuz::PGameplay::getLocatorShapeTypeDescriptor()->getAllValues(values), Zizuz::ZE_RESULT_NO_ERROR);
        std::vector<std::string> names;
        for (void* value : values) {
            // The descriptor hands out untyped pointers, and the cast holds because this
            // descriptor describes shape types. The name is copied into a string, so the result
            // stays usable after a shape is destroyed.
            names.push_back(static_cast<PLocatorShapeType*>(value)->m_name);
        }
        return names;
    }
};

TEST_F(Locator, ANewLocatorHasNoPlaceNoNameAndTheCrossShape) {
    PLocator locator;
    setObject("locator", &locator);
    EXPECT_EQ(locator.m_localToWorldMatrix, nullptr);
    EXPECT_EQ(locator.getName(), nullptr);
    EXPECT_EQ(locator.m_shapeType, Zizuz::PGameplay::getCrossLocatorShape());
    // A null pointer on the C++ side reaches a script as nil.
    EXPECT_EQ(typeOf("locator:getName()"), "nil");
    EXPECT_EQ(typeOf("locator:getLocalToWorldMatrix()"), "nil");
    // run gives back the error text and an empty string on success, so finding these words proves
    // both that the assignment failed and why.
    EXPECT_NE(run("locator.m_name = 'x'").find("read only"), std::string::npos) << "scripts use the methods";
}

TEST_F(Locator, ScriptsNameAndPlaceIt) {
    PLocator locator;
    Zizuz::PWorldMatrix world;
    setObject("locator", &locator);
    setObject("world", &world);
    // The result code crosses to the script as a number, with 0 for success.
    EXPECT_EQ(number("locator:setName('spawn point')"), 0.0);
    EXPECT_EQ(text("locator:getName()"), "spawn point");
    // The script's own string may be collected at any time, so the locator has to hold a copy that
    // belongs to it.
    EXPECT_TRUE(Zizuz::PString::isOwned(locator.m_name.m_buffer));
    ASSERT_EQ(run("locator:setLocalToWorldMatrix(world)"), "");
    EXPECT_EQ(locator.getLocalToWorldMatrix(), &world);
    EXPECT_TRUE(boolean("locator:getLocalToWorldMatrix() == world"));
    // nil takes the name away and leaves a null pointer, not an empty string.
    EXPECT_EQ(number("locator:setName(nil)"), 0.0);
    EXPECT_EQ(locator.getName(), nullptr);
    ASSERT_EQ(run("locator:setLocalToWorldMatrix(nil)"), "");
    EXPECT_EQ(locator.getLocalToWorldMatrix(), nullptr);
}

TEST_F(Locator, ANameThatCannotBeCopiedKeepsTheOldOne) {
    PLocator locator;
    ASSERT_EQ(locator.setName("first"), Zizuz::ZE_RESULT_NO_ERROR);
    {
        // The guard covers just the second setName. Allocation works again once the scope closes,
        // before the name is read.
        HeapExhaustion exhausted;
        EXPECT_EQ(locator.setName("second"), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_STREQ(locator.getName(), "first");
}

TEST_F(Locator, TheEntityFollowingALocatorIsFoundThroughItsWorldMatrix) {
    PLocator locator;
    Zizuz::PWorldMatrix world;
    Zizuz::PEntity entity;
    // Entity and locator never refer to each other. What links them is the address of the world
    // matrix both were given, so the search has to compare those pointers.
    entity.setWorldMatrix(&world);
    locator.setLocalToWorldMatrix(&world);
    EXPECT_EQ(Zizuz::PEntity::FindEntityForObject(Zizuz::PTypedObject(&locator, PLocator::getStaticClassDescriptor())),
              &entity);
}

TEST_F(Locator, ShapeTypesListNewestFirstAndANameIsListedOnce) {
    EXPECT_EQ(shapeNames(), (std::vector<std::string>{"Plane", "Cube", "Cross"}));
    {
        // The name is taken already, so this value stays out of the list: three names remain and
        // find still returns the shape that came first.
        PLocatorShapeType again("Cube", Zizuz::PSelfListing{});
        EXPECT_EQ(shapeNames(), (std::vector<std::string>{"Plane", "Cube", "Cross"}));
        EXPECT_EQ(PLocatorShapeType::find("Cube"), Zizuz::PGameplay::getCubeLocatorShape());
    }
    EXPECT_EQ(shapeNames(), (std::vector<std::string>{"Plane", "Cube", "Cross"}))
        << "the unlisted value leaves the list alone when it goes";
}

TEST_F(Locator, TheShapeIsStoredByItsNameAndAnUnknownNameDoesNotResolve) {
    PNamedSemanticDescriptor* descriptor = Zizuz::PGameplay::getLocatorShapeTypeDescriptor();
    EXPECT_EQ(Zizuz::PType::findType("PLocatorShapeType"), descriptor);
    Zizuz::PClassDataMember* member =
        Zizuz::PClassDescriptor::findDataMember(PLocator::getStaticClassDescriptor(), "m_shapeType");
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(member->isPointer());
    EXPECT_EQ(member->getType(nullptr), descriptor);

    const char* name = nullptr;
    std::uint32_t length = 0;
    // The descriptor's functions pass every kind of value as a PType pointer, so the address is
    // reinterpreted here and turned back when results are compared.
    auto* plane = reinterpret_cast<Zizuz::PType*>(Zizuz::PGameplay::getPlaneLocatorShape());
    ASSERT_EQ(descriptor->m_getReferenceName(plane, &name, &length), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(name, "Plane");
    // Five letters and the terminating zero, which the length counts.
    EXPECT_EQ(length, 6u);

    Zizuz::PType* resolved = nullptr;
    EXPECT_EQ(descriptor->m_resolveReferenceName(&resolved, "Cube"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(resolved, reinterpret_cast<Zizuz::PType*>(Zizuz::PGameplay::getCubeLocatorShape()));
    // The lookup is exact: the wrong case, an unknown name and a null name all end in the same
    // result code.
    const char* refused[] = {"cube", "Sphere", nullptr};
    for (const char* stored : refused) {
        // Starting from a real shape shows that a failed lookup writes null and does not just
        // leave the output alone.
        resolved = plane;
        EXPECT_EQ(descriptor->m_resolveReferenceName(&resolved, stored), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND)
            << (stored != nullptr ? stored : "null");
        EXPECT_EQ(resolved, nullptr);
    }
    EXPECT_EQ(descriptor->findValue("Cross"), Zizuz::PGameplay::getCrossLocatorShape());
    EXPECT_EQ(descriptor->findValue(nullptr), nullptr);
}

TEST_F(Locator, ClusterFilesStoreTheShapeByItsName) {
    // Has to exist before the load, or the line about the unknown shape would not be caught.
    RecordingSink sink;
    LoadedNamedValues loaded =
        loadNamedValues(PLocator::getStaticClassDescriptor(), "m_shapeType", "PLocatorShapeType", {"Cube", "Plane", "Sphere"});
    // A name that does not resolve costs one object its shape and does not fail the load.
    ASSERT_EQ(loaded.m_result, Zizuz::ZE_RESULT_NO_ERROR);
    std::vector<void*> objects = loaded.objects();
    ASSERT_EQ(objects.size(), 3u);
    // A void pointer may only be cast back to the type it was made from, here the base class, and
    // the step down to the locator follows from there.
    auto* cube = static_cast<PLocator*>(static_cast<Zizuz::PBase*>(objects[0]));
    auto* plane = static_cast<PLocator*>(static_cast<Zizuz::PBase*>(objects[1]));
    auto* unknown = static_cast<PLocator*>(static_cast<Zizuz::PBase*>(objects[2]));
    EXPECT_EQ(cube->m_shapeType, Zizuz::PGameplay::getCubeLocatorShape());
    EXPECT_EQ(plane->m_shapeType, Zizuz::PGameplay::getPlaneLocatorShape());
    EXPECT_EQ(unknown->m_shapeType, nullptr) << "a name no shape has does not resolve";
    bool reported = false;
    for (const std::string& line : sink.lines()) {
        // Looks for the type's name alone, so the rest of the message may be reworded.
        reported = reported || line.find("PLocatorShapeType") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

}  // namespace
