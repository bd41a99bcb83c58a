/*
 * Serialises scene-element data into little-endian byte strings, field by field, so that struct
 * padding never reaches the output. BuildElementRecord joins a fixed head, the part records from
 * PartBytes and the part order; the state and snapshot builders each write a count followed by
 * their entries.
 */
#include "tools/file_writers/element_record_writer.h"

#include "tools/file_writers/little_endian_bytes.h"

namespace
{
std::string Vector3Bytes(const float* v)
{
    return LittleEndianFloat(v[0]) + LittleEndianFloat(v[1]) + LittleEndianFloat(v[2]);
}

// The order of the appends is the layout: 1 + 12 + 24 + 1 + 6 + 8 + 2 = 54 bytes.
std::string PartBytes(const ElementPartInput& part)
{
    std::string bytes(1, static_cast<char>(part.tag));
    bytes += LittleEndian32(part.objectKind) + LittleEndian32(part.flags) + LittleEndian32(part.objectId);
    bytes += Vector3Bytes(part.center) + Vector3Bytes(part.anchor);
    bytes += static_cast<char>(part.wholeBlocks);
    bytes += LittleEndianFloat(part.radius) + LittleEndian16(part.tooltip);
    bytes += LittleEndianFloat(part.parallaxX) + LittleEndianFloat(part.parallaxY);
    bytes += static_cast<char>(part.aux);
    bytes += static_cast<char>(part.mask);
    return bytes;
}
} // namespace

std::string BuildRawFileHeader(const std::string& tag, uint16_t version)
{
    // The tag's length stands before it and no terminator follows: a 5-character tag gives 11
    // bytes.
    return LittleEndian16(version) + LittleEndian32(static_cast<uint32_t>(tag.size())) + tag;
}

// The head takes 17 bytes and each part 54 plus 2 for its order entry, so two parts make 129.
std::string BuildElementRecord(const ElementRecordInput& record)
{
    const uint32_t count = static_cast<uint32_t>(record.parts.size());
    std::string bytes(1, static_cast<char>(record.recordFlag));
    bytes += LittleEndianFloat(record.refWidth) + LittleEndianFloat(record.refHeight);
    bytes += LittleEndian32(record.recordValue) + LittleEndian32(count);
    for (const ElementPartInput& part : record.parts)
        bytes += PartBytes(part);
    // Exactly count entries are written. A short order is completed with each position's own
    // index: {1, 0} for three parts gives 1, 0, 2. Surplus entries are dropped.
    for (uint32_t i = 0; i < count; ++i)
        bytes += LittleEndian16(i < record.order.size() ? record.order[i] : static_cast<uint16_t>(i));
    return bytes;
}

std::string BuildElementState(const std::vector<ElementPartState>& parts)
{
    // Each part adds 8 bytes after the count, so three parts give 28.
    std::string bytes = LittleEndian32(static_cast<uint32_t>(parts.size()));
    for (const ElementPartState& part : parts)
        bytes += LittleEndian32(part.flags) + LittleEndianFloat(part.alpha);
    return bytes;
}

std::string BuildElementSnapshot(const std::vector<uint32_t>& words)
{
    std::string bytes = LittleEndian32(static_cast<uint32_t>(words.size()));
    for (uint32_t word : words)
        bytes += LittleEndian32(word);
    return bytes;
}
