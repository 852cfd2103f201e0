// The work queue of a Vulkan device: one command buffer being recorded at a
// time, submitted batches with fences and serial numbers, host-visible
// buffers, an upload ring for data the CPU hands over, and handles kept until
// the batches that may still use them have finished.
#pragma once

#include <vulkan/vulkan.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/d3d11/vulkan/vulkan_runtime.h"
#include "platform/d3d11/vulkan_device.h"

namespace Platform::D3D11 {

// A buffer with its own memory; mapped is set for host-visible memory.
struct VulkanAllocation {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    std::uint8_t* mapped = nullptr;
    VkDeviceSize size = 0;
};

// Where an upload landed: a buffer and offset that copies read from.
struct VulkanUpload {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceSize offset = 0;
    std::uint8_t* data = nullptr;
};

class VulkanQueue {
public:
    explicit VulkanQueue(VulkanRuntime& runtime);
    ~VulkanQueue();

    VulkanRuntime& runtime() { return m_runtime; }
    VkDevice device() const { return m_runtime.device; }
    // Recording and submission run under this lock: creation on any thread
    // records initial uploads.
    std::recursive_mutex& lock() { return m_lock; }

    // The command buffer being recorded (begun on first use).
    VkCommandBuffer commands();
    // The same, with the context's rendering ended first: for work that
    // cannot run inside it (copies, clears, barriers, resource set-up).
    VkCommandBuffer commandsOutsideRendering();
    // How the context ends the rendering that draws leave open.
    void setRenderingEnd(std::function<void()> end) { m_endRendering = std::move(end); }
    // The serial of the batch being recorded; work recorded now completes with it.
    std::uint64_t recordingSerial() const { return m_recordingSerial; }
    std::uint64_t completedSerial();
    // Submits what was recorded (nothing when nothing was), optionally after
    // a semaphore and signalling another (presentation).
    void submit(VkSemaphore wait = VK_NULL_HANDLE, VkPipelineStageFlags waitStage = 0, VkSemaphore signal = VK_NULL_HANDLE);
    // Waits until the batch of that serial has finished, submitting it first
    // when it is the one being recorded.
    void waitFor(std::uint64_t serial);
    // Waits for every batch and present: what swap-chain semaphores need
    // before they are destroyed.
    void waitIdle();

    // One full barrier between all earlier and later work: the device keeps
    // every image in the general layout, so ordering is all that is needed.
    // The context's rendering is ended first.
    void barrier();
    // The barrier alone, recorded where the recording stands (outside any
    // rendering): it opens a new epoch.
    void recordBarrier();
    // Work since the last barrier belongs to this epoch: a resource written
    // or read in it is a hazard for a later writer (and written, for a
    // later reader) until the next barrier.
    std::uint64_t epoch() const { return m_epoch; }
    // Rendering or clears recorded since the last barrier whose writes no
    // barrier has made visible yet: work that does not track its hazards
    // waits for them.
    void markUnsynced() { m_unsynced = true; }
    bool unsynced() const { return m_unsynced; }
    // What was recorded so far (the context adds its renderings and draws).
    VulkanWorkCounts& counts() { return m_counts; }

    // A buffer with its own memory; host-visible when asked (else device-local
    // when the device has such memory). False when memory cannot be had.
    bool allocate(VkDeviceSize size, VkBufferUsageFlags usage, bool hostVisible, VulkanAllocation& out);
    // Frees now: the caller knows no batch uses it.
    void free(VulkanAllocation& allocation);
    // Space for CPU data that the batch being recorded reads; aligned to 16.
    bool upload(VkDeviceSize size, VulkanUpload& out);

    // Runs release when every batch recorded so far has finished.
    void deferRelease(std::function<void()> release);
    // Returns a host-visible allocation to a pool once the batches using it are done.
    void retire(VulkanAllocation allocation, VkBufferUsageFlags usage);
    // A retired allocation of that size and usage whose batches are done.
    bool reuse(VkDeviceSize size, VkBufferUsageFlags usage, VulkanAllocation& out);

private:
    struct Batch {
        VkCommandBuffer commands = VK_NULL_HANDLE;
        VkFence fence = VK_NULL_HANDLE;
        std::uint64_t serial = 0;
    };
    struct Pending {
        std::uint64_t serial;
        std::function<void()> release;
    };
    struct Retired {
        std::uint64_t serial;
        VkBufferUsageFlags usage;
        VulkanAllocation allocation;
    };
    struct Chunk {
        VulkanAllocation allocation;
        VkDeviceSize used = 0;
        std::uint64_t serial = 0;
    };

    void collect();
    Batch* takeBatch();

    VulkanRuntime& m_runtime;
    std::recursive_mutex m_lock;
    VkCommandPool m_pool = VK_NULL_HANDLE;
    std::vector<Batch> m_free;
    std::vector<Batch> m_inFlight;
    Batch m_recording{};
    bool m_recordingOpen = false;
    std::uint64_t m_recordingSerial = 1;
    std::uint64_t m_completedSerial = 0;
    std::vector<Pending> m_pending;
    std::vector<Retired> m_retired;
    std::vector<Chunk> m_chunks;
    std::function<void()> m_endRendering;
    std::uint64_t m_epoch = 1;
    bool m_unsynced = false;
    VulkanWorkCounts m_counts;
};

}  // namespace Platform::D3D11
