// The open profile scopes of a field recorder: a CPU scope's name begins
// with two underscores, a GPU scope's with one; each opened name is noted
// as a step of the field, so that the frame's order can be watched.
#pragma once

#include <cstdint>

#include "engine/core/profiler.h"
#include "game/field/field_map.h"

// The open profile scopes of a recorder, closed in reverse order; a failed
// renderer call closes them all on its way out.
class FieldRenderScopes {
public:
    explicit FieldRenderScopes(const FieldMap& field) : m_field(field) {}
    ~FieldRenderScopes() { closeAll(); }
    FieldRenderScopes(const FieldRenderScopes&) = delete;
    FieldRenderScopes& operator=(const FieldRenderScopes&) = delete;

    // Either name may be null.
    void open(const char* cpu, const char* gpu) {
        if (cpu != nullptr) {
            push(cpu, 0, kCpuColour);
        }
        if (gpu != nullptr) {
            push(gpu, Zizuz::PProfiling::kFirstGpuScopeId, kGpuColour);
        }
    }
    void close() {
        if (m_depth != 0) {
            pop();
        }
    }
    void close(std::uint32_t n) {
        while (n-- != 0) {
            close();
        }
    }
    void closeAll() {
        while (m_depth != 0) {
            pop();
        }
    }

private:
    static constexpr float kCpuColour[3] = {0.2f, 0.8f, 0.4f};
    static constexpr float kGpuColour[3] = {0.8f, 0.4f, 0.2f};
    void push(const char* name, std::uint32_t id, const float* colour) {
        m_field.noteStep(name);
        if (m_depth < kDepth) {
            m_scopes[m_depth++] = Zizuz::PProfiling::beginProfileScope(name, 1, colour, id, 0);
        }
    }
    void pop() {
        --m_depth;
        if (m_scopes[m_depth] != nullptr) {
            Zizuz::PProfiling::endProfileScope(m_scopes[m_depth]);
        }
        m_scopes[m_depth] = nullptr;
    }
    static constexpr std::uint32_t kDepth = 8;
    const FieldMap& m_field;
    Zizuz::PProfiling::PProfileScope* m_scopes[kDepth] = {};
    std::uint32_t m_depth = 0;
};
