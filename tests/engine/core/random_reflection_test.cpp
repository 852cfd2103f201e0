/*
 * Follows the random generator's class descriptor from its bare form, which has a parent and flags
 * but no functions, to the state after initializeClass(), when it can be found by name and its
 * function can be called through reflection.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/random.h"
#include "engine/core/type.h"
#include "tests/engine/core/fresh_process.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PRandom::PRandomGenerator;

TEST(RandomReflection, TheClassIsBuiltBeforeItsInitialisationCompletesIt) {
    // Both the descriptor and the generator's call count belong to the process, so earlier use
    // would spoil the "not yet" checks and the first numbers.
    ZizuzTest::expectInFreshProcess([](ZizuzTest::FreshProcessChecks& checks) {
        PClassDescriptor* descriptor = PRandomGenerator::getStaticClassDescriptor();
        checks.expect(descriptor->hasFlag(PClassDescriptor::kFlagAbstract), "abstract");
        checks.expect(descriptor->m_parent == Zizuz::getPBaseClassDescriptor(), "a PBase class");
        checks.expect(!descriptor->hasFlag(PClassDescriptor::kFlagRegistered), "not registered before its set-up");
        checks.expect(descriptor->m_functions.isEmpty(), "no function before its set-up");
        checks.expect(Zizuz::PType::findType("PRandomGenerator") == nullptr, "not in the type tree yet");
        descriptor->initializeClass();
        checks.expect(descriptor->hasFlag(PClassDescriptor::kFlagRegistered), "registered");
        checks.expect(Zizuz::PType::findType("PRandomGenerator") == descriptor, "in the type tree");
        Zizuz::PClassMember* function = descriptor->m_functions.first();
        checks.expect(function != nullptr && std::string(function->m_name) == "GenerateRandomFloat01", "the function");
        // A failed check does not leave the lambda, so this keeps the code below from following a
        // null pointer.
        if (function == nullptr) {
            return;
        }
        Zizuz::PCaller* caller = static_cast<Zizuz::PClassMethod*>(function)->m_caller;
        float first = 0.0f;
        float second = 0.0f;
        // The function needs neither object nor arguments, so both are null; the result arrives
        // through the last pointer.
        checks.expect(caller->callWithArguments(nullptr, nullptr, &first), "a result");
        caller->callWithArguments(nullptr, nullptr, &second);
        checks.expect(first == 548517411.0f / 4294967296.0f, "the process's first number");
        checks.expect(second == 1909112175.0f / 4294967296.0f, "the process's second number");
    });
}

}  // namespace
