// Callers of script-callable methods and static functions: one generated
// class per signature that calls the native callee from a script stack, from
// a list of 8-byte argument slots and from a block of argument addresses, and
// names its parameter and result types.
#pragma once

#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_member.h"
#include "engine/core/class_script_conversions.h"
#include "engine/core/log.h"
#include "engine/core/result.h"
#include "engine/core/script_accessors.h"
#include "engine/core/script_hooks.h"
#include "engine/core/type.h"
#include "engine/core/type_of.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PCaller {
public:
    virtual ~PCaller() = default;

    // Reads the arguments from the top of the stack (the last one first, each
    // consumed), then for a method the object; pushes the result. The number
    // of results pushed (0 or 1).
    virtual std::int32_t callFromScript(lua_State* context) = 0;
    // Arguments from consecutive 8-byte slots. The result, when the expected
    // type is the caller's result type, goes to the slot: a first word set to 0,
    // then the value. True when a result was stored.
    virtual bool callWithVarargs(void* basePointer, PType* expectedResultType, void* resultSlot,
                                 const std::uint64_t* arguments) = 0;
    // One entry per parameter: the pointer itself for pointers, references and
    // C strings, the address of the value otherwise. True when a result was written.
    virtual bool callWithArguments(void* basePointer, void* const* arguments, void* result) = 0;
    // The result type, null for none; marked when it is a pointer or reference.
    virtual PType* getReturnType() = 0;
    // Null-terminated: for a method the class (marked) first, then the parameters.
    virtual PType* const* getArgumentTypes() = 0;

    // Type marks: bit 0 set stands for a pointer or reference to the type.
    static PType* markReference(PType* type) {
        return reinterpret_cast<PType*>(reinterpret_cast<std::uintptr_t>(type) | 1u);
    }
    static bool isReference(const PType* type) { return (reinterpret_cast<std::uintptr_t>(type) & 1u) != 0; }
    static PType* unmarked(PType* type) {
        return reinterpret_cast<PType*>(reinterpret_cast<std::uintptr_t>(type) & ~std::uintptr_t{1});
    }
    static std::uint32_t countTypes(PType* const* list) {
        std::uint32_t count = 0;
        while (list != nullptr && list[count] != nullptr) {
            ++count;
        }
        return count;
    }
};

namespace PInternal {

template <class T>
using PBare = std::remove_cv_t<std::remove_reference_t<T>>;

// The plain value classes that scripts see as Vector or Matrix values.
template <class T>
concept PScriptValueClass = requires { requires PClassOf<T>::kScriptValue; };

template <class T>
concept PScriptScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
concept PCString = std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

template <class T>
PType* scalarTypeOf() {
    if constexpr (std::is_same_v<T, PResult>) {
        return getPResultType();
    } else if constexpr (std::is_enum_v<T>) {
        return PTypeOf<std::underlying_type_t<T>>::get();
    } else {
        return PTypeOf<T>::get();
    }
}

template <class T, bool = std::is_enum_v<T>>
struct PScalarStorageOf {
    using Type = T;
};
template <class T>
struct PScalarStorageOf<T, true> {
    using Type = std::underlying_type_t<T>;
};
template <class T>
using PScalarStorage = typename PScalarStorageOf<T>::Type;

// A scalar passed through variable arguments: promoted to int or double.
template <class T>
T scalarFromSlot(const std::uint64_t* slot) {
    if constexpr (std::is_floating_point_v<T>) {
        double value;
        std::memcpy(&value, slot, sizeof(value));
        return static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        int value;
        std::memcpy(&value, slot, sizeof(value));
        return value != 0;
    } else if constexpr (sizeof(T) < sizeof(int)) {
        int value;
        std::memcpy(&value, slot, sizeof(value));
        return static_cast<T>(value);
    } else {
        T value;
        std::memcpy(&value, slot, sizeof(value));
        return value;
    }
}

inline const void* slotAddress(const std::uint64_t* slot) {
    void* address;
    std::memcpy(&address, slot, sizeof(address));
    return address;
}

void logObjectsCannotBePassedByVarargs();

// How one parameter type is listed, read from a script, from an argument
// slot and from an argument block. Stored is what the caller keeps until the
// call; it never has a destructor, because a script error raised while the
// arguments are read unwinds past it by long jump.
template <class A, class = void>
struct PScriptParameter {
    static_assert(sizeof(A) == 0, "this parameter type cannot be passed from scripts");
};

template <PScriptScalar A>
struct PScriptParameter<A> {
    using Stored = A;
    static PType* listedType() { return scalarTypeOf<A>(); }
    static Stored fromScript(lua_State* context) {
        PScalarStorage<A> value{};
        scalarTypeOf<A>()->getValueFromScriptContext(context, &value);
        return static_cast<A>(value);
    }
    static Stored fromSlot(const std::uint64_t*& cursor) { return scalarFromSlot<A>(cursor++); }
    static Stored fromArgument(void* entry) { return *static_cast<const A*>(entry); }
    static A use(Stored value) { return value; }
};

template <PCString A>
struct PScriptParameter<A> {
    using Stored = A;
    static PType* listedType() { return PCaller::markReference(PTypeOf<char>::get()); }
    static Stored fromScript(lua_State* context) {
        const PScriptHooks* hooks = getScriptHooks();
        return const_cast<A>(hooks != nullptr ? hooks->popString(context) : nullptr);
    }
    static Stored fromSlot(const std::uint64_t*& cursor) {
        return static_cast<A>(const_cast<void*>(slotAddress(cursor++)));
    }
    static Stored fromArgument(void* entry) { return static_cast<A>(entry); }
    static A use(Stored value) { return value; }
};

// Pointers to reflected classes, read through the type's pointer conversion
// (the object accessor; for value classes the Vector or Matrix data).
template <class A>
    requires(std::is_pointer_v<A> && std::is_class_v<std::remove_pointer_t<A>>)
struct PScriptParameter<A> {
    using Class = std::remove_cv_t<std::remove_pointer_t<A>>;
    using Stored = A;
    static PType* listedType() { return PCaller::markReference(PTypeOf<Class>::get()); }
    static Stored fromScript(lua_State* context) {
        void* pointer = nullptr;
        PTypeOf<Class>::get()->getPointerFromScriptContext(context, &pointer);
        return static_cast<A>(pointer);
    }
    static Stored fromSlot(const std::uint64_t*& cursor) {
        return static_cast<A>(const_cast<void*>(slotAddress(cursor++)));
    }
    static Stored fromArgument(void* entry) { return static_cast<A>(entry); }
    static A use(Stored value) { return value; }
};

// References to reflected classes other than value classes: the accessor of
// a reference, which refuses anything but an object of the class.
template <class A>
    requires(std::is_lvalue_reference_v<A> && std::is_class_v<PBare<A>> && !PScriptValueClass<PBare<A>>)
struct PScriptParameter<A> {
    using Class = PBare<A>;
    using Stored = std::remove_reference_t<A>*;
    static PType* listedType() { return PCaller::markReference(PTypeOf<Class>::get()); }
    static Stored fromScript(lua_State* context) {
        return PScripting::PScriptAccessors::PObjectAccessor<Class&>::Get(context);
    }
    static Stored fromSlot(const std::uint64_t*& cursor) {
        return static_cast<Stored>(const_cast<void*>(slotAddress(cursor++)));
    }
    static Stored fromArgument(void* entry) { return static_cast<Stored>(entry); }
    static A use(Stored value) { return *value; }
};

// Value classes by value or by reference: the value conversion of the class
// into a copy the callee sees.
template <class A>
    requires PScriptValueClass<PBare<A>>
struct PScriptParameter<A> {
    using Class = PBare<A>;
    using Stored = Class;
    static PType* listedType() {
        PType* type = PTypeOf<Class>::get();
        return std::is_reference_v<A> ? PCaller::markReference(type) : type;
    }
    static Stored fromScript(lua_State* context) {
        Stored value{};
        PTypeOf<Class>::get()->getValueFromScriptContext(context, &value);
        return value;
    }
    static Stored fromSlot(const std::uint64_t*& cursor) {
        if constexpr (std::is_reference_v<A>) {
            return *static_cast<const Class*>(slotAddress(cursor++));
        } else {
            logObjectsCannotBePassedByVarargs();
            return Stored{};
        }
    }
    static Stored fromArgument(void* entry) { return *static_cast<const Class*>(entry); }
    static A use(Stored& value) { return value; }
};

// A typed object by value: the object and class of an engine object, or
// {null, PBase} for anything else; the value is consumed either way.
template <>
struct PScriptParameter<PTypedObject> {
    struct Stored {
        PBase* m_object;
        PClassDescriptor* m_classDescriptor;
    };
    static PType* listedType() { return PTypedObject::getStaticClassDescriptor(); }
    static Stored fromScript(lua_State* context) {
        Stored value{nullptr, getPBaseClassDescriptor()};
        if (const PScriptHooks* hooks = getScriptHooks()) {
            hooks->getTypedObject(context, &value.m_object, &value.m_classDescriptor);
        }
        return value;
    }
    static Stored fromSlot(const std::uint64_t*&) {
        logObjectsCannotBePassedByVarargs();
        return {nullptr, getPBaseClassDescriptor()};
    }
    static Stored fromArgument(void* entry) {
        const auto* object = static_cast<const PTypedObject*>(entry);
        return {object->m_object, object->m_classDescriptor};
    }
    static PTypedObject use(Stored value) { return PTypedObject(value.m_object, value.m_classDescriptor); }
};

// How a result type is listed, pushed to a script and stored for native callers.
template <class R, class = void>
struct PScriptResult {
    static_assert(sizeof(R) == 0, "this result type cannot be returned to scripts");
};

template <PScriptScalar R>
struct PScriptResult<R> {
    using Stored = R;
    static PType* listedType() { return scalarTypeOf<R>(); }
    static Stored store(R value) { return value; }
    static void push(lua_State* context, Stored value) {
        PScalarStorage<R> raw = static_cast<PScalarStorage<R>>(value);
        scalarTypeOf<R>()->putValueToScriptContext(context, &raw);
    }
};

template <PCString R>
struct PScriptResult<R> {
    using Stored = R;
    static PType* listedType() { return PCaller::markReference(PTypeOf<char>::get()); }
    static Stored store(R value) { return value; }
    static void push(lua_State* context, Stored value) {
        if (const PScriptHooks* hooks = getScriptHooks()) {
            hooks->pushString(context, value);
        }
    }
};

// Pointers and references to reflected classes: an engine object of the
// result's class (a Vector or Matrix for value classes); nil for null.
template <class R>
    requires((std::is_pointer_v<R> && std::is_class_v<std::remove_pointer_t<R>>) ||
             (std::is_lvalue_reference_v<R> && std::is_class_v<PBare<R>>))
struct PScriptResult<R> {
    using Class = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<R>>>;
    using Stored = const Class*;
    static PType* listedType() { return PCaller::markReference(PTypeOf<Class>::get()); }
    static Stored store(R value) {
        if constexpr (std::is_pointer_v<R>) {
            return value;
        } else {
            return &value;
        }
    }
    static void push(lua_State* context, Stored value) {
        void* pointer = const_cast<Class*>(value);
        PTypeOf<Class>::get()->putPointerToScriptContext(context, &pointer);
    }
};

template <>
struct PScriptResult<PTypedObject> {
    struct Stored {
        PBase* m_object;
        PClassDescriptor* m_classDescriptor;
    };
    static PType* listedType() { return PTypedObject::getStaticClassDescriptor(); }
    static Stored store(const PTypedObject& value) { return {value.m_object, value.m_classDescriptor}; }
    static void push(lua_State* context, Stored value) {
        if (const PScriptHooks* hooks = getScriptHooks()) {
            hooks->pushObject(context, value.m_object, value.m_classDescriptor);
        }
    }
};

template <class R>
    requires PScriptValueClass<R>
struct PScriptResult<R> {
    using Stored = R;
    static PType* listedType() { return PTypeOf<R>::get(); }
    static Stored store(const R& value) { return value; }
    static void push(lua_State* context, const Stored& value) { PTypeOf<R>::get()->putValueToScriptContext(context, &value); }
};

template <class... A>
constexpr bool kArgumentsOutliveErrors = (std::is_trivially_destructible_v<typename PScriptParameter<A>::Stored> && ...);
// A result is still held while it is pushed, which may raise as well.
template <class R>
struct PResultOutlivesErrors : std::is_trivially_destructible<typename PScriptResult<R>::Stored> {};
template <>
struct PResultOutlivesErrors<void> : std::true_type {};
template <class R>
constexpr bool kResultOutlivesErrors = PResultOutlivesErrors<R>::value;

// The result part shared by the callers of one result type.
template <class R>
class PCallerWithReturn : public PCaller {
public:
    PType* getReturnType() override {
        if constexpr (std::is_void_v<R>) {
            return nullptr;
        } else {
            return PScriptResult<R>::listedType();
        }
    }

protected:
    // Writes a result for native callers: the slot form (first word 0) or the plain form.
    template <class Stored>
    static void writeSlot(void* slot, const Stored& value) {
        const std::uint64_t stored = 0;
        std::memcpy(slot, &stored, sizeof(stored));
        std::memcpy(static_cast<unsigned char*>(slot) + sizeof(stored), &value, sizeof(value));
    }
    template <class Stored>
    static void writeResult(void* result, const Stored& value) {
        std::memcpy(result, &value, sizeof(value));
    }
};

// The class of a method's object as the reflection describes it.
template <class C>
PClassDescriptor* objectClassOf() {
    return PTypeOf<C>::get()->asClassDescriptor();
}

template <class C>
C* objectFromBasePointer(void* basePointer) {
    if (basePointer == nullptr) {
        return nullptr;
    }
    return static_cast<C*>(static_cast<void*>(static_cast<unsigned char*>(basePointer) -
                                              objectClassOf<C>()->m_offsetToBase));
}

template <class C>
C* objectFromScript(lua_State* context) {
    void* pointer = nullptr;
    PTypeOf<C>::get()->getPointerFromScriptContext(context, &pointer);
    return static_cast<C*>(pointer);
}

// Reads the parameters from the top of the stack, the last one first.
template <class Stored, class... A, std::size_t... I>
void readParametersFromScript([[maybe_unused]] lua_State* context, [[maybe_unused]] Stored& arguments,
                              std::index_sequence<I...>) {
    constexpr std::size_t count = sizeof...(I);
    ((std::get<count - 1 - I>(arguments) =
          PScriptParameter<std::tuple_element_t<count - 1 - I, std::tuple<A...>>>::fromScript(context)),
     ...);
}

// A method of class C with result R and parameters A...
template <class C, class R, class... A>
class PMethodCaller : public PCallerWithReturn<R> {
    static_assert(kArgumentsOutliveErrors<A...>, "arguments must survive a script error without destructors");
    static_assert(kResultOutlivesErrors<R>, "a result must survive a script error without a destructor");

public:
    using Method = R (C::*)(A...);
    using ConstMethod = R (C::*)(A...) const;
    using Stored = std::tuple<typename PScriptParameter<A>::Stored...>;

    explicit PMethodCaller(Method method) : m_method(method) {}
    explicit PMethodCaller(ConstMethod method) : m_constMethod(method) {}

    std::int32_t callFromScript(lua_State* context) override {
        const PScriptHooks* hooks = getScriptHooks();
        if (hooks == nullptr) {
            return 0;
        }
        hooks->ensureArguments(context, static_cast<std::int32_t>(sizeof...(A) + 1));
        Stored arguments{};
        readParametersFromScript<Stored, A...>(context, arguments, std::index_sequence_for<A...>{});
        C* object = objectFromScript<C>(context);
        if (object == nullptr) {
            return 0;
        }
        if constexpr (std::is_void_v<R>) {
            invoke(object, arguments, std::index_sequence_for<A...>{});
            return 0;
        } else {
            auto stored = PScriptResult<R>::store(invoke(object, arguments, std::index_sequence_for<A...>{}));
            PScriptResult<R>::push(context, stored);
            return 1;
        }
    }

    bool callWithVarargs(void* basePointer, PType* expectedResultType, void* resultSlot,
                         [[maybe_unused]] const std::uint64_t* cursor) override {
        C* object = objectFromBasePointer<C>(basePointer);
        if (object == nullptr) {
            return false;
        }
        // Braced initialisation reads the slots in parameter order.
        Stored arguments{PScriptParameter<A>::fromSlot(cursor)...};
        return finishNative(object, arguments, [&](const auto& stored) {
            if (resultSlot == nullptr || expectedResultType != this->getReturnType()) {
                return false;
            }
            this->writeSlot(resultSlot, stored);
            return true;
        });
    }

    bool callWithArguments(void* basePointer, void* const* entries, void* result) override {
        C* object = objectFromBasePointer<C>(basePointer);
        if (object == nullptr) {
            return false;
        }
        Stored arguments = argumentsFromBlock(entries, std::index_sequence_for<A...>{});
        return finishNative(object, arguments, [&](const auto& stored) {
            if (result == nullptr) {
                return false;
            }
            this->writeResult(result, stored);
            return true;
        });
    }

    PType* const* getArgumentTypes() override {
        static PType* const types[] = {PCaller::markReference(PTypeOf<C>::get()),
                                       PScriptParameter<A>::listedType()..., nullptr};
        return types;
    }

private:
    template <std::size_t... I>
    decltype(auto) invoke(C* object, Stored& arguments, std::index_sequence<I...>) {
        if (m_method != nullptr) {
            return (object->*m_method)(PScriptParameter<A>::use(std::get<I>(arguments))...);
        }
        return (object->*m_constMethod)(PScriptParameter<A>::use(std::get<I>(arguments))...);
    }

    template <std::size_t... I>
    static Stored argumentsFromBlock(void* const* entries, std::index_sequence<I...>) {
        return Stored{PScriptParameter<A>::fromArgument(entries[I])...};
    }

    template <class Deliver>
    bool finishNative(C* object, Stored& arguments, Deliver deliver) {
        if constexpr (std::is_void_v<R>) {
            invoke(object, arguments, std::index_sequence_for<A...>{});
            return false;
        } else {
            return deliver(PScriptResult<R>::store(invoke(object, arguments, std::index_sequence_for<A...>{})));
        }
    }

    Method m_method = nullptr;
    ConstMethod m_constMethod = nullptr;
};

// A static function with result R and parameters A...
template <class R, class... A>
class PFunctionCaller : public PCallerWithReturn<R> {
    static_assert(kArgumentsOutliveErrors<A...>, "arguments must survive a script error without destructors");
    static_assert(kResultOutlivesErrors<R>, "a result must survive a script error without a destructor");

public:
    using Function = R (*)(A...);
    using Stored = std::tuple<typename PScriptParameter<A>::Stored...>;

    explicit PFunctionCaller(Function function) : m_function(function) {}

    std::int32_t callFromScript(lua_State* context) override {
        const PScriptHooks* hooks = getScriptHooks();
        if (hooks == nullptr) {
            return 0;
        }
        hooks->ensureArguments(context, static_cast<std::int32_t>(sizeof...(A)));
        Stored arguments{};
        readParametersFromScript<Stored, A...>(context, arguments, std::index_sequence_for<A...>{});
        if constexpr (std::is_void_v<R>) {
            invoke(arguments, std::index_sequence_for<A...>{});
            return 0;
        } else {
            auto stored = PScriptResult<R>::store(invoke(arguments, std::index_sequence_for<A...>{}));
            PScriptResult<R>::push(context, stored);
            return 1;
        }
    }

    bool callWithVarargs(void*, PType* expectedResultType, void* resultSlot,
                         [[maybe_unused]] const std::uint64_t* cursor) override {
        Stored arguments{PScriptParameter<A>::fromSlot(cursor)...};
        if constexpr (std::is_void_v<R>) {
            invoke(arguments, std::index_sequence_for<A...>{});
            return false;
        } else {
            auto stored = PScriptResult<R>::store(invoke(arguments, std::index_sequence_for<A...>{}));
            if (resultSlot == nullptr || expectedResultType != this->getReturnType()) {
                return false;
            }
            this->writeSlot(resultSlot, stored);
            return true;
        }
    }

    bool callWithArguments(void*, void* const* entries, void* result) override {
        Stored arguments = argumentsFromBlock(entries, std::index_sequence_for<A...>{});
        if constexpr (std::is_void_v<R>) {
            invoke(arguments, std::index_sequence_for<A...>{});
            return false;
        } else {
            auto stored = PScriptResult<R>::store(invoke(arguments, std::index_sequence_for<A...>{}));
            if (result == nullptr) {
                return false;
            }
            this->writeResult(result, stored);
            return true;
        }
    }

    PType* const* getArgumentTypes() override {
        static PType* const types[] = {PScriptParameter<A>::listedType()..., nullptr};
        return types;
    }

private:
    template <std::size_t... I>
    decltype(auto) invoke(Stored& arguments, std::index_sequence<I...>) {
        return m_function(PScriptParameter<A>::use(std::get<I>(arguments))...);
    }

    template <std::size_t... I>
    static Stored argumentsFromBlock(void* const* entries, std::index_sequence<I...>) {
        return Stored{PScriptParameter<A>::fromArgument(entries[I])...};
    }

    Function m_function;
};

// The generated caller classes by parameter count.
namespace PCallerImplementation {
#define ZIZUZ_CALLER_IMPLEMENTATION(N, ...)                                                        \
    namespace PCallerImplementation##N {                                                           \
    template <class C, class R __VA_OPT__(, ) __VA_ARGS__>                                         \
    using PMethodCallerConcrete = PMethodCaller<C, R ZIZUZ_CALLER_ARGUMENTS_##N>;                  \
    template <class R __VA_OPT__(, ) __VA_ARGS__>                                                  \
    using PFunctionCallerConcrete = PFunctionCaller<R ZIZUZ_CALLER_ARGUMENTS_##N>;                 \
    }
#define ZIZUZ_CALLER_ARGUMENTS_0
#define ZIZUZ_CALLER_ARGUMENTS_1 , A1
#define ZIZUZ_CALLER_ARGUMENTS_2 , A1, A2
#define ZIZUZ_CALLER_ARGUMENTS_3 , A1, A2, A3
#define ZIZUZ_CALLER_ARGUMENTS_4 , A1, A2, A3, A4
#define ZIZUZ_CALLER_ARGUMENTS_5 , A1, A2, A3, A4, A5
#define ZIZUZ_CALLER_ARGUMENTS_6 , A1, A2, A3, A4, A5, A6
ZIZUZ_CALLER_IMPLEMENTATION(0)
ZIZUZ_CALLER_IMPLEMENTATION(1, class A1)
ZIZUZ_CALLER_IMPLEMENTATION(2, class A1, class A2)
ZIZUZ_CALLER_IMPLEMENTATION(3, class A1, class A2, class A3)
ZIZUZ_CALLER_IMPLEMENTATION(4, class A1, class A2, class A3, class A4)
ZIZUZ_CALLER_IMPLEMENTATION(5, class A1, class A2, class A3, class A4, class A5)
ZIZUZ_CALLER_IMPLEMENTATION(6, class A1, class A2, class A3, class A4, class A5, class A6)
#undef ZIZUZ_CALLER_IMPLEMENTATION
#undef ZIZUZ_CALLER_ARGUMENTS_0
#undef ZIZUZ_CALLER_ARGUMENTS_1
#undef ZIZUZ_CALLER_ARGUMENTS_2
#undef ZIZUZ_CALLER_ARGUMENTS_3
#undef ZIZUZ_CALLER_ARGUMENTS_4
#undef ZIZUZ_CALLER_ARGUMENTS_5
#undef ZIZUZ_CALLER_ARGUMENTS_6
}  // namespace PCallerImplementation

// A method or function entry with its caller embedded behind it.
template <class Caller>
class PClassMethodWithCaller : public PClassMethod {
public:
    template <class Callee>
    explicit PClassMethodWithCaller(Callee callee) : m_callerObject(callee) {}

    Caller m_callerObject;
};

template <class C, class R, class... A>
auto makeMethodEntry(R (C::*method)(A...)) {
    return PClassMethodWithCaller<PMethodCaller<C, R, A...>>(method);
}
template <class C, class R, class... A>
auto makeMethodEntry(R (C::*method)(A...) const) {
    return PClassMethodWithCaller<PMethodCaller<C, R, A...>>(method);
}
template <class R, class... A>
auto makeFunctionEntry(R (*function)(A...)) {
    return PClassMethodWithCaller<PFunctionCaller<R, A...>>(function);
}

// Adds the entry by name and binds its caller; an entry refused for its name
// stays unlinked.
template <class Caller>
void addMethodEntry(PClassMethodWithCaller<Caller>* entry, PClassDescriptor* owner, const char* name) {
    PClassMember::addMethodToClass(entry, owner, name, 0);
    entry->m_caller = &entry->m_callerObject;
}
template <class Caller>
void addFunctionEntry(PClassMethodWithCaller<Caller>* entry, PClassDescriptor* owner, const char* name) {
    PClassMember::addFunctionToClass(entry, owner, name, 0);
    entry->m_caller = &entry->m_callerObject;
}

}  // namespace PInternal
}  // namespace Zizuz

#define ZIZUZ_CALLER_CONCAT_INNER(a, b) a##b
#define ZIZUZ_CALLER_CONCAT(a, b) ZIZUZ_CALLER_CONCAT_INNER(a, b)

// Inside a class description: a script method named name whose callee is the
// member function pointer given last, for example
//   ZIZUZ_SCRIPT_METHOD(descriptor, "create", &PCluster::createForScript);
#define ZIZUZ_SCRIPT_METHOD(descriptor, name, ...)                                                                 \
    static auto ZIZUZ_CALLER_CONCAT(s_scriptMethod, __LINE__) = ::Zizuz::PInternal::makeMethodEntry(__VA_ARGS__); \
    ::Zizuz::PInternal::addMethodEntry(&ZIZUZ_CALLER_CONCAT(s_scriptMethod, __LINE__), descriptor, name)

// A static script function named name whose callee is the function pointer given last.
#define ZIZUZ_SCRIPT_FUNCTION(descriptor, name, ...)                                  \
    static auto ZIZUZ_CALLER_CONCAT(s_scriptFunction, __LINE__) =                     \
        ::Zizuz::PInternal::makeFunctionEntry(__VA_ARGS__);                           \
    ::Zizuz::PInternal::addFunctionEntry(&ZIZUZ_CALLER_CONCAT(s_scriptFunction, __LINE__), descriptor, name)
