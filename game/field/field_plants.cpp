// Plants: the placement file read with each map, one map object per record
// drawn instanced at the record's transforms, and the plants' small services.
#include <cstring>
#include <new>

#include "engine/core/ascii_case.h"
#include "engine/geometry/block_copies.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "framework/animation/dae_controller.h"
#include "framework/core/file.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Matrix4;
using Zizuz::PGeometry::PDataBlockD3D11;
using Zizuz::PGeometry::PMeshSegment;

namespace {

// Turns the map's plant records into instanced draws. loadPlantFile replaces the record array,
// createPlantObjects makes the objects and has preparePlantStream convert the loaded transforms
// into an instance stream, and drawPlants draws the object's meshes with that stream. The records
// in m_instancing.plants own their transforms, object and stream, and releasePlants frees all
// three. Loading alone shows nothing, because plantDrawn passes over a record that lacks its
// object or stream.
constexpr std::uint32_t kNoFadeMode = 0x200000;

Matrix4 transformOf(const float* sixteen) {
    // Row by row in the file.
    Matrix4 m = Matrix4::identity();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Column and row swap roles here: float 7 is row 1, column 3, so it lands in element 1
            // of column 3.
            m.getCol(column)[row] = sixteen[row * 4 + column];
        }
    }
    return m;
}

}  // namespace

// Returns 0 on success, 10 when the file does not exist, 13 when a non-empty file cannot be read,
// and otherwise the code from PlantFile::readImage. The present plants are released only after a
// successful parse, so a failure leaves them in place.
std::int32_t FieldMap::loadPlantFile() {
    noteStep("loadPlantFile");
    const char* map = app != nullptr ? app->getCurrentMapName() : "";
    char path[256];
    (void)snprintf_s(path, sizeof path, "%s/plt//%s.plt", "data", map);
    FFile probe;
    std::uint32_t fileSize = 0;
    if (!probe.exists(path, 0, &fileSize)) {
        return 10;
    }
    std::uint8_t* image = nullptr;
    const std::uint32_t size = fileSize != 0 ? readWholeFile(path, &image, 0, 4) : 0;
    if (fileSize != 0 && (size == 0 || image == nullptr)) {
        return 13;
    }
    Zizuz::PArray<PlantRecord> read;
    const std::int32_t result = PlantFile::readImage(image, size, read);
    // Freed before the result is looked at, so a refused image is released as well.
    Zizuz::PMemoryBase::operator delete(image);
    if (result != 0) {
        frameworkLog(1, "FieldMap::loadPlantFile: %s is not read (%d)\n", path, static_cast<int>(result));
        return result;
    }
    releasePlants();
    // The records move over as they are; the file's own array keeps nothing.
    PlantRecord* records = read.begin();
    const std::uint32_t count = read.count();
    // kNotOwned leaves this array pointing at the records without owning them; otherwise both it
    // and m_instancing.plants would free the same storage.
    read.adopt(records, count | Zizuz::PArray<PlantRecord>::kNotOwned);
    m_instancing.plants.adopt(records, count);
    return 0;
}

// Needs the record's object with its model, and its transforms while transformCount is not zero.
// An early false leaves the transforms with the record; past those tests they are consumed.
bool FieldMap::preparePlantStream(std::uint32_t index) {
    if (index >= m_instancing.plants.count()) {
        return false;
    }
    PlantRecord& record = m_instancing.plants[index];
    ObjectWork* object = record.object;
    if (object == nullptr || object->getModel() == nullptr) {
        return false;
    }
    record.isPlantObject = 1;
    const std::uint32_t count = record.header.transformCount;
    if (record.stream == nullptr) {
        record.stream = makeInstanceSegment(nullptr, 1, count);
        if (record.stream == nullptr) {
            return false;
        }
    }
    PDataBlockD3D11* block = slotBlock(record.stream);
    Zizuz::PGeometry::PMappedRegion region;
    if (count != 0 && block->mapNextBuffer(region) == Zizuz::ZE_RESULT_NO_ERROR && region.m_data != nullptr) {
        const Zizuz::PMatrix4* root = object->getRootMatrix();
        // The inverse root goes in front of each placement so that a root multiplied in later
        // cancels out: root * (inverse(root) * placement) = placement. Without a root matrix the
        // placement stays as it is.
        const Matrix4 toObject = Zizuz::Math::inverse(root != nullptr ? root->toMatrix4() : Matrix4::identity());
        auto* out = static_cast<InstanceElement*>(region.m_data);
        // Counts the whole elements that fit in the mapped region. With 100 transforms and room
        // for 64, the loop stops at 64 and m_elementCount records 64, so only written elements
        // count.
        const std::uint32_t room = region.m_size / static_cast<std::uint32_t>(sizeof(InstanceElement));
        std::uint32_t written = 0;
        for (; written < count && written < room; ++written) {
            writeInstanceElement(out[written], toObject * transformOf(record.transforms + written * 16), 1.0f, 1.0f,
                                 0.0f);
        }
        block->m_elementCount = written;
        (void)Zizuz::PGeometry::commitNextCopy(*block);
    } else {
        // Reached with no transforms or when mapping fails. The zero element count makes
        // drawPlants pass over the record.
        block->m_mapState = Zizuz::PGeometry::PDataBlockBase::kMapNone;
        block->m_elementCount = 0;
    }
    delete[] record.transforms;
    record.transforms = nullptr;
    return true;
}

void FieldMap::createPlantObjects() {
    noteStep("createPlantObjects");
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    for (std::uint32_t n = 0; n < m_instancing.plants.count(); ++n) {
        PlantRecord& record = m_instancing.plants[n];
        // A record that already has its object is left alone, so a repeated call only fills in the
        // ones still without.
        if (record.object != nullptr) {
            continue;
        }
        char name[32];
        (void)snprintf_s(name, sizeof name, "_plt_obj%u", n);
        record.object = makeMapObject(record.header.asset, name, 0x2005, zero, zero, one);
        (void)preparePlantStream(n);
    }
}

// The object's release() must run before its delete. Pointers are cleared as they are freed, and
// the array itself is dropped last, since the loop still reads its records.
void FieldMap::releasePlants() {
    noteStep("releasePlants");
    for (PlantRecord& record : m_instancing.plants) {
        delete[] record.transforms;
        record.transforms = nullptr;
        delete record.stream;
        record.stream = nullptr;
        if (record.object != nullptr) {
            record.object->release();
            delete record.object;
            record.object = nullptr;
        }
    }
    m_instancing.plants.reset();
}

namespace {

// The one visibility test shared by counting and drawing. kHidden always excludes a record,
// kSkippable only when the caller asks for it, and a non-zero option 1 on the object excludes it
// too.
bool plantDrawn(const PlantRecord& record, bool skipFlagged) {
    if (record.object == nullptr || record.stream == nullptr || (record.header.flags & PlantHeader::kHidden) != 0) {
        return false;
    }
    if (skipFlagged && (record.header.flags & PlantHeader::kSkippable) != 0) {
        return false;
    }
    return record.object->getOption1() == 0;
}

}  // namespace

// Can exceed what drawPlants really draws, since that also passes over records with no model or an
// empty stream.
std::uint32_t FieldMap::countDrawnPlants(bool skipFlagged) const {
    std::uint32_t drawn = 0;
    for (const PlantRecord& record : m_instancing.plants) {
        drawn += plantDrawn(record, skipFlagged) ? 1 : 0;
    }
    return drawn;
}

// Packs start, 1 / range, end + 1 and 0. A fade from 40 to 50 gives (40, 0.1, 51, 0); equal start
// and end give a scale of 0 instead of a division by zero.
Zizuz::Math::Vector4 FieldMap::plantDistanceFade(const PlantRecord& record) const {
    if (app != nullptr && (app->getStateFlags() & kNoFadeMode) != 0) {
        return Zizuz::Math::Vector4(0.0f, 0.0f, 10001.0f, 0.0f);
    }
    const float start = record.header.fadeStart;
    const float end = record.header.fadeEnd;
    const float range = end - start;
    return Zizuz::Math::Vector4(start, range != 0.0f ? 1.0f / range : 0.0f, end + 1.0f, 0.0f);
}

int FieldMap::drawPlants(std::uint32_t skipFlagged) {
    if (app == nullptr) {
        return 0;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    Zizuz::PResult failed = Zizuz::ZE_RESULT_NO_ERROR;
    for (PlantRecord& record : m_instancing.plants) {
        if (!plantDrawn(record, skipFlagged != 0)) {
            continue;
        }
        const FDaeController* model = record.object->getModel();
        if (model == nullptr || slotBlock(record.stream)->m_elementCount == 0) {
            continue;
        }
        // A model with LOD entries is drawn from list 0; one without them uses list -1.
        for (Zizuz::PRendering::PMeshInstance* mesh : model->getInstanceList(model->m_lodEntries.count() != 0 ? 0 : -1)) {
            if (mesh == nullptr || (mesh->m_flags & kSkippedMesh) != 0) {
                continue;
            }
            const Zizuz::PResult drawn = Zizuz::PRendering::renderMeshInstance(
                renderer, mesh, nullptr, record.stream, Zizuz::PRendering::getFrameStamp(renderer));
            // Keeps the first failure and goes on drawing, so one bad mesh does not stop the
            // plants after it.
            failed = failed != Zizuz::ZE_RESULT_NO_ERROR ? failed : drawn;
        }
    }
    return static_cast<int>(failed);
}

void FieldMap::showPlants(const char* name, bool show) {
    if (name == nullptr) {
        return;
    }
    for (PlantRecord& record : m_instancing.plants) {
        // Several records may share a name, so the loop runs on after a match and changes them
        // all.
        if (Zizuz::compareFoldingAsciiCase(record.header.name, name) != 0) {
            continue;
        }
        if (show) {
            record.header.flags &= ~PlantHeader::kHidden;
        } else {
            record.header.flags |= PlantHeader::kHidden;
        }
    }
}

void FieldMap::setPlantsColorScale(const Zizuz::Math::Vector4& colour) {
    for (PlantRecord& record : m_instancing.plants) {
        if (record.object != nullptr) {
            record.object->setColorScale2(colour);
        }
    }
}

// Any value but 0 takes the plants out of plantDrawn, and so out of both the count and the
// drawing.
void FieldMap::setPlantsOption(std::uint8_t option) {
    for (PlantRecord& record : m_instancing.plants) {
        if (record.object != nullptr) {
            record.object->setOption1(option);
        }
    }
}

void FieldMap::updatePlants(float dt) {
    for (PlantRecord& record : m_instancing.plants) {
        if (record.object != nullptr) {
            record.object->update(dt, -1);
        }
    }
}

// Reaches only objects that exist at the time of the call; the time type is not kept here for
// plants made later.
void FieldMap::applyTimeToPlants(std::int32_t timeType) {
    for (PlantRecord& record : m_instancing.plants) {
        if (record.object != nullptr && record.object->getModel() != nullptr) {
            record.object->resetMeshVisibility(timeType, 0);
        }
    }
}
