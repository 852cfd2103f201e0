// Callback handlers and the supplier of scripts for handler objects.
#include "engine/core/scripting/script_callback_handler.h"

#include <atomic>

#include "engine/core/class_descriptor.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/scripting/script.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Resolves a callback handler to its script and context, and checks its entry point against the
// functions the script lists. One process-wide supplier record lets objects of one further class
// stand in for a script; supplierFor hands it out only when the handler's class derives from the
// supplier's class. getScript first tries the handler as a script and then asks the supplier,
// while getScriptContext goes straight to the supplier. Until setScriptSupplier has installed a
// record, only handlers that are scripts themselves resolve.
constinit std::atomic<const PScriptSupplier*> g_supplier{nullptr};

const PScriptSupplier* supplierFor(const PTypedObject& handler) {
    // Loaded once into a local, so the class test and the caller's later call use the same record
    // even if another is installed meanwhile. The acquire pairs with the release in
    // setScriptSupplier, which makes the record's fields visible here.
    const PScriptSupplier* supplier = g_supplier.load(std::memory_order_acquire);
    if (supplier == nullptr || handler.m_object == nullptr || handler.m_classDescriptor == nullptr ||
        !PClassDescriptor::derivesFrom(handler.m_classDescriptor, supplier->m_class())) {
        return nullptr;
    }
    return supplier;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PScriptCallbackHandler, PClassDescriptorConcrete, PBase, "PScriptCallbackHandler")
void PScriptCallbackHandler::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PScriptCallbackHandler, m_entryPoint, 0);
    ZIZUZ_DATA_MEMBER(PScriptCallbackHandler, m_handler, 0);
}

PScriptCallbackHandler::~PScriptCallbackHandler() {
    PString::release(m_entryPoint.m_buffer);
}

PScript* PScriptCallbackHandler::getScript() const {
    if (m_handler.m_object == nullptr || m_handler.m_classDescriptor == nullptr) {
        return nullptr;
    }
    // This test is what makes the downcast below valid, as m_handler holds its object as a plain
    // base pointer.
    if (PClassDescriptor::derivesFrom(m_handler.m_classDescriptor, PScript::getStaticClassDescriptor())) {
        return static_cast<PScript*>(m_handler.m_object);
    }
    const PScriptSupplier* supplier = supplierFor(m_handler);
    return supplier != nullptr ? supplier->m_getScript(m_handler.m_object) : nullptr;
}

lua_State* PScriptCallbackHandler::getScriptContext() const {
    const PScriptSupplier* supplier = supplierFor(m_handler);
    return supplier != nullptr ? supplier->m_getScriptContext(m_handler.m_object) : nullptr;
}

const char* PScriptCallbackHandler::findListedEntryPoint(const PScript& script) const {
    const char* name = script.m_sourceName.c_str();
    const char* scriptName = name != nullptr && name[0] != '\0' ? name : "UNKNOWN";
    const char* entryPoint = m_entryPoint.c_str();
    if (entryPoint == nullptr || entryPoint[0] == '\0') {
        logPrintf(1, "No entry point declared for script '%s'", scriptName);
        return nullptr;
    }
    if (findName(script.m_functionNames, entryPoint) < 0) {
        logPrintf(1, "Unable to find entryPoint '%s' in script '%s'", entryPoint, scriptName);
        return nullptr;
    }
    // The result is the handler's own text, not the script's copy of the name, so it lasts only as
    // long as m_entryPoint stays unchanged.
    return entryPoint;
}

void setScriptSupplier(const PScriptSupplier* supplier) {
    g_supplier.store(supplier, std::memory_order_release);
}

}  // namespace PScripting
}  // namespace Zizuz
