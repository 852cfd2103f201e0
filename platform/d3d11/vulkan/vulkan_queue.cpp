// Recording, submission and memory of a Vulkan device.
// Implements: one primary command buffer per batch, fences and serials,
// waits for a serial, a full barrier, buffers with dedicated memory, an upload
// ring of 4 MiB chunks (larger uploads get a chunk of their own), releases
// and buffer reuse deferred until the batches that used them are done.
// Does not: sub-allocate device memory; each resource has its own.
#include "platform/d3d11/vulkan/vulkan_queue.h"

#include <algorithm>

namespace Platform::D3D11 {
namespace {

// Work is recorded into one open batch at a time, numbered by m_recordingSerial. commands() opens
// the batch on demand, submit() ends it and moves it to m_inFlight with its fence, and collect()
// moves finished batches to m_free and advances m_completedSerial. Pending releases, retired
// buffers and upload chunks carry the serial they were last used under, and become available once
// m_completedSerial reaches it. The mutex is recursive because the locking methods call one
// another; collect() and takeBatch() take no lock themselves.
constexpr VkDeviceSize kChunkSize = 4u << 20;

}  // namespace

VulkanQueue::VulkanQueue(VulkanRuntime& runtime) : m_runtime(runtime) {
    VkCommandPoolCreateInfo info = vulkanInfo<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
    // takeBatch() resets command buffers one by one, which Vulkan allows only for pools created
    // with this flag.
    info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    info.queueFamilyIndex = runtime.queueFamily;
    vkCreateCommandPool(runtime.device, &info, nullptr, &m_pool);
}

VulkanQueue::~VulkanQueue() {
    // The device must be done with everything before a handle is destroyed. The wait also brings
    // the in-flight batches back to m_free, where the loop below finds their fences and command
    // buffers.
    waitIdle();
    collect();
    for (Pending& pending : m_pending) {
        pending.release();
    }
    m_pending.clear();
    for (Chunk& chunk : m_chunks) {
        free(chunk.allocation);
    }
    for (Retired& retired : m_retired) {
        free(retired.allocation);
    }
    auto destroy = [this](Batch& batch) {
        vkDestroyFence(device(), batch.fence, nullptr);
        vkFreeCommandBuffers(device(), m_pool, 1, &batch.commands);
    };
    for (Batch& batch : m_free) {
        destroy(batch);
    }
    if (m_recording.commands != VK_NULL_HANDLE) {
        if (m_recordingOpen) {
            vkEndCommandBuffer(m_recording.commands);
        }
        destroy(m_recording);
    }
    vkDestroyCommandPool(device(), m_pool, nullptr);
}

// Fills m_recording from a finished batch when there is one, and otherwise creates a new command
// buffer and fence. The fence comes back signalled from its last use, so it is reset here; left
// signalled, it would make collect() take the next submission for finished at once.
VulkanQueue::Batch* VulkanQueue::takeBatch() {
    if (!m_free.empty()) {
        m_recording = m_free.back();
        m_free.pop_back();
        vkResetCommandBuffer(m_recording.commands, 0);
        vkResetFences(device(), 1, &m_recording.fence);
        return &m_recording;
    }
    VkCommandBufferAllocateInfo info = vulkanInfo<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
    info.commandPool = m_pool;
    info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    info.commandBufferCount = 1;
    vkAllocateCommandBuffers(device(), &info, &m_recording.commands);
    VkFenceCreateInfo fenceInfo = vulkanInfo<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
    vkCreateFence(device(), &fenceInfo, nullptr, &m_recording.fence);
    return &m_recording;
}

VkCommandBuffer VulkanQueue::commands() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_recordingOpen) {
        // submit() clears m_recording, so a null handle here means that the last batch has gone to
        // the queue and another one is needed.
        if (m_recording.commands == VK_NULL_HANDLE) {
            takeBatch();
        }
        VkCommandBufferBeginInfo begin = vulkanInfo<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        vkBeginCommandBuffer(m_recording.commands, &begin);
        m_recordingOpen = true;
    }
    return m_recording.commands;
}

VkCommandBuffer VulkanQueue::commandsOutsideRendering() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_endRendering) {
        m_endRendering();
    }
    return commands();
}

// With no open recording this returns before using the semaphores, so neither is waited on or
// signalled, and the serial stays as it is. Otherwise the open rendering is ended first, because a
// command buffer cannot be ended inside one.
void VulkanQueue::submit(VkSemaphore wait, VkPipelineStageFlags waitStage, VkSemaphore signal) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!m_recordingOpen) {
        return;
    }
    if (m_endRendering) {
        m_endRendering();
    }
    vkEndCommandBuffer(m_recording.commands);
    VkSubmitInfo info = vulkanInfo<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
    info.commandBufferCount = 1;
    info.pCommandBuffers = &m_recording.commands;
    info.waitSemaphoreCount = wait != VK_NULL_HANDLE ? 1 : 0;
    // The pointer may lead to a null handle: Vulkan reads the array only up to the count, which is
    // 0 in that case.
    info.pWaitSemaphores = &wait;
    info.pWaitDstStageMask = &waitStage;
    info.signalSemaphoreCount = signal != VK_NULL_HANDLE ? 1 : 0;
    info.pSignalSemaphores = &signal;
    m_recording.serial = m_recordingSerial;
    vkQueueSubmit(m_runtime.queue, 1, &info, m_recording.fence);
    ++m_counts.submits;
    m_inFlight.push_back(m_recording);
    m_recording = {};
    m_recordingOpen = false;
    // The serial moves on only after the batch has taken the old one. If batch 5 was just
    // submitted, anything stamped from now on carries 6 and waits for the next batch.
    ++m_recordingSerial;
    collect();
}

std::uint64_t VulkanQueue::completedSerial() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    collect();
    return m_completedSerial;
}

// Batches are checked oldest first and the loop stops at the first unsignalled fence, so
// m_completedSerial means that this batch and all before it are done. Releases are then run up to
// a limit. With serial 5 next and batch 4 finished, a release stamped 5 runs now if nothing is
// being recorded, but waits for batch 5 if a recording is open.
void VulkanQueue::collect() {
    while (!m_inFlight.empty() && vkGetFenceStatus(device(), m_inFlight.front().fence) == VK_SUCCESS) {
        m_completedSerial = m_inFlight.front().serial;
        m_free.push_back(m_inFlight.front());
        m_inFlight.erase(m_inFlight.begin());
    }
    if (m_inFlight.empty()) {
        // Nothing in flight: everything submitted has finished.
        m_completedSerial = m_recordingSerial - 1;
    }
    // Releases asked for while nothing was being recorded wait for nothing
    // once every submitted batch is done.
    const std::uint64_t releasable = !m_recordingOpen && m_completedSerial + 1 == m_recordingSerial ? m_recordingSerial : m_completedSerial;
    // Ready releases are moved out of m_pending before they run, since a release that calls back
    // into the queue could change that vector during the loop.
    std::vector<Pending> ready;
    auto keep = std::remove_if(m_pending.begin(), m_pending.end(), [&](Pending& pending) {
        if (pending.serial <= releasable) {
            ready.push_back(std::move(pending));
            return true;
        }
        return false;
    });
    m_pending.erase(keep, m_pending.end());
    for (Pending& pending : ready) {
        pending.release();
    }
}

void VulkanQueue::waitFor(std::uint64_t serial) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The serial being recorded has no fence in flight yet, so waiting for it without submitting
    // would find no batch to wait on.
    if (serial >= m_recordingSerial) {
        submit();
    }
    for (Batch& batch : m_inFlight) {
        // Batches are in serial order, so the first match is the earliest one that covers the
        // request. If none matches, the work has already been collected.
        if (batch.serial >= serial) {
            vkWaitForFences(device(), 1, &batch.fence, VK_TRUE, UINT64_MAX);
            break;
        }
    }
    collect();
}

void VulkanQueue::waitIdle() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    submit();
    if (!m_inFlight.empty()) {
        vkWaitForFences(device(), 1, &m_inFlight.back().fence, VK_TRUE, UINT64_MAX);
    }
    // A present waits on a semaphore that no fence covers, and a fence seen
    // signalled by collect() leaves nothing to wait on: only the queue's own
    // idle wait says every present and batch is done with its semaphores.
    vkQueueWaitIdle(m_runtime.queue);
    collect();
}

void VulkanQueue::barrier() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_endRendering) {
        m_endRendering();
    }
    recordBarrier();
}

// Also starts a command buffer if none is open, because it goes through commands(). Raising the
// epoch makes hazards noted under the old number count as settled, so it must go together with the
// recorded barrier.
void VulkanQueue::recordBarrier() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    VkMemoryBarrier memoryBarrier = vulkanInfo<VkMemoryBarrier>(VK_STRUCTURE_TYPE_MEMORY_BARRIER);
    memoryBarrier.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
    memoryBarrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    vkCmdPipelineBarrier(commands(), VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 1, &memoryBarrier, 0, nullptr, 0,
                         nullptr);
    m_unsynced = false;
    ++m_epoch;
    ++m_counts.barriers;
}

bool VulkanQueue::allocate(VkDeviceSize size, VkBufferUsageFlags usage, bool hostVisible, VulkanAllocation& out) {
    out = {};
    VkBufferCreateInfo info = vulkanInfo<VkBufferCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO);
    // Vulkan forbids buffers of size 0, so an empty request gets 4 bytes, while out.size still
    // reports the 0 that was asked for.
    info.size = size == 0 ? 4 : size;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (vkCreateBuffer(device(), &info, nullptr, &out.buffer) != VK_SUCCESS) {
        return false;
    }
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(device(), out.buffer, &requirements);
    const VkMemoryPropertyFlags wanted =
        hostVisible ? VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT : VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
    int type = m_runtime.memoryType(requirements.memoryTypeBits, wanted);
    // Device-local memory is only a preference, so any permitted type will do instead.
    // Host-visible requests have no such fallback, since the caller needs the mapping.
    if (type < 0 && !hostVisible) {
        type = m_runtime.memoryType(requirements.memoryTypeBits, 0);
    }
    VkMemoryAllocateInfo allocation = vulkanInfo<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
    allocation.allocationSize = requirements.size;
    allocation.memoryTypeIndex = static_cast<std::uint32_t>(type);
    // The type is tested first, so an index cast from a negative number never reaches Vulkan. On
    // failure the buffer is destroyed and out is cleared, leaving the caller nothing to free.
    if (type < 0 || vkAllocateMemory(device(), &allocation, nullptr, &out.memory) != VK_SUCCESS) {
        vkDestroyBuffer(device(), out.buffer, nullptr);
        out = {};
        return false;
    }
    vkBindBufferMemory(device(), out.buffer, out.memory, 0);
    if (hostVisible) {
        void* mapped = nullptr;
        // The mapping stays for the life of the memory; vkFreeMemory ends it. Coherent memory
        // needs no flush after CPU writes.
        vkMapMemory(device(), out.memory, 0, VK_WHOLE_SIZE, 0, &mapped);
        out.mapped = static_cast<std::uint8_t*>(mapped);
    }
    out.size = size;
    return true;
}

void VulkanQueue::free(VulkanAllocation& allocation) {
    if (allocation.buffer != VK_NULL_HANDLE) {
        vkDestroyBuffer(device(), allocation.buffer, nullptr);
    }
    if (allocation.memory != VK_NULL_HANDLE) {
        vkFreeMemory(device(), allocation.memory, nullptr);
    }
    allocation = {};
}

// Looks for room in an existing chunk before allocating a new one. The space is tied to the batch
// being recorded, so the copy that reads it must be recorded before that batch is submitted.
bool VulkanQueue::upload(VkDeviceSize size, VulkanUpload& out) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    collect();
    // Rounds up to a multiple of 16, which keeps every offset aligned: 20 becomes 32, so the next
    // upload in a fresh chunk starts at 32.
    size = (size + 15) & ~VkDeviceSize(15);
    for (Chunk& chunk : m_chunks) {
        // A chunk is rewound only when the last batch that read it is finished; earlier, new data
        // would overwrite bytes the device may still be copying.
        if (chunk.serial <= m_completedSerial && chunk.serial != m_recordingSerial) {
            chunk.used = 0;
        }
        // A chunk is either empty or already in use by the current batch. One partly filled by an
        // earlier unfinished batch is passed over, so it can be rewound as soon as that batch
        // ends.
        if (chunk.allocation.size - chunk.used >= size && (chunk.used == 0 || chunk.serial == m_recordingSerial)) {
            out = {chunk.allocation.buffer, chunk.used, chunk.allocation.mapped + chunk.used};
            chunk.used += size;
            chunk.serial = m_recordingSerial;
            return true;
        }
    }
    Chunk chunk;
    // A 5 MiB upload gets a 5 MiB chunk, which joins m_chunks and serves smaller uploads later.
    if (!allocate(std::max(size, kChunkSize), VK_BUFFER_USAGE_TRANSFER_SRC_BIT, true, chunk.allocation)) {
        return false;
    }
    chunk.used = size;
    chunk.serial = m_recordingSerial;
    out = {chunk.allocation.buffer, 0, chunk.allocation.mapped};
    m_chunks.push_back(chunk);
    return true;
}

// The release may run inside this call, when nothing is being recorded and all submitted batches
// are done.
void VulkanQueue::deferRelease(std::function<void()> release) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_pending.push_back({m_recordingSerial, std::move(release)});
    collect();
}

void VulkanQueue::retire(VulkanAllocation allocation, VkBufferUsageFlags usage) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_retired.push_back({m_recordingSerial, usage, allocation});
}

bool VulkanQueue::reuse(VkDeviceSize size, VkBufferUsageFlags usage, VulkanAllocation& out) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    collect();
    for (std::size_t i = 0; i < m_retired.size(); ++i) {
        Retired& retired = m_retired[i];
        // The size must match exactly, and so must the usage passed to retire(). A buffer retired
        // during the current recording stays unavailable until that batch has been submitted and
        // has finished.
        if (retired.serial <= m_completedSerial && retired.allocation.size == size && retired.usage == usage) {
            out = retired.allocation;
            m_retired.erase(m_retired.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

}  // namespace Platform::D3D11

