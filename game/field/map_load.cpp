// Reading the current map's description, its neighbours' arrival place ids,
// re-reading it to put settings, objects and lights back, and the light groups.
#include <cstring>

#include "engine/serialization/memory_stream.h"
#include "framework/core/text_helpers.h"
#include "framework/core/file.h"
#include "framework/core/xml_reader.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/modes/infinity/infinity.h"

namespace {

// The cast drops getOpsPath's result, so a failure to build the path first shows when the file is
// opened.
void makeOpsPath(char (&path)[256], const char* map) { (void)FieldMap::getOpsPath(path, map, sizeof path); }

// A file or a text through the reader; false when it cannot be opened or the
// document is malformed (the reader's line names the fault).
bool parseDescription(const char* path, const char* text, std::uint32_t length, void* user, XmlStartHandler start,
                      XmlEndHandler end) {
    XmlReader reader;
    FFile file;
    Zizuz::PSerialization::PStreamReaderMemory stream(text != nullptr ? text : "", text != nullptr ? length : 0);
    // A text takes precedence over the path: when one is given, the path is neither opened nor
    // tested, and LoadMap passes it as null.
    if (text != nullptr) {
        reader.m_sourceStream = &stream;
        std::strncpy(reader.m_fileName, "(generated)", sizeof reader.m_fileName - 1);
    } else {
        if (path == nullptr || !file.open(path, 0)) {
            return false;
        }
        std::strncpy(reader.m_fileName, path, sizeof reader.m_fileName - 1);
        reader.m_sourceFile = &file;
    }
    const bool opened = reader.parse(user, start, end);
    if (text == nullptr) {
        file.close();
    }
    // Both tests are needed: parse must have returned true and the reader must not have set
    // m_failed.
    return opened && !reader.m_failed;
}

}  // namespace

bool FieldMap::readDescription(const char* path, const char* text, std::uint32_t length, bool reapplying) {
    // Raised only for the length of this parse and lowered below whatever the result; the element
    // handlers receive this object as their user pointer.
    m_reapplying = reapplying ? 1 : 0;
    m_colorSetIndex = 0;
    m_colorSetOpen = 0;
    m_assetObjectIndex = 0;
    // A first read leaves the light counters alone, as ReleaseMap resets them with the map. A
    // re-read starts them again here and keeps the document version found before.
    if (reapplying) {
        m_lightCounters.reset();
    } else {
        m_documentVersion = 0;
    }
    const bool read = parseDescription(path, text, length, this, &FieldMap::onOpsElementStart, &FieldMap::onOpsElementEnd);
    m_reapplying = 0;
    m_colorSetOpen = 0;
    return read;
}

std::uint8_t FieldMap::LoadMap() {
    const char* map = app != nullptr ? app->getCurrentMapName() : "";
    // A name shorter than three characters counts as having no map: nothing is read and the result
    // is 1, the same as success.
    if (std::strlen(map) < 3) {
        return 1;
    }
    const bool infinity = app->isInfinityActive();
    Infinity* state = app->getInfinity();
    const char* generated = nullptr;
    std::uint32_t generatedLength = 0;
    // When supplyFloorOps returns true the floor must come from its text, so an empty text fails
    // the load instead of falling back to the file.
    if (state != nullptr && state->supplyFloorOps(&generated, &generatedLength)) {
        if (generated == nullptr || generatedLength == 0) {
            frameworkLog(1, "FieldMap::LoadMap: the dungeon wrote no floor for %s\n", map);
            return 0;
        }
    } else {
        // The null pointer is what selects the file below, so whatever a refused call left in it
        // is dropped.
        generated = nullptr;
    }
    char path[256];
    makeOpsPath(path, map);
    frameworkLog(2, "FieldMap::LoadMap(%s)\n", path);
    // A failed read does not end the load: the plants and the neighbours are still handled, and
    // the result is reported at the end.
    const bool read = readDescription(generated != nullptr ? nullptr : path, generated, generatedLength, false);
    (void)loadPlantFile();
    createPlantObjects();
    if (!infinity) {
        for (EntryBox* box : m_entryBoxes) {
            // Only plain boxes with a next name of four or more characters, not starting with 'a',
            // are followed.
            if (box->kind != EntryBox::kPlain || std::strlen(box->next) < 4 || box->next[0] == 'a') {
                continue;
            }
            char nearPath[256];
            // The box itself is the handler's user pointer. The parse result is ignored, so a
            // neighbour that cannot be read does not fail this map.
            makeOpsPath(nearPath, box->next);
            frameworkLog(2, "FieldMap::loadNearMapOps(%s)\n", nearPath);
            (void)parseDescription(nearPath, nullptr, 0, box, &FieldMap::onNearOpsElementStart, nullptr);
        }
    }
    return read ? 1 : 0;
}

void FieldMap::reloadMapSettings() {
    const char* map = app != nullptr ? app->getCurrentMapName() : "";
    if (std::strlen(map) < 3) {
        return;
    }
    // The re-read goes to the file without asking Infinity for a generated text, and its result is
    // dropped.
    char path[256];
    makeOpsPath(path, map);
    (void)readDescription(path, nullptr, 0, true);
}

// Groups are created up to the index asked for: group 2 on an empty list makes group0, group1 and
// group2. On success the group owns the light, since ReleaseMap deletes it; on false it was not
// stored and stays with the caller.
bool FieldMap::addLightToGroup(std::uint16_t group, MapLight* light) {
    while (m_lightGroups.count() <= group) {
        auto* fresh = new LightGroup();
        if (fresh == nullptr) {
            return false;
        }
        (void)snprintf_s(fresh->name, sizeof fresh->name, "group%u", m_lightGroups.count());
        // ReleaseMap frees only groups in the list, so one that could not be added has to be
        // deleted here.
        if (m_lightGroups.pushBack(fresh) != Zizuz::ZE_RESULT_NO_ERROR) {
            delete fresh;
            return false;
        }
    }
    return m_lightGroups[group]->lights.pushBack(light) == Zizuz::ZE_RESULT_NO_ERROR;
}

bool FieldMap::isAssetVisibleAtTime(const char* name) const {
    if (name != nullptr) {
        for (const AssetExclusion& exclusion : m_characters.exclusions) {
            // An exclusion matches anywhere in the name: "tree" hides "big_tree_01" at all times
            // of day. The empty text is skipped because strstr would find it in every name.
            if (exclusion.text[0] != '\0' && std::strstr(name, exclusion.text) != nullptr) {
                return false;
            }
        }
    }
    return isNameShownAtTime(name, m_environment.timeType, m_environment.activeColorSet);
}

