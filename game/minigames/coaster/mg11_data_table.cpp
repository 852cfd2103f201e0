#include "game/minigames/coaster/mg11_data_table.h"

#include "framework/core/text_helpers.h"

namespace {

constexpr const char* kOwner = "Mg11DataTable";

void readFloats(TableRowReader& rows, float (&out)[3]) {
    for (float& value : out) {
        value = rows.f32();
    }
}

MG11MonsData readTarget(TableRowReader& rows) {
    MG11MonsData r;
    r.modelName = rows.view();
    r.charaId = rows.i16();
    r.aniScript = rows.view();
    readFloats(rows, r.startPos);
    readFloats(rows, r.rotation);
    r.motionKind = rows.i16();
    r.speed = rows.f32();
    readFloats(rows, r.targetPos);
    r.scale = rows.f32();
    r.hitPoints = rows.i16();
    r.points = rows.i16();
    return r;
}

MG11TimeData readTime(TableRowReader& rows) {
    MG11TimeData r;
    r.time = rows.f32();
    r.type = rows.i16();
    r.passScore = rows.i16();
    r.soundId = rows.i16();
    r.targetCharaId = rows.i16();
    r.appearTime = rows.f32();
    r.leaveTime = rows.f32();
    r.objectName = rows.view();
    r.animSpeed = rows.f32();
    r.playSpeed = rows.f32();
    r.speedTime = rows.f32();
    return r;
}

MG11Chara readChara(TableRowReader& rows) {
    MG11Chara r;
    r.charaId = rows.i16();
    r.cameraHeight = rows.f32();
    r.voiceId = rows.i16();
    for (std::int16_t& value : r.reserved) {
        value = rows.i16();
    }
    return r;
}

// Stores a whole row at the next free record; a row cut short by its
// length or the file (already reported by the reader) is dropped, and a
// full array drops it with the over-count line.
template <class T>
void store(Zizuz::PArray<T>& records, std::uint16_t& count, const TableRowReader& rows, T&& record) {
    if (rows.isCutShort()) {
        frameworkLog(1, "%s: row %u (\"%s\") is short of its fields and dropped.\n", kOwner, rows.rowIndex(),
                     rows.kind());
        return;
    }
    if (count >= records.count()) {
        logTableOverCount(kOwner);
        return;
    }
    records[count++] = static_cast<T&&>(record);
}

}  // namespace

Mg11DataTable::Mg11DataTable() {
    LoadTableData("t_mg11");
    // A kind the file does not list gets an empty array; an array memory
    // could not be had for stays empty and its rows count as over.
    (void)resizeRecords(targets, kindRows(*this, "MG11MonsData"));
    (void)resizeRecords(texts, kindRows(*this, "MG11Text"));
    (void)resizeRecords(mainTimeline, kindRows(*this, "MG11Time"));
    (void)resizeRecords(eventTimeline, kindRows(*this, "MG11EVTime"));
    (void)resizeRecords(characters, kindRows(*this, "MG11Chara"));
    TableRowReader rows(*this, kOwner);
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "MG11MonsData")) {
            store(targets, targetCount, rows, readTarget(rows));
        } else if (tableKindMatches(kind, "MG11Text")) {
            MG11Text text;
            text.id = rows.i16();
            text.text.assign(rows.view());
            store(texts, textCount, rows, static_cast<MG11Text&&>(text));
        } else if (tableKindMatches(kind, "MG11Time")) {
            store(mainTimeline, mainTimeCount, rows, readTime(rows));
        } else if (tableKindMatches(kind, "MG11EVTime")) {
            store(eventTimeline, eventTimeCount, rows, readTime(rows));
        } else if (tableKindMatches(kind, "MG11Chara")) {
            store(characters, charaCount, rows, readChara(rows));
        }
        // Rows of other kinds are stepped over by their length.
    }
}

Mg11DataTable::~Mg11DataTable() {
    texts.resize(0);
    targets.resize(0);
    mainTimeline.resize(0);
    eventTimeline.resize(0);
    characters.resize(0);
}
