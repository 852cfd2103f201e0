// The binder test receivers.
#include "tests/engine/statemachine/binders/binder_test_classes.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"
#include "engine/statemachine/binders/binder_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace ZizuzTest {

// A null text gives -1, which sets it apart from an empty text with length 0. The call is counted
// in both cases, so a test can tell whether the method ran at all.
std::int32_t PBinderTestReceiver::textLength(const char* text) {
    ++m_calls;
    return text != nullptr ? static_cast<std::int32_t>(std::strlen(text)) : -1;
}

std::uint64_t PBinderTestReceiver::wide(std::uint8_t small, std::int16_t signedShort, std::uint16_t unsignedShort,
                                        std::uint32_t word, std::int64_t big, double precise, char letter,
                                        bool flag) const {
    // Each argument adds to the sum, so one that is lost or converted wrongly on its way through a
    // binder changes the result. The 1000 keeps shorts down to -1000 from going negative before
    // the unsigned cast. For 1, -1, 2, 3, 4, 5.9, 'A', true the sum is 1 + 999 + 2 + 3 + 4 + 5 +
    // 65 + 1 = 1080.
    return small + static_cast<std::uint64_t>(signedShort + 1000) + unsignedShort + word +
           static_cast<std::uint64_t>(big) + static_cast<std::uint64_t>(precise) + static_cast<std::uint64_t>(letter) +
           (flag ? 1u : 0u);
}

ZIZUZ_DEFINE_CLASS(PBinderTestReceiver, PClassDescriptorConcrete, Zizuz::PBase, "PBinderTestReceiver")
void PBinderTestReceiver::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PBinderTestReceiver, m_total, 0);
    ZIZUZ_DATA_MEMBER(PBinderTestReceiver, m_calls, 0);
    ZIZUZ_DATA_MEMBER(PBinderTestReceiver, m_lastShape, 0);
    ZIZUZ_DATA_MEMBER(PBinderTestReceiver, m_offset, 0);
    ZIZUZ_DATA_MEMBER(PBinderTestReceiver, m_label, 0);
    ZIZUZ_DATA_MEMBER(PBinderTestReceiver, m_flag, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addScaled", &PBinderTestReceiver::addScaled);
    ZIZUZ_SCRIPT_METHOD(descriptor, "reset", &PBinderTestReceiver::reset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "check", &PBinderTestReceiver::check);
    ZIZUZ_SCRIPT_METHOD(descriptor, "textLength", &PBinderTestReceiver::textLength);
    ZIZUZ_SCRIPT_METHOD(descriptor, "greeting", &PBinderTestReceiver::greeting);
    ZIZUZ_SCRIPT_METHOD(descriptor, "measure", &PBinderTestReceiver::measure);
    ZIZUZ_SCRIPT_METHOD(descriptor, "place", &PBinderTestReceiver::place);
    ZIZUZ_SCRIPT_METHOD(descriptor, "offset", &PBinderTestReceiver::offset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "wide", &PBinderTestReceiver::wide);
    ZIZUZ_SCRIPT_METHOD(descriptor, "sumOfNine", &PBinderTestReceiver::sumOfNine);
    ZIZUZ_SCRIPT_METHOD(descriptor, "kind", &PBinderTestReceiver::kind);
    // Static because the class is given the entry's address, which has to stay valid after this
    // function returns. It is added by hand so that it can carry the flag for any number of
    // arguments.
    static auto anyCount = Zizuz::PInternal::makeMethodEntry(&PBinderTestReceiver::anyCount);
    Zizuz::PClassMember::addMethodToClass(&anyCount, descriptor, "anyCount", Zizuz::PClassMember::kFlagAnyArgumentCount);
    anyCount.m_caller = &anyCount.m_callerObject;
    // An entry with a name but nothing that can call it, so that tests can find a method and still
    // fail to invoke it.
    static Zizuz::PClassMethod noCaller;
    Zizuz::PClassMember::addMethodToClass(&noCaller, descriptor, "noCaller", 0);
}

ZIZUZ_DEFINE_CLASS(PBinderTestDerivedReceiver, PClassDescriptorConcrete, PBinderTestReceiver,
                   "PBinderTestDerivedReceiver")
void PBinderTestDerivedReceiver::describeClass(Zizuz::PClassDescriptor* descriptor) {
    // Registers ownKind under the name "kind" that the base class also uses, so a lookup can show
    // which class's method it finds.
    ZIZUZ_SCRIPT_METHOD(descriptor, "kind", &PBinderTestDerivedReceiver::ownKind);
}

void registerBinderTestClasses() {
    Zizuz::registerBinderClasses();
    // The base receiver stands before the class derived from it.
    Zizuz::PClassDescriptor* classes[] = {
        PBinderTestReceiver::getStaticClassDescriptor(),
        PBinderTestDerivedReceiver::getStaticClassDescriptor(),
    };
    Zizuz::initializeClasses(classes);
}

// Tests that use the receivers call this first; the classes are registered before the script
// context is started.
void ensureBinderTestsStarted() {
    registerBinderTestClasses();
    ensureScriptTestsStarted();
}

}  // namespace ZizuzTest
