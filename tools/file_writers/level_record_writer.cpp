/*
 * Packs a level's record, state and snapshot into little-endian strings, each starting with the
 * matching element block. BuildLevelRecord writes the counts and arrow links, then one head per
 * param, and hands the number of links to every head so that its sound list has the same length.
 * Scene actions and messages are shared pieces used throughout the heads. Nothing is padded or
 * aligned, so a changed width or order shifts everything after it.
 */
#include "tools/file_writers/level_record_writer.h"

#include "tools/file_writers/little_endian_bytes.h"

namespace
{
constexpr size_t kNameSize = 260;

std::string Byte(uint8_t value)
{
    return std::string(1, static_cast<char>(value));
}

std::string NameBytes(const std::string& name)
{
    // Cutting to 259 bytes before padding to 260 guarantees a closing zero even for an overlong
    // name. A 3-byte name is followed by 257 zeros.
    std::string bytes = name.substr(0, kNameSize - 1);
    bytes.resize(kNameSize, '\0');
    return bytes;
}

std::string AmbientBytes(const AmbientSoundInput& sound)
{
    return LittleEndianFloat(sound.minInterval) + LittleEndianFloat(sound.maxInterval) +
           LittleEndian16(sound.sound) + Byte(sound.loop);
}
} // namespace

std::string BuildSceneAction(const std::vector<uint32_t>& entries, uint8_t width)
{
    // The count has to fit one byte, so entries beyond 255 are dropped and the count still matches
    // the data: 300 entries give the byte 255 and the first 255 entries.
    const size_t count = entries.size() < 255 ? entries.size() : 255;
    std::string bytes = Byte(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        // Narrow widths keep only the low bits, so 0x0102 at width 1 is written as 0x02. A width
        // other than 1 or 2 gives four bytes per entry.
        if (width == 1)
            bytes += Byte(static_cast<uint8_t>(entries[i]));
        else if (width == 2)
            bytes += LittleEndian16(static_cast<uint16_t>(entries[i]));
        else
            bytes += LittleEndian32(entries[i]);
    }
    return bytes;
}

std::string BuildLevelMessage(const LevelMessageInput& message)
{
    // Always 10 bytes; the default id of -1 becomes FF FF FF FF.
    return LittleEndian32(static_cast<uint32_t>(message.id)) + Byte(message.repeat) +
           LittleEndian32(message.value) + Byte(message.shown);
}

std::string BuildLevelParamHead(const LevelParamHeadInput& p, uint32_t arrowLinks)
{
    // The zoom lock takes four bytes although its neighbours take one.
    std::string bytes = Byte(p.ignoresClickAbuse) + LittleEndian32(p.zoomLocked) + Byte(p.takesPointerInput) +
                        Byte(p.dragInverted) + Byte(p.menuBarHidden) + Byte(p.toolbarHidden);
    bytes += LittleEndian32(p.reserved) + LittleEndianFloat(p.paramFloat) + Byte(p.startsAtTop) +
             LittleEndian16(p.introSound);
    bytes += BuildLevelMessage(p.introMessage) + NameBytes(p.background) + BuildLevelMessage(p.startMessage);
    // The tooltip lists pass a width of 1, while the others rely on the default of 2.
    bytes += BuildSceneAction(p.startShow) + BuildSceneAction(p.startHide) +
             BuildSceneAction(p.startDeactivate) + BuildSceneAction(p.startActivate) +
             BuildSceneAction(p.startDisableTooltip, 1) + BuildSceneAction(p.startEnableTooltip, 1);
    bytes += BuildLevelMessage(p.timeOverMessage) + LittleEndian16(p.timeOverSound) +
             BuildLevelMessage(p.leaveMessage);
    // The order differs from the start lists: here the tooltip lists come first, and the param
    // list stands between them and the show list.
    bytes += BuildSceneAction(p.resetDisableTooltip, 1) + BuildSceneAction(p.resetEnableTooltip, 1) +
             BuildSceneAction(p.resetSetParam) + BuildSceneAction(p.resetShow) +
             BuildSceneAction(p.resetHide) + BuildSceneAction(p.resetDeactivate) +
             BuildSceneAction(p.resetActivate);
    bytes += AmbientBytes(p.ambient[0]) + AmbientBytes(p.ambient[1]);
    // No count is stored here, so the length must follow the level's links rather than the sounds
    // given. With three links and one sound, that sound is followed by 0xFFFF twice; surplus
    // sounds are ignored.
    for (uint32_t i = 0; i < arrowLinks; ++i)
        bytes += LittleEndian16(i < p.arrowSounds.size() ? p.arrowSounds[i] : 0xFFFF);
    return bytes + Byte(p.ghostsAfterDone);
}

std::string BuildLevelRecord(const LevelRecordInput& record)
{
    const uint32_t links = static_cast<uint32_t>(record.arrowLinks.size());
    std::string bytes = BuildElementRecord(record.element);
    // Both counts are written before either list: params first, then links, with the start param
    // between them. The lists themselves follow in the opposite order.
    bytes += LittleEndian32(static_cast<uint32_t>(record.params.size())) + LittleEndian32(record.startParam) +
             LittleEndian32(links);
    for (const LevelArrowLinkInput& link : record.arrowLinks)
        bytes += LittleEndian32(link.part) + LittleEndian32(link.level);
    for (const LevelParamHeadInput& param : record.params)
        bytes += BuildLevelParamHead(param, links);
    return bytes;
}

std::string BuildLevelState(const LevelStateInput& state)
{
    std::string bytes = BuildElementState(state.parts);
    bytes += LittleEndian32(state.state) + LittleEndian32(state.currentParam) +
             LittleEndian32(static_cast<uint32_t>(state.currentMessage));
    // The queue varies in length and so carries its own count, unlike the fixed set of messages
    // per param below.
    bytes += LittleEndian32(static_cast<uint32_t>(state.queue.size()));
    for (int32_t id : state.queue)
        bytes += LittleEndian32(static_cast<uint32_t>(id));
    bytes += Byte(state.timeOver) + Byte(state.timeOverPending);
    bytes += LittleEndian32(static_cast<uint32_t>(state.params.size()));
    // Each param adds exactly five messages of 10 bytes, so the param count alone fixes the size:
    // two params take 100 bytes.
    for (const LevelParamMessages& messages : state.params)
        for (const LevelMessageInput& message : messages)
            bytes += BuildLevelMessage(message);
    return bytes;
}

std::string BuildLevelSnapshot(const LevelSnapshotInput& snapshot)
{
    std::string bytes = BuildElementSnapshot(snapshot.words);
    // The two ambient entries have a fixed number and need no count; each takes 9 bytes.
    for (const LevelAmbientInput& ambient : snapshot.ambient)
        bytes +=
            LittleEndianFloat(ambient.elapsed) + LittleEndianFloat(ambient.interval) + Byte(ambient.done);
    // The star count is stored in 16 bits, so the list must stay within 65,535 entries. Each star
    // then takes 20 bytes.
    bytes +=
        LittleEndian16(static_cast<uint16_t>(snapshot.stars.size())) + LittleEndian16(snapshot.currentStar);
    for (const LevelStarInput& star : snapshot.stars)
        bytes += LittleEndianFloat(star.position[0]) + LittleEndianFloat(star.position[1]) +
                 LittleEndianFloat(star.position[2]) + LittleEndian32(star.flags) +
                 LittleEndianFloat(star.alpha);
    return bytes;
}
