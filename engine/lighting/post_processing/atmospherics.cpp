// Atmospherics' tables, compute stages and final pass.
#include "engine/lighting/post_processing/atmospherics.h"

#include <new>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Fills lookup tables for atmospheric scattering with compute stages, then draws the atmosphere
// with one full-screen triangle that reads those tables, the colour and the depth. A changed
// material leads render through updateMaterials to bindParameters, which rebuilds the triangle,
// the effect's own material and the tables. renderAtmosphere recomputes the tables when they are
// marked dirty or a scattering setting differs from the snapshot, and then draws. The stages and
// the final draw write their parameters into the same material, so each of them binds what it
// needs just before it runs.
ZIZUZ_DEFINE_CLASS(PAtmosphericsBase, PClassDescriptorAbstract, PPostEffectBase, "PAtmosphericsBase")
ZIZUZ_DEFINE_CLASS(PAtmosphericsD3D11, PClassDescriptorAbstract, PAtmosphericsBase, "PAtmosphericsD3D11")
ZIZUZ_DEFINE_CLASS(PAtmospherics, PClassDescriptorConcrete, PAtmosphericsD3D11, "PAtmospherics")

void PAtmosphericsBase::describeClass(PClassDescriptor* descriptor) {
    // Only the settings are registered here; the table sizes, the iteration count and the snapshot
    // are not.
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_radius, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_atmosphereStart, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_asymmetry, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_betaR, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_betaM, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_invHR, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_invHM, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_sunIntensity, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_sunDir, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_fogParameters, 0);
    ZIZUZ_DATA_MEMBER(PAtmosphericsBase, m_renderDebugTextures, 0);
}
void PAtmosphericsD3D11::describeClass(PClassDescriptor*) {}
void PAtmospherics::describeClass(PClassDescriptor*) {}

namespace {

using Base = PAtmosphericsBase;

// bindParameters stores the parameter found for name i at index i, and the stages look it up by
// enumerator, so the names must keep the order of the texture parameter enumerators.
const char* const kTextureNames[Base::kTextureParameterCount] = {
    "ColorBuffer",     "DepthBuffer",       "RWTransmittanceBuffer", "RWIrradianceBuffer", "RWInscatterBuffer",
    "TransmittanceBuffer", "IrradianceBuffer", "InscatterBuffer",     "DeltaIrradiance",    "RWDeltaIrradiance",
    "DeltaRadiance",   "RWDeltaRadiance",   "DeltaSR",               "RWDeltaSR",          "DeltaSM",
    "RWDeltaSM",       "IrradianceCopy",    "RWIrradianceCopy",      "InscatterCopy",      "RWInscatterCopy"};
// The order is shared with the constant enumerators and with the value rows in
// setScatteringParameters. FirstOrder stands last because that method's loop stops before it.
const char* const kConstantNames[Base::kConstantParameterCount] = {
    "InnerRadius", "InnerRadiusSq", "OuterRadius", "OuterRadiusSq", "Asymmetry",   "BetaR",      "BetaM",     "Resolutions",
    "InverseHR",   "InverseHM",     "SunIntensity", "SunDir",       "FogParams",   "NumSamples", "FirstOrder"};

// Type codes that a parameter definition must carry before a sampler or a texture record is
// written to it.
constexpr std::uint32_t kReadTexture3D = 0x43;
constexpr std::uint32_t kSamplerType = 0x47;
constexpr std::uint32_t kReadWriteTexture2D = 0x4d;
constexpr std::uint32_t kReadWriteTexture3D = 0x4e;
// Feature level 11.0 and the format capability of volume textures.
constexpr std::uint32_t kFeatureLevel11 = 0xB000;
constexpr std::uint32_t kVolumeCapability = 0x10;

// Tells which tables are 3D textures. createTables picks the class by this answer and writeTable
// casts by it, so a new volume table has to be listed here or it would be cast to the wrong type.
bool isVolumeTable(std::uint32_t table) {
    return table == Base::kInscatter || table == Base::kDeltaRadiance || table == Base::kDeltaRayleigh ||
           table == Base::kDeltaMie || table == Base::kInscatterCopy;
}

// A binding of a stage: the parameter, read-write or read, and the table.
struct PStageBinding {
    // Index into m_textureParameters, whereas m_table is an index into m_tables.
    std::uint32_t m_parameter;
    bool m_readWrite;
    std::uint32_t m_table;
};

// One row of kStages: the technique to run, the table that sets the dispatch size, and the tables
// to bind first.
struct PStageDescription {
    const char* m_technique;
    // The table whose size, a quarter per axis, gives the groups.
    std::uint32_t m_sizeTable;
    // Room for four bindings. Unused entries are zero-initialised and would read as a binding of
    // parameter 0, so m_bindingCount must match the entries given.
    PStageBinding m_bindings[4];
    std::uint32_t m_bindingCount;
};

// runStage indexes this array with the stage, so the rows must keep the order of the PStage
// enumerators. The two AddTo stages read the copy of a table and write the table itself, which is
// why a Copy stage is paired with each.
const PStageDescription kStages[PAtmospherics::kStageCount] = {
    {"ResetTextures",
     Base::kInscatter,
     {{Base::kRWIrradianceCopy, true, Base::kIrradianceCopy},
      {Base::kRWInscatterCopy, true, Base::kInscatterCopy},
      {Base::kRWIrradianceBuffer, true, Base::kIrradiance},
      {Base::kRWInscatterBuffer, true, Base::kInscatter}},
     4},
    {"PrecomputeTransmittance", Base::kTransmittance, {{Base::kRWTransmittanceBuffer, true, Base::kTransmittance}}, 1},
    {"PrecomputeSingleIrradiance",
     Base::kDeltaIrradiance,
     {{Base::kRWDeltaIrradiance, true, Base::kDeltaIrradiance}, {Base::kTransmittanceBuffer, false, Base::kTransmittance}},
     2},
    {"PrecomputeSingleScattering",
     Base::kDeltaRayleigh,
     {{Base::kRWDeltaSR, true, Base::kDeltaRayleigh},
      {Base::kRWDeltaSM, true, Base::kDeltaMie},
      {Base::kTransmittanceBuffer, false, Base::kTransmittance}},
     3},
    {"InitialiseInscattering",
     Base::kInscatter,
     {{Base::kRWInscatterBuffer, true, Base::kInscatter},
      {Base::kDeltaSR, false, Base::kDeltaRayleigh},
      {Base::kDeltaSM, false, Base::kDeltaMie}},
     3},
    {"PrecomputeRadiance",
     Base::kDeltaRadiance,
     {{Base::kRWDeltaRadiance, true, Base::kDeltaRadiance},
      {Base::kTransmittanceBuffer, false, Base::kTransmittance},
      {Base::kDeltaIrradianceParameter, false, Base::kDeltaIrradiance},
      {Base::kDeltaSR, false, Base::kDeltaRayleigh}},
     4},
    {"PrecomputeMultipleIrradiance",
     Base::kDeltaIrradiance,
     {{Base::kRWDeltaIrradiance, true, Base::kDeltaIrradiance},
      {Base::kDeltaSR, false, Base::kDeltaRayleigh},
      {Base::kDeltaSM, false, Base::kDeltaMie}},
     3},
    {"PrecomputeMultipleScattering",
     Base::kInscatter,
     {{Base::kRWInscatterBuffer, true, Base::kInscatter},
      {Base::kTransmittanceBuffer, false, Base::kTransmittance},
      {Base::kDeltaRadianceParameter, false, Base::kDeltaRadiance}},
     3},
    {"CopyIrradiance",
     Base::kIrradianceCopy,
     {{Base::kRWIrradianceCopy, true, Base::kIrradianceCopy}, {Base::kIrradianceBuffer, false, Base::kIrradiance}},
     2},
    {"CopyInscatter",
     Base::kInscatterCopy,
     {{Base::kRWInscatterCopy, true, Base::kInscatterCopy}, {Base::kInscatterBuffer, false, Base::kInscatter}},
     2},
    {"AddToIrradiance",
     Base::kIrradiance,
     {{Base::kRWIrradianceBuffer, true, Base::kIrradiance},
      {Base::kIrradianceCopyParameter, false, Base::kIrradianceCopy},
      {Base::kDeltaIrradianceParameter, false, Base::kDeltaIrradiance}},
     3},
    {"AddToInscatter",
     Base::kInscatter,
     {{Base::kRWInscatterBuffer, true, Base::kInscatter},
      {Base::kInscatterCopyParameter, false, Base::kInscatterCopy},
      {Base::kDeltaSR, false, Base::kDeltaRayleigh}},
     3},
};

// Writes a texture and its sampler as one capture record. The record type has to fit the expected
// type code, since the record is passed on as raw bytes with its size.
template <class Record>
PResult writeRecord(PMaterial* material, const PShaderParameterDefinition* parameter, std::uint32_t type, PSamplerState* sampler,
                    decltype(Record::m_texture) texture) {
    // An effect need not declare every parameter: one that was not found is skipped and counts as
    // success.
    if (parameter == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (parameter->m_parameterType != type) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    Record record;
    record.m_samplerState = sampler;
    record.m_texture = texture;
    return setParameterValue(material, parameter, &record, sizeof record);
}

// A table into a parameter by its kind: 2D or volume, read or read-write.
PResult writeTable(PMaterial* material, const PShaderParameterDefinition* parameter, std::uint32_t table,
                   PTextureCommonBase* texture, bool readWrite, PSamplerState* sampler) {
    // The casts are unchecked and rely on createTables having used the same test. A table that was
    // not created is null and stays null through the cast.
    if (isVolumeTable(table)) {
        auto* volume = static_cast<PTexture3D*>(texture);
        return readWrite ? writeRecord<PShaderParameterCaptureBufferRWTexture3D>(material, parameter, kReadWriteTexture3D, sampler, volume)
                         : writeRecord<PShaderParameterCaptureBufferTexture3D>(material, parameter, kReadTexture3D, sampler, volume);
    }
    auto* flat = static_cast<PTexture2D*>(texture);
    if (readWrite) {
        return writeRecord<PShaderParameterCaptureBufferRWTexture2D>(material, parameter, kReadWriteTexture2D, sampler, flat);
    }
    return setTextureParameter(material, parameter, flat, sampler);
}

// An unknown format counts as no support. Both the compute switch in initialize and the creation
// of volume tables depend on this answer.
bool volumesSupported() {
    const PTextureFormatBase* format = findTextureFormat("RGBA32F");
    return format != nullptr && (format->m_flags & kVolumeCapability) != 0;
}

}  // namespace

PAtmospherics::PAtmospherics() {
    m_classDescriptor = getStaticClassDescriptor();
}

// releaseMesh and releaseTableMemory look their objects up in the post-processing cluster and
// release only device memory, so the objects themselves remain the cluster's.
PAtmospherics::~PAtmospherics() {
    releaseMesh();
    releaseTableMemory();
    releaseOwnMaterial(getPostProcessingCluster(), &m_ownMaterial);
}

// Frees the triangle's device memory and forgets the instance. Calling it again does nothing,
// because the pointer is cleared whether or not the cluster still knew the object.
void PAtmospherics::releaseMesh() {
    if (m_meshInstance == nullptr) {
        return;
    }
    PCluster* cluster = getPostProcessingCluster();
    // The pointer may outlive its object, so the cluster is asked first. The instance is
    // dereferenced only after a list of the right class has been found, which makes the order of
    // the conditions below matter.
    const PInstanceList* list = cluster->findInstanceList(static_cast<PBase*>(m_meshInstance));
    if (list != nullptr && list->m_class == PMeshInstance::getStaticClassDescriptor() && m_meshInstance->m_mesh != nullptr) {
        PDeviceContextLockGuard lock;
        releaseFullScreenTriangle(*m_meshInstance->m_mesh);
    }
    m_meshInstance = nullptr;
}

// Frees the device memory of the tables and clears their pointers, so that bindParameters starts
// from empty entries and a table that is not created again stays null.
void PAtmospherics::releaseTableMemory() {
    PCluster* cluster = getPostProcessingCluster();
    PDeviceContextLockGuard lock;
    // A reference to the pointer, so that clearing it below changes the member array and not a
    // copy.
    for (PTextureCommonBase*& table : m_tables) {
        if (table == nullptr) {
            continue;
        }
        // Objects stay in the cluster; a cluster already released took them.
        const PInstanceList* list = cluster->findInstanceList(static_cast<PBase*>(table));
        if (list != nullptr) {
            // The cast follows the class recorded in the cluster's list instead of the table
            // index.
            if (list->m_class == PTexture2D::getStaticClassDescriptor()) {
                auto* flat = static_cast<PTexture2D*>(table);
                if (flat->isCreated()) {
                    flat->releaseResources();
                }
            } else if (list->m_class == PTexture3D::getStaticClassDescriptor()) {
                auto* volume = static_cast<PTexture3D*>(table);
                if (volume->isCreated()) {
                    volume->releaseResources();
                }
            }
        }
        table = nullptr;
    }
}

PResult PAtmospherics::initialize(std::uint32_t width, std::uint32_t height) {
    {
        // The lock covers just the device query and is given up before the base class initializes.
        PDeviceContextLockGuard lock;
        // Both conditions are needed, as the stages write 2D and volume tables. When the flag is
        // false, runStage and precomputeTables return success without dispatching, and the final
        // draw still takes place.
        m_computeSupported = static_cast<std::uint32_t>(getRenderInterfaceLocked().m_featureLevel) >= kFeatureLevel11 &&
                             volumesSupported();
    }
    return PPostEffectBase::initialize(width, height);
}

// Binds the effect's parameters before the base class updates. A failed bind returns at once and
// leaves the base update out; without an effect only the base update runs.
PResult PAtmospherics::updateMaterials() {
    if (PEffectVariant* effect = getEffect()) {
        PResult result = bindParameters(getPostProcessingCluster(), effect);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

// Makes a mesh with the triangle's buffers and a mesh instance that refers to it. On failure it
// returns null, after undoing the parts that were already made.
PMeshInstance* PAtmospherics::createFullScreenMesh(PCluster* cluster) {
    PClassDescriptor* meshClass = PGeometry::PMesh::getStaticClassDescriptor();
    void* meshBase = cluster != nullptr ? cluster->create(1, meshClass, 0) : nullptr;
    if (meshBase == nullptr) {
        return nullptr;
    }
    auto* mesh = static_cast<PGeometry::PMesh*>(meshClass->objectStart(meshBase));
    {
        PDeviceContextLockGuard lock;
        if (buildFullScreenTriangle(*mesh) != ZE_RESULT_NO_ERROR) {
            // The buffers go before the object, because releasing them needs the mesh.
            releaseFullScreenTriangle(*mesh);
            (void)cluster->deleteObject(meshBase);
            return nullptr;
        }
    }
    PClassDescriptor* instanceClass = PMeshInstance::getStaticClassDescriptor();
    // The instance's memory is allocated unconstructed and filled with placement new below, since
    // its constructor takes the mesh as an argument.
    PInstanceList* list = cluster->allocateInstances(1, instanceClass, 0);
    if (list == nullptr) {
        PDeviceContextLockGuard lock;
        releaseFullScreenTriangle(*mesh);
        (void)cluster->deleteObject(meshBase);
        return nullptr;
    }
    auto* instance = ::new (instanceClass->objectStart(list->m_firstInstance)) PMeshInstance(mesh);
    instance->m_renderPassAttr = 0xFFFFFFFFu;
    return instance;
}

// Rebuilds everything that depends on the effect: triangle, material, parameter lookups, material
// set, samplers and tables. An error can leave some of these missing, and renderAtmosphere
// therefore checks the material, the instance and its set before drawing.
PResult PAtmospherics::bindParameters(PCluster* cluster, PEffectVariant* effect) {
    // The triangle, material and tables of an earlier material: their
    // objects stay in the cluster, their device memory goes now.
    releaseMesh();
    releaseTableMemory();
    PMeshInstance* instance = createFullScreenMesh(cluster);
    if (instance == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    m_meshInstance = instance;
    releaseOwnMaterial(cluster, &m_ownMaterial);
    m_ownMaterial = effect->createMaterial(cluster);
    if (m_ownMaterial == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Lookups are repeated for each effect, because the definitions belong to the effect passed
    // in. A missing name leaves a null entry.
    for (std::uint32_t index = 0; index < kConstantParameterCount; ++index) {
        m_constantParameters[index] = findMaterialParameter(effect, kConstantNames[index]);
    }
    for (std::uint32_t index = 0; index < kTextureParameterCount; ++index) {
        m_textureParameters[index] = findMaterialParameter(effect, kTextureNames[index]);
    }
    // The draw takes its material from a material set, so one is made with m_ownMaterial as its
    // single element. It is attached to the instance only once its array has been filled.
    PClassDescriptor* setClass = PGeometry::PMaterialSet::getStaticClassDescriptor();
    void* setBase = cluster->create(1, setClass, 0);
    if (setBase == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    auto* set = static_cast<PGeometry::PMaterialSet*>(setClass->objectStart(setBase));
    PMaterial* element = m_ownMaterial;
    if (PEngineArrayStorage::adoptSharray(&set->m_materials, &element, 1, false) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_meshInstance->m_materialSet = set;
    // The first letter picks the sampler state: 'P' for point, otherwise linear. A sampler the
    // effect lacks, or one declared with another type, is passed over.
    for (const char* name : {"PointClampSampler", "LinearClampSampler"}) {
        const PShaderParameterDefinition* parameter = findMaterialParameter(effect, name);
        if (parameter != nullptr && parameter->m_parameterType == kSamplerType) {
            PResult result = setSamplerParameter(m_ownMaterial, parameter,
                                                 name[0] == 'P' ? getPointClampSampler() : getLinearClampSampler());
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    (void)createTables(cluster);
    // The result of createTables does not count here, so the bind also succeeds where volume
    // textures are unsupported and their entries stay null.
    return ZE_RESULT_NO_ERROR;
}

// Creates a texture for each table and stops at the first failure, leaving the later entries null.
// It overwrites the entries without releasing them, so releaseTableMemory must have run before.
PResult PAtmospherics::createTables(PCluster* cluster) {
    if (cluster == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PTextureFormatBase* format = findTextureFormat("RGBA32F");
    const bool volumes = volumesSupported();
    // Width, height and depth by table index, so the rows must keep the order of the table
    // enumerators. The rows for 2D tables carry a depth of 1, which is not passed to their
    // setDimensions.
    const std::uint32_t sizes[kTableCount][3] = {
        {m_transmittanceWidth, m_transmittanceHeight, 1}, {m_irradianceWidth, m_irradianceHeight, 1},
        {m_inscatterWidth, m_inscatterHeight, m_inscatterDepth}, {m_irradianceWidth, m_irradianceHeight, 1},
        {m_inscatterWidth, m_inscatterHeight, m_inscatterDepth}, {m_inscatterWidth, m_inscatterHeight, m_inscatterDepth},
        {m_inscatterWidth, m_inscatterHeight, m_inscatterDepth}, {m_irradianceWidth, m_irradianceHeight, 1},
        {m_inscatterWidth, m_inscatterHeight, m_inscatterDepth}};
    PResult last = ZE_RESULT_NO_ERROR;
    for (std::uint32_t table = 0; table < kTableCount; ++table) {
        const bool volume = isVolumeTable(table);
        if (volume && !volumes) {
            continue;
        }
        PClassDescriptor* textureClass =
            volume ? PTexture3D::getStaticClassDescriptor() : PTexture2D::getStaticClassDescriptor();
        void* base = cluster->create(1, textureClass, 0);
        if (base == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Taken anew for each table and held until the end of the iteration, covering the creation
        // of the device resources.
        PDeviceContextLockGuard lock;
        PResult result = ZE_RESULT_NO_ERROR;
        if (volume) {
            auto* texture = static_cast<PTexture3D*>(textureClass->objectStart(base));
            // Stored before the resources are created, so that releaseTableMemory still finds the
            // object if creation fails.
            m_tables[table] = texture;
            (void)texture->setDimensions(sizes[table][0], sizes[table][1], sizes[table][2], format, 0);
            // Must be set before createResources: a D3D11 texture gets its bind flags at creation,
            // and the stages write to these tables through unordered access.
            texture->m_textureFlags |= PTextureCommonBase::kFlagUnorderedAccess;
            result = texture->isCreated() ? ZE_RESULT_NO_ERROR : texture->createResources();
            last = result;
        } else {
            auto* texture = static_cast<PTexture2D*>(textureClass->objectStart(base));
            m_tables[table] = texture;
            (void)texture->setDimensions(sizes[table][0], sizes[table][1], format, 0);
            texture->m_textureFlags |= PTextureCommonBase::kFlagUnorderedAccess;
            result = texture->isCreated() ? ZE_RESULT_NO_ERROR : texture->createResources();
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return last;
}

// Writes every constant except FirstOrder into the own material. Derived values are worked out
// here each time, so a changed setting takes effect at the next call.
PResult PAtmospherics::setScatteringParameters() {
    // m_radius is the outer radius, and the start is a fraction taken off it: a radius of 100 with
    // a start of 0.25 gives an inner radius of 75.
    const float inner = m_radius * (1.0f - m_atmosphereStart);
    const float fogStart = m_fogParameters.getX();
    const float fogEnd = m_fogParameters.getY();
    // Start, end, length and inverse length: 10 and 50 give {10, 50, 40, 0.025}. The two settings
    // must differ, because the last value divides by their difference.
    const float fog[4] = {fogStart, fogEnd, fogEnd - fogStart, 1.0f / (fogEnd - fogStart)};
    // Each row is four floats wide and shorter ones are filled with zeros; the byte count at the
    // same index tells how much of the row is written.
    const float values[][4] = {{inner},
                               {inner * inner},
                               {m_radius},
                               {m_radius * m_radius},
                               {m_asymmetry},
                               {m_betaR.getX(), m_betaR.getY(), m_betaR.getZ(), 0.0f},
                               {m_betaM.getX(), m_betaM.getY(), m_betaM.getZ(), 0.0f},
                               {m_resolutions[0], m_resolutions[1], m_resolutions[2], m_resolutions[3]},
                               {m_invHR},
                               {m_invHM},
                               {m_sunIntensity},
                               {m_sunDir.getX(), m_sunDir.getY(), m_sunDir.getZ(), 0.0f},
                               {fog[0], fog[1], fog[2], fog[3]},
                               {m_sampleCount}};
    // Sizes of the values: a float, or a vector of four (the Vector3's
    // fourth carries no setting).
    const std::uint32_t bytes[] = {4, 4, 4, 4, 4, 16, 16, 16, 4, 4, 4, 16, 16, 4};
    // Runs over indices 0 to 13. FirstOrder is left to precomputeTables, which sets it for each
    // iteration.
    for (std::uint32_t index = 0; index < kFirstOrder; ++index) {
        PResult result = setParameterValue(m_ownMaterial, m_constantParameters[index], values[index], bytes[index]);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Runs one row of kStages: writes the constants, binds the row's tables, works out the group
// counts and dispatches. Without compute support it reports success and does nothing.
PResult PAtmospherics::runStage(PRenderer& renderer, PStage stage) {
    if (!m_computeSupported) {
        return ZE_RESULT_NO_ERROR;
    }
    PResult result = setScatteringParameters();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    const PStageDescription& description = kStages[stage];
    for (std::uint32_t index = 0; index < description.m_bindingCount; ++index) {
        const PStageBinding& binding = description.m_bindings[index];
        // The stages bind read-only tables with the point sampler; renderAtmosphere binds its
        // tables again with the linear one.
        if ((result = writeTable(m_ownMaterial, m_textureParameters[binding.m_parameter], binding.m_table, m_tables[binding.m_table],
                                 binding.m_readWrite, getPointClampSampler())) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
    switch (description.m_sizeTable) {
        case kTransmittance:
            x = m_transmittanceWidth;
            y = m_transmittanceHeight;
            z = 1;
            break;
        case kIrradiance:
        case kDeltaIrradiance:
        case kIrradianceCopy:
            x = m_irradianceWidth;
            y = m_irradianceHeight;
            z = 1;
            break;
        // The remaining size tables are the volumes, which share the inscatter dimensions.
        default:
            x = m_inscatterWidth;
            y = m_inscatterHeight;
            z = m_inscatterDepth;
            break;
    }
    // Groups of four texels per axis; the reset takes one texel per group.
    if (stage != kResetTextures) {
        // A 64-texel axis gives 16 groups. The shift drops a remainder, so an axis is covered in
        // full only if its size is a multiple of four.
        x >>= 2;
        y >>= 2;
        // A depth of 1 is kept, because 1 >> 2 is 0 and a dispatch with zero groups runs nothing.
        z = z == 1 ? 1 : z >> 2;
    }
    // The technique is handed over through the renderer's current pass, which every stage and the
    // final draw overwrite, so it is set right before the dispatch.
    renderer.m_sceneRenderPass = findTechnique(description.m_technique);
    return renderer.dispatchCompute(m_ownMaterial->m_effectVariant, m_ownMaterial->m_parameterBuffer, x, y, z);
}

PResult PAtmospherics::resetTables(PRenderer& renderer) {
    return runStage(renderer, kResetTextures);
}

// Fills the tables in dependency order: transmittance, single scattering, then the repeated
// orders. Results of single stages are dropped, so a stage that fails does not stop the later
// ones.
PResult PAtmospherics::precomputeTables(PRenderer& renderer) {
    if (!m_computeSupported) {
        return ZE_RESULT_NO_ERROR;
    }
    PResult result = setScatteringParameters();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Records the settings these tables are made from. The order must match the array in
    // scatteringChanged, which compares the two index by index.
    const float snapshot[11] = {m_radius,         m_atmosphereStart, m_asymmetry,      m_betaR.getX(),
                                m_betaR.getY(),   m_betaR.getZ(),    m_betaM.getX(),   m_betaM.getY(),
                                m_betaM.getZ(),   m_invHR,           m_invHM};
    for (std::uint32_t index = 0; index < 11; ++index) {
        m_snapshot[index] = snapshot[index];
    }
    if (setScatteringParameters() == ZE_RESULT_NO_ERROR) {
        const PResult transmittance =
            writeTable(m_ownMaterial, m_textureParameters[kRWTransmittanceBuffer], kTransmittance, m_tables[kTransmittance], true,
                       getPointClampSampler());
        if (transmittance == ZE_RESULT_NO_ERROR) {
            (void)runStage(renderer, kPrecomputeTransmittance);
        }
    }
    // The first two stages read the transmittance table, and the third reads the Rayleigh and Mie
    // tables that the second has just written.
    for (PStage stage : {kPrecomputeSingleIrradiance, kPrecomputeSingleScattering, kInitialiseInscattering}) {
        (void)runStage(renderer, stage);
    }
    // With three iterations FirstOrder is 1, 0, 0. A count of zero or less leaves the tables with
    // single scattering alone.
    for (std::int32_t iteration = 0; iteration < m_scatteringIterations; ++iteration) {
        const float firstOrder = iteration == 0 ? 1.0f : 0.0f;
        if ((result = setParameterValue(m_ownMaterial, m_constantParameters[kFirstOrder], &firstOrder, sizeof firstOrder)) !=
            ZE_RESULT_NO_ERROR) {
            return result;
        }
        // The order matters. The radiance stage reads the delta irradiance of the previous step
        // before the next stage overwrites it, multiple scattering reads the new radiance, and
        // both copies are taken before the add stages read them.
        for (PStage stage : {kPrecomputeRadiance, kPrecomputeMultipleIrradiance, kPrecomputeMultipleScattering, kCopyIrradiance,
                             kCopyInscatter, kAddToIrradiance, kAddToInscatter}) {
            (void)runStage(renderer, stage);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Compares the settings with the snapshot from the last precompute. Sun direction, sun intensity
// and fog are not among them, so they can change every frame without new tables.
bool PAtmospherics::scatteringChanged() const {
    const float current[11] = {m_radius,       m_atmosphereStart, m_asymmetry,    m_betaR.getX(), m_betaR.getY(), m_betaR.getZ(),
                               m_betaM.getX(), m_betaM.getY(),    m_betaM.getZ(), m_invHR,        m_invHM};
    for (std::uint32_t index = 0; index < 11; ++index) {
        // The asymmetry is written every frame and never precomputes.
        if (index == 2) {
            continue;
        }
        // The comparison is exact, so even the smallest change counts, and so does a NaN, which
        // equals nothing.
        if (!(current[index] == m_snapshot[index])) {
            return true;
        }
    }
    return false;
}

// Checks the inputs, brings the material up to date if it changed, and hands over to
// renderAtmosphere. Both colour and depth must have a texture.
PResult PAtmospherics::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    if (PResult result = initializeFromColour(inputs); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PTexture2D* colour = getTargetTexture(inputs.m_colour);
    PTexture2D* depth = getTargetTexture(inputs.m_depth);
    if (colour == nullptr || depth == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (m_effectMaterial != m_materialState.m_material || materialChanged()) {
        (void)updateMaterials();
    }
    // The result of updateMaterials is not looked at above; this test and the ones in
    // renderAtmosphere catch an effect or parts that are missing.
    if (getEffect() == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    return renderAtmosphere(renderer, output, colour, depth);
}

PResult PAtmospherics::renderAtmosphere(PRenderer& renderer, PRenderTarget* output, PTexture2D* colour, PTexture2D* depth) {
    // A material whose own parts could not be made draws nothing.
    if (m_ownMaterial == nullptr || m_meshInstance == nullptr || m_meshInstance->m_materialSet == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The flag is only raised here, never lowered, so a request for new tables from elsewhere is
    // kept. Without compute support it simply stays raised.
    if (scatteringChanged()) {
        m_tablesDirty = true;
    }
    if (m_computeSupported && m_tablesDirty) {
        logPrintf(0, "Precomputing textures.\n");
        (void)resetTables(renderer);
        (void)precomputeTables(renderer);
        logPrintf(0, "Precompute complete.\n");
        m_tablesDirty = false;
    }
    // Needed on every frame, since settings outside the snapshot may have changed without a
    // precompute.
    PResult result = setScatteringParameters();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PSamplerState* linear = getLinearClampSampler();
    // Binds the three finished tables for reading, then colour and depth. The chain stops at the
    // first error and returns that one.
    if ((result = writeTable(m_ownMaterial, m_textureParameters[kTransmittanceBuffer], kTransmittance, m_tables[kTransmittance],
                             false, linear)) != ZE_RESULT_NO_ERROR ||
        (result = writeTable(m_ownMaterial, m_textureParameters[kIrradianceBuffer], kIrradiance, m_tables[kIrradiance], false,
                             linear)) != ZE_RESULT_NO_ERROR ||
        (result = writeTable(m_ownMaterial, m_textureParameters[kInscatterBuffer], kInscatter, m_tables[kInscatter], false,
                             linear)) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(m_ownMaterial, m_textureParameters[kColorBuffer], colour, linear)) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(m_ownMaterial, m_textureParameters[kDepthBuffer], depth, linear)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The debug view takes precedence, and only then does the way the output is stored decide
    // between the two atmosphere techniques.
    const char* technique = m_renderDebugTextures      ? "RenderTextures"
                            : isStoredInverted(output) ? "RenderAtmosphereInverted"
                                                       : "RenderAtmosphere";
    // No depth target is set, as the depth texture is an input of this draw.
    if ((result = bindOutput(renderer, output)) != ZE_RESULT_NO_ERROR || (result = renderer.setDepthTarget(nullptr)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    renderer.m_sceneRenderPass = findTechnique(technique);
    PSceneGuard scene(renderer, 0);
    if ((result = scene.result()) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Makes the draw use the set that holds m_ownMaterial, the material that received all the
    // parameters above.
    PMaterialSelectorMaterialSet selector(m_meshInstance->m_materialSet);
    if ((result = renderMeshInstance(renderer, m_meshInstance, &selector, nullptr, getFrameStamp(renderer))) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The scene is ended explicitly so that its result reaches the caller.
    return scene.end();
}

}  // namespace PPostProcessing
}  // namespace Zizuz
