// Script functions published as methods of reflected classes: method entries
// that clusters carry, whose caller runs a function of a script.
#pragma once

#include <cstdint>

#include "engine/core/caller.h"
#include "engine/core/class_member.h"
#include "engine/core/engine_string.h"
#include "engine/core/list_element.h"

struct lua_State;

namespace Zizuz {
namespace PScripting {

class PScript;

class PClassCallableMethodScript : public PClassMethod {
public:
    static PClassDescriptor* getStaticClassDescriptor();
    static void describeClass(PClassDescriptor* descriptor);

    // The caller of the entry: its callee is the function m_entryPoint of m_script.
    class PCallerScript : public PCaller {
    public:
        explicit PCallerScript(PClassCallableMethodScript* method = nullptr) : m_method(method) {}

        // Runs the chunk, then the function with every value of the calling
        // stack as arguments; its one result, or none after a logged failure.
        std::int32_t callFromScript(lua_State* context) override;
        // The object, then one argument per listed type (the list is in the
        // result slot's first word on entry); needs a free pooled context of
        // the running scheduler. True when the result was converted to the
        // expected type and stored.
        bool callWithVarargs(void* basePointer, PType* expectedResultType, void* resultSlot,
                             const std::uint64_t* arguments) override;
        bool callWithArguments(void*, void* const*, void*) override { return false; }
        PType* getReturnType() override { return nullptr; }
        PType* const* getArgumentTypes() override { return nullptr; }

        PClassCallableMethodScript* m_method;
    };

    PClassCallableMethodScript() = default;
    // Frees owned texts; the entry leaves its class's list as a member does.
    ~PClassCallableMethodScript();
    // The state inside a default image: no links into the image's buffer.
    explicit PClassCallableMethodScript(PNullLinks) {
        m_next = nullptr;
        m_prev = nullptr;
    }

    // Links the entry into its class under m_nameAsString (unless the class
    // has a method of that name) and binds the embedded caller.
    void bindLoadedMethod();

    PCallerScript m_callerScript;
    PScript* m_script = nullptr;
    // The method name scripts use.
    PString m_nameAsString;
    // The script function the method runs.
    PString m_entryPoint;
};

}  // namespace PScripting
}  // namespace Zizuz
