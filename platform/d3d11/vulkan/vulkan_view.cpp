// View creation of the Vulkan device, after the shared description checks.
// Implements: image views of 2D, 2D-array, cube, cube-array, multisampled
// and 3D textures (3D render-target views as 2D arrays of depth slices),
// depth or stencil aspect views of depth-stencil textures, texel-buffer views
// of typed buffer views (made again when a write-discard map renamed the
// buffer), raw and structured buffer ranges, and zeroed counters of append
// and counter views.
// Does not: views of 1D textures (refused by the checks).
#include "platform/d3d11/vulkan/vulkan_view.h"

#include <new>

#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan/vulkan_format.h"

namespace Platform::D3D11 {
namespace {

// Turns Direct3D view descriptions into Vulkan image views, texel-buffer views and counters. Each
// Create method hands makeView two lambdas: the check resolves the description and extent, then
// the finish step stores Vulkan handles in the constructed object. If finishing fails, releasing
// the object lets its destructor clean up whatever was already made. Handles are destroyed through
// the queue's deferred release, because recorded batches may still use them. Later,
// currentBufferView compares the copy a buffer view was made on with the buffer's current one and
// remakes the view when they differ.
VkImageViewType shaderViewType(D3D11_SRV_DIMENSION dimension) {
    switch (dimension) {
        case D3D11_SRV_DIMENSION_TEXTURE2DARRAY:
        case D3D11_SRV_DIMENSION_TEXTURE2DMSARRAY:
            return VK_IMAGE_VIEW_TYPE_2D_ARRAY;
        case D3D11_SRV_DIMENSION_TEXTURECUBE:
            return VK_IMAGE_VIEW_TYPE_CUBE;
        case D3D11_SRV_DIMENSION_TEXTURECUBEARRAY:
            return VK_IMAGE_VIEW_TYPE_CUBE_ARRAY;
        case D3D11_SRV_DIMENSION_TEXTURE3D:
            return VK_IMAGE_VIEW_TYPE_3D;
        // Multisampled 2D views land here too: in Vulkan the sample count belongs to the image,
        // not to the view type.
        default:
            return VK_IMAGE_VIEW_TYPE_2D;
    }
}

bool makeImageView(VulkanDevice& device, VulkanViewBase& view, VkImageViewType type, VkImageUsageFlags usage) {
    const VulkanResourceBase& target = *view.target;
    view.viewType = type;
    // Vulkan lets a depth format be viewed only as itself, so a depth image keeps its own format
    // and the aspect below selects depth or stencil.
    view.viewFormat = isDepthFormat(target.imageFormat) ? target.imageFormat : vulkanViewFormat(view.extent.format->format);
    view.aspect = vulkanViewAspect(view.extent.format->format, target.imageFormat);
    // An attachment view takes all of the target's aspects, replacing the aspect just derived from
    // the view's format.
    if (usage == VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT) {
        view.aspect = target.aspects;
    }
    if (view.viewFormat == VK_FORMAT_UNDEFINED) {
        return false;
    }
    // Without this structure the view would inherit all usages of the image, and its format would
    // have to support each of them even where this kind of view needs just one.
    VkImageViewUsageCreateInfo usageInfo = vulkanInfo<VkImageViewUsageCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_USAGE_CREATE_INFO);
    usageInfo.usage = usage;
    VkImageViewCreateInfo info = vulkanInfo<VkImageViewCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO, &usageInfo);
    info.image = target.image;
    info.viewType = type;
    info.format = view.viewFormat;
    // In a sampled read the red channel supplies alpha and the colours are zero: a stored 0.5
    // reads as (0, 0, 0, 0.5).
    if (view.extent.format->format == DXGI_FORMAT_A8_UNORM) {
        info.components = {VK_COMPONENT_SWIZZLE_ZERO, VK_COMPONENT_SWIZZLE_ZERO, VK_COMPONENT_SWIZZLE_ZERO, VK_COMPONENT_SWIZZLE_R};
    } else if (view.extent.format->format == DXGI_FORMAT_B8G8R8X8_UNORM || view.extent.format->format == DXGI_FORMAT_B8G8R8X8_UNORM_SRGB) {
        // The fourth byte of these formats holds no meaningful alpha, and Direct3D reads it as 1.
        info.components.a = VK_COMPONENT_SWIZZLE_ONE;
    }
    // range() reads view.viewType and view.aspect, so both must be set before this call.
    info.subresourceRange = view.range();
    return vkCreateImageView(device.runtime().device, &info, nullptr, &view.imageView) == VK_SUCCESS;
}

// Typed views read their format; raw and structured views are 32-bit words
// to translated code (and a plain buffer range to SPIR-V that binds storage buffers).
bool makeBufferView(VulkanDevice& device, VulkanViewBase& view, VkBufferUsageFlags usage) {
    // A missing format counts as words, which also keeps the format lookup below from
    // dereferencing null.
    const bool words = view.extent.raw || view.extent.structured || view.extent.format == nullptr;
    view.texelUsage = usage;
    // Recorded even when no view results, so that currentBufferView can tell which copy this
    // attempt was for.
    view.viewedCopy = view.target->bufferCopy;
    VkBufferViewCreateInfo info = vulkanInfo<VkBufferViewCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_VIEW_CREATE_INFO);
    info.buffer = view.target->buffer.buffer;
    info.format = words ? VK_FORMAT_R32_UINT : vulkanViewFormat(view.extent.format->format);
    info.offset = view.extent.firstByte;
    // Rounds down to whole 32-bit words: 10 bytes become 8, and 3 bytes become 0, which the test
    // below catches.
    info.range = words ? view.extent.byteCount / 4 * 4 : view.extent.byteCount;
    VkFormatProperties properties;
    vkGetPhysicalDeviceFormatProperties(device.runtime().physical, info.format, &properties);
    const VkFormatFeatureFlags needed = usage == VK_BUFFER_USAGE_STORAGE_TEXEL_BUFFER_BIT ? VK_FORMAT_FEATURE_STORAGE_TEXEL_BUFFER_BIT
                                                                                         : VK_FORMAT_FEATURE_UNIFORM_TEXEL_BUFFER_BIT;
    // With an alignment of 16, offset 32 passes and offset 20 does not (remainder 4). A word view
    // then still counts as made, with bufferView left null, while a typed view fails its creation.
    // Callers therefore cannot take true to mean that a texel-buffer view exists.
    if (info.format == VK_FORMAT_UNDEFINED || (properties.bufferFeatures & needed) == 0 ||
        info.offset % device.runtime().properties.limits.minTexelBufferOffsetAlignment != 0 || info.range == 0) {
        // Typed access the device cannot do; raw access through storage buffers still works.
        return words;
    }
    return vkCreateBufferView(device.runtime().device, &info, nullptr, &view.bufferView) == VK_SUCCESS;
}

// Shared path of the four Create methods. The check receives the target and the caller's
// description and fills in resolved and extent; the finish step runs on the new object and answers
// whether its Vulkan handles could be made.
template <class View, class Interface, class Desc, class Check, class Finish>
HRESULT makeView(VulkanDevice* device, ID3D11Resource* resource, const Desc* desc, Interface** out, Check check, Finish finish) {
    // Cleared first, so each failure path below leaves the caller with null rather than an old
    // pointer.
    if (out != nullptr) {
        *out = nullptr;
    }
    VulkanResourceBase* target = vulkanResource(resource);
    Desc resolved{};
    ViewExtent extent;
    const HRESULT checked = check(target, desc, resolved, extent);
    if (FAILED(checked)) {
        return checked;
    }
    // Comes after the check because Direct3D allows a null output pointer as a way to validate
    // parameters: a bad description gives its error, a good one gives S_FALSE, and nothing is
    // created.
    if (out == nullptr) {
        return S_FALSE;
    }
    auto* object = new (std::nothrow) View(device, resource, target, resolved, extent);
    if (object == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The constructor has already taken a reference on the resource, so a failure must go through
    // Release: the destructors then return that reference and any handles made before the failure.
    if (!finish(*object)) {
        vulkanLog("Vulkan device: a view of DXGI format %d could not be made",
                  extent.format != nullptr ? static_cast<int>(extent.format->format) : 0);
        object->Release();
        return E_INVALIDARG;
    }
    *out = object;
    return S_OK;
}

// Destroys a texel-buffer view once every batch recorded so far is done.
void releaseBufferView(VulkanQueue& queue, VkBufferView view) {
    if (view == VK_NULL_HANDLE) {
        return;
    }
    // The device handle and the view are captured by value, so the deferred call does not depend
    // on the view object still existing.
    VkDevice handle = queue.device();
    queue.deferRelease([handle, view]() { vkDestroyBufferView(handle, view, nullptr); });
}

}  // namespace

VkBufferView VulkanViewBase::currentBufferView() {
    // A null bufferView returns at once, whether the view never had one or an earlier remake
    // failed, so a failed remake is not tried again.
    if (bufferView == VK_NULL_HANDLE || viewedCopy == target->bufferCopy) {
        return bufferView;
    }
    releaseBufferView(device->queue(), bufferView);
    // Must be cleared before the remake: makeBufferView can return without writing the handle, and
    // the old one is already queued for destruction. That is also why the test below checks the
    // handle as well as the result.
    bufferView = VK_NULL_HANDLE;
    // A failure leaves the view without one (logged once, as later calls see none).
    if (!makeBufferView(*device, *this, texelUsage) || bufferView == VK_NULL_HANDLE) {
        vulkanLog("Vulkan device: a buffer view could not follow its renamed buffer; it reads as zeros");
    }
    return bufferView;
}

// By now ~VulkanView has released the resource, so target may be gone and must not be used here;
// the device pointer and the view's own handles are enough.
VulkanViewBase::~VulkanViewBase() {
    if (device == nullptr) {
        return;
    }
    VulkanQueue& queue = device->queue();
    VkDevice handle = queue.device();
    // Copies for the lambda, which may run after this object's memory is gone. A handle added to
    // the class needs a copy here and a destroy call below.
    VkImageView ownImageView = imageView;
    VkBufferView ownBufferView = bufferView;
    VulkanAllocation ownCounter = counter;
    VkBufferView ownCounterView = counterView;
    VulkanQueue* owner = &queue;
    queue.deferRelease([handle, ownImageView, ownBufferView, ownCounter, ownCounterView, owner]() mutable {
        if (ownCounterView != VK_NULL_HANDLE) {
            vkDestroyBufferView(handle, ownCounterView, nullptr);
        }
        if (ownImageView != VK_NULL_HANDLE) {
            vkDestroyImageView(handle, ownImageView, nullptr);
        }
        if (ownBufferView != VK_NULL_HANDLE) {
            vkDestroyBufferView(handle, ownBufferView, nullptr);
        }
        // Comes after the counter's view is destroyed, since that view refers to this buffer. The
        // lambda is mutable so that free gets its captured copy as a non-const object.
        owner->free(ownCounter);
    });
}

VkImageSubresourceRange VulkanViewBase::range() const {
    // A 3D image seen through a 2D type exposes depth slices as array layers, one mip at a time:
    // firstMip 1, firstSlice 2 and sliceCount 3 give mip 1, layers 2 to 4.
    if (target->imageType == VK_IMAGE_TYPE_3D && viewType != VK_IMAGE_VIEW_TYPE_3D) {
        return {aspect, extent.firstMip, 1, extent.firstSlice, extent.sliceCount};
    }
    // For Vulkan a 3D image has a single array layer, so a true 3D view has to name layer 0 and
    // count 1.
    if (target->imageType == VK_IMAGE_TYPE_3D) {
        return {aspect, extent.firstMip, extent.mipCount, 0, 1};
    }
    return {aspect, extent.firstMip, extent.mipCount, extent.firstSlice, extent.sliceCount};
}

// A cross-cast: ID3D11View and VulkanViewBase are unrelated bases that meet in VulkanView. It
// gives null for a view object that does not derive from VulkanViewBase.
VulkanViewBase* vulkanView(ID3D11View* view) { return view == nullptr ? nullptr : dynamic_cast<VulkanViewBase*>(view); }

HRESULT VulkanDevice::CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                               ID3D11ShaderResourceView** view) {
    return makeView<VulkanShaderResourceView>(
        this, resource, desc, view,
        [this](auto* target, auto* d, auto& resolved, auto& extent) { return checkShaderResourceView(target, d, limits(), resolved, extent); },
        [this](VulkanShaderResourceView& object) {
            if (object.target->isBuffer()) {
                return makeBufferView(*this, object, VK_BUFFER_USAGE_UNIFORM_TEXEL_BUFFER_BIT);
            }
            return makeImageView(*this, object, shaderViewType(object.desc().ViewDimension), VK_IMAGE_USAGE_SAMPLED_BIT);
        });
}

HRESULT VulkanDevice::CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc, ID3D11RenderTargetView** view) {
    return makeView<VulkanRenderTargetView>(
        this, resource, desc, view,
        [](auto* target, auto* d, auto& resolved, auto& extent) { return checkRenderTargetView(target, d, resolved, extent); },
        [this](VulkanRenderTargetView& object) {
            const D3D11_RTV_DIMENSION dimension = object.desc().ViewDimension;
            // 3D targets count as arrays because Vulkan cannot render to a 3D view type. The
            // 2D-array type also makes range() turn the chosen depth slices into layers.
            const bool array = dimension == D3D11_RTV_DIMENSION_TEXTURE2DARRAY || dimension == D3D11_RTV_DIMENSION_TEXTURE2DMSARRAY ||
                               dimension == D3D11_RTV_DIMENSION_TEXTURE3D;
            return makeImageView(*this, object, array ? VK_IMAGE_VIEW_TYPE_2D_ARRAY : VK_IMAGE_VIEW_TYPE_2D,
                                 VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
        });
}

HRESULT VulkanDevice::CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc, ID3D11DepthStencilView** view) {
    return makeView<VulkanDepthStencilView>(
        this, resource, desc, view,
        [](auto* target, auto* d, auto& resolved, auto& extent) { return checkDepthStencilView(target, d, resolved, extent); },
        [this](VulkanDepthStencilView& object) {
            // No 3D case is needed, as Direct3D has no depth-stencil view of a 3D texture.
            const D3D11_DSV_DIMENSION dimension = object.desc().ViewDimension;
            const bool array = dimension == D3D11_DSV_DIMENSION_TEXTURE2DARRAY || dimension == D3D11_DSV_DIMENSION_TEXTURE2DMSARRAY;
            return makeImageView(*this, object, array ? VK_IMAGE_VIEW_TYPE_2D_ARRAY : VK_IMAGE_VIEW_TYPE_2D,
                                 VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
        });
}

HRESULT VulkanDevice::CreateUnorderedAccessView(ID3D11Resource* resource, const D3D11_UNORDERED_ACCESS_VIEW_DESC* desc,
                                                ID3D11UnorderedAccessView** view) {
    return makeView<VulkanUnorderedAccessView>(
        this, resource, desc, view,
        [](auto* target, auto* d, auto& resolved, auto& extent) { return checkUnorderedAccessView(target, d, resolved, extent); },
        [this](VulkanUnorderedAccessView& object) {
            // The counter is made before the main view. If a later step fails, the object already
            // owns the counter and its destructor frees it.
            if (object.extent.counted) {
                if (!queue().allocate(4,
                                      VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_STORAGE_TEXEL_BUFFER_BIT |
                                          VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                                      false, object.counter)) {
                    return false;
                }
                VkBufferViewCreateInfo counterInfo = vulkanInfo<VkBufferViewCreateInfo>(VK_STRUCTURE_TYPE_BUFFER_VIEW_CREATE_INFO);
                counterInfo.buffer = object.counter.buffer;
                counterInfo.format = VK_FORMAT_R32_UINT;
                // One R32_UINT texel, covering the whole 4-byte allocation.
                counterInfo.range = 4;
                if (vkCreateBufferView(runtime().device, &counterInfo, nullptr, &object.counterView) != VK_SUCCESS) {
                    return false;
                }
                // Held to the end of this block, so that no other thread taking the lock can
                // record between fetching the command buffer, the fill and the barrier.
                std::lock_guard<std::recursive_mutex> guard(queue().lock());
                // Vulkan forbids buffer fills inside a rendering, hence the command buffer outside
                // one. The fill is only recorded here; the counter becomes zero when the batch
                // runs.
                vkCmdFillBuffer(queue().commandsOutsideRendering(), object.counter.buffer, 0, 4, 0);
                // Orders the fill before later commands that use the counter, which could
                // otherwise run ahead of the zeroing.
                queue().barrier();
            }
            if (object.target->isBuffer()) {
                return makeBufferView(*this, object, VK_BUFFER_USAGE_STORAGE_TEXEL_BUFFER_BIT);
            }
            const D3D11_UAV_DIMENSION dimension = object.desc().ViewDimension;
            // Here a 3D texture keeps the 3D type, unlike in a render-target view, because shaders
            // can address storage images in three dimensions.
            const VkImageViewType type = dimension == D3D11_UAV_DIMENSION_TEXTURE2DARRAY ? VK_IMAGE_VIEW_TYPE_2D_ARRAY
                                         : dimension == D3D11_UAV_DIMENSION_TEXTURE3D   ? VK_IMAGE_VIEW_TYPE_3D
                                                                                         : VK_IMAGE_VIEW_TYPE_2D;
            return makeImageView(*this, object, type, VK_IMAGE_USAGE_STORAGE_BIT);
        });
}

}  // namespace Platform::D3D11
