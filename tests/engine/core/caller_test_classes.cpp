// The descriptor and script methods of the caller test class.
#include "tests/engine/core/caller_test_classes.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"

namespace ZizuzTest {

// Clearing the whole buffer first supplies the terminator, since strncpy adds none when the text
// fills its limit: a 40-character text leaves 31 characters and a zero in the last byte. The text
// must not point into m_label, because it would be wiped before the copy.
void PCallerTestCounter::setLabel(const char* text) {
    std::memset(m_label, 0, sizeof(m_label));
    if (text != nullptr) {
        std::strncpy(m_label, text, sizeof(m_label) - 1);
    }
}

ZIZUZ_DEFINE_CLASS(PCallerTestCounter, PClassDescriptorConcrete, Zizuz::PBase, "PCallerTestCounter")
void PCallerTestCounter::describeClass(Zizuz::PClassDescriptor* descriptor) {
    // The label buffer is not listed among these members; scripts get at it through label and
    // setLabel.
    ZIZUZ_DATA_MEMBER(PCallerTestCounter, m_total, 0);
    ZIZUZ_DATA_MEMBER(PCallerTestCounter, m_calls, Zizuz::PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PCallerTestCounter, m_target, 0);
    ZIZUZ_DATA_MEMBER(PCallerTestCounter, m_secret, Zizuz::PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PCallerTestCounter, m_offset, 0);
    ZIZUZ_DATA_MEMBER(PCallerTestCounter, m_slots, 0);
    // Must stay above the later entry of the same name, because the first registration keeps the
    // name.
    ZIZUZ_SCRIPT_METHOD(descriptor, "add", &PCallerTestCounter::add);
    ZIZUZ_SCRIPT_METHOD(descriptor, "scaled", &PCallerTestCounter::scaled);
    ZIZUZ_SCRIPT_METHOD(descriptor, "reset", &PCallerTestCounter::reset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "isAbove", &PCallerTestCounter::isAbove);
    ZIZUZ_SCRIPT_METHOD(descriptor, "check", &PCallerTestCounter::check);
    ZIZUZ_SCRIPT_METHOD(descriptor, "label", &PCallerTestCounter::label);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setLabel", &PCallerTestCounter::setLabel);
    ZIZUZ_SCRIPT_METHOD(descriptor, "target", &PCallerTestCounter::target);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setTarget", &PCallerTestCounter::setTarget);
    ZIZUZ_SCRIPT_METHOD(descriptor, "self", &PCallerTestCounter::self);
    ZIZUZ_SCRIPT_METHOD(descriptor, "measure", &PCallerTestCounter::measure);
    ZIZUZ_SCRIPT_METHOD(descriptor, "boxId", &PCallerTestCounter::boxId);
    ZIZUZ_SCRIPT_METHOD(descriptor, "passThrough", &PCallerTestCounter::passThrough);
    ZIZUZ_SCRIPT_METHOD(descriptor, "offset", &PCallerTestCounter::offset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "wide", &PCallerTestCounter::wide);
    // A second entry of an existing name stays unlinked.
    ZIZUZ_SCRIPT_METHOD(descriptor, "add", &PCallerTestCounter::reset);
    // Static functions go into a list of their own, and their callers accept a null object.
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "twice", &PCallerTestCounter::twice);
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "greeting", &PCallerTestCounter::greeting);
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "sumOfSix", &PCallerTestCounter::sumOfSix);
}

void registerCallerTestClasses() {
    // The initializer of a local static runs once, on the first call, so later calls from other
    // tests cost nothing and register nothing again.
    static const bool registered = [] {
        // The class's value members and parameters.
        Zizuz::getVector3ClassDescriptor();
        Zizuz::PClassDescriptor* descriptor = PCallerTestCounter::getStaticClassDescriptor();
        // Skips a descriptor that some other path has already registered, so that it is not
        // initialized twice.
        if (!descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagRegistered)) {
            descriptor->initializeClass();
        }
        return true;
    }();
    (void)registered;
}

}  // namespace ZizuzTest
