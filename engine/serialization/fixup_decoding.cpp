// The group decoders shared by the three packed fix-up sections.
#include "engine/serialization/fixup_decoding.h"

#include "engine/core/log.h"

namespace Zizuz {
namespace PSerialization {
namespace {

// Expands a packed stream of groups into a record array supplied by the caller. run() reads groups
// until the stated record count is reached; the low three bits of a group's control byte choose
// how its objects are selected, and four higher bits name fields left out of the stream. A group
// first fills a template record, each new record starts from it or from a shared copy, and a
// Fields type reads what is left. The cursor and m_produced carry the state from group to group,
// so reads must follow the stream order exactly. Failures travel up as false or kDamaged, and
// run() turns them into one result code.
constexpr std::uint8_t kNoElement = 0x08;
constexpr std::uint8_t kNoUserFixup = 0x10;
constexpr std::uint8_t kSharedTargetList = 0x20;
constexpr std::uint8_t kNoTargetOffset = 0x40;

// The per-record fields of the two record kinds.
struct PArrayFields {
    using Record = PArrayFixupRecord;
    // For array records the kNoElement bit stands for the element count: when it is set nothing is
    // read and the count keeps the template's 0. The array offset is always present.
    static bool read(PByteCursor& cursor, std::uint8_t control, std::uint32_t, Record& record) {
        if ((control & kNoElement) == 0 && !cursor.readVarint(record.m_elementCount)) {
            return false;
        }
        return cursor.readVarint(record.m_arrayOffset);
    }
};

struct PPointerFields {
    using Record = PPointerFixupRecord;
    // The order is fixed: user value, target object, target list, target offset, element. With
    // control bits 0x78 set, all but the target object are left out.
    static bool read(PByteCursor& cursor, std::uint8_t control, std::uint32_t sharedList, Record& record) {
        std::uint32_t user = 0;
        if ((control & kNoUserFixup) == 0 && !cursor.readVarint(user)) {
            return false;
        }
        // The stream holds the user value plus one, so 0 is free to mean none: 5 becomes 4, and 0
        // wraps to 0xFFFFFFFF, the record's default.
        record.m_userFixup = user - 1;
        if ((control & kSharedTargetList) != 0) {
            record.m_targetList = sharedList;
        }
        // A record with a user value has no target fields in the stream. Reading them anyway would
        // consume the bytes of the element or of the next record.
        if (user == 0) {
            if (!cursor.readVarint(record.m_targetObject)) {
                return false;
            }
            if ((control & kSharedTargetList) == 0 && !cursor.readVarint(record.m_targetList)) {
                return false;
            }
            if ((control & kNoTargetOffset) == 0 && !cursor.readVarint(record.m_targetOffset)) {
                return false;
            }
        }
        // The element follows in both cases, with or without a user value.
        return (control & kNoElement) != 0 || cursor.readVarint(record.m_element);
    }
};

// The width of an index depends on the list, not on the index: with 255 objects or fewer it is one
// raw byte, so 200 takes one byte where a varint would take two.
bool readObjectIndex(PByteCursor& cursor, std::uint32_t objectCount, std::uint32_t& index) {
    if (objectCount < 256) {
        std::uint8_t byte;
        if (!cursor.readByte(byte)) {
            return false;
        }
        index = byte;
        return true;
    }
    return cursor.readVarint(index);
}

template <class Fields>
class PGroupDecoder {
public:
    using Record = typename Fields::Record;

    // The decoder owns neither the cursor nor the records; records must have room for recordCount
    // entries.
    PGroupDecoder(PByteCursor& cursor, Record* records, std::uint32_t recordCount, std::uint32_t objectCount)
        : m_cursor(cursor), m_records(records), m_recordCount(recordCount), m_objectCount(objectCount) {}

    // A group may produce nothing, such as a kind 2 group with a count of 0, but it still takes at
    // least two bytes, so the loop ends when the stream does at the latest.
    PResult run() {
        while (m_produced < m_recordCount) {
            if (!readGroup()) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
        }
        return ZE_RESULT_NO_ERROR;
    }

private:
    // A new record for object; false when the list's count is exceeded.
    Record* emit(std::uint32_t object) {
        // This bound keeps counts from the stream from writing past the record array. Too many
        // records fail the decoding instead of being dropped.
        if (m_produced >= m_recordCount) {
            return nullptr;
        }
        Record* record = &m_records[m_produced++];
        *record = m_template;
        record->m_object = object;
        return record;
    }

    // For layouts where the fields of one object are read before the next object is selected;
    // readFieldsFrom serves those that list all objects first.
    bool emitWithFields(std::uint32_t object) {
        Record* record = emit(object);
        return record != nullptr && Fields::read(m_cursor, m_control, m_sharedList, *record);
    }

    // Reads the fields of the records emitted since first.
    bool readFieldsFrom(std::uint32_t first) {
        // Goes in the order the records were emitted, which is the order their fields have in the
        // stream.
        for (std::uint32_t index = first; index < m_produced; ++index) {
            if (!Fields::read(m_cursor, m_control, m_sharedList, m_records[index])) {
                return false;
            }
        }
        return true;
    }

    // Emits records for objects selected by a leave-out list of n ascending
    // indices (already past in the stream, starting at list).
    bool emitAllBut(PByteCursor list, std::uint32_t n, bool withFields, const Record* shared) {
        // Walks the objects and the list side by side: with 5 objects and the list 1, 3 it emits
        // 0, 2 and 4. This needs strictly ascending indices, since one that lies behind the walk
        // is never matched and holds back those after it.
        std::uint32_t next = 0;
        bool haveNext = n != 0 && readObjectIndex(list, m_objectCount, next);
        std::uint32_t consumed = haveNext ? 1 : 0;
        for (std::uint32_t object = 0; object < m_objectCount; ++object) {
            if (haveNext && object == next) {
                // The count is tested before reading, because the bytes behind the list belong to
                // the fields and not to another index.
                haveNext = consumed < n && readObjectIndex(list, m_objectCount, next);
                consumed += haveNext ? 1 : 0;
                continue;
            }
            if (!emitOne(object, withFields, shared)) {
                return false;
            }
        }
        return true;
    }

    // A shared record is copied whole; otherwise the fields are read now, or left at the
    // template's values for a later readFieldsFrom.
    bool emitOne(std::uint32_t object, bool withFields, const Record* shared) {
        if (shared != nullptr) {
            Record* record = emit(object);
            if (record == nullptr) {
                return false;
            }
            *record = *shared;
            // The copy has just overwritten the object that emit() set, so it is set again.
            record->m_object = object;
            return true;
        }
        return withFields ? emitWithFields(object) : emit(object) != nullptr;
    }

    // Indices vary in length from 256 objects on, so the end of a list is found by reading through
    // it.
    bool skipIndices(std::uint32_t n) {
        std::uint32_t index;
        for (std::uint32_t count = 0; count < n; ++count) {
            if (!readObjectIndex(m_cursor, m_objectCount, index)) {
                return false;
            }
        }
        return true;
    }

    // Object selections shared by the plain kinds and the sub-groups of kind 1;
    // with shared set, every record copies it and no fields follow.
    bool select(std::uint32_t kind, const Record* shared) {
        // Marks where this selection begins, so that the later field pass leaves records of
        // earlier groups alone.
        std::uint32_t first = m_produced;
        switch (kind) {
            case 2: {
                std::uint32_t n;
                if (!m_cursor.readVarint(n)) {
                    return false;
                }
                for (std::uint32_t count = 0; count < n; ++count) {
                    std::uint32_t object;
                    if (!readObjectIndex(m_cursor, m_objectCount, object) || !emitOne(object, false, shared)) {
                        return false;
                    }
                }
                return shared != nullptr || readFieldsFrom(first);
            }
            case 3: {
                std::uint32_t n;
                if (!m_cursor.readVarint(n)) {
                    return false;
                }
                // The copy stays at the start of the list while m_cursor moves on to the fields
                // behind it. emitAllBut then reads the list a second time from the copy.
                PByteCursor list = m_cursor;
                if (!skipIndices(n) || !emitAllBut(list, n, false, shared)) {
                    return false;
                }
                return shared != nullptr || readFieldsFrom(first);
            }
            case 4: {
                // Rounded up to whole bytes, so 10 objects take 2. The sum is 64 bits wide because
                // adding 7 to a count near the 32-bit limit would wrap.
                std::uint64_t maskBytes = (std::uint64_t{m_objectCount} + 7) / 8;
                if (maskBytes > static_cast<std::uint64_t>(m_cursor.m_end - m_cursor.m_position)) {
                    return false;
                }
                const unsigned char* mask = m_cursor.m_position;
                m_cursor.m_position += maskBytes;
                for (std::uint32_t object = 0; object < m_objectCount; ++object) {
                    // Bits count from the lowest: object 10 is bit 2 of byte 1. The fields of the
                    // selected objects follow the whole mask.
                    if ((mask[object / 8] & (1u << (object % 8))) != 0 && !emitOne(object, true, shared)) {
                        return false;
                    }
                }
                return true;
            }
            case 6: {
                // An evenly spaced run: start 3, step 2 and n 4 select objects 3, 5, 7 and 9.
                std::uint32_t start, step, n;
                if (!m_cursor.readVarint(start) || !m_cursor.readVarint(step) || !m_cursor.readVarint(n)) {
                    return false;
                }
                for (std::uint32_t count = 0; count < n; ++count) {
                    if (!emitOne(start + count * step, true, shared)) {
                        return false;
                    }
                }
                return true;
            }
            default:
                return false;
        }
    }

    bool readGroup() {
        std::uint8_t control;
        std::uint32_t member;
        if (!m_cursor.readByte(control) || !m_cursor.readVarint(member)) {
            return false;
        }
        m_template = Record{};
        // Rotates right by one, moving the lowest bit to the top: 10 becomes 5 and 11 becomes
        // 0x80000005. A member with its top bit set thus still packs into a short varint.
        m_template.m_member = (member >> 1) | (member << 31);
        m_control = control;
        m_sharedList = 0;
        // The record size tells the two kinds apart at compile time, 16 bytes against 28. If the
        // sizes ever became equal, array groups would take this branch too.
        if constexpr (sizeof(Record) == sizeof(PPointerFixupRecord)) {
            if ((control & kSharedTargetList) != 0 && !m_cursor.readVarint(m_sharedList)) {
                return false;
            }
        }
        std::uint32_t kind = control & 0x7;
        switch (kind) {
            case 0:
                // kNotPlain comes back before the cursor or m_produced has moved, so the general
                // loop can start from the same place.
                if (PPlainGroup plain = emitPlainPointers(); plain != PPlainGroup::kNotPlain) {
                    return plain == PPlainGroup::kDecoded;
                }
                for (std::uint32_t object = 0; object < m_objectCount; ++object) {
                    if (!emitWithFields(object)) {
                        return false;
                    }
                }
                return true;
            case 1:
                return readSubGroups();
            case 2:
            case 3:
            case 4:
            case 6:
                return select(kind, nullptr);
            case 5: {
                // Pairs of object and fields. The object is a varint here even in small lists, and
                // it is left out when the list has a single object, which is then 0.
                std::uint32_t n;
                if (!m_cursor.readVarint(n)) {
                    return false;
                }
                for (std::uint32_t count = 0; count < n; ++count) {
                    std::uint32_t object = 0;
                    if (m_objectCount != 1 && !m_cursor.readVarint(object)) {
                        return false;
                    }
                    if (!emitWithFields(object)) {
                        return false;
                    }
                }
                return true;
            }
            default:
                // Kind 7 yields no records and is not an error; decoding goes on with the bytes
                // after this group's head.
                logPrintf(3, "Unexpected unpacking value '%d'\n", static_cast<int>(kind));
                return true;
        }
    }

    // A group giving every object one pointer to an object of the shared
    // list, the most common group of all: its records differ only in their
    // two indices. kNotPlain for other groups, and when the list's count
    // would be exceeded (the plain loop then finds where).
    enum class PPlainGroup { kNotPlain, kDecoded, kDamaged };

    PPlainGroup emitPlainPointers() {
        if constexpr (sizeof(Record) == sizeof(PPointerFixupRecord)) {
            constexpr std::uint8_t kPlain = kNoElement | kNoUserFixup | kSharedTargetList | kNoTargetOffset;
            // All four bits must be set. The subtraction cannot wrap, since m_produced never
            // passes m_recordCount.
            if ((m_control & kPlain) != kPlain || m_recordCount - m_produced < m_objectCount) {
                return PPlainGroup::kNotPlain;
            }
            // The template already holds what PPointerFields::read would leave for the missing
            // fields: no user value, offset 0 and element 0.
            Record record = m_template;
            record.m_targetList = m_sharedList;
            Record* out = m_records + m_produced;
            for (std::uint32_t object = 0; object < m_objectCount; ++object) {
                record.m_object = object;
                if (!m_cursor.readVarint(record.m_targetObject)) {
                    return PPlainGroup::kDamaged;
                }
                out[object] = record;
            }
            m_produced += m_objectCount;
            return PPlainGroup::kDecoded;
        }
        return PPlainGroup::kNotPlain;
    }

    // Sub-groups follow until together they have given as many records as there are objects: with
    // 10 objects, one of 6 and one of 4 end the group. The records are counted, not which objects
    // they name.
    bool readSubGroups() {
        std::uint32_t groupStart = m_produced;
        while (m_produced - groupStart < m_objectCount) {
            std::uint8_t subKind;
            Record shared = m_template;
            // A sub-group stores one set of fields ahead of its selection, and all its records
            // share it.
            if (!m_cursor.readByte(subKind) || !Fields::read(m_cursor, m_control, m_sharedList, shared)) {
                return false;
            }
            if (subKind != 2 && subKind != 3 && subKind != 4 && subKind != 6) {
                logPrintf(3, "Unexpected unpacking value for group'%d'\n", 1);
                continue;
            }
            if (!select(subKind, &shared)) {
                return false;
            }
        }
        return true;
    }

    // Held by reference, so the caller finds its cursor behind the last group read.
    PByteCursor& m_cursor;
    Record* m_records;
    std::uint32_t m_recordCount;
    std::uint32_t m_objectCount;
    std::uint32_t m_produced = 0;
    std::uint8_t m_control = 0;
    std::uint32_t m_sharedList = 0;
    Record m_template;
};

}  // namespace

// Starts again at the first byte, as readVarint has not moved the position when it gets here. The
// bytes 80 80 80 01 give 1 << 21, or 2097152.
bool PByteCursor::readLongVarint(std::uint32_t& value) {
    std::uint64_t result = 0;
    // Ten rounds of seven bits; if the tenth byte still asks for another, the value is refused.
    for (std::uint32_t shift = 0; shift < 70; shift += 7) {
        std::uint8_t byte;
        if (!readByte(byte)) {
            return false;
        }
        if (shift < 64) {
            result |= std::uint64_t{byte & 0x7Fu} << shift;
        }
        if ((byte & 0x80) == 0) {
            value = static_cast<std::uint32_t>(result);
            return true;
        }
    }
    return false;
}

// The array and pointer decoders differ only in the Fields type, which brings its record type with
// it.
PResult decodeArrayFixups(PByteCursor& cursor, PArrayFixupRecord* records, std::uint32_t recordCount,
                          std::uint32_t objectCount) {
    return PGroupDecoder<PArrayFields>(cursor, records, recordCount, objectCount).run();
}

PResult decodePointerFixups(PByteCursor& cursor, PPointerFixupRecord* records, std::uint32_t recordCount,
                            std::uint32_t objectCount) {
    return PGroupDecoder<PPointerFields>(cursor, records, recordCount, objectCount).run();
}

}  // namespace PSerialization
}  // namespace Zizuz
