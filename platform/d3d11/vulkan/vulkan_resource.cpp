// Buffers and textures of the Vulkan device.
// Implements: creation after the shared description checks; buffers with the
// usages their bindings need; 2D, array, cube, multisampled and 3D images
// (typeless groups with mutable formats, 3D render targets viewable as 2D
// arrays) that start zeroed in the general layout; initial data through the
// upload ring (split per aspect for depth images); staging textures as host
// buffers in Direct3D's layout (with the scratch areas of depth copies);
// the handles released once no recorded work uses them.
// Does not: formats the Vulkan device cannot make with those usages
// (E_INVALIDARG, logged).
#include "platform/d3d11/vulkan/vulkan_resource.h"

#include <cstring>
#include <new>

#include "platform/d3d11/resource_validation.h"
#include "platform/d3d11/vulkan/vulkan_depth_texels.h"
#include "platform/d3d11/vulkan/vulkan_device.h"
#include "platform/d3d11/vulkan/vulkan_format.h"

namespace Platform::D3D11 {
namespace {

// Turns Direct3D 11 buffer and texture descriptions into Vulkan objects with defined starting
// contents. Each Create method goes through createResource(), which validates a copy of the
// description, constructs the object, lets createStorage() make a buffer or an image, and then has
// fillInitialData() write the caller's data. Device work is recorded on the shared VulkanQueue
// under its lock, and lastUse keeps the serial of the batch that holds it. When a step fails after
// construction, the object is released, and its destructor hands whatever handles exist to the
// queue for deferred destruction.
VkBufferUsageFlags bufferUsageOf(const ResourceShape& shape) {
    // Both transfer usages are unconditional: zeroing with vkCmdFillBuffer and copying initial
    // data need the destination bit, and copies out of the buffer need the source bit.
    VkBufferUsageFlags usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    if (shape.usage == D3D11_USAGE_STAGING) {
        return usage;
    }
    if ((shape.bindFlags & D3D11_BIND_VERTEX_BUFFER) != 0) usage |= VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
    if ((shape.bindFlags & D3D11_BIND_INDEX_BUFFER) != 0) usage |= VK_BUFFER_USAGE_INDEX_BUFFER_BIT;
    if ((shape.bindFlags & D3D11_BIND_CONSTANT_BUFFER) != 0) usage |= VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
    // A buffer's usage is fixed at creation, before any view exists, so both the storage form and
    // the texel form are allowed for.
    if ((shape.bindFlags & D3D11_BIND_SHADER_RESOURCE) != 0) usage |= VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_UNIFORM_TEXEL_BUFFER_BIT;
    if ((shape.bindFlags & D3D11_BIND_UNORDERED_ACCESS) != 0) usage |= VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_STORAGE_TEXEL_BUFFER_BIT;
    if ((shape.miscFlags & D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS) != 0) usage |= VK_BUFFER_USAGE_INDIRECT_BUFFER_BIT;
    return usage;
}

VkImageUsageFlags imageUsageOf(const ResourceShape& shape, bool depth) {
    VkImageUsageFlags usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    if ((shape.bindFlags & D3D11_BIND_RENDER_TARGET) != 0) usage |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    // The depth argument adds the attachment usage whenever the chosen image format is a depth
    // format, even if the bind flag is absent.
    if ((shape.bindFlags & D3D11_BIND_DEPTH_STENCIL) != 0 || depth) usage |= VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT;
    if ((shape.bindFlags & D3D11_BIND_UNORDERED_ACCESS) != 0) usage |= VK_IMAGE_USAGE_STORAGE_BIT;
    return usage;
}

// On failure, handles already created stay in the resource and are not destroyed here; the
// resource's destructor takes care of them.
bool createImage(VulkanDevice& device, VulkanResourceBase& resource) {
    VulkanRuntime& runtime = device.runtime();
    const bool depth = (resource.bindFlags & D3D11_BIND_DEPTH_STENCIL) != 0;
    // The depth-stencil binding takes part in choosing the format, so the same DXGI format can
    // lead to a different image format with and without it. The aspects and usages below follow
    // from the result.
    resource.imageFormat = vulkanImageFormat(*resource.format, depth);
    resource.aspects = vulkanAspects(resource.imageFormat);
    resource.imageType = resource.dimension == D3D11_RESOURCE_DIMENSION_TEXTURE3D ? VK_IMAGE_TYPE_3D : VK_IMAGE_TYPE_2D;
    VkImageCreateInfo info = vulkanInfo<VkImageCreateInfo>(VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO);
    info.imageType = resource.imageType;
    info.format = resource.imageFormat;
    info.extent = {resource.width, resource.height, resource.depth};
    info.mipLevels = resource.mipLevels;
    info.arrayLayers = resource.arraySize;
    // Vulkan's sample count bits have the value of the count itself, such as 4 for
    // VK_SAMPLE_COUNT_4_BIT, so a cast is enough.
    info.samples = static_cast<VkSampleCountFlagBits>(resource.sampleCount);
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = imageUsageOf(resource, isDepthFormat(resource.imageFormat));
    // Storage access to multisampled images is an optional Vulkan feature, so the bit is dropped
    // rather than having the format query below depend on it.
    if (resource.sampleCount > 1) {
        info.usage &= ~VK_IMAGE_USAGE_STORAGE_BIT;
    }
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (!isDepthFormat(resource.imageFormat)) {
        // Allows views in a format other than the image's own, which typeless resources need.
        info.flags |= VK_IMAGE_CREATE_MUTABLE_FORMAT_BIT;
        if (resource.format->blockCompressed) {
            // Lets a block-compressed image be viewed in an uncompressed format, with one texel
            // for each block. Extended usage permits usages that only the view's format supports,
            // not the compressed format itself.
            info.flags |= VK_IMAGE_CREATE_BLOCK_TEXEL_VIEW_COMPATIBLE_BIT | VK_IMAGE_CREATE_EXTENDED_USAGE_BIT;
        } else {
            info.flags |= VK_IMAGE_CREATE_EXTENDED_USAGE_BIT;
        }
    }
    if ((resource.miscFlags & D3D11_RESOURCE_MISC_TEXTURECUBE) != 0) {
        info.flags |= VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT;
    }
    if (resource.imageType == VK_IMAGE_TYPE_3D && (resource.bindFlags & D3D11_BIND_RENDER_TARGET) != 0) {
        // Without this flag Vulkan does not allow the slices of a 3D image to be viewed as 2D
        // layers, which is how a render target view addresses them.
        info.flags |= VK_IMAGE_CREATE_2D_ARRAY_COMPATIBLE_BIT;
    }
    VkImageFormatProperties properties;
    // The undefined format is ruled out first, so it is never passed to the query. The query takes
    // no sample count; it returns a mask of supported counts, which is tested separately.
    if (resource.imageFormat == VK_FORMAT_UNDEFINED ||
        vkGetPhysicalDeviceImageFormatProperties(runtime.physical, info.format, info.imageType, info.tiling, info.usage, info.flags,
                                                 &properties) != VK_SUCCESS ||
        (properties.sampleCounts & info.samples) == 0) {
        vulkanLog("Vulkan device: DXGI format %d cannot be an image with bindings 0x%x and %u samples", static_cast<int>(resource.format->format),
                  resource.bindFlags, resource.sampleCount);
        return false;
    }
    if (vkCreateImage(runtime.device, &info, nullptr, &resource.image) != VK_SUCCESS) {
        return false;
    }
    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(runtime.device, resource.image, &requirements);
    int type = runtime.memoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (type < 0) {
        type = runtime.memoryType(requirements.memoryTypeBits, 0);
    }
    VkMemoryAllocateInfo allocation = vulkanInfo<VkMemoryAllocateInfo>(VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO);
    allocation.allocationSize = requirements.size;
    allocation.memoryTypeIndex = static_cast<std::uint32_t>(type);
    // A missing memory type ends the test before the cast index is used. The image made above
    // stays in the resource for its destructor.
    if (type < 0 || vkAllocateMemory(runtime.device, &allocation, nullptr, &resource.imageMemory) != VK_SUCCESS) {
        return false;
    }
    vkBindImageMemory(runtime.device, resource.image, resource.imageMemory, 0);

    VulkanQueue& queue = device.queue();
    // Held until lastUse is set. Otherwise another thread could submit between the recording and
    // the read of the serial, and lastUse would name a later batch than the one holding this work.
    std::lock_guard<std::recursive_mutex> guard(queue.lock());
    VkCommandBuffer commands = queue.commandsOutsideRendering();
    VkImageMemoryBarrier toGeneral = vulkanInfo<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
    toGeneral.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    // An undefined old layout tells Vulkan that there are no contents to keep, which is right for
    // a new image. The clear below names the general layout, so this transition has to be recorded
    // before it.
    toGeneral.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    toGeneral.newLayout = VK_IMAGE_LAYOUT_GENERAL;
    toGeneral.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    toGeneral.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    toGeneral.image = resource.image;
    toGeneral.subresourceRange = {resource.aspects, 0, VK_REMAINING_MIP_LEVELS, 0, VK_REMAINING_ARRAY_LAYERS};
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0, nullptr, 1,
                         &toGeneral);
    // Zeroed, as the null device's memory is, so that unwritten texels read alike.
    if (isDepthFormat(resource.imageFormat)) {
        const VkClearDepthStencilValue zero{0.0f, 0};
        vkCmdClearDepthStencilImage(commands, resource.image, VK_IMAGE_LAYOUT_GENERAL, &zero, 1, &toGeneral.subresourceRange);
    } else if (!resource.format->blockCompressed) {
        // Only uncompressed colour formats come here, because vkCmdClearColorImage does not accept
        // block-compressed images.
        const VkClearColorValue zero{};
        vkCmdClearColorImage(commands, resource.image, VK_IMAGE_LAYOUT_GENERAL, &zero, 1, &toGeneral.subresourceRange);
    }
    // Makes the clear visible to later work, including the initial data copy, which writes the
    // same texels and must land after it.
    queue.barrier();
    resource.lastUse = queue.recordingSerial();
    return true;
}

// Records the copy of data laid out as the shape says into the image.
void copyLayoutToImage(VulkanQueue& queue, VulkanResourceBase& resource, VkBuffer buffer, VkDeviceSize base) {
    // One region is built for each subresource, so that a single command copies them all.
    std::vector<VkBufferImageCopy> regions;
    const UINT blockSide = resource.format->blockCompressed ? 4 : 1;
    for (UINT i = 0; i < resource.subresourceCount(); ++i) {
        const SubresourceLayout& layout = resource.subresources[i];
        VkBufferImageCopy region{};
        region.bufferOffset = base + layout.offset;
        // Vulkan wants the row length in texels, not bytes. For a compressed format with 8 bytes a
        // block, a pitch of 512 is 64 blocks, times 4 gives 256 texels; for 4 bytes a texel, a
        // pitch of 1024 also gives 256. The row count is scaled in the same way, as it counts rows
        // of blocks for compressed formats.
        region.bufferRowLength = layout.rowPitch / resource.format->bytes * blockSide;
        region.bufferImageHeight = layout.rowCount * blockSide;
        region.imageSubresource = resource.layersOf(i, resource.aspects);
        region.imageExtent = resource.extentOf(i);
        regions.push_back(region);
    }
    vkCmdCopyBufferToImage(queue.commandsOutsideRendering(), buffer, resource.image, VK_IMAGE_LAYOUT_GENERAL, static_cast<std::uint32_t>(regions.size()),
                           regions.data());
    queue.barrier();
}

// Host-backed resources are written straight through their mapping. Others go through upload
// memory and a recorded copy, which takes effect when the batch runs. Without initial data the
// zeroed contents remain.
HRESULT fillInitialData(VulkanDevice& device, VulkanResourceBase& resource, const D3D11_SUBRESOURCE_DATA* initialData) {
    if (initialData == nullptr) {
        return S_OK;
    }
    if (resource.hostBacked()) {
        return copyInitialData(resource, initialData, resource.buffer.mapped);
    }
    VulkanQueue& queue = device.queue();
    // The upload space is stamped with the serial being recorded, so the copy has to go into that
    // same batch. If another thread could submit in between, the chunk might be rewound and
    // overwritten before the copy had read it.
    std::lock_guard<std::recursive_mutex> guard(queue.lock());
    VulkanUpload upload;
    if (!queue.upload(resource.byteSize, upload)) {
        return E_OUTOFMEMORY;
    }
    const HRESULT copied = copyInitialData(resource, initialData, upload.data);
    if (FAILED(copied)) {
        return copied;
    }
    // An image without a colour aspect holds depth or stencil, and a buffer copy region may name
    // only one aspect, so these texels take their own path, one subresource at a time.
    if (resource.isImage() && (resource.aspects & VK_IMAGE_ASPECT_COLOR_BIT) == 0) {
        for (UINT i = 0; i < resource.subresourceCount(); ++i) {
            const SubresourceLayout& layout = resource.subresources[i];
            const Region whole{0, 0, 0, layout.width, layout.height, layout.depth};
            // The source is the CPU pointer into the upload space, not its buffer handle, with the
            // pitches of the layout that copyInitialData() filled.
            if (!uploadDepthTexels(queue, resource, i, whole, upload.data + layout.offset, layout.rowPitch, layout.depthPitch)) {
                return E_OUTOFMEMORY;
            }
        }
        queue.barrier();
    } else if (resource.isImage()) {
        copyLayoutToImage(queue, resource, upload.buffer, upload.offset);
    } else {
        // For a buffer, width is its length in bytes. Only that much is copied, even when the
        // allocation is larger.
        VkBufferCopy region{upload.offset, 0, resource.width};
        vkCmdCopyBuffer(queue.commandsOutsideRendering(), upload.buffer, resource.buffer.buffer, 1, &region);
        queue.barrier();
    }
    resource.lastUse = queue.recordingSerial();
    return S_OK;
}

HRESULT createStorage(VulkanDevice& device, VulkanResourceBase& resource) {
    // Has to come first: the sizes below, the copy regions and the extents are all read from the
    // layouts it fills in.
    if (!layOutSubresources(resource)) {
        return E_OUTOFMEMORY;
    }
    if (resource.isBuffer() || resource.usage == D3D11_USAGE_STAGING) {
        resource.bufferUsage = bufferUsageOf(resource);
        // The depth scratch areas follow the resource's own data in one allocation, starting at
        // byteSize, so offsets into the data stay the same with or without them.
        const VkDeviceSize size = resource.byteSize + layOutDepthScratch(resource, resource.byteSize);
        VulkanQueue& queue = device.queue();
        if (!queue.allocate(size, resource.bufferUsage, resource.hostBacked(), resource.buffer)) {
            return E_OUTOFMEMORY;
        }
        // Zeroed, as the null device's memory is.
        if (resource.buffer.mapped != nullptr) {
            // Clears the whole allocation, scratch areas included. No device work uses the new
            // buffer yet, so neither a lock nor a barrier is needed.
            std::memset(resource.buffer.mapped, 0, static_cast<std::size_t>(size));
        } else {
            std::lock_guard<std::recursive_mutex> guard(queue.lock());
            vkCmdFillBuffer(queue.commandsOutsideRendering(), resource.buffer.buffer, 0, VK_WHOLE_SIZE, 0);
            // Initial data is copied over the same bytes next, and without a barrier the fill
            // could land after it and wipe it out.
            queue.barrier();
            resource.lastUse = queue.recordingSerial();
        }
        return S_OK;
    }
    if (resource.usage == D3D11_USAGE_DYNAMIC) {
        // Gives each subresource of a dynamic image its own slot for the memory handed out while
        // it is mapped. All slots start empty, which the destructor relies on when it looks for
        // maps left open.
        resource.mapUploads.assign(resource.subresourceCount(), VulkanUpload{});
        resource.mapMemory.assign(resource.subresourceCount(), VulkanAllocation{});
    }
    return createImage(device, resource) ? S_OK : E_INVALIDARG;
}

// Common path of the three Create methods, which differ in the object type and in the two
// callables. validate gets a changeable copy, so it can resolve fields of the description without
// touching the caller's, and describe then reads the resolved values.
template <class Object, class Interface, class Desc, class Validate, class Describe>
HRESULT createResource(VulkanDevice* device, const Desc* desc, const D3D11_SUBRESOURCE_DATA* initialData, Interface** out, Validate validate,
                       Describe describe) {
    // Cleared before any check, so the caller sees null after every failure; the pointer is set
    // only at the very end.
    if (out != nullptr) {
        *out = nullptr;
    }
    if (desc == nullptr) {
        return E_INVALIDARG;
    }
    Desc resolved = *desc;
    HRESULT hr = validate(resolved);
    if (FAILED(hr)) {
        return hr;
    }
    // As in Direct3D, a null output pointer asks only whether the description is valid, and
    // S_FALSE says that it is. Nothing has been created by then.
    if (out == nullptr) {
        return S_FALSE;
    }
    auto* object = new (std::nothrow) Object(device, resolved);
    if (object == nullptr) {
        return E_OUTOFMEMORY;
    }
    describe(*object, resolved);
    hr = createStorage(*device, *object);
    if (SUCCEEDED(hr)) {
        hr = fillInitialData(*device, *object, initialData);
    }
    if (FAILED(hr)) {
        // Dropping the reference runs the destructor, which copes with a half-built object because
        // handles never created are still null.
        object->Release();
        return hr;
    }
    *out = object;
    return S_OK;
}

}  // namespace

// Recorded or submitted batches may still use the handles, so they are copied out and destroyed
// later by the queue. The lambda must not capture this, as the object is gone by the time it may
// run.
VulkanResourceBase::~VulkanResourceBase() {
    VulkanQueue& queue = device->queue();
    VkDevice handle = queue.device();
    VkImage ownImage = image;
    VkDeviceMemory ownMemory = imageMemory;
    VulkanAllocation ownBuffer = buffer;
    VulkanQueue* owner = &queue;
    // Maps never unmapped give their memory back with the resource.
    for (VulkanAllocation& held : mapMemory) {
        if (held.buffer != VK_NULL_HANDLE) {
            // reuse() compares usages exactly, so the flag given here has to be the one that
            // dynamic maps ask for.
            queue.retire(held, VK_BUFFER_USAGE_TRANSFER_SRC_BIT);
        }
    }
    // The raw queue pointer stays valid, since the queue runs its remaining releases in its own
    // destructor. The lambda is mutable because free() clears the allocation passed to it.
    queue.deferRelease([handle, ownImage, ownMemory, ownBuffer, owner]() mutable {
        if (ownImage != VK_NULL_HANDLE) {
            vkDestroyImage(handle, ownImage, nullptr);
        }
        if (ownMemory != VK_NULL_HANDLE) {
            vkFreeMemory(handle, ownMemory, nullptr);
        }
        // For images the buffer copy is empty, and free() skips null handles.
        owner->free(ownBuffer);
    });
}

// Direct3D numbers subresources mip by mip within each array slice. With 4 mip levels, subresource
// 6 is mip 6 % 4 = 2 of slice 6 / 4 = 1.
VkImageSubresourceLayers VulkanResourceBase::layersOf(UINT subresource, VkImageAspectFlags aspect) const {
    const UINT mip = subresource % mipLevels;
    const UINT slice = subresource / mipLevels;
    return {aspect, mip, slice, 1};
}

VkExtent3D VulkanResourceBase::extentOf(UINT subresource) const {
    const SubresourceLayout& layout = subresources[subresource];
    return {layout.width, layout.height, layout.depth};
}

// The dynamic cast gives null for a resource that is not one of this device's types, so callers
// must test the result even for a non-null argument.
VulkanResourceBase* vulkanResource(ID3D11Resource* resource) {
    return resource == nullptr ? nullptr : dynamic_cast<VulkanResourceBase*>(resource);
}

HRESULT VulkanDevice::CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Buffer** buffer) {
    return createResource<VulkanBuffer>(
        this, desc, initialData, buffer,
        [initialData](D3D11_BUFFER_DESC& d) {
            const HRESULT valid = validateBufferDesc(d, initialData);
            // A validation failure is passed on unchanged. Only a valid description that exceeds
            // kMaxResourceBytes turns into E_OUTOFMEMORY, so a bad description is never reported
            // as a lack of memory.
            return FAILED(valid) || d.ByteWidth <= kMaxResourceBytes ? valid : E_OUTOFMEMORY;
        },
        [](ResourceShape& shape, const D3D11_BUFFER_DESC& d) { describeBuffer(shape, d); });
}

HRESULT VulkanDevice::CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture2D** texture) {
    // Capturing by reference is enough, because createResource() calls the validator before it
    // returns and does not keep it.
    return createResource<VulkanTexture2D>(
        this, desc, initialData, texture, [&](D3D11_TEXTURE2D_DESC& d) { return validateTexture2DDesc(d, initialData, limits()); },
        [](ResourceShape& shape, const D3D11_TEXTURE2D_DESC& d) { describeTexture2D(shape, d); });
}

HRESULT VulkanDevice::CreateTexture3D(const D3D11_TEXTURE3D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initialData, ID3D11Texture3D** texture) {
    return createResource<VulkanTexture3D>(
        this, desc, initialData, texture, [&](D3D11_TEXTURE3D_DESC& d) { return validateTexture3DDesc(d, initialData, limits()); },
        [](ResourceShape& shape, const D3D11_TEXTURE3D_DESC& d) { describeTexture3D(shape, d); });
}

}  // namespace Platform::D3D11
