#pragma once
// Writer of scene-element records: the construction record that follows a construction file's header
// (flag byte, reference size, record value, 54-byte part records, part order), and the state and
// snapshot records of a profile.
#include <cstdint>
#include <string>
#include <vector>

struct ElementPartInput
{
    uint8_t tag = 0;
    uint32_t objectKind = 0;
    uint32_t flags = 0;
    uint32_t objectId = 0;
    float center[3] = {0, 0, 0};
    float anchor[3] = {0, 0, 0};
    uint8_t wholeBlocks = 0;
    float radius = 0;
    uint16_t tooltip = 0;
    float parallaxX = 0;
    float parallaxY = 0;
    uint8_t aux = 0;
    uint8_t mask = 0;
};

struct ElementRecordInput
{
    uint8_t recordFlag = 1;
    float refWidth = 1024.0f;
    float refHeight = 768.0f;
    uint32_t recordValue = 0;
    std::vector<ElementPartInput> parts;
    // One index per part; empty: 0, 1, 2 ...
    std::vector<uint16_t> order;
};

struct ElementPartState
{
    uint32_t flags = 0;
    float alpha = 0;
};

// u16 version, u32 tag length, the tag bytes.
std::string BuildRawFileHeader(const std::string& tag, uint16_t version = 263);
std::string BuildElementRecord(const ElementRecordInput& record);
// u32 count, then per part its flag word and alpha.
std::string BuildElementState(const std::vector<ElementPartState>& parts);
// u32 count, then the words.
std::string BuildElementSnapshot(const std::vector<uint32_t>& words);
