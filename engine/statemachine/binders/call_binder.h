// The call binder: a reflected method of an object named by text, bound once
// the object's cluster is ready and then called with argument values that
// data supplied, its result left in a value wrapper.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PBinderValueWrapper;
class PClassMethod;
class PCluster;
class PInstanceList;

class PCallBinder : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    // Argument wrappers a call passes at most. A signature, which lists the
    // receiver first, is at most this long: methods take up to 8 parameters.
    static constexpr std::uint32_t kMaxArguments = 9;

    // Unbound: no receiver object (class PBase), no method name.
    PCallBinder();
    // A copy for the cluster: the same receiver and bound method, its own copy
    // of the name and copies of the wrappers made in the cluster. Wrappers that
    // cannot be made are left out; a later updateMethod makes them.
    PCallBinder(const PCallBinder& source, PCluster& cluster);
    PCallBinder(const PCallBinder&) = delete;
    PCallBinder& operator=(const PCallBinder&) = delete;
    // Deletes the wrappers it made and frees its name and argument storage.
    virtual ~PCallBinder();

    // Neither touches the bound method or the wrappers: the old method stays
    // bound until the next updateMethod.
    void setReceiver(const PTypedObject& receiver);
    const PTypedObject& getReceiver() const { return m_receiver; }
    // A text that cannot be copied leaves the old name.
    void setMethod(const PString& method);
    const PString& getMethod() const { return m_method; }

    // Finds the method in the receiver's class chain and fits one wrapper to
    // each parameter and to the result, making new ones in the cluster where
    // the present ones do not fit (values carry over where position and type
    // match). 19 without a receiver class or method of the name, 20 for a
    // parameter type no wrapper holds, 23 for more than 8 parameters; the
    // binder ends unbound on failure.
    PResult updateMethod(PCluster& cluster);
    std::uint32_t getArgumentCount() const { return m_arguments.count(); }
    // The wrapper at the index; null beyond the count or for an empty slot.
    PBase* getArgumentBase(std::uint32_t index);
    PBinderValueWrapper* getArgument(std::uint32_t index);
    // The class of the wrapper at the index, null beyond the count.
    const PClassDescriptor* getArgumentContainerType(std::uint32_t index);
    const PClassDescriptor* getReturnValueContainerType() const;
    // Calls the bound method with the wrappers' values, the result going to
    // the result wrapper. 1 when unbound or the method has no caller; 20 for
    // a method that takes any number of script arguments, for wrappers that do
    // not match the method's parameters and for a receiver whose class is not
    // the method's; else 0, also when the receiver has no object (nothing is
    // called then).
    PResult call();
    // Deletes the wrappers through the recorded cluster (when there is one,
    // else they are only forgotten) and unbinds.
    void releaseWrappers();
    // Takes the other binder's receiver, name, bound method and its wrappers
    // themselves, which stay the other's to delete: the copy records no cluster.
    PResult assignShared(const PCallBinder& other);

    // The script forms: any engine object as the receiver (a typed object
    // from getReceiver is taken apart), the name as text.
    void setReceiverFromScript(PTypedObject receiver);
    void setMethodFromText(const char* text);

    PTypedObject m_receiver;
    PString m_method;
    const PClassMethod* m_boundMethod = nullptr;
    PArray<PBinderValueWrapper*> m_arguments;
    PBinderValueWrapper* m_returnValue = nullptr;
    // Where updateMethod last made the wrappers; null until then.
    PCluster* m_cluster = nullptr;
};

// Runs updateMethod, with the list's cluster, on the call binder that binderOf
// gives for each live object of a loaded instance list; results are ignored.
void updateCallBindersOfList(PInstanceList* list, PCallBinder& (*binderOf)(PBase& object));

}  // namespace Zizuz
