#include "tools/sample_content/widget_records.h"

#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/file_writers/widget_record_writer.h"

#include <iterator>
#include <vector>

namespace
{
struct ScreenLayer
{
    const char* picture;
    float halfWidth, halfHeight;
    float depth;
    float parallaxX, parallaxY;
    uint8_t skipB;
    float centreX, centreY; // of the quad, from the origin (y downwards)
};

// Sky, hills, plate: the farther the layer, the less it zooms and moves with the view. The plate
// stands high, above the main menu's buttons, and left of the edition emblem in the top right corner.
constexpr ScreenLayer kLayers[] = {
    {"sky", 560.0f, 420.0f, 0.05f, 8.0f, 6.0f, 0, 0.0f, 0.0f},
    {"hills", 600.0f, 440.0f, 0.15f, 24.0f, 12.0f, 0, 0.0f, 0.0f},
    {"front", 240.0f, 240.0f, 0.3f, 48.0f, 24.0f, 1, -60.0f, -100.0f},
};
// A gilt frame round the screen, drawn still over the layers: it neither zooms nor follows the view.
constexpr ScreenLayer kFrame = {"frame", 512.0f, 384.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f};

// One textured quad per layer around the origin, y downwards; the collision mesh has no pictures.
Model3dxFixture ScreenMesh(uint32_t id, bool textured)
{
    Model3dxFixture model;
    model.indexWidth = 1;
    uint32_t k = 0;
    std::vector<ScreenLayer> quads(std::begin(kLayers), std::end(kLayers));
    quads.push_back(kFrame);
    for (const ScreenLayer& layer : quads)
    {
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& corner : corners)
        {
            Model3dxVertex v;
            v.position[0] = corner[0] * layer.halfWidth + layer.centreX;
            v.position[1] = corner[1] * layer.halfHeight + layer.centreY;
            v.normal[2] = -1;
            v.color = 0xFFFFFFFF;
            v.secondColor = 0xFF000000;
            v.uv[0] = (corner[0] + 1) / 2;
            v.uv[1] = (corner[1] + 1) / 2;
            model.vertices.push_back(v);
        }
        const uint32_t first = 4 * k;
        // Indices count from the subset's first vertex.
        for (uint32_t index : {0u, 1u, 2u, 2u, 1u, 3u})
            model.indices.push_back(index);
        Model3dxSubset subset;
        subset.id = k;
        subset.firstVertex = first;
        subset.vertexCount = 4;
        subset.firstIndex = 6 * k;
        subset.indexCount = 6;
        subset.primitiveCount = 2;
        subset.cullMode = 1;
        if (textured)
        {
            subset.textureName = "textures/title_" + std::to_string(id) + "_" + layer.picture + ".png";
            subset.textureFormat = MODEL_3DX_ALPHA_FORMAT;
        }
        model.subsets.push_back(subset);
        ++k;
    }
    return model;
}

std::string ScreenRecord()
{
    LayeredMenuInput record;
    uint32_t part = 0;
    for (const ScreenLayer& layer : kLayers)
    {
        LayeredLayerInput input;
        input.part = part++;
        input.skipB = layer.skipB;
        input.depth = layer.depth;
        input.parallaxX = layer.parallaxX;
        input.parallaxY = layer.parallaxY;
        record.layers.push_back(input);
    }
    record.parts = {part};
    record.originX = 512.0f;
    record.originY = 384.0f;
    return BuildLayeredMenuRecord(record);
}
} // namespace

std::vector<WidgetRecordFile> WidgetRecordFiles(const std::string& tag)
{
    const std::string header = BuildRawFileHeader(tag);
    std::vector<WidgetRecordFile> files = {
        {"_menu_hint.raw", header + BuildMenuSoundRecord(SAMPLE_HINT_SOUND)},
        {"_menu_stars.raw", header + BuildMenuSoundRecord(SAMPLE_STAR_SOUND)},
    };
    for (uint32_t id = 0; id < 2; ++id)
    {
        const std::string stem = "_menu_" + std::to_string(id);
        files.push_back({stem + ".raw", header + ScreenRecord()});
        files.push_back({stem + ".obj.3dx", Encode3dx(ScreenMesh(id, true), 16)});
        files.push_back({stem + ".col.3dx", Encode3dx(ScreenMesh(id, false), 16)});
    }
    return files;
}
