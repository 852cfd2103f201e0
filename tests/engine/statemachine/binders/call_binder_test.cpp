/*
 * Checks the binder that turns a receiver and a method name into a callable method. The order is:
 * set both, let updateMethod look the name up in the receiver's class and create wrappers for
 * arguments and result, fill the argument wrappers, then call. A failed updateMethod leaves the
 * binder unbound, and call compares receiver and wrappers with the method again, since both can
 * change after binding. Wrappers live in the cluster given to updateMethod, so several tests count
 * its live objects. The later tests drive the same steps from scripts and from a cluster that is
 * written, read back and fixed up.
 */
#include "engine/statemachine/binders/call_binder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/statemachine/binders/binder_test_classes.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/cluster_writer.h"

namespace {

using Zizuz::PBinderValueWrapper;
using Zizuz::PBinderValueWrapperPointer;
using Zizuz::PCallBinder;
using Zizuz::PClassDescriptor;
using Zizuz::PCluster;
using Zizuz::PTypedObject;
using Zizuz::PTypeOf;
using ZizuzTest::PBinderTestDerivedReceiver;
using ZizuzTest::PBinderTestReceiver;

// Reads or writes a wrapper's value in place. The cast is unchecked, so T must be the type the
// wrapper was made for.
template <class T>
T& valueOf(PBinderValueWrapper* wrapper) {
    return *static_cast<T*>(wrapper->getValueStorage());
}

// Counts the objects of every class in the cluster, not just wrappers, so a test that expects
// exact numbers must put nothing else there.
std::uint32_t liveObjects(PCluster& cluster) {
    std::uint32_t live = 0;
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        live += list->m_live;
    }
    return live;
}

class CallBinder : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureBinderTestsStarted(); }

    // Aims the binder at the receiver's method and binds it.
    Zizuz::PResult bind(PCallBinder& binder, const char* method, Zizuz::PBase* receiver = nullptr,
                        PClassDescriptor* receiverClass = PBinderTestReceiver::getStaticClassDescriptor()) {
        // A null receiver is replaced by the fixture's, so a binder without an object cannot be
        // made through this helper. A receiver of another class needs its class passed along,
        // because the pair is stored as given.
        binder.setReceiver(PTypedObject(receiver != nullptr ? receiver : &m_receiver, receiverClass));
        binder.setMethodFromText(method);
        return binder.updateMethod(m_cluster);
    }

    // Binders are locals of the tests and are gone before this cluster is destroyed, so it is
    // still there when they give up their wrappers.
    PCluster m_cluster;
    PBinderTestReceiver m_receiver;
};

TEST_F(CallBinder, AnUnboundBinderRefusesToCall) {
    PCallBinder binder;
    // Without a bound method the call is refused before receiver or arguments matter.
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(binder.getReceiver().m_object, nullptr);
    EXPECT_EQ(binder.getReceiver().m_classDescriptor, Zizuz::getPBaseClassDescriptor());
    EXPECT_EQ(binder.updateMethod(m_cluster), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND) << "no method name";
    // An index at or beyond the count gives null instead of reading past the list; with no
    // arguments even index 0 is beyond it.
    EXPECT_EQ(binder.getArgument(0), nullptr);
    EXPECT_EQ(binder.getArgumentContainerType(0), nullptr);
    EXPECT_EQ(binder.getReturnValueContainerType(), nullptr);
}

TEST_F(CallBinder, CallsTheBoundMethodWithTheWrappedValues) {
    PCallBinder binder;
    ASSERT_EQ(bind(binder, "addScaled"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(binder.getArgumentCount(), 2u);
    EXPECT_STREQ(binder.getArgumentContainerType(0)->m_name, "PBinderValueWrapperFloat");
    EXPECT_STREQ(binder.getArgumentContainerType(1)->m_name, "PBinderValueWrapperInt32");
    EXPECT_STREQ(binder.getReturnValueContainerType()->m_name, "PBinderValueWrapperFloat");
    // The same wrapper under its PBase address, the form in which a cluster handles objects.
    EXPECT_EQ(binder.getArgumentBase(1), static_cast<Zizuz::PBase*>(binder.getArgument(1)));
    EXPECT_EQ(binder.m_cluster, &m_cluster);
    valueOf<float>(binder.getArgument(0)) = 1.5f;
    valueOf<std::int32_t>(binder.getArgument(1)) = 2;
    // Each call adds 1.5 * 2 = 3 to the total, so the results are 3 and then 6. The second
    // overwrites the first in the same result wrapper.
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_receiver.m_total, 6.0f);
    EXPECT_EQ(valueOf<float>(binder.m_returnValue), 6.0f) << "the result of the last call";
}

TEST_F(CallBinder, FindsMethodsByExactNameThroughTheClassChain) {
    PBinderTestDerivedReceiver derived;
    PClassDescriptor* derivedClass = PBinderTestDerivedReceiver::getStaticClassDescriptor();
    PCallBinder binder;
    // The entry of the derived class leads to ownKind, which gives 2 * 10 = 20. The parent's entry
    // would end in the virtual kind and give 2, so the value shows which entry the lookup took.
    ASSERT_EQ(bind(binder, "kind", &derived, derivedClass), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(valueOf<std::int32_t>(binder.m_returnValue), 20) << "the derived class's own entry";
    ASSERT_EQ(bind(binder, "addScaled", &derived, derivedClass), Zizuz::ZE_RESULT_NO_ERROR) << "the parent's entry";
    // Differs from the registered name only in the case of its first letter. The binder was bound
    // until here, so the checks below also show that the earlier binding is not kept.
    EXPECT_EQ(bind(binder, "AddScaled"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(binder.m_boundMethod, nullptr) << "a failed binding unbinds";
    EXPECT_EQ(binder.getArgumentCount(), 0u);
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    binder.setMethodFromText("addScaled");
    // The object and the name are valid, but the lookup starts at the class of the pair and does
    // not fall back to the object's dynamic class.
    binder.setReceiver(PTypedObject(&m_receiver, nullptr));
    EXPECT_EQ(binder.updateMethod(m_cluster), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND) << "no receiver class";
}

TEST_F(CallBinder, BindsUpToEightParameters) {
    PCallBinder binder;
    // Eight parameters of eight different types are the most a binder takes; the values below
    // differ so that a swapped or cut argument changes the sum.
    ASSERT_EQ(bind(binder, "wide"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(binder.getArgumentCount(), 8u);
    valueOf<std::uint8_t>(binder.getArgument(0)) = 1;
    valueOf<std::int16_t>(binder.getArgument(1)) = -1000;
    valueOf<std::uint16_t>(binder.getArgument(2)) = 10;
    valueOf<std::uint32_t>(binder.getArgument(3)) = 100;
    valueOf<std::int64_t>(binder.getArgument(4)) = 1000;
    valueOf<double>(binder.getArgument(5)) = 10000.9;
    valueOf<char>(binder.getArgument(6)) = 'A';
    valueOf<bool>(binder.getArgument(7)) = true;
    ASSERT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    // The -1000 counts as 0, 10000.9 as 10000, 'A' as 65 and true as 1, which makes 11177.
    EXPECT_EQ(valueOf<std::uint64_t>(binder.m_returnValue), 1u + 0u + 10u + 100u + 1000u + 10000u + 65u + 1u);

    // The name is found, but nine parameters are too many, hence another code than for an unknown
    // name. The nine wrappers of the former binding, eight arguments and a result, are deleted as
    // well.
    EXPECT_EQ(bind(binder, "sumOfNine"), Zizuz::ZE_RESULT_UNSUPPORTED);
    EXPECT_EQ(binder.m_boundMethod, nullptr);
    EXPECT_EQ(binder.getArgumentCount(), 0u);
    EXPECT_EQ(liveObjects(m_cluster), 0u) << "the old wrappers went with the failure";
}

TEST_F(CallBinder, KeepsFittingWrappersAndCarriesValuesIntoNewOnes) {
    PCallBinder binder;
    ASSERT_EQ(bind(binder, "addScaled"), Zizuz::ZE_RESULT_NO_ERROR);
    PBinderValueWrapper* first = binder.getArgument(0);
    valueOf<float>(first) = 2.5f;
    // Same method, same cluster: the wrappers fit their parameters, so pointers to them and the
    // values in them survive.
    ASSERT_EQ(binder.updateMethod(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(binder.getArgument(0), first) << "an unchanged signature keeps the wrappers";
    EXPECT_EQ(valueOf<float>(first), 2.5f);

    // Wrappers as data supplies them: a float where a float is due, a bool
    // where an int is; none for the result.
    PCallBinder loaded;
    loaded.setReceiver(PTypedObject(&m_receiver, PBinderTestReceiver::getStaticClassDescriptor()));
    loaded.setMethodFromText("addScaled");
    // Stands for the place where loaded wrappers live. The binder has not recorded it in
    // m_cluster, so it has no cluster to delete them from.
    PCluster data;
    PBinderValueWrapper* weight = PBinderValueWrapper::createForType(PTypeOf<float>::get(), data);
    PBinderValueWrapper* flag = PBinderValueWrapper::createForType(PTypeOf<bool>::get(), data);
    valueOf<float>(weight) = 4.0f;
    valueOf<bool>(flag) = true;
    // Position in the list is what ties a wrapper to a parameter, so the float must go in first.
    loaded.m_arguments.pushBack(weight);
    loaded.m_arguments.pushBack(flag);
    ASSERT_EQ(loaded.updateMethod(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(loaded.getArgumentCount(), 2u);
    // The float fits its parameter, yet it is replaced, because it does not belong to a cluster
    // the binder has recorded. Only its value moves on.
    EXPECT_NE(loaded.getArgument(0), weight) << "rebuilt in the given cluster";
    EXPECT_EQ(valueOf<float>(loaded.getArgument(0)), 4.0f) << "same place and type: the value carries over";
    // The true is not converted to 1: a value of another type is dropped and the new wrapper keeps
    // its initial 0.
    EXPECT_EQ(valueOf<std::int32_t>(loaded.getArgument(1)), 0);
    EXPECT_EQ(liveObjects(data), 2u) << "wrappers of no recorded cluster are only forgotten";
    EXPECT_EQ(loaded.m_cluster, &m_cluster);
}

TEST_F(CallBinder, TextParametersGetAFreshEmptyWrapperOnEveryBinding) {
    PCallBinder binder;
    ASSERT_EQ(bind(binder, "textLength"), Zizuz::ZE_RESULT_NO_ERROR);
    PBinderValueWrapper* text = binder.getArgument(0);
    EXPECT_STREQ(text->getClassDescriptorDynamic().m_name, "PBinderValueWrapperCharArray");
    const char* walk = "walk";
    text->setValue(&walk);
    ASSERT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(valueOf<std::int32_t>(binder.m_returnValue), 4);
    // Since the text wrapper is replaced here, a caller has to set the text again after each
    // updateMethod. The pointer kept in the local variable text must not be used from now on.
    ASSERT_EQ(binder.updateMethod(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(binder.getArgument(0)->getArgumentPointer(), nullptr) << "the text wrapper never fits its word";
    ASSERT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    // The fresh wrapper hands the method a null text, for which it returns -1.
    EXPECT_EQ(valueOf<std::int32_t>(binder.m_returnValue), -1);

    ASSERT_EQ(bind(binder, "greeting"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    // A text result comes back as the method's own pointer, so it is valid only as long as the
    // method's text is.
    EXPECT_STREQ(static_cast<const char*>(binder.m_returnValue->getArgumentPointer()), "hello");
}

TEST_F(CallBinder, ResultsWithoutAWrapperAreCalledAndDropped) {
    PCallBinder binder;
    ASSERT_EQ(bind(binder, "check"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(binder.m_returnValue, nullptr) << "a result code has no wrapper";
    // With false the method returns ZE_RESULT_INVALID_ARGUMENT. The binder drops it and reports
    // success, so only the call count shows that the method ran.
    valueOf<bool>(binder.getArgument(0)) = false;
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR) << "the method's own result does not count";
    EXPECT_EQ(m_receiver.m_calls, 1);
    ASSERT_EQ(bind(binder, "reset"), Zizuz::ZE_RESULT_NO_ERROR);
    // A method without a result looks the same here as one whose result type has no wrapper: both
    // leave m_returnValue null.
    EXPECT_EQ(binder.m_returnValue, nullptr);
    EXPECT_EQ(binder.getArgumentCount(), 0u);
}

TEST_F(CallBinder, ObjectParametersGetAnEmptyObjectWrapper) {
    PCallBinder binder;
    ASSERT_EQ(bind(binder, "measure"), Zizuz::ZE_RESULT_NO_ERROR);
    PBinderValueWrapper* shape = binder.getArgument(0);
    // Must hold before the cast below, which treats the wrapper as a PBinderValueWrapperPointer
    // without a check of its own.
    ASSERT_TRUE(shape->isPointer());
    EXPECT_EQ(shape->getWrappedType(), ZizuzTest::PTestShape::getStaticClassDescriptor());
    EXPECT_EQ(shape->getPointedValue(), nullptr);
    ASSERT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(valueOf<float>(binder.m_returnValue), -1.0f) << "a null object";
    ZizuzTest::PTestCircle circle;
    circle.m_radius = 2.0f;
    // Sets the object alone and leaves the class at PTestShape, which a circle is too. With
    // m_class set to PTestCircle the call would still be allowed, but the wrapper would no longer
    // fit and updateMethod would replace it.
    static_cast<PBinderValueWrapperPointer*>(shape)->m_pointer = &circle;
    ASSERT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(valueOf<float>(binder.m_returnValue), circle.area());
    ASSERT_EQ(binder.updateMethod(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(binder.getArgument(0), shape) << "an object wrapper of the parameter's class fits";
}

TEST_F(CallBinder, AReceiverWithoutObjectBindsAndCallsNothing) {
    PCallBinder binder;
    // Set directly, because bind would put the fixture's receiver in place of null. The class
    // alone is enough to find the method.
    binder.setReceiver(PTypedObject(nullptr, PBinderTestReceiver::getStaticClassDescriptor()));
    binder.setMethodFromText("reset");
    ASSERT_EQ(binder.updateMethod(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    // A missing object counts as nothing to do, not as an error, so the caller cannot tell from
    // the code that no method ran.
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_receiver.m_calls, 0);
}

TEST_F(CallBinder, RefusesEntriesItCannotCallSafely) {
    PCallBinder binder;
    // Binding succeeds for both entries; it is the call that refuses them. A bound binder is
    // therefore no promise that it can be called.
    ASSERT_EQ(bind(binder, "anyCount"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_WRONG_TYPE) << "a method for any number of script arguments";
    ASSERT_EQ(bind(binder, "noCaller"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT) << "an entry without a caller";

    // The method stays bound while receiver and wrappers change: a call that
    // would hand the method an object of another class or a value of another
    // type is refused.
    ASSERT_EQ(bind(binder, "addScaled"), Zizuz::ZE_RESULT_NO_ERROR);
    ZizuzTest::PTestScalars stranger;
    binder.setReceiver(PTypedObject(&stranger, ZizuzTest::PTestScalars::getStaticClassDescriptor()));
    // The object is valid, but its class has no relation to the one the bound method belongs to;
    // the method would use it as a PBinderTestReceiver.
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_WRONG_TYPE);
    binder.setReceiver(PTypedObject(&m_receiver, PBinderTestReceiver::getStaticClassDescriptor()));
    PBinderValueWrapper* flag = PBinderValueWrapper::createForType(PTypeOf<bool>::get(), m_cluster);
    // Kept so that the list can be restored. Each change below is undone before the next one,
    // except for the last, so that every refusal has a single cause.
    PBinderValueWrapper* number = binder.m_arguments[1];
    binder.m_arguments[1] = flag;
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_WRONG_TYPE);
    // An empty place in the list counts as a wrong type, not as a null argument; a null object is
    // passed by a wrapper whose pointer is null.
    binder.m_arguments[1] = nullptr;
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_WRONG_TYPE);
    binder.m_arguments[1] = number;
    PBinderValueWrapper* result = binder.m_returnValue;
    // The method's float takes 4 bytes, while the bool wrapper has storage for 1.
    binder.m_returnValue = flag;
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_WRONG_TYPE) << "a float result would not fit a bool";
    binder.m_returnValue = result;
    binder.m_arguments.pushBack(flag);
    EXPECT_EQ(binder.call(), Zizuz::ZE_RESULT_WRONG_TYPE) << "more wrappers than parameters";
    // anyCount and addScaled both raise this counter, so zero shows that the refusals came before
    // the method was entered.
    EXPECT_EQ(m_receiver.m_calls, 0);
}

TEST_F(CallBinder, ACopyInAnotherClusterCallsTheSameMethodWithCopiedValues) {
    PCallBinder binder;
    ASSERT_EQ(bind(binder, "addScaled"), Zizuz::ZE_RESULT_NO_ERROR);
    valueOf<float>(binder.getArgument(0)) = 0.5f;
    valueOf<std::int32_t>(binder.getArgument(1)) = 4;
    // Declared outside the block below, so that it can still be counted after the copy has been
    // destroyed.
    PCluster target;
    {
        // The copy takes over the bound entry and makes its own wrappers in the target, so it can
        // be called without updateMethod.
        PCallBinder copy(binder, target);
        EXPECT_EQ(copy.m_boundMethod, binder.m_boundMethod);
        EXPECT_STREQ(copy.getMethod().c_str(), "addScaled");
        EXPECT_NE(copy.getMethod().c_str(), binder.getMethod().c_str()) << "its own copy of the name";
        ASSERT_EQ(copy.getArgumentCount(), 2u);
        EXPECT_NE(copy.getArgument(0), binder.getArgument(0));
        EXPECT_EQ(liveObjects(target), 3u) << "two arguments and the result";
        ASSERT_EQ(copy.call(), Zizuz::ZE_RESULT_NO_ERROR);
        // 0.5 * 4 = 2, computed from the copied values. The receiver is not copied: both binders
        // act on the same object.
        EXPECT_EQ(m_receiver.m_total, 2.0f);
        EXPECT_EQ(valueOf<float>(copy.m_returnValue), 2.0f);
        EXPECT_EQ(valueOf<float>(binder.m_returnValue), 0.0f) << "the source's result is its own";
    }
    // The destructor removes only what the copy made; the source's two arguments and result are
    // still in the other cluster.
    EXPECT_EQ(liveObjects(target), 0u) << "the copy deletes the wrappers it made";
    EXPECT_EQ(liveObjects(m_cluster), 3u);
    // Gives up the method together with the wrappers, so the binder needs updateMethod before it
    // can be called again.
    binder.releaseWrappers();
    EXPECT_EQ(liveObjects(m_cluster), 0u);
    EXPECT_EQ(binder.m_boundMethod, nullptr);
}

TEST_F(CallBinder, LoadedBindersBindAgainstTheirCluster) {
    PClassDescriptor* descriptor = PCallBinder::getStaticClassDescriptor();
    EXPECT_TRUE(descriptor->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor));
    EXPECT_EQ(m_cluster.create(1, descriptor, 0), nullptr);
    // A list of two binders as the object model builds them, then filled in as data would.
    Zizuz::PInstanceList* list = m_cluster.allocateInstances(2, descriptor, 0);
    ASSERT_NE(list, nullptr);
    // The list gives the address of an instance; objectStart turns it into the start of the whole
    // object, from which the array indexing below has to count.
    auto* binders = static_cast<PCallBinder*>(descriptor->objectStart(list->m_firstInstance));
    // allocateInstances only provides the memory, so both binders must be constructed before any
    // setter touches them.
    ASSERT_TRUE(descriptor->constructInstance(&binders[0]));
    ASSERT_TRUE(descriptor->constructInstance(&binders[1]));
    binders[0].setReceiver(PTypedObject(&m_receiver, PBinderTestReceiver::getStaticClassDescriptor()));
    binders[0].setMethodFromText("addScaled");
    // This binder gets a name but no receiver, so its lookup runs in PBase, which has no such
    // method.
    binders[1].setMethodFromText("missing");
    // The pass binds each binder of the list against the list's own cluster. Its result says
    // nothing about single binders; a caller has to look at m_boundMethod.
    EXPECT_EQ(descriptor->fixupInstances(list, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR)
        << "a binder that cannot bind does not stop the pass";
    EXPECT_NE(binders[0].m_boundMethod, nullptr);
    EXPECT_EQ(binders[0].m_cluster, &m_cluster);
    EXPECT_EQ(binders[0].getArgumentCount(), 2u);
    EXPECT_EQ(binders[1].m_boundMethod, nullptr);
}

class CallBinderScript : public ZizuzTest::ScriptTest {
protected:
    void SetUp() override {
        // Registers the binder classes ahead of the base SetUp, which has to come before setObject
        // can hand anything to the scripts.
        ZizuzTest::ensureBinderTestsStarted();
        ScriptTest::SetUp();
        setObject("binder", &m_binder);
        setObject("receiver", &m_receiver);
        setObject("cluster", &m_cluster);
    }

    // Declared before the binder: members are destroyed in reverse order, so the binder releases
    // its wrappers while their cluster still exists.
    PCluster m_cluster;
    PCallBinder m_binder;
    PBinderTestReceiver m_receiver;
};

TEST_F(CallBinderScript, ScriptsAimBindAndCallABinder) {
    // run gives back an empty text on success. Result codes reach the script as plain numbers,
    // with 0 for no error.
    ASSERT_EQ(run("binder:setReceiver(receiver)\n"
                  "binder:setMethod('addScaled')\n"
                  "assert(binder:updateMethod(cluster) == 0)\n"),
              "");
    EXPECT_TRUE(boolean("binder:getReceiver().m_object == receiver"));
    EXPECT_EQ(text("binder:getMethod():c_str()"), "addScaled");
    EXPECT_EQ(number("binder:getArgumentCount()"), 2.0);
    EXPECT_TRUE(boolean("binder:getArgumentContainerType(1) == Zizuz.PBinderValueWrapperInt32"));
    EXPECT_TRUE(boolean("binder:getReturnValueContainerType() == Zizuz.PBinderValueWrapperFloat"));
    EXPECT_EQ(typeOf("binder:getArgument(2)"), "nil") << "beyond the count";
    EXPECT_EQ(typeOf("binder:getArgumentContainerType(7)"), "nil");
    EXPECT_TRUE(boolean("binder:getArgument(0):getClassDescriptorDynamic() == Zizuz.PBinderValueWrapperFloat"));

    // The wrappers' values as their own classes show them.
    setObject("weight", m_binder.getArgument(0), Zizuz::PBinderValueWrapperFloat::getStaticClassDescriptor());
    // The class is named because m_value belongs to the typed wrapper classes; through the base
    // class that getArgument returns, a script could not reach it.
    setObject("times", m_binder.getArgument(1), Zizuz::PBinderValueWrapperInt32::getStaticClassDescriptor());
    // Writes into the binder's own wrappers, so the call sees the values without a further
    // binding: 1.25 * 4 = 5.
    ASSERT_EQ(run("weight.m_value = 1.25\ntimes.m_value = 4\nassert(binder:call() == 0)"), "");
    EXPECT_EQ(m_receiver.m_total, 5.0f);

    // A receiver handed back from another binder is taken apart.
    PCallBinder other;
    setObject("other", &other);
    // getReceiver gives an object paired with its class. setReceiver must store the object inside
    // that pair as the receiver, not the pair itself, which the next two checks confirm.
    ASSERT_EQ(run("other:setReceiver(binder:getReceiver())"), "");
    EXPECT_EQ(other.getReceiver().m_object, static_cast<Zizuz::PBase*>(&m_receiver));
    EXPECT_EQ(other.getReceiver().m_classDescriptor, PBinderTestReceiver::getStaticClassDescriptor());
    // This binder has a receiver but no method, so the call gives the code of an unbound binder,
    // seen by the script as 1.
    EXPECT_EQ(number("other:call()"), 1.0) << "unbound";
}

}  // namespace

namespace {

using namespace ZizuzTools;

// The pointer at member (an offset from the binder's base pointer, inside its
// embedded receiver) to object 0 of list 0, or, for a user fix-up, from it.
FixupGroup receiverGroup(std::uint32_t member, std::int32_t userFixup) {
    FixupGroup group;
    group.m_member = member;
    // The target is a field inside the embedded receiver and not a member of the binder itself, so
    // it is given as a byte offset.
    group.m_memberByOffset = true;
    group.m_kind = GroupKind::kList;
    group.m_noElement = true;
    // The last number is -1 for a plain pointer to the object, otherwise the index of the user
    // fix-up that works out the pointer.
    group.m_pointers.push_back({0, 0, 0, 0, 0, userFixup});
    return group;
}

TEST(CallBinderCluster, ALoadedClusterBindsItsCallBinders) {
    ZizuzTest::ensureBinderTestsStarted();
    ZizuzTest::ensureClusterReading();
    PClassDescriptor* receiverClass = PBinderTestReceiver::getStaticClassDescriptor();
    PClassDescriptor* binderClass = PCallBinder::getStaticClassDescriptor();
    ClusterWriter writer;
    writer.describeHeaderClasses();
    // Both classes are described to the writer before the lists that name them are added.
    writer.addClassFromRuntime(receiverClass);
    writer.addClassFromRuntime(binderClass);

    InstanceList receivers;
    receivers.m_class = "PBinderTestReceiver";
    receivers.m_count = 1;
    PBinderTestReceiver receiver;
    // Not the default 0, so that the final total also shows that the object's data came through
    // the file.
    receiver.m_total = 1.0f;
    receivers.m_objects.push_back(ClusterWriter::imageOf(receiverClass, &receiver));
    // Added first, which makes it list 0, the list receiverGroup points into. Adding the binders
    // first would aim their receiver at the wrong objects.
    writer.addList(receivers);

    InstanceList binders;
    binders.m_class = "PCallBinder";
    binders.m_count = 1;
    // An empty binder serves as the image; its receiver and method name are filled in by the
    // fix-ups below, and wrappers are left out entirely.
    PCallBinder blank;
    binders.m_objects.push_back(ClusterWriter::imageOf(binderClass, &blank));
    // The start of the embedded PTypedObject; adding the offset of one of its fields gives the
    // place to patch.
    const std::uint32_t receiverOffset = ClusterWriter::memberOffsetFromBase(binderClass, "m_receiver");
    binders.m_pointerFixups.push_back(receiverGroup(receiverOffset + ZIZUZ_OFFSET_OF(PTypedObject, m_object), -1));
    // A class descriptor lives in the running program and not in the cluster, so the file carries
    // the class name and the pointer is looked up when it is read.
    const std::uint32_t classFixup = writer.addTypeNameFixup("PClassDescriptor", "PBinderTestReceiver");
    binders.m_pointerFixups.push_back(receiverGroup(receiverOffset + ZIZUZ_OFFSET_OF(PTypedObject, m_classDescriptor),
                                                    static_cast<std::int32_t>(classFixup)));
    static const char kMethod[] = "addScaled";
    // sizeof counts the terminator: nine letters and the zero make 10 bytes, so the loaded name
    // can be read as a C string.
    binders.m_arrays.setBytes(0, kMethod, sizeof(kMethod));
    FixupGroup method;
    method.m_member = ClusterWriter::memberOffsetFromBase(binderClass, "m_method");
    method.m_memberByOffset = true;
    method.m_kind = GroupKind::kIndexed;
    // Names the same 10 bytes again; this size and the one given to setBytes have to agree.
    method.m_arrays.push_back({0, sizeof(kMethod), 0});
    binders.m_arrayFixups.push_back(method);
    writer.addList(binders);

    const std::vector<std::uint8_t> bytes = writer.write(ByteOrder::kLittle);
    PCluster cluster;
    Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, cluster), Zizuz::ZE_RESULT_NO_ERROR);
    // The second list, as the binders were added after the receivers.
    Zizuz::PInstanceList* binderList = cluster.m_instanceLists.next(cluster.m_instanceLists.first());
    ASSERT_NE(binderList, nullptr);
    ASSERT_EQ(binderList->m_class, binderClass);
    // The cast goes through PBase, so that each step down the class chain can adjust the address.
    auto* loaded = static_cast<PCallBinder*>(static_cast<Zizuz::PBase*>(binderList->getInstance(0)));
    auto* loadedReceiver =
        static_cast<PBinderTestReceiver*>(static_cast<Zizuz::PBase*>(cluster.m_instanceLists.first()->getInstance(0)));
    // Reading alone already resolves the pointers and the name, which the binding later depends
    // on.
    ASSERT_EQ(loaded->getReceiver().m_object, static_cast<Zizuz::PBase*>(loadedReceiver));
    ASSERT_STREQ(loaded->getMethod().c_str(), "addScaled");
    EXPECT_EQ(loaded->m_boundMethod, nullptr) << "not before the cluster is made ready";

    // Making the loaded cluster ready runs the classes' passes over their lists.
    ASSERT_EQ(cluster.resolveAssetReferences(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(cluster.runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    // Checked separately, because the pass reports success even for a binder that could not bind.
    ASSERT_NE(loaded->m_boundMethod, nullptr);
    EXPECT_STREQ(loaded->m_boundMethod->m_name, "addScaled");
    EXPECT_EQ(loaded->m_cluster, &cluster) << "its wrappers were made in its own cluster";
    ASSERT_EQ(loaded->getArgumentCount(), 2u);
    // The file had no wrappers, so those made by the binding start at zero and need their values
    // before the call.
    valueOf<float>(loaded->getArgument(0)) = 2.0f;
    valueOf<std::int32_t>(loaded->getArgument(1)) = 3;
    ASSERT_EQ(loaded->call(), Zizuz::ZE_RESULT_NO_ERROR);
    // The loaded total of 1 plus 2 * 3 makes 7. The receiver on the stack was only the source of
    // the image and is not touched.
    EXPECT_EQ(loadedReceiver->m_total, 7.0f);
}

}  // namespace
