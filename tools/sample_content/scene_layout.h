#pragma once
// The layout of a sample hidden-object scene: its parts (kind, object id, picture, place, how well it
// hides) and its level record, with the helpers that the scenes are written with.
#include "tools/file_writers/scene_record_writer.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SCENE_NO_ID = 0xFFFFFFFFu;
constexpr uint32_t SCENE_SHOWN = 0x1, SCENE_ACTIVE = 0x2, SCENE_UNLISTED = 0x20;
// Object kinds of the parts.
constexpr uint32_t SCENE_EXTRA = 0, SCENE_HIDDEN = 1, SCENE_COLLECTION = 2, SCENE_BONUS = 3, SCENE_ARROW = 6,
                   SCENE_GHOST = 8, SCENE_DECOR = 9, SCENE_BACKGROUND = 11;
// Sounds of the sample's table.
constexpr uint16_t SCENE_FOUND_SOUND = 1, SCENE_HINT_SOUND = 2, SCENE_WRONG_SOUND = 3,
                   SCENE_AMBIENT_SOUND = 4, SCENE_TIME_OVER_SOUND = 5, SCENE_TICK_SOUND = 6;

// One part of a scene: its kind, name, picture and place.
struct SamplePart
{
    uint32_t kind;
    uint32_t id;
    std::string shape; // "" the room
    float angle;
    float x0, y0, x1, y1;
    uint32_t flags = SCENE_SHOWN | SCENE_ACTIVE;
    uint16_t tooltip = 0;
    uint8_t mask = 0xFF; // click mask index of a background part
    // Share of the ground's colour mixed into the picture, and the light left on it (1 full).
    float ground = 0.0f;
    float light = 1.0f;
};

struct SampleScene
{
    std::vector<SamplePart> parts;
    SceneLevelInput level;
};

// The room, part 0 of every scene.
SamplePart Room();
// An object of the kind centred on (x, y), size texels wide and high, turned, with a share of the
// ground's colour.
SamplePart Object(uint32_t kind, uint32_t id, const std::string& shape, float x, float y, float size,
                  float angle, float ground = 0.0f);
// Clutter that is not on any list: a picture drawn over what lies under it, shaded by the light.
SamplePart Clutter(const std::string& shape, float x, float y, float size, float angle, float light = 1.0f);
// Furniture in front of what lies behind it: clutter whose picture's opaque texels take the clicks there
// (click mask `mask` of the level), so that an object behind it is found only by its visible part.
SamplePart Cover(const std::string& shape, float x, float y, float size, float angle, uint8_t mask,
                 float light = 1.0f);
SamplePart Arrow(float angle, float x0, float y0);

// A part of level `level` as a scene-action target: level in bits 8 to 14, part in bits 0 to 7.
uint32_t Target(uint32_t level, uint32_t part);
// A part of tooltip `tooltip` as a scene-action target.
uint32_t TooltipTarget(uint32_t tooltip, uint32_t part);
// A search param of the scene: every step bursts and sparkles, the sample's sounds.
SceneParamInput SearchParam(uint32_t parts);
// The quiz: the answer at `right` is the right one and leads to the param `rightParam` (or level); the
// others lead to `wrongParam`.
void SetQuizz(SceneParamInput* param, int32_t question, const std::vector<int32_t>& answers, uint32_t right,
              int32_t rightParam, int32_t rightLevel, int32_t wrongParam);
// The indices of the scene's parts of the kind.
std::vector<uint32_t> PartsOfKind(const SampleScene& scene, uint32_t kind);
// Found objects stay away in the param: they start hidden and inactive.
void StartAway(LevelParamHeadInput* head, uint32_t level, const std::vector<uint32_t>& parts);

// The five scenes by level: 0 the workshop, 1 the library, 2 the winter garden, 7 the cellar, 8 the clock
// tower.
SampleScene Workshop();
SampleScene Library();
SampleScene WinterGarden();
SampleScene Cellar();
SampleScene ClockTower();
