// The generated descriptor kinds: one class template per way a reflected
// class T is constructed and destroyed, sharing the descriptor record.
#pragma once

#include <cstdint>
#include <new>

#include "engine/core/child_class_visitor.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_script_conversions.h"
#include "engine/core/log.h"
#include "engine/core/namespace.h"
#include "engine/core/script_hooks.h"
#include "engine/core/script_value_copy.h"

namespace Zizuz {

namespace PInternal {

// Adds the class's data members, methods and functions.
using PDescribeClass = void (*)(PClassDescriptor* descriptor);
// Builds an instance for the default image at its first byte; false when it cannot.
using PPlaceholderConstructor = bool (*)(void* objectStart);
// Presents the nested objects of a header instance's payload to a visitor.
using PPayloadVisitor = void (*)(void* basePointer, PIChildClassVisitor* visitor);
// Holds a header instance's own account of its payload to the bytes read.
using PPayloadLimit = void (*)(void* basePointer, std::uint64_t payloadBytes);

// The generated class initialization: type tree, members, namespace.
void initializeGeneratedClass(PClassDescriptor* descriptor, PDescribeClass describe);
// Destroys the nested objects of a header instance's payload.
void deletePayloadChildren(void* basePointer, PPayloadVisitor payload);

}  // namespace PInternal

// Byte swap and destruction for T; no class initialization of its own.
template <class T>
class PClassDescriptorForType : public PClassDescriptor {
public:
    PClassDescriptorForType(const char* name, PClassDescriptor* parent, std::int32_t offsetFromParent,
                            PInternal::PDescribeClass describe)
        : PClassDescriptor(PNamespace::GetGlobalNamespace(), name, sizeof(T), alignof(T), parent, offsetFromParent),
          m_describe(describe) {}

    bool endianSwap(void* objectStart, bool direction) override {
        endianSwapInstance(this, basePointerOf(objectStart), direction);
        return true;
    }
    bool destructInstance(void* basePointer) override {
        static_cast<T*>(static_cast<void*>(static_cast<unsigned char*>(basePointer) - m_offsetToBase))->~T();
        return true;
    }
    // Pointers to T cross as engine objects of T, the static class of the pointer.
    void getPointerFromScriptContext(lua_State* context, void** pointer) override {
        PInternal::getClassPointerFromScript(this, context, pointer);
    }
    void putPointerToScriptContext(lua_State* context, void* const* pointer) override {
        PInternal::putClassPointerToScript(this, context, pointer);
    }

    PInternal::PDescribeClass m_describe;
};

template <class T>
class PClassDescriptorAbstract : public PClassDescriptorForType<T> {
public:
    PClassDescriptorAbstract(const char* name, PClassDescriptor* parent, std::int32_t offsetFromParent,
                             PInternal::PDescribeClass describe)
        : PClassDescriptorForType<T>(name, parent, offsetFromParent, describe) {
        this->m_classFlags |= PClassDescriptor::kFlagAbstract;
    }

    void initializeClass() override { PInternal::initializeGeneratedClass(this, this->m_describe); }
    void getValueFromScriptContext(lua_State*, void*) override {
        logPrintf(3,
                  "PClassDescriptorAbstract::getValueFromScriptContext: Getting a value for an abstract class from "
                  "the script context is not supported\n");
    }
    // A value of T reaches the script as a reference to it in place.
    void putValueToScriptContext(lua_State* context, const void* source) override {
        PInternal::putClassReferenceToScript(this, context, source);
    }
};

template <class T>
class PClassDescriptorConcrete : public PClassDescriptorAbstract<T> {
public:
    PClassDescriptorConcrete(const char* name, PClassDescriptor* parent, std::int32_t offsetFromParent,
                             PInternal::PDescribeClass describe)
        : PClassDescriptorAbstract<T>(name, parent, offsetFromParent, describe) {
        this->m_classFlags &= ~PClassDescriptor::kFlagAbstract;
    }

    bool constructInstance(void* objectStart) override {
        ::new (objectStart) T();
        return true;
    }
    // Copies the object the script hands over into the value.
    void getValueFromScriptContext(lua_State* context, void* destination) override {
        void* source = PInternal::getObjectReferenceFromScript(this, context);
        if (source != nullptr &&
            !PInternal::assignScriptValue(*static_cast<T*>(destination), *static_cast<const T*>(source))) {
            logPrintf(3, "PClassDescriptorConcrete::getValueFromScriptContext: values of '%s' cannot be copied\n",
                      this->displayName());
        }
    }
};

template <class T>
class PClassDescriptorWithoutDefaultConstructor : public PClassDescriptorAbstract<T> {
public:
    PClassDescriptorWithoutDefaultConstructor(const char* name, PClassDescriptor* parent,
                                              std::int32_t offsetFromParent, PInternal::PDescribeClass describe,
                                              PInternal::PPlaceholderConstructor placeholder = nullptr)
        : PClassDescriptorAbstract<T>(name, parent, offsetFromParent, describe), m_placeholder(placeholder) {
        this->m_classFlags = (this->m_classFlags & ~PClassDescriptor::kFlagAbstract) |
                             PClassDescriptor::kFlagNoDefaultConstructor;
    }

    bool constructInstance(void* objectStart) override {
        return m_placeholder != nullptr && m_placeholder(objectStart);
    }
    void getValueFromScriptContext(lua_State*, void*) override {}

    PInternal::PPlaceholderConstructor m_placeholder;
};

// Instances carry a variable payload behind them; an instance list holds at
// most one. The payload's children are destroyed with their header.
template <class T>
class PClassDescriptorHeaderBase : public PClassDescriptorAbstract<T> {
public:
    PClassDescriptorHeaderBase(const char* name, PClassDescriptor* parent, std::int32_t offsetFromParent,
                               PInternal::PDescribeClass describe, PInternal::PPayloadVisitor payload)
        : PClassDescriptorAbstract<T>(name, parent, offsetFromParent, describe), m_payload(payload) {
        this->m_classFlags = (this->m_classFlags & ~PClassDescriptor::kFlagAbstract) | PClassDescriptor::kFlagHeader;
    }

    bool destructInstance(void* basePointer) override {
        PInternal::deletePayloadChildren(basePointer, m_payload);
        return PClassDescriptorForType<T>::destructInstance(basePointer);
    }
    void visitChildClasses(void* basePointer, PIChildClassVisitor* visitor) override {
        if (m_payload != nullptr) {
            m_payload(basePointer, visitor);
        }
    }
    void limitPayload(void* basePointer, std::uint64_t payloadBytes) override {
        if (m_limit != nullptr) {
            m_limit(basePointer, payloadBytes);
        }
    }
    void getValueFromScriptContext(lua_State*, void*) override {}

    PInternal::PPayloadVisitor m_payload;
    PInternal::PPayloadLimit m_limit = nullptr;
};

template <class T>
class PClassDescriptorHeader : public PClassDescriptorHeaderBase<T> {
public:
    using PClassDescriptorHeaderBase<T>::PClassDescriptorHeaderBase;

    bool constructInstance(void* objectStart) override {
        ::new (objectStart) T();
        return true;
    }
};

template <class T>
class PClassDescriptorHeaderWithoutDefaultConstructor : public PClassDescriptorHeaderBase<T> {
public:
    PClassDescriptorHeaderWithoutDefaultConstructor(const char* name, PClassDescriptor* parent,
                                                    std::int32_t offsetFromParent,
                                                    PInternal::PDescribeClass describe,
                                                    PInternal::PPayloadVisitor payload,
                                                    PInternal::PPlaceholderConstructor placeholder = nullptr,
                                                    PInternal::PPayloadLimit limit = nullptr)
        : PClassDescriptorHeaderBase<T>(name, parent, offsetFromParent, describe, payload), m_placeholder(placeholder) {
        this->m_classFlags |= PClassDescriptor::kFlagNoDefaultConstructor;
        this->m_limit = limit;
    }

    bool constructInstance(void* objectStart) override {
        return m_placeholder != nullptr && m_placeholder(objectStart);
    }

    PInternal::PPlaceholderConstructor m_placeholder;
};

// The script conversions of a plain value type, in the order of the type's
// four operations.
struct PWrapperScriptConversions {
    void (*getValue)(lua_State* context, void* destination);
    void (*putValue)(lua_State* context, const void* source);
    void (*getPointer)(lua_State* context, void** pointer);
    void (*putPointer)(lua_State* context, void* const* pointer);
};

// Plain value types without a parent (the vector-math types); their instances
// need neither construction nor destruction. Without conversions, or without
// the script bridge, a value does not cross to scripts.
template <class T>
class PClassDescriptorWrapper : public PClassDescriptor {
public:
    PClassDescriptorWrapper(const char* name, PInternal::PDescribeClass describe,
                            const PWrapperScriptConversions* conversions = nullptr)
        : PClassDescriptor(PNamespace::GetGlobalNamespace(), name, sizeof(T), alignof(T)),
          m_describe(describe),
          m_scriptConversions(conversions) {}

    bool constructInstance(void*) override { return true; }
    bool destructInstance(void*) override { return true; }
    bool endianSwap(void* objectStart, bool direction) override {
        endianSwapInstance(this, basePointerOf(objectStart), direction);
        return true;
    }
    void initializeClass() override {
        m_classFlags |= kFlagNoVirtualTable;
        PInternal::initializeGeneratedClass(this, m_describe);
    }
    void getValueFromScriptContext(lua_State* context, void* destination) override {
        if (converts()) {
            m_scriptConversions->getValue(context, destination);
        } else {
            PType::getValueFromScriptContext(context, destination);
        }
    }
    void putValueToScriptContext(lua_State* context, const void* source) override {
        if (converts()) {
            m_scriptConversions->putValue(context, source);
        } else {
            PType::putValueToScriptContext(context, source);
        }
    }
    void getPointerFromScriptContext(lua_State* context, void** pointer) override {
        if (converts()) {
            m_scriptConversions->getPointer(context, pointer);
        } else {
            PType::getPointerFromScriptContext(context, pointer);
        }
    }
    void putPointerToScriptContext(lua_State* context, void* const* pointer) override {
        if (converts()) {
            m_scriptConversions->putPointer(context, pointer);
        } else {
            PType::putPointerToScriptContext(context, pointer);
        }
    }

    PInternal::PDescribeClass m_describe;
    const PWrapperScriptConversions* m_scriptConversions;

private:
    bool converts() const { return m_scriptConversions != nullptr && getScriptHooks() != nullptr; }
};

// The descriptor of PClassDescriptor itself.
class PClassDescriptorForClassDescriptor : public PClassDescriptorAbstract<PClassDescriptor> {
public:
    PClassDescriptorForClassDescriptor(const char* name, PClassDescriptor* parent, std::int32_t offsetFromParent,
                                       PInternal::PDescribeClass describe)
        : PClassDescriptorAbstract<PClassDescriptor>(name, parent, offsetFromParent, describe) {}

    // Sets the "PClassDescriptor" reference callbacks and adds "isTypeOf".
    void initializeClass() override;
};

// The descriptor of PBase: size 0, no parent, no buffers.
class PClassDescriptorBase : public PClassDescriptor {
public:
    PClassDescriptorBase();

    bool destructInstance(void*) override { return true; }
    void initializeClass() override;
    // Any engine object passes for a PBase pointer.
    void getPointerFromScriptContext(lua_State* context, void** pointer) override;
    void putPointerToScriptContext(lua_State* context, void* const* pointer) override;
};

}  // namespace Zizuz
