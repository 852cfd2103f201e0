// The command log of the null context and the inspection functions of the
// null device's own interface.
// Implements: a fixed ring of the latest commands with lookups by kind, the
// bound state, the hidden counters of views, the elements of input
// layouts and the creation order of objects.
// Does not: hold references to the objects an entry names, or grow.
#include "platform/d3d11/null/context.h"
#include "platform/d3d11/null/state.h"
#include "platform/d3d11/null/view.h"
#include "platform/d3d11/null_device.h"

namespace Platform::D3D11 {

const NullCommand& NullCommandLog::operator[](std::size_t index) const {
    const std::uint64_t oldest = m_total < kCapacity ? 0 : m_total - kCapacity;
    return m_entries[static_cast<std::size_t>((oldest + index) % kCapacity)];
}

std::size_t NullCommandLog::count(NullCommandKind kind) const {
    std::size_t found = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        if ((*this)[i].kind == kind) {
            ++found;
        }
    }
    return found;
}

const NullCommand* NullCommandLog::last(NullCommandKind kind) const {
    for (std::size_t i = size(); i > 0; --i) {
        if ((*this)[i - 1].kind == kind) {
            return &(*this)[i - 1];
        }
    }
    return nullptr;
}

NullCommand& NullCommandLog::record(const NullCommand& command) {
    NullCommand& entry = m_entries[static_cast<std::size_t>(m_total % kCapacity)];
    entry = command;
    ++m_total;
    return entry;
}

NullCommandLog* nullCommandLog(ID3D11DeviceContext* context) {
    auto* null = dynamic_cast<NullContext*>(context);
    return null != nullptr ? &null->log() : nullptr;
}

const NullPipelineState* nullPipelineState(ID3D11DeviceContext* context) {
    auto* null = dynamic_cast<NullContext*>(context);
    return null != nullptr ? &null->pipeline() : nullptr;
}

const D3D11_INPUT_ELEMENT_DESC* nullInputLayoutElements(ID3D11InputLayout* layout, UINT* count) {
    auto* null = dynamic_cast<NullInputLayout*>(layout);
    if (count != nullptr) {
        *count = null != nullptr ? null->elementCount() : 0;
    }
    return null != nullptr ? null->elements() : nullptr;
}

std::uint64_t creationSerial(ID3D11DeviceChild* object) {
    auto* order = dynamic_cast<const CreationOrder*>(object);
    return order != nullptr ? order->creationSerial() : 0;
}

std::int64_t nullStructureCount(ID3D11UnorderedAccessView* view) {
    ViewBase* base = viewBase(view);
    return base != nullptr ? base->counter : -1;
}

}  // namespace Platform::D3D11
