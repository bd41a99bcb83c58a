/*
 * Builds the HUD's clock and labels as a list of named files: for each a construction record and a
 * quad model, with the pictures the quads name. TooltipSampleFiles starts the list and AddHud
 * appends to it. The tag goes into the header of the records alone; models and pictures do not
 * depend on it. A picture's file name must match the texture name in its model, and the clock's
 * record and quad share the same constants so that text and plate stay together.
 */
#include "tools/tooltip_sample.h"

#include "tools/hud_record_writer.h"
#include "tools/model_3dx_writer.h"
#include "tools/toolbar_pictures.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr const char* kRawFolder = "_raw.full.Win32/";
constexpr uint32_t kLayout = 16;

// The clock: a dark rounded plate in the top left corner of the playfield.
constexpr float kClockLeft = 16.0f;
constexpr float kClockTop = 16.0f;
constexpr float kClockWidth = 160.0f;
constexpr float kClockHeight = 60.0f;

// Scales the alpha and keeps the colour: 0xF0C8A040 at coverage 0.5 has its alpha go from 240 to
// 120 and gives 0x78C8A040.
uint32_t Blend(uint32_t inside, float coverage)
{
    const uint32_t alpha = static_cast<uint32_t>(std::lround(((inside >> 24) & 0xFF) * coverage));
    return (alpha << 24) | (inside & 0x00FFFFFF);
}

// Coverage of a rounded rectangle filling the picture, with a soft edge of one texel.
float RoundedCoverage(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float radius)
{
    const float px = static_cast<float>(x) + 0.5f;
    const float py = static_cast<float>(y) + 0.5f;
    // The nearest point of the rectangle drawn in by the radius. With radius 14 the corner texel
    // lies about 19.1 from it and gets 0, while a texel at the middle of the left side lies 13.5
    // from it and gets 14 - 13.5 + 0.5 = 1.
    const float cx = std::fmin(std::fmax(px, radius), static_cast<float>(width) - radius);
    const float cy = std::fmin(std::fmax(py, radius), static_cast<float>(height) - radius);
    const float distance = std::hypot(px - cx, py - cy);
    return std::fmin(1.0f, std::fmax(0.0f, radius - distance + 0.5f));
}

std::string ClockPicture()
{
    return DrawPicture(128, 64,
                       [](uint32_t x, uint32_t y)
                       {
                           const float plate = RoundedCoverage(x, y, 128, 64, 14.0f);
                           // The inner plate is the outer one drawn in by 3 texels on each side:
                           // 128 - 6, 64 - 6 and radius 14 - 3. The test before each subtraction
                           // keeps the unsigned coordinates from wrapping below zero.
                           const float rim =
                               RoundedCoverage(x >= 3 ? x - 3 : 0, y >= 3 ? y - 3 : 0, 122, 58, 11.0f);
                           const bool inner = x >= 3 && y >= 3 && x < 125 && y < 61;
                           return Blend(inner && rim > 0.5f ? 0xE0203048u : 0xF0C8A040u, plate);
                       });
}

// A speaker: a head and shoulders in the colour, on a transparent ground.
std::string SpeakerPicture(uint32_t argb)
{
    return DrawPicture(256, 512,
                       [argb](uint32_t x, uint32_t y)
                       {
                           const float px = static_cast<float>(x) + 0.5f;
                           const float py = static_cast<float>(y) + 0.5f;
                           // Positive inside the shapes, in texels from the edge: the head is a
                           // circle of radius 60. The body's x is scaled by 0.8, so its half width
                           // is 120 / 0.8 = 150 and the picture's sides cut it at 128; its top
                           // lies at 420 - 120 = 300.
                           const float head = 60.0f - std::hypot(px - 128.0f, py - 170.0f);
                           const float body = 120.0f - std::hypot((px - 128.0f) * 0.8f, py - 420.0f);
                           const float edge = std::fmax(head, py > 300.0f ? body : -1.0f);
                           return Blend(argb, std::fmin(1.0f, std::fmax(0.0f, edge + 0.5f)));
                       });
}

std::string Raw(const std::string& tag, const std::string& body)
{
    return BuildRawFileHeader(tag) + body;
}

// The counts asked for below, 1 for the clock and 3 for the labels, equal the number of quads in
// the matching models.
ElementRecordInput ShownParts(size_t count)
{
    ElementRecordInput element;
    element.parts.resize(count);
    for (ElementPartInput& part : element.parts)
    {
        part.flags = 0x1;
        part.objectId = 0xFFFFFFFFu;
    }
    return element;
}

void AddHud(const std::string& tag, std::vector<SampleFile>* files)
{
    TimerRecordInput timer;
    timer.element = ShownParts(1);
    // The text is centred on the box's corner moved in by an eighth of its height.
    const float inset = kClockHeight * 0.125f;
    // With the height 60 the inset is 7.5, so the centre is 16 + 80 - 7.5 = 88.5 across and 16 +
    // 30 - 7.5 = 38.5 down.
    timer.box[0] = kClockLeft + kClockWidth / 2.0f - inset;
    timer.box[1] = kClockTop + kClockHeight / 2.0f - inset;
    timer.box[2] = kClockWidth;
    timer.box[3] = kClockHeight;
    files->push_back({std::string(kRawFolder) + "_timer_0.raw", Raw(tag, BuildTimerRecord(timer))});
    files->push_back({std::string(kRawFolder) + "_timer_0.obj.3dx",
                      Encode3dx(MakeQuadsModel({{kClockLeft, kClockTop, kClockLeft + kClockWidth,
                                                 kClockTop + kClockHeight, 0.0f, "textures/hud_clock.png"}}),
                                kLayout)});
    files->push_back({"textures/hud_clock.png", ClockPicture()});

    // Label 0 speaks from the left, 1 from the right, 2 without a bubble.
    LabelsRecordInput labels;
    labels.element = ShownParts(3);
    labels.labels = {{0, 220, {-180.0f, 120.0f, 0.0f}, 1},
                     {1, 220, {180.0f, 120.0f, 0.0f}, 3},
                     {2, 220, {0.0f, 120.0f, 0.0f}, 2}};
    files->push_back({std::string(kRawFolder) + "_labels_0.raw", Raw(tag, BuildLabelsRecord(labels))});
    // The quads follow the order of the labels. Each is 200 by 400, the same 1:2 shape as the 256
    // by 512 pictures, and ends at the bottom row 768; the third reuses the left picture in the
    // left place.
    files->push_back(
        {std::string(kRawFolder) + "_labels_0.obj.3dx",
         Encode3dx(MakeQuadsModel({{0.0f, 368.0f, 200.0f, 768.0f, 0.0f, "textures/label_left.png"},
                                   {824.0f, 368.0f, 1024.0f, 768.0f, 0.0f, "textures/label_right.png"},
                                   {0.0f, 368.0f, 200.0f, 768.0f, 0.0f, "textures/label_left.png"}}),
                   kLayout)});
    files->push_back({"textures/label_left.png", SpeakerPicture(0xFF3C78B4u)});
    files->push_back({"textures/label_right.png", SpeakerPicture(0xFFB4503Cu)});
}
} // namespace

std::vector<SampleFile> TooltipSampleFiles(const std::string& tag)
{
    std::vector<SampleFile> files;
    AddHud(tag, &files);
    return files;
}
