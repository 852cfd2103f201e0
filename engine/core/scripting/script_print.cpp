// The print line and the profiling hook.
#include "engine/core/scripting/script_print.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "engine/core/class_descriptor.h"
#include "engine/core/log.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/string_reflection.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Builds the text of a script's print call and hands a profile call to a replaceable callback.
// PrintFunction walks its arguments in order; appendValue picks a form by Lua type, and the pieces
// collect in one fixed buffer on the native stack that goes to the log as a single line. The
// callback is the one piece of state kept between calls, held in an atomic so that it can be
// replaced while scripts run.
constinit std::atomic<PScriptProfileCallback> g_profileCallback{nullptr};

// A line that is cut when it is full; the last two bytes stay for the line
// feed and the terminator.
struct PPrintLine {
    char m_text[kPrintLineSize];
    int m_length;

    void append(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // The line never grows past 510 characters: vsnprintf gets 511 - m_length bytes and spends
        // one of them on its terminator.
        int room = kPrintLineSize - 1 - m_length;
        if (room <= 1) {
            return;
        }
        va_list arguments;
        va_start(arguments, format);
        int written = std::vsnprintf(m_text + m_length, static_cast<std::size_t>(room), format, arguments);
        va_end(arguments);
        if (written > 0) {
            // vsnprintf returns the uncut length, so a 40-character text with room for 11 adds 10,
            // the characters really stored.
            m_length += written < room ? written : room - 1;
        }
    }
};

void appendObject(PPrintLine& line, const PZizuzObject* object) {
    PClassDescriptor* descriptor = object->m_classDescriptor;
    // Only an exact PString prints as bare text; an object of another class, derived ones
    // included, prints its class name and address.
    PClassDescriptor* stringClass = PClassOf<PString>::get();
    if (descriptor == stringClass) {
        const auto* string = static_cast<const PString*>(
            static_cast<void*>(static_cast<unsigned char*>(object->m_object) - stringClass->m_offsetToBase));
        const char* text = string->c_str();
        line.append("%s", text != nullptr ? text : "");
        return;
    }
    line.append("%s:%p", descriptor != nullptr ? descriptor->displayName() : "Unnamed", object->m_object);
}

void appendValue(lua_State* context, PPrintLine& line, int index) {
    switch (lua_type(context, index)) {
    case LUA_TNIL:
        line.append("nil");
        return;
    case LUA_TBOOLEAN:
        line.append("%s", lua_toboolean(context, index) != 0 ? "true" : "false");
        return;
    // lua_tonumber leaves the argument as it is, where lua_tostring would turn the stack slot into
    // a string.
    case LUA_TNUMBER:
        // The string form a float build gives.
        line.append("%.7g", static_cast<double>(static_cast<float>(lua_tonumber(context, index))));
        return;
    case LUA_TSTRING:
        line.append("%s", lua_tostring(context, index));
        return;
    case LUA_TUSERDATA:
        if (const float* v = toVector(context, index)) {
            line.append("Vector:%p {%f %f %f %f}", static_cast<const void*>(v), v[0], v[1], v[2], v[3]);
        } else if (const float* m = toMatrix(context, index)) {
            line.append("Matrix:%p\n{%f %f %f %f}\n{%f %f %f %f}\n{%f %f %f %f}\n{%f %f %f %f}",
                        static_cast<const void*>(m), m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9],
                        m[10], m[11], m[12], m[13], m[14], m[15]);
        } else if (const PZizuzObject* object = toZizuzObject(context, index)) {
            appendObject(line, object);
        } else {
            line.append("userdata:%p", lua_touserdata(context, index));
        }
        return;
    case LUA_TLIGHTUSERDATA:
        line.append("userdata:%p", lua_touserdata(context, index));
        return;
    default:
        // Tables, functions and coroutines land here; no __tostring metamethod is called.
        line.append("%s:%p", luaL_typename(context, index), lua_topointer(context, index));
        return;
    }
}

}  // namespace

int PrintFunction(lua_State* context) {
    PPrintLine line;
    line.m_length = 0;
    line.m_text[0] = '\0';
    int count = lua_gettop(context);
    for (int index = 1; index <= count; ++index) {
        if (index > 1) {
            line.append("\t");
        }
        appendValue(context, line, index);
    }
    // Fits even after a cut: with m_length at 510 the line feed takes byte 510 and the terminator
    // byte 511.
    line.m_text[line.m_length++] = '\n';
    line.m_text[line.m_length] = '\0';
    // Passed through "%s" so that percent signs in script text are not read as format directives.
    logPrintf(5, "%s", line.m_text);
    return 0;
}

int ProfileFunction(lua_State* context) {
    // Loaded once, so the pointer tested is the pointer called even if another thread replaces it
    // in between.
    if (PScriptProfileCallback callback = g_profileCallback.load(std::memory_order_acquire)) {
        callback(context);
    }
    return 0;
}

void setScriptProfileCallback(PScriptProfileCallback callback) {
    g_profileCallback.store(callback, std::memory_order_release);
}

}  // namespace PScripting
}  // namespace Zizuz
