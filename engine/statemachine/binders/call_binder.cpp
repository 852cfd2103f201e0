// The call binder: method lookup, wrapper fitting, calls and copies.
#include "engine/statemachine/binders/call_binder.h"

#include <cstring>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "engine/statemachine/binders/loaded_binders.h"

namespace Zizuz {
namespace {

// The global placement form builds the binder in storage the caller already owns and ignores any
// operator new the class inherits. The binder starts unbound, with a null receiver object of class
// PBase.
bool constructPlaceholderBinder(void* objectStart) {
    ::new (objectStart) PCallBinder();
    return true;
}

// Loaded binders bind their methods against the cluster that holds them.
class PCallBinderClassDescriptor : public PClassDescriptorWithoutDefaultConstructor<PCallBinder> {
public:
    PCallBinderClassDescriptor(const char* name, PClassDescriptor* parent, std::int32_t offsetFromParent,
                               PInternal::PDescribeClass describe)
        : PClassDescriptorWithoutDefaultConstructor<PCallBinder>(name, parent, offsetFromParent, describe,
                                                                 &constructPlaceholderBinder) {}

    // Runs updateMethod on each live binder of the list. The downcast holds because the instances
    // are of this descriptor's class. A binder whose method is not found ends unbound but does not
    // fail the fixup, so the answer is the same either way.
    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        updateCallBindersOfList(list, [](PBase& object) -> PCallBinder& { return static_cast<PCallBinder&>(object); });
        return ZE_RESULT_NO_ERROR;
    }
};

// The first entry of that exact name in the class, then in its ancestors.
const PClassMethod* findMethod(PClassDescriptor* descriptor, const char* name) {
    // strcmp must not be given a null pointer, so a null name counts as not found.
    if (name == nullptr) {
        return nullptr;
    }
    // Walking from the class up to its ancestors lets an entry in a derived class hide one of the
    // same name higher up. Parameters play no part in the match: of two entries with one name in a
    // class, the first in the list wins.
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        for (PClassMember* entry = walk->m_methods.first(); entry != nullptr; entry = walk->m_methods.next(entry)) {
            if (entry->m_name != nullptr && std::strcmp(entry->m_name, name) == 0) {
                return static_cast<const PClassMethod*>(entry);
            }
        }
    }
    return nullptr;
}

// The type words of a method, receiver first; empty for an entry without a caller.
struct PSignature {
    // Borrowed from the method's caller, not owned.
    PType* const* m_words = nullptr;
    std::uint32_t m_length = 0;
    PType* m_result = nullptr;

    // The receiver takes the first word, so a length of 3 means 2 parameters. The test for 0 keeps
    // the unsigned subtraction from wrapping to a huge count.
    std::uint32_t parameterCount() const { return m_length > 0 ? m_length - 1 : 0; }
    // Skips the receiver's word: parameter 0 is word 1. The index must be below parameterCount, as
    // nothing is checked here.
    const PType* parameter(std::uint32_t index) const { return m_words[index + 1]; }
};

PSignature signatureOf(const PClassMethod* method) {
    PSignature signature;
    if (method->m_caller != nullptr) {
        signature.m_words = method->m_caller->getArgumentTypes();
        signature.m_length = PCaller::countTypes(signature.m_words);
        signature.m_result = method->m_caller->getReturnType();
    }
    return signature;
}

void destroyWrappers(PArray<PBinderValueWrapper*>& wrappers, PCluster* cluster) {
    // The cluster must be the one the wrappers were made in. With a null cluster they are only
    // forgotten, which is how shared wrappers survive a binder that does not own them.
    for (PBinderValueWrapper* wrapper : wrappers) {
        PBinderValueWrapper::destroy(wrapper, cluster);
    }
    wrappers.reset();
}

// Moves the elements and their ownership; from is left empty.
void takeArray(PArray<PBinderValueWrapper*>& to, PArray<PBinderValueWrapper*>& from) {
    to.adopt(from.m_els, from.m_count);
    // Clearing the source keeps its destructor from freeing storage that now belongs to the other
    // array.
    from.m_els = nullptr;
    from.m_count = 0;
}

}  // namespace

PCallBinder::PCallBinder() : m_receiver(nullptr, getPBaseClassDescriptor()) {}

PCallBinder::PCallBinder(const PCallBinder& source, PCluster& cluster)
    : m_receiver(source.m_receiver), m_boundMethod(source.m_boundMethod), m_cluster(&cluster) {
    // The name gets its own buffer because each binder's destructor releases its own.
    m_method.m_buffer = stringDuplicate(source.m_method.c_str());
    for (const PBinderValueWrapper* wrapper : source.m_arguments) {
        // A wrapper that is left out makes the argument count fall short of the method's
        // parameters, so call refuses the copy with ZE_RESULT_WRONG_TYPE until updateMethod has
        // filled it up.
        PBinderValueWrapper* copy = wrapper != nullptr ? wrapper->duplicate(cluster) : nullptr;
        if (copy != nullptr && m_arguments.pushBack(copy) != ZE_RESULT_NO_ERROR) {
            PBinderValueWrapper::destroy(copy, &cluster);
        }
    }
    m_returnValue = source.m_returnValue != nullptr ? source.m_returnValue->duplicate(cluster) : nullptr;
}

PCallBinder::~PCallBinder() {
    // The wrappers go through m_cluster here; the name's buffer does not come from that cluster
    // and is released separately.
    releaseWrappers();
    PString::release(m_method.m_buffer);
}

void PCallBinder::setReceiver(const PTypedObject& receiver) {
    m_receiver.m_object = receiver.m_object;
    m_receiver.m_classDescriptor = receiver.m_classDescriptor;
}

void PCallBinder::setMethod(const PString& method) {
    setMethodFromText(method.c_str());
}

void PCallBinder::setReceiverFromScript(PTypedObject receiver) {
    // A script that passes on the result of getReceiver hands over a typed object whose object is
    // itself a PTypedObject. One level is unwrapped, or the method would be looked up in
    // PTypedObject instead of the real receiver's class.
    if (receiver.m_object != nullptr && receiver.m_classDescriptor == PTypedObject::getStaticClassDescriptor()) {
        receiver = *static_cast<PTypedObject*>(receiver.m_object);
    }
    setReceiver(receiver);
}

void PCallBinder::setMethodFromText(const char* text) {
    PString::assign(m_method.m_buffer, text);
}

PResult PCallBinder::updateMethod(PCluster& cluster) {
    const PClassMethod* method =
        m_receiver.m_classDescriptor != nullptr ? findMethod(m_receiver.m_classDescriptor, m_method.c_str()) : nullptr;
    // Unbinding here keeps a later call from running the previously bound method under the new
    // name or receiver.
    if (method == nullptr) {
        releaseWrappers();
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // Set before the wrappers are known to fit; each failure below goes through releaseWrappers,
    // which clears it again.
    m_boundMethod = method;
    const PSignature signature = signatureOf(method);

    // The present wrappers stay when count, parameter types and result type all match, so pointers
    // from getArgument remain valid and values are kept. An entry without a caller has length 0
    // and never counts as unchanged. A missing result wrapper matches only a method without a
    // result.
    bool unchanged =
        signature.m_length > 0 && getArgumentCount() == signature.parameterCount() &&
        (m_returnValue == nullptr ? signature.m_result == nullptr : m_returnValue->fits(signature.m_result));
    for (std::uint32_t index = 0; unchanged && index < getArgumentCount(); ++index) {
        unchanged = m_arguments[index] != nullptr && m_arguments[index]->fits(signature.parameter(index));
    }
    if (unchanged) {
        return ZE_RESULT_NO_ERROR;
    }

    // The old wrappers are set aside so that new ones can be appended to an empty m_arguments
    // while the old values are still readable.
    PArray<PBinderValueWrapper*> old;
    takeArray(old, m_arguments);
    // The length includes the receiver: 9 words are 8 parameters and pass, 10 words are refused.
    // The old wrappers must go before releaseWrappers, which forgets the cluster they need.
    if (signature.m_length > kMaxArguments) {
        destroyWrappers(old, m_cluster);
        releaseWrappers();
        return ZE_RESULT_UNSUPPORTED;
    }
    for (std::uint32_t index = 0; index < signature.parameterCount(); ++index) {
        const PType* word = signature.parameter(index);
        PBinderValueWrapper* fresh = PBinderValueWrapper::createForParameter(word, cluster);
        if (fresh == nullptr || m_arguments.pushBack(fresh) != ZE_RESULT_NO_ERROR) {
            // The new wrappers live in the given cluster, the old ones in the recorded one.
            PBinderValueWrapper::destroy(fresh, &cluster);
            // Emptying m_arguments through the new cluster has to come first, since
            // releaseWrappers would delete its elements through the recorded one.
            destroyWrappers(m_arguments, &cluster);
            destroyWrappers(old, m_cluster);
            releaseWrappers();
            return ZE_RESULT_WRONG_TYPE;
        }
        // Values carry over by position. Going from (int, float) to (int, bool, float) keeps the
        // int; the float is lost, because old index 1 does not fit bool and there is no old index
        // 2.
        if (index < old.count() && old[index] != nullptr && old[index]->fits(word)) {
            fresh->copyValue(*old[index]);
        }
    }
    // Old arguments and the old result are deleted while m_cluster still names their cluster; only
    // then is the new cluster recorded.
    destroyWrappers(old, m_cluster);
    PBinderValueWrapper::destroy(m_returnValue, m_cluster);
    // Null for a method without a result, but also for a result no typed wrapper holds, such as an
    // object pointer. Binding still succeeds then, and call passes no result storage.
    m_returnValue = PBinderValueWrapper::createForType(signature.m_result, cluster);
    m_cluster = &cluster;
    return ZE_RESULT_NO_ERROR;
}

PBase* PCallBinder::getArgumentBase(std::uint32_t index) {
    return getArgument(index);
}

PBinderValueWrapper* PCallBinder::getArgument(std::uint32_t index) {
    return index < getArgumentCount() ? m_arguments[index] : nullptr;
}

const PClassDescriptor* PCallBinder::getArgumentContainerType(std::uint32_t index) {
    PBinderValueWrapper* wrapper = getArgument(index);
    // This is the class of the wrapper, not of its value: an int parameter answers
    // PBinderValueWrapperInt32.
    return wrapper != nullptr ? &wrapper->getClassDescriptorDynamic() : nullptr;
}

const PClassDescriptor* PCallBinder::getReturnValueContainerType() const {
    return m_returnValue != nullptr ? &m_returnValue->getClassDescriptorDynamic() : nullptr;
}

PResult PCallBinder::call() {
    if (m_boundMethod == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    const std::uint32_t count = getArgumentCount();
    // Bounds the writes into the fixed arguments array below.
    if (count > kMaxArguments) {
        return ZE_RESULT_WRONG_TYPE;
    }
    PCaller* caller = m_boundMethod->m_caller;
    if (caller == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if ((m_boundMethod->m_flags & PClassMember::kFlagAnyArgumentCount) != 0) {
        return ZE_RESULT_WRONG_TYPE;
    }
    // The callee reads its parameters through these pointers and writes its
    // result into the result wrapper: wrappers edited since the binding, or a
    // receiver replaced by one of another class, would make it read or write
    // memory of the wrong size or kind.
    const PSignature signature = signatureOf(m_boundMethod);
    if (count != signature.parameterCount()) {
        return ZE_RESULT_WRONG_TYPE;
    }
    void* arguments[kMaxArguments];
    for (std::uint32_t index = 0; index < count; ++index) {
        PBinderValueWrapper* wrapper = m_arguments[index];
        // canPassAs is wider than the fits test of updateMethod: an object wrapper of a derived
        // class may stand for a parameter of its base class.
        if (wrapper == nullptr || !wrapper->canPassAs(signature.parameter(index))) {
            return ZE_RESULT_WRONG_TYPE;
        }
        // For an int this is the address inside the wrapper, for text the stored char pointer. The
        // wrappers must therefore stay in place until the method returns.
        arguments[index] = wrapper->getArgumentPointer();
    }
    // A missing result wrapper is accepted; the caller then receives null as result storage.
    if (m_returnValue != nullptr && !m_returnValue->canPassAs(signature.m_result)) {
        return ZE_RESULT_WRONG_TYPE;
    }
    PBase* object = m_receiver.m_object;
    // The class is checked only when there is an object, so a null receiver reaches the caller and
    // the call still reports success.
    if (object != nullptr &&
        !PClassDescriptor::derivesFrom(m_receiver.m_classDescriptor, m_boundMethod->m_classDescriptor)) {
        return ZE_RESULT_WRONG_TYPE;
    }
    caller->callWithArguments(object, arguments, m_returnValue != nullptr ? m_returnValue->getValueStorage() : nullptr);
    return ZE_RESULT_NO_ERROR;
}

// Receiver and name are kept, so a later updateMethod can bind again. The cluster is cleared last
// because both deletions need it.
void PCallBinder::releaseWrappers() {
    destroyWrappers(m_arguments, m_cluster);
    PBinderValueWrapper::destroy(m_returnValue, m_cluster);
    m_boundMethod = nullptr;
    m_returnValue = nullptr;
    m_cluster = nullptr;
}

PResult PCallBinder::assignShared(const PCallBinder& other) {
    if (&other == this) {
        return ZE_RESULT_NO_ERROR;
    }
    // The pointers are copied before anything is changed, so running out of memory here leaves
    // this binder as it was.
    PArray<PBinderValueWrapper*> arguments;
    if (arguments.assign(other.m_arguments) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // A failed name copy does not stop the sharing: everything else is still taken over, and the
    // failure is reported at the end.
    const PResult named = PString::assign(m_method.m_buffer, other.m_method.c_str());
    // Deletes this binder's own wrappers and leaves m_cluster null. It must stay null, or the
    // destructor would delete wrappers that belong to the other binder.
    releaseWrappers();
    setReceiver(other.m_receiver);
    m_boundMethod = other.m_boundMethod;
    takeArray(m_arguments, arguments);
    m_returnValue = other.m_returnValue;
    return named;
}

void updateCallBindersOfList(PInstanceList* list, PCallBinder& (*binderOf)(PBase& object)) {
    // binderOf finds the binder for an object, so the same walk also serves objects that hold a
    // call binder rather than being one.
    bindLoadedInstances(list, [binderOf](PBase& object, PCluster& cluster) { binderOf(object).updateMethod(cluster); });
}

PClassDescriptor* PCallBinder::getStaticClassDescriptor() {
    // Built on the first call and kept for the life of the program, so the descriptor's address
    // can identify the class.
    static PStaticClassRegistration<PCallBinderClassDescriptor, PCallBinder, PBase> registration("PCallBinder",
                                                                                               &describeClass);
    return &registration.m_descriptor;
}

void PCallBinder::describeClass(PClassDescriptor* descriptor) {
    // m_boundMethod and m_cluster are not registered: they are run-time state that updateMethod
    // works out from the receiver and the name.
    ZIZUZ_DATA_MEMBER(PCallBinder, m_receiver, 0);
    ZIZUZ_DATA_MEMBER(PCallBinder, m_method, 0);
    ZIZUZ_DATA_MEMBER(PCallBinder, m_arguments, 0);
    ZIZUZ_DATA_MEMBER(PCallBinder, m_returnValue, 0);
    // Scripts reach the setters through their script forms, under the plain names; the other
    // entries are the C++ methods themselves.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setReceiver", &PCallBinder::setReceiverFromScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getReceiver", &PCallBinder::getReceiver);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMethod", &PCallBinder::setMethodFromText);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMethod", &PCallBinder::getMethod);
    ZIZUZ_SCRIPT_METHOD(descriptor, "updateMethod", &PCallBinder::updateMethod);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getArgumentCount", &PCallBinder::getArgumentCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getArgumentBase", &PCallBinder::getArgumentBase);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getArgument", &PCallBinder::getArgument);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getArgumentContainerType", &PCallBinder::getArgumentContainerType);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getReturnValueContainerType", &PCallBinder::getReturnValueContainerType);
    ZIZUZ_SCRIPT_METHOD(descriptor, "call", &PCallBinder::call);
}

}  // namespace Zizuz
