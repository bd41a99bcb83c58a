#pragma once
// The sample game's shoot level (level 5) and jigsaw level (level 6): their records, scene and collision
// models and the pictures they show, as files of the main archive.
#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/sample_content/tooltip_sample.h"

#include <string>
#include <vector>

// Records and models under "_raw.full.Win32/" (records behind the header with the tag); pictures under
// "textures/".
std::vector<SampleFile> MiniGameSampleFilesB(const std::string& tag);

// A shown and active part of a mini-game level's scene at (x, y) with that hit radius.
ElementPartInput MiniGamePart(uint32_t kind, float x, float y, float radius = 0.0f);

// The kind of a level's arrow part, and such a part in the middle of the rectangle (left, top, right,
// bottom) where its picture stands.
constexpr uint32_t MINIGAME_KIND_ARROW = 6;
ElementPartInput MiniGameArrowPart(const float* rect);

// A mini-game level's record behind the header with the tag, and its scene and collision models: every
// subset's picture filtered and blended by its alpha, the collision model without pictures.
void AddMiniGameLevel(int index, const std::string& tag, const std::string& record,
                      const Model3dxFixture& model, std::vector<SampleFile>* files);
