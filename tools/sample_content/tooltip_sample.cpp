#include "tools/sample_content/tooltip_sample.h"

#include "tools/file_writers/hud_record_writer.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/file_writers/tooltip_record_writer.h"
#include "tools/picture_kit/picture_effects.h"
#include "tools/picture_kit/toolbar_pictures.h"
#include "tools/sample_content/scene_layout.h"
#include "tools/sample_content/scene_pictures.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr const char* kRawFolder = "_raw.full.Win32/";
constexpr uint32_t kLayout = 16;

// The clock: a dark rounded plate at the top right of the playfield, left of the timed game's stop
// button.
constexpr float kClockLeft = 780.0f;
constexpr float kClockTop = 10.0f;
constexpr float kClockWidth = 160.0f;
constexpr float kClockHeight = 60.0f;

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
                           const float rim =
                               RoundedCoverage(x >= 3 ? x - 3 : 0, y >= 3 ? y - 3 : 0, 122, 58, 11.0f);
                           const bool inner = x >= 3 && y >= 3 && x < 125 && y < 61;
                           return Blend(inner && rim > 0.5f ? 0xE0203048u : 0xF0C8A040u, plate);
                       });
}

// A speaker's portrait: the person's emoji over a ground from the top colour to the bottom one, in
// a gilt frame.
std::string SpeakerPortrait(const std::u32string& person, Colour top, Colour bottom)
{
    constexpr uint32_t kWidth = 256, kHeight = 256, kFace = 200;
    constexpr float kFrame = 14.0f;
    RgbaImage portrait = Coloured(Plain(kWidth, kHeight, Colour{255, 255, 255, 255}), top, bottom);
    Vignette(portrait, 0.6f);
    DrawOver(portrait, Emoji(person, kFace), (kWidth - kFace) / 2, kHeight - kFace - 16);
    const RgbaImage band = Shape(kWidth, kHeight,
                                 [](float x, float y)
                                 {
                                     const float edge =
                                         std::fmin(std::fmin(x, y), std::fmin(kWidth - x, kHeight - y));
                                     return edge - kFrame;
                                 });
    DrawOver(portrait,
             Embossed(Coloured(band, Colour{246, 214, 120, 255}, Colour{150, 104, 40, 255}), 6.0f, 0.7f), 0,
             0);
    return EncodePicture(portrait);
}

// The narrator's banner: a long wine-red ribbon with gilt borders and a swallow-tail foot, hanging
// from a gilt rod, for a word written down it letter by letter.
std::string NarratorBanner()
{
    constexpr uint32_t kWidth = 128, kHeight = 512;
    constexpr float kRod = 20.0f, kNotch = 40.0f, kSide = 14.0f;
    constexpr Colour kGoldLight{246, 214, 120, 255}, kGoldDark{150, 104, 40, 255};
    // Signed distances, negative inside: the cloth between its sides, from the rod to the notched foot.
    const auto cloth = [](float x, float y)
    {
        const float foot = kHeight - kNotch + std::fabs(x - kWidth / 2.0f) * kNotch / (kWidth / 2.0f);
        return std::fmax(std::fmax(kSide - x, x - (kWidth - kSide)), std::fmax(kRod / 2.0f - y, y - foot));
    };
    const auto border = [](float x, float y)
    {
        const float fromSide = std::fmin(x - kSide, kWidth - kSide - x);
        return y < kRod || y > kHeight - kNotch - 8.0f ? 1.0f : std::fabs(fromSide - 8.0f) - 2.0f;
    };
    const auto rod = [](float x, float y)
    { return std::fmax(y - kRod, std::fmax(2.0f - x, x - (kWidth - 2.0f))); };
    RgbaImage banner = Plain(kWidth, kHeight, Colour{0, 0, 0, 0});
    DrawOver(banner,
             Coloured(Shape(kWidth, kHeight, cloth), Colour{150, 30, 40, 250}, Colour{80, 10, 24, 250}), 0,
             0);
    DrawOver(banner, Embossed(Coloured(Shape(kWidth, kHeight, border), kGoldLight, kGoldDark), 2.0f, 0.7f), 0,
             0);
    DrawOver(banner, Embossed(Coloured(Shape(kWidth, kHeight, rod), kGoldLight, kGoldDark), 4.0f, 0.7f), 0,
             0);
    return EncodePicture(banner);
}

std::string Raw(const std::string& tag, const std::string& body)
{
    return BuildRawFileHeader(tag) + body;
}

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

    // Label 0 speaks from the left, 1 from the right, 2 is the narrator's banner (no bubble). A speaker's
    // bubble stands above the portrait, its tail down to the speaker's head; the portraits end above the
    // row of the next and back buttons. The label's width is the portrait's slide and what the
    // page's wrap width loses: it keeps the widest bubble on the screen.
    constexpr uint16_t kSlide = 400;
    LabelsRecordInput labels;
    labels.element = ShownParts(3);
    labels.labels = {{0, kSlide, {-262.0f, -23.0f, 0.0f}, 1},
                     {1, kSlide, {262.0f, -23.0f, 0.0f}, 3},
                     {2, 0, {0.0f, -24.0f, 0.0f}, 2}};
    files->push_back({std::string(kRawFolder) + "_labels_0.raw", Raw(tag, BuildLabelsRecord(labels))});
    const char* const pictures[3] = {"textures/label_left.png", "textures/label_right.png",
                                     "textures/label_narrator.png"};
    std::vector<Model3dxQuad> quads;
    for (uint32_t label = 0; label < 3; ++label)
    {
        const SampleLabelRect r = SampleLabelPicture(label);
        quads.push_back({r.left, r.top, r.right, r.bottom, 0.0f, pictures[label]});
    }
    Model3dxFixture model = MakeQuadsModel(quads);
    // The banner's picture is cut out by its alpha.
    for (Model3dxSubset& subset : model.subsets)
        subset.textureFormat = MODEL_3DX_ALPHA_FORMAT;
    files->push_back({std::string(kRawFolder) + "_labels_0.obj.3dx", Encode3dx(model, kLayout)});
    // Mira the apprentice on the left, Tobias the housekeeper on the right.
    files->push_back(
        {"textures/label_left.png", SpeakerPortrait(U"\U0001F469\u200D\U0001F527", Colour{120, 170, 220, 255},
                                                    Colour{30, 60, 110, 255})});
    files->push_back({"textures/label_right.png",
                      SpeakerPortrait(U"\U0001F474", Colour{220, 160, 120, 255}, Colour{110, 50, 30, 255})});
    files->push_back({"textures/label_narrator.png", NarratorBanner()});
}
// Panels hang left of the screen with their tab showing; open, they slide right by their width.
constexpr float kPanelWidth = 260.0f;
constexpr float kTabWidth = 40.0f;
constexpr uint16_t kClickSound = 0;
constexpr uint16_t kFoundSound = 1;
constexpr uint16_t kWrongSound = 3;
constexpr uint32_t kDecorKind = 9;

std::string PanelPicture()
{
    return DrawPicture(
        256, 256,
        [](uint32_t x, uint32_t y)
        {
            const float plate = RoundedCoverage(x, y, 256, 256, 24.0f);
            const float grain = 0.06f * std::sin(static_cast<float>(y) * 0.35f + std::sin(x * 0.05f) * 2.0f);
            const uint32_t shade = static_cast<uint32_t>(std::lround(200.0f * (1.0f + grain)));
            const bool rim = x < 6 || y < 6 || x >= 250 || y >= 250;
            const uint32_t colour =
                rim ? 0xFF6A4A28u : (0xF0000000u | shade << 16 | (shade * 7 / 8) << 8 | shade * 5 / 8);
            return Blend(colour, plate);
        });
}

std::string TabPicture()
{
    return DrawPicture(64, 128,
                       [](uint32_t x, uint32_t y)
                       {
                           const float tab = RoundedCoverage(x, y, 64, 128, 16.0f);
                           // An arrow pointing right.
                           const float dy = std::fabs(static_cast<float>(y) - 64.0f);
                           const bool arrow =
                               x >= 20 && x <= 44 && dy <= (44.0f - static_cast<float>(x)) * 1.2f;
                           return Blend(arrow ? 0xFFF8E8C0u : 0xF06A4A28u, tab);
                       });
}

// A round gem of the colour with a highlight.
ElementPartInput PanelPart(uint32_t kind, uint32_t flags, float x0, float y0, float x1, float y1)
{
    ElementPartInput part;
    part.objectKind = kind;
    part.flags = flags;
    part.objectId = 0xFFFFFFFFu;
    part.center[0] = (x0 + x1) / 2.0f;
    part.center[1] = (y0 + y1) / 2.0f;
    return part;
}

struct PanelQuad
{
    uint32_t kind;
    uint32_t flags;
    Model3dxQuad quad;
};

// The panel's record parts and its model (the same quads for drawing and for hits).
void AddPanel(const std::vector<PanelQuad>& quads, uint32_t id, ElementRecordInput* element,
              std::vector<SampleFile>* files)
{
    std::vector<Model3dxQuad> model;
    for (const PanelQuad& q : quads)
    {
        element->parts.push_back(PanelPart(q.kind, q.flags, q.quad.x0, q.quad.y0, q.quad.x1, q.quad.y1));
        model.push_back(q.quad);
    }
    const std::string mesh = Encode3dx(MakeQuadsModel(model), kLayout);
    const std::string name = std::string(kRawFolder) + "_tooltip_" + std::to_string(id);
    files->push_back({name + ".obj.3dx", mesh});
    files->push_back({name + ".col.3dx", mesh});
}

// Said as the workshop's panel fills and as the riddle's answer joins the objects in it.
constexpr int32_t PANEL_FULL_TEXT = 186, PANEL_WATCH_TEXT = 187;

// The lock over the panel's fourth place: a gold padlock on a framed slot like the others (tooltip parts
// are drawn without blending, so the picture is opaque).
std::string LockPicture()
{
    return DrawPicture(64, 64,
                       [](uint32_t x, uint32_t y)
                       {
                           const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                           if (x < 8 || y < 8 || x >= 56 || y >= 56)
                               return 0xFF3A2A18u;
                           const bool body = px >= 20.0f && px <= 44.0f && py >= 30.0f && py <= 48.0f;
                           const float arc = std::hypot(px - 32.0f, py - 30.0f);
                           const bool shackle = py < 30.0f && arc >= 7.0f && arc <= 10.5f;
                           const bool keyhole = std::hypot(px - 32.0f, py - 37.0f) < 2.5f ||
                                                (std::fabs(px - 32.0f) < 1.2f && py >= 37.0f && py <= 44.0f);
                           if (body && keyhole)
                               return 0xFF3A2A18u;
                           return body || shackle ? 0xFFF0D040u : 0xFF8A7458u;
                       });
}

// Tooltip 0 collects objects 1, 2 and 3 of level 0: a slot each, lit when the object is found. Full, it
// says so, unlocks a fourth place for the wristwatch, lets the lever be pulled and keeps the workshop's
// search from its bonus step on; the riddle's right answer then puts the watch in (level 0's quiz).
void AddSimpleTooltip(const std::string& tag, std::vector<SampleFile>* files)
{
    const float top = 200.0f;
    std::vector<PanelQuad> quads = {
        {11, 0x1, {-kPanelWidth, top, 0.0f, top + 240.0f, 0.0f, "textures/tooltip_panel.png"}},
        {4, 0x3, {0.0f, top + 80.0f, kTabWidth, top + 160.0f, 0.0f, "textures/tooltip_tab.png"}}};
    const char* items[] = {"textures/tooltip_item_0.png", "textures/tooltip_item_1.png",
                           "textures/tooltip_item_2.png"};
    for (int i = 0; i < 3; ++i)
    {
        const float x = -kPanelWidth + 20.0f + 80.0f * i;
        quads.push_back({2, 0x0, {x, top + 90.0f, x + 60.0f, top + 150.0f, 0.0f, items[i]}});
    }
    // The watch's place below the middle one: the watch (counted as in until the first three are), its
    // faint picture, and the lock that covers both until the first three are in.
    const float x = -kPanelWidth + 100.0f;
    const char* watch[] = {"textures/tooltip_item_3.png", "textures/tooltip_watch_place.png",
                           "textures/tooltip_lock.png"};
    const uint32_t flags[] = {0x4, 0x0, 0x1};
    for (int i = 0; i < 3; ++i)
        quads.push_back(
            {i == 0 ? 2u : kDecorKind, flags[i], {x, top + 165.0f, x + 60.0f, top + 225.0f, 0.0f, watch[i]}});
    SimpleTooltipInput record;
    AddPanel(quads, 0, &record.head.element, files);
    record.head.slide = kPanelWidth;
    record.head.sound = kClickSound;
    record.head.parts = {{2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {PANEL_WATCH_PART, 0, WORKSHOP_WATCH_PART}};
    record.messages = {-1, -1, -1, PANEL_WATCH_TEXT};
    record.doneMessage = PANEL_FULL_TEXT;
    // Param and level 0 in the high byte.
    record.actions.setParam = {WORKSHOP_PANEL_FULL_PARAM};
    record.actions.show = {PanelTarget(PANEL_WATCH_PLACE_PART)};
    record.actions.hide = {PanelTarget(PANEL_LOCK_PART)};
    // The watch's place now waits for it.
    record.actions.deactivate = {PanelTarget(PANEL_WATCH_PART)};
    record.actions.activate = {Target(0, WORKSHOP_LEVER_PART)};
    record.doneSound = kFoundSound;
    files->push_back(
        {std::string(kRawFolder) + "_tooltip_0.raw", Raw(tag, BuildSimpleTooltipRecord(record))});
    files->push_back({"textures/tooltip_lock.png", LockPicture()});
}

// Tooltip 1 takes objects 1 and 2 of level 1 (the teacup and the gift box), one slot each that shows
// the object faintly; a taken object then shows in its place. The two together show part 3 of level 1.
// Its tab lies above the first one's, clear of the menu bar's buttons; open, it ends well above the first
// one's tab, and the first one open starts well below its tab. The slots start hidden: the
// library shows them when its objects are to be given. A slot clicked with the other object says whose
// place it is.
constexpr uint16_t kTaken[] = {1, 2}; // parts of level 1
// Game strings: the teacup's place, the gift box's place, and the word as both are given.
constexpr int32_t kTeacupPlaceText = 177;
constexpr int32_t kBoxPlaceText = 178;
constexpr int32_t kBothGivenText = 179;

std::string SlotName(const SamplePart& object)
{
    return "textures/tooltip_slot_" + object.shape + ".png";
}

// The scene's own picture of the part.
std::string TakenName(uint16_t part)
{
    return "textures/scenes/level_1_" + std::to_string(part) + ".png";
}

void AddConditionalTooltip(const std::string& tag, std::vector<SampleFile>* files)
{
    const float top = 10.0f;
    const float slotX[] = {-kPanelWidth + 40.0f, -120.0f};
    const SampleScene library = Library();
    const SamplePart* taken[] = {&library.parts[kTaken[0]], &library.parts[kTaken[1]]};
    std::vector<PanelQuad> quads = {
        {11, 0x1, {-kPanelWidth, top, 0.0f, top + 240.0f, 0.0f, "textures/tooltip_panel.png"}},
        {4, 0x3, {0.0f, top + 80.0f, kTabWidth, top + 160.0f, 0.0f, "textures/tooltip_tab.png"}}};
    // Parts 2 and 3 the slots, 4 and 5 the taken objects over them (hidden until taken).
    for (int i = 0; i < 2; ++i)
        quads.push_back(
            {2, 0x0, {slotX[i], top + 80.0f, slotX[i] + 80.0f, top + 160.0f, 0.0f, SlotName(*taken[i])}});
    for (int i = 0; i < 2; ++i)
        quads.push_back(
            {kDecorKind,
             0x0,
             {slotX[i], top + 80.0f, slotX[i] + 80.0f, top + 160.0f, 0.0f, TakenName(kTaken[i])}});
    ConditionalTooltipInput record;
    AddPanel(quads, 1, &record.head.element, files);
    // Put away until the library brings it out: no other scene shows its tab.
    record.head.disabled = 1;
    record.head.slide = kPanelWidth;
    record.head.sound = kClickSound;
    // The taken objects' records come first: a found object shows its own picture, not its slot's.
    record.head.parts = {{4, 1, kTaken[0]}, {5, 1, kTaken[1]}, {2, 1, kTaken[0]}, {3, 1, kTaken[1]}};
    record.slots = {{},
                    {},
                    {{0x00010000u | kTaken[0]}, 1, -1, kFoundSound, kTeacupPlaceText, kWrongSound, -1},
                    {{0x00010000u | kTaken[1]}, 1, -1, kFoundSound, kBoxPlaceText, kWrongSound, -1}};
    TooltipTriggerInput both;
    both.slots = {2, 3};
    both.message = kBothGivenText;
    both.actions.show = {0x0103};
    both.sound = kFoundSound;
    record.triggers = {both};
    files->push_back(
        {std::string(kRawFolder) + "_tooltip_1.raw", Raw(tag, BuildConditionalTooltipRecord(record))});
    for (const SamplePart* object : taken)
        files->push_back({SlotName(*object), ObjectSlotPicture(ObjectPicture(object->shape, object->angle))});
}
} // namespace

SampleLabelRect SampleLabelPicture(uint32_t label)
{
    switch (label)
    {
    case 0:
        return {16.0f, 460.0f, 206.0f, 650.0f};
    case 1:
        return {818.0f, 460.0f, 1008.0f, 650.0f};
    default:
        return {464.0f, 168.0f, 560.0f, 552.0f};
    }
}

std::vector<SampleFile> TooltipSampleFiles(const std::string& tag)
{
    std::vector<SampleFile> files;
    AddHud(tag, &files);
    AddSimpleTooltip(tag, &files);
    AddConditionalTooltip(tag, &files);
    files.push_back({"textures/tooltip_panel.png", PanelPicture()});
    files.push_back({"textures/tooltip_tab.png", TabPicture()});
    // Tooltip 0's slots show the workshop's cup, gift box, ring and watch by their own pictures.
    const SampleScene workshop = Workshop();
    for (uint32_t i = 0; i < 4; ++i)
    {
        const SamplePart& object = workshop.parts[i < 3 ? 1 + i : WORKSHOP_WATCH_PART];
        files.push_back({"textures/tooltip_item_" + std::to_string(i) + ".png",
                         EncodePicture(ObjectPicture(object.shape, object.angle, 64))});
    }
    const SamplePart& watch = workshop.parts[WORKSHOP_WATCH_PART];
    files.push_back(
        {"textures/tooltip_watch_place.png", ObjectSlotPicture(ObjectPicture(watch.shape, watch.angle, 64))});
    return files;
}
