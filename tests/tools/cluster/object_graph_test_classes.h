// Reflected classes for the object-graph writer's tests: a node that holds a
// member of every kind the writer turns into a fix-up (pointers to whole and
// embedded objects and to types, texts, value arrays, pointer arrays of both
// engine forms, object arrays and embedded objects with arrays of their own).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/sharray.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace ZizuzTest {

class PGraphNode;

// An element of a node's object array: it points back into the graph.
class PGraphEntry : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    PGraphEntry() = default;
    PGraphEntry(const PGraphEntry& other);
    PGraphEntry& operator=(const PGraphEntry&) = delete;
    ~PGraphEntry() { Zizuz::PString::release(m_label.m_buffer); }

    PGraphNode* m_node = nullptr;
    Zizuz::PString m_label;
    PTestVector m_offset;
    std::uint32_t m_weight = 0;
};

// Embedded by value in a node, with a pointer and an array of its own.
class PGraphInner : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    PGraphInner() = default;
    PGraphInner(const PGraphInner&) = delete;
    PGraphInner& operator=(const PGraphInner&) = delete;

    PGraphNode* m_owner = nullptr;
    Zizuz::PArray<std::uint16_t> m_codes;
};

class PGraphNode : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();

    PGraphNode() = default;
    PGraphNode(const PGraphNode&) = delete;
    PGraphNode& operator=(const PGraphNode&) = delete;
    ~PGraphNode() { Zizuz::PString::release(m_name.m_buffer); }

    Zizuz::PString m_name;
    PGraphNode* m_next = nullptr;
    // Points at the embedded part of another node, or of an array element.
    PGraphInner* m_innerOfOther = nullptr;
    PTestVector* m_entryOffset = nullptr;
    Zizuz::PClassDescriptor* m_kind = nullptr;
    Zizuz::PArray<PGraphNode*> m_children;
    Zizuz::PSharray<PGraphNode*> m_shared;
    Zizuz::PArray<float> m_weights;
    Zizuz::PArray<Zizuz::PQWord> m_words;
    Zizuz::PArray<PGraphEntry> m_entries;
    PGraphInner m_inner;
    PGraphNode* m_fixed[2] = {nullptr, nullptr};
};

// Registers the classes above (after the reflection test set).
void ensureObjectGraphTestClasses();

}  // namespace ZizuzTest
