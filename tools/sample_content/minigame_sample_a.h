#pragma once
// The sample game's match-three level (3) and sliding puzzle (4): construction records, scene models and
// the pictures they show, as files of the main archive.
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/sample_content/tooltip_sample.h"

#include <string>
#include <vector>

// Where the boards lie in the scenes (scene units of the 1024 x 768 reference picture).
constexpr float MATCH3_SAMPLE_BOARD[4] = {272.0f, 144.0f, 752.0f, 624.0f};
constexpr float SLIDING_SAMPLE_BOARD[4] = {352.0f, 124.0f, 672.0f, 524.0f};

// A board's scene model (layout 16): subset 0 the background over the reference picture, subset 1 the
// board's rectangle, its texture area the whole sprite picture; then the further quads, blended by their
// pictures' alpha.
std::string MiniGameBoardModel(const float* board, const std::string& background, const std::string& sprites,
                               const std::vector<Model3dxQuad>& further = {});

// Records under "_raw.full.Win32/" behind the header with the tag; pictures under "textures/".
std::vector<SampleFile> MiniGameSampleFilesA(const std::string& tag);
