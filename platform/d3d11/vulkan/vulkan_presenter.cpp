// The Vulkan device's presenter behind the DXGI swap chain.
// Implements: a surface from the window family's hook (windows made for
// Vulkan under the x11 driver), a swap chain of B8G8R8A8 images (at least 3)
// that the R8G8B8A8 back buffer is blitted into at Present (scaled to the
// window's size, multisampled back buffers resolved first); sync interval 1
// and above as FIFO, 0 as immediate (mailbox, else FIFO, where the surface
// lacks it); out-of-date and suboptimal swap chains made anew, an out-of-date
// one within the same Present, which then shows the frame on the new chain; a copy of each
// presented image kept (rows of the back buffer's format), and of what was
// blitted into the swap image for tests, both read back into the device's
// buffers at each Present and copied out of them only when asked for (a
// frame nobody looks at costs no copy of its bytes). Windows without a Vulkan surface
// (SDL's offscreen driver, test handles) get no swap chain: Present keeps the
// image only, as the null chain does.
// Does not: full screen (refused by the swap chain), display modes.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/d3d11/null/dxgi_objects.h"
#include "platform/d3d11/vulkan/vulkan_context.h"
#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan/vulkan_resource.h"
#include "platform/d3d11/vulkan_device.h"
#include "platform/window/window.h"

namespace Platform::D3D11 {
namespace {

class VulkanPresenter final : public SwapChainPresenter {
public:
    VulkanPresenter(VulkanDevice* device, HWND window) : m_device(device) {
        VulkanRuntime& runtime = device->runtime();
        auto* handle = reinterpret_cast<Platform::WindowHandle>(window);
        if (runtime.swapchain && Platform::createVulkanSurface(handle, runtime.instance, &m_surface)) {
            VkBool32 supported = VK_FALSE;
            vkGetPhysicalDeviceSurfaceSupportKHR(runtime.physical, runtime.queueFamily, m_surface, &supported);
            if (!supported) {
                vkDestroySurfaceKHR(runtime.instance, m_surface, nullptr);
                m_surface = VK_NULL_HANDLE;
            }
        }
    }

    ~VulkanPresenter() override {
        VulkanQueue& queue = m_device->queue();
        queue.waitIdle();
        destroySwapchain();
        queue.free(m_readback);
        queue.free(m_frame);
        if (m_resolved != VK_NULL_HANDLE) {
            vkDestroyImage(queue.device(), m_resolved, nullptr);
            vkFreeMemory(queue.device(), m_resolvedMemory, nullptr);
        }
        if (m_surface != VK_NULL_HANDLE) {
            vkDestroySurfaceKHR(m_device->runtime().instance, m_surface, nullptr);
        }
    }

    void backBufferChanged() override { m_stale = true; }

    HRESULT present(ID3D11Texture2D* backBuffer, UINT syncInterval, PresentedImage& kept) override;
    void takeKept(PresentedImage& kept) override;

    bool hasSurface() const { return m_surface != VK_NULL_HANDLE; }
    // What the latest shown frame blitted into the window (empty before one).
    const std::vector<std::uint8_t>& frame() const;
    VkExtent2D frameExtent() const { return m_extent; }

private:
    enum class ShowResult { Shown, Retry, Lost };
    static constexpr int kShowAttempts = 3;

    bool makeSwapchain(bool immediate);
    ShowResult show(VkImage source, const VulkanResourceBase& back);
    void destroySwapchain();
    VkImage resolvedSource(VulkanResourceBase& back);

    VulkanDevice* m_device;
    VkSurfaceKHR m_surface = VK_NULL_HANDLE;
    VkSwapchainKHR m_swapchain = VK_NULL_HANDLE;
    std::vector<VkImage> m_images;
    std::vector<VkSemaphore> m_acquired;
    std::vector<VkSemaphore> m_rendered;
    std::size_t m_nextSemaphore = 0;
    VkExtent2D m_extent{};
    bool m_immediate = false;
    bool m_stale = true;
    // The latest presented image, read back, and its size when its bytes
    // have not been copied out yet.
    VulkanAllocation m_readback;
    VkDeviceSize m_readbackPending = 0;
    // The batch of the copy the read-back buffer waits for.
    std::uint64_t m_readbackSerial = 0;
    // The same of the swap image the latest shown frame was blitted into.
    VulkanAllocation m_frame;
    mutable std::vector<std::uint8_t> m_frameBytes;
    mutable bool m_framePending = false;
    VkImage m_resolved = VK_NULL_HANDLE;
    VkDeviceMemory m_resolvedMemory = VK_NULL_HANDLE;
    VkExtent2D m_resolvedExtent{};
    bool m_notShownLogged = false;
};

void VulkanPresenter::destroySwapchain() {
    VkDevice device = m_device->runtime().device;
    for (VkSemaphore semaphore : m_acquired) vkDestroySemaphore(device, semaphore, nullptr);
    for (VkSemaphore semaphore : m_rendered) vkDestroySemaphore(device, semaphore, nullptr);
    m_acquired.clear();
    m_rendered.clear();
    m_images.clear();
    if (m_swapchain != VK_NULL_HANDLE) {
        vkDestroySwapchainKHR(device, m_swapchain, nullptr);
        m_swapchain = VK_NULL_HANDLE;
    }
}

bool VulkanPresenter::makeSwapchain(bool immediate) {
    VulkanRuntime& runtime = m_device->runtime();
    m_device->queue().waitIdle();
    destroySwapchain();
    VkSurfaceCapabilitiesKHR capabilities;
    if (vkGetPhysicalDeviceSurfaceCapabilitiesKHR(runtime.physical, m_surface, &capabilities) != VK_SUCCESS) {
        return false;
    }
    std::uint32_t count = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(runtime.physical, m_surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    vkGetPhysicalDeviceSurfaceFormatsKHR(runtime.physical, m_surface, &count, formats.data());
    VkSurfaceFormatKHR format{VK_FORMAT_UNDEFINED, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    for (const VkSurfaceFormatKHR& offered : formats) {
        if (offered.format == VK_FORMAT_B8G8R8A8_UNORM || (format.format == VK_FORMAT_UNDEFINED && offered.format == VK_FORMAT_R8G8B8A8_UNORM)) {
            format = offered;
        }
    }
    if (format.format == VK_FORMAT_UNDEFINED && !formats.empty()) {
        format = formats[0];
    }
    vkGetPhysicalDeviceSurfacePresentModesKHR(runtime.physical, m_surface, &count, nullptr);
    std::vector<VkPresentModeKHR> modes(count);
    vkGetPhysicalDeviceSurfacePresentModesKHR(runtime.physical, m_surface, &count, modes.data());
    VkPresentModeKHR mode = VK_PRESENT_MODE_FIFO_KHR;
    if (immediate) {
        for (VkPresentModeKHR wanted : {VK_PRESENT_MODE_MAILBOX_KHR, VK_PRESENT_MODE_IMMEDIATE_KHR}) {
            if (std::find(modes.begin(), modes.end(), wanted) != modes.end()) {
                mode = wanted;
            }
        }
    }
    m_extent = capabilities.currentExtent;
    if (m_extent.width == 0xFFFFFFFFu || m_extent.width == 0 || m_extent.height == 0) {
        m_extent = {std::max(1u, capabilities.minImageExtent.width), std::max(1u, capabilities.minImageExtent.height)};
    }
    VkSwapchainCreateInfoKHR info = vulkanInfo<VkSwapchainCreateInfoKHR>(VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR);
    info.surface = m_surface;
    info.minImageCount = std::max(3u, capabilities.minImageCount);
    if (capabilities.maxImageCount != 0) {
        info.minImageCount = std::min(info.minImageCount, capabilities.maxImageCount);
    }
    info.imageFormat = format.format;
    info.imageColorSpace = format.colorSpace;
    info.imageExtent = m_extent;
    info.imageArrayLayers = 1;
    info.imageUsage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | (capabilities.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT);
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.preTransform = capabilities.currentTransform;
    info.compositeAlpha = (capabilities.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR) != 0
                              ? VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR
                              : static_cast<VkCompositeAlphaFlagBitsKHR>(capabilities.supportedCompositeAlpha & -capabilities.supportedCompositeAlpha);
    info.presentMode = mode;
    info.clipped = VK_TRUE;
    if (vkCreateSwapchainKHR(runtime.device, &info, nullptr, &m_swapchain) != VK_SUCCESS) {
        vulkanLog("Vulkan device: no swap chain for the window");
        m_swapchain = VK_NULL_HANDLE;
        return false;
    }
    vkGetSwapchainImagesKHR(runtime.device, m_swapchain, &count, nullptr);
    m_images.resize(count);
    vkGetSwapchainImagesKHR(runtime.device, m_swapchain, &count, m_images.data());
    VkSemaphoreCreateInfo semaphoreInfo = vulkanInfo<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO);
    for (std::uint32_t i = 0; i <= count; ++i) {
        VkSemaphore acquired = VK_NULL_HANDLE;
        VkSemaphore rendered = VK_NULL_HANDLE;
        vkCreateSemaphore(runtime.device, &semaphoreInfo, nullptr, &acquired);
        vkCreateSemaphore(runtime.device, &semaphoreInfo, nullptr, &rendered);
        m_acquired.push_back(acquired);
        m_rendered.push_back(rendered);
    }
    m_immediate = immediate;
    m_stale = false;
    // What goes to the window, for tests to compare; the bytes of the frame
    // shown last on the old chain are taken out first.
    (void)frame();
    VulkanQueue& queue = m_device->queue();
    queue.free(m_frame);
    if ((info.imageUsage & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) != 0) {
        queue.allocate(static_cast<VkDeviceSize>(m_extent.width) * m_extent.height * 4, VK_BUFFER_USAGE_TRANSFER_DST_BIT, true, m_frame);
    }
    return true;
}

// Multisampled back buffers are resolved into an image of their own first.
VkImage VulkanPresenter::resolvedSource(VulkanResourceBase& back) {
    if (back.sampleCount == 1) {
        return back.image;
    }
    VkDevice device = m_device->runtime().device;
    if (m_resolved == VK_NULL_HANDLE || m_resolvedExtent.width != back.width || m_resolvedExtent.height != back.height) {
        m_device->queue().waitIdle();
        if (m_resolved != VK_NULL_HANDLE) {
            vkDestroyImage(device, m_resolved, nullptr);
            vkFreeMemory(device, m_resolvedMemory, nullptr);
        }
        VkImageCreateInfo info = vulkanInfo<VkImageCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO);
        info.imageType = VK_IMAGE_TYPE_2D;
        info.format = back.imageFormat;
        info.extent = {back.width, back.height, 1};
        info.mipLevels = 1;
        info.arrayLayers = 1;
        info.samples = VK_SAMPLE_COUNT_1_BIT;
        info.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
        vkCreateImage(device, &info, nullptr, &m_resolved);
        VkMemoryRequirements requirements;
        vkGetImageMemoryRequirements(device, m_resolved, &requirements);
        VkMemoryAllocateInfo allocation = vulkanInfo<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
        allocation.allocationSize = requirements.size;
        allocation.memoryTypeIndex = static_cast<std::uint32_t>(m_device->runtime().memoryType(requirements.memoryTypeBits, 0));
        vkAllocateMemory(device, &allocation, nullptr, &m_resolvedMemory);
        vkBindImageMemory(device, m_resolved, m_resolvedMemory, 0);
        m_resolvedExtent = {back.width, back.height};
        VkImageMemoryBarrier toGeneral = vulkanInfo<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
        toGeneral.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        toGeneral.newLayout = VK_IMAGE_LAYOUT_GENERAL;
        toGeneral.srcQueueFamilyIndex = toGeneral.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        toGeneral.image = m_resolved;
        toGeneral.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        vkCmdPipelineBarrier(m_device->queue().commandsOutsideRendering(), VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0,
                             nullptr, 1, &toGeneral);
    }
    VkImageResolve resolve{};
    resolve.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    resolve.dstSubresource = resolve.srcSubresource;
    resolve.extent = {back.width, back.height, 1};
    vkCmdResolveImage(m_device->queue().commandsOutsideRendering(), back.image, VK_IMAGE_LAYOUT_GENERAL, m_resolved, VK_IMAGE_LAYOUT_GENERAL, 1, &resolve);
    m_device->queue().barrier();
    return m_resolved;
}

// Blits the source into the next swap image and presents it: Shown, or
// Retry when the swap chain turned out of date before the image reached the
// window (it is marked stale to be made anew).
VulkanPresenter::ShowResult VulkanPresenter::show(VkImage source, const VulkanResourceBase& back) {
    VulkanQueue& queue = m_device->queue();
    VkSemaphore acquired = m_acquired[m_nextSemaphore];
    VkSemaphore rendered = m_rendered[m_nextSemaphore];
    std::uint32_t index = 0;
    VkResult result = vkAcquireNextImageKHR(queue.device(), m_swapchain, UINT64_MAX, acquired, VK_NULL_HANDLE, &index);
    if (result == VK_ERROR_OUT_OF_DATE_KHR) {
        m_stale = true;
        return ShowResult::Retry;
    }
    if (result != VK_SUCCESS && result != VK_SUBOPTIMAL_KHR) {
        return ShowResult::Lost;
    }
    m_nextSemaphore = (m_nextSemaphore + 1) % m_acquired.size();
    m_stale = result == VK_SUBOPTIMAL_KHR;
    VkCommandBuffer commands = queue.commandsOutsideRendering();
    VkImage image = m_images[index];
    VkImageMemoryBarrier barrier = vulkanInfo<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
    barrier.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
    barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
    VkImageBlit blit{};
    blit.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    blit.srcOffsets[1] = {static_cast<std::int32_t>(back.width), static_cast<std::int32_t>(back.height), 1};
    blit.dstSubresource = blit.srcSubresource;
    blit.dstOffsets[1] = {static_cast<std::int32_t>(m_extent.width), static_cast<std::int32_t>(m_extent.height), 1};
    vkCmdBlitImage(commands, source, VK_IMAGE_LAYOUT_GENERAL, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, VK_FILTER_LINEAR);
    if (m_frame.buffer != VK_NULL_HANDLE) {
        barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
        barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
        barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
        vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
        VkBufferImageCopy frameCopy{};
        frameCopy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        frameCopy.imageExtent = {m_extent.width, m_extent.height, 1};
        vkCmdCopyImageToBuffer(commands, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, m_frame.buffer, 1, &frameCopy);
        barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
        barrier.srcAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    } else {
        barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
        barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    }
    barrier.dstAccessMask = 0;
    barrier.newLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, 0, nullptr, 0, nullptr, 1,
                         &barrier);
    const std::uint64_t serial = queue.recordingSerial();
    queue.submit(acquired, VK_PIPELINE_STAGE_TRANSFER_BIT, rendered);
    VkPresentInfoKHR info = vulkanInfo<VkPresentInfoKHR>(VK_STRUCTURE_TYPE_PRESENT_INFO_KHR);
    info.waitSemaphoreCount = 1;
    info.pWaitSemaphores = &rendered;
    info.swapchainCount = 1;
    info.pSwapchains = &m_swapchain;
    info.pImageIndices = &index;
    result = vkQueuePresentKHR(m_device->runtime().queue, &info);
    queue.waitFor(serial);
    if (result == VK_ERROR_OUT_OF_DATE_KHR) {
        m_stale = true;
        return ShowResult::Retry;
    }
    if (result != VK_SUCCESS && result != VK_SUBOPTIMAL_KHR) {
        return ShowResult::Lost;
    }
    m_stale = m_stale || result == VK_SUBOPTIMAL_KHR;
    m_framePending = m_frame.buffer != VK_NULL_HANDLE;
    return ShowResult::Shown;
}

HRESULT VulkanPresenter::present(ID3D11Texture2D* backBuffer, UINT syncInterval, PresentedImage& kept) {
    VulkanResourceBase* back = vulkanResource(backBuffer);
    if (back == nullptr || !back->isImage()) {
        return DXGI_ERROR_INVALID_CALL;
    }
    VulkanQueue& queue = m_device->queue();
    std::lock_guard<std::recursive_mutex> guard(queue.lock());
    m_device->context().endRendering();
    const SubresourceLayout& layout = back->subresources[0];
    if (m_readback.size != layout.size) {
        queue.waitIdle();
        // The latest image stays kept should this present fail.
        takeKept(kept);
        queue.free(m_readback);
        if (!queue.allocate(layout.size, VK_BUFFER_USAGE_TRANSFER_DST_BIT, true, m_readback)) {
            return E_OUTOFMEMORY;
        }
    }
    const VkImage source = resolvedSource(*back);
    VkBufferImageCopy copy{};
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    copy.imageExtent = {back->width, back->height, 1};
    vkCmdCopyImageToBuffer(queue.commandsOutsideRendering(), source, VK_IMAGE_LAYOUT_GENERAL, m_readback.buffer, 1, &copy);
    m_device->context().touch(*back);
    const std::uint64_t serial = queue.recordingSerial();
    // A window that changed under the swap chain makes it out of date: the
    // chain is made anew and the frame shown again, a few times at most.
    const bool immediate = syncInterval == 0;
    bool shown = m_surface == VK_NULL_HANDLE;
    for (int attempt = 0; attempt < kShowAttempts && !shown; ++attempt) {
        if ((m_swapchain == VK_NULL_HANDLE || m_stale || immediate != m_immediate) && !makeSwapchain(immediate)) {
            break;
        }
        const ShowResult result = show(source, *back);
        if (result == ShowResult::Lost) {
            // This present's copy has overwritten the read-back buffer:
            // bytes still to be taken out are taken once it has run.
            m_readbackSerial = serial;
            return DXGI_ERROR_DEVICE_REMOVED;
        }
        shown = result == ShowResult::Shown;
    }
    if (!shown && !m_notShownLogged) {
        m_notShownLogged = true;
        vulkanLog("Vulkan device: a frame did not reach the window (its swap chain stayed out of date)");
    }
    queue.waitFor(serial);
    m_readbackSerial = serial;
    m_readbackPending = layout.size;
    kept.bytes.clear();
    kept.rowPitch = layout.rowPitch;
    kept.width = layout.width;
    kept.height = layout.height;
    return S_OK;
}

void VulkanPresenter::takeKept(PresentedImage& kept) {
    // The read-back buffer holds the latest present until the next one.
    std::lock_guard<std::recursive_mutex> guard(m_device->queue().lock());
    if (m_readbackPending != 0) {
        m_device->queue().waitFor(m_readbackSerial);
        kept.bytes.assign(m_readback.mapped, m_readback.mapped + m_readbackPending);
        m_readbackPending = 0;
    }
}

const std::vector<std::uint8_t>& VulkanPresenter::frame() const {
    std::lock_guard<std::recursive_mutex> guard(m_device->queue().lock());
    if (m_framePending) {
        m_frameBytes.assign(m_frame.mapped, m_frame.mapped + m_frame.size);
        m_framePending = false;
    }
    return m_frameBytes;
}

}  // namespace

std::unique_ptr<SwapChainPresenter> createVulkanPresenter(ID3D11Device* device, HWND window) {
    auto* vulkan = dynamic_cast<VulkanDevice*>(device);
    if (vulkan == nullptr) {
        return nullptr;
    }
    return std::make_unique<VulkanPresenter>(vulkan, window);
}

bool vulkanSwapChainShows(IDXGISwapChain* swapChain) {
    const VulkanPresenter* presenter = dynamic_cast<const VulkanPresenter*>(presenterOf(swapChain));
    return presenter != nullptr && presenter->hasSurface();
}

bool vulkanShownFrame(IDXGISwapChain* swapChain, const std::uint8_t** bgra, UINT* width, UINT* height) {
    const VulkanPresenter* presenter = dynamic_cast<const VulkanPresenter*>(presenterOf(swapChain));
    if (presenter == nullptr || presenter->frame().empty()) {
        return false;
    }
    *bgra = presenter->frame().data();
    *width = presenter->frameExtent().width;
    *height = presenter->frameExtent().height;
    return true;
}

}  // namespace Platform::D3D11
