#pragma once
// Writer of ".3dx" mesh files of every layout the engine reads (2, 4, 8 and 16), for the data tools and
// test fixtures. The engine itself only writes layout 16.
#include <cstdint>
#include <string>
#include <vector>

struct Model3dxVertex
{
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
    uint32_t color = 0;
    uint32_t secondColor = 0;
    float uv[2] = {0, 0};
};

// A subset's texture format: filtered linearly and blended by the picture's alpha.
constexpr uint32_t MODEL_3DX_ALPHA_FORMAT = 0x52;

struct Model3dxSubset
{
    // The batch.
    uint32_t id = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t primitiveCount = 0;
    uint32_t primitiveType = 1;
    uint32_t cullMode = 0;
    std::string textureName;
    uint32_t textureFlags = 0;
    uint32_t textureFormat = 0;
    // Diffuse, ambient, specular and emissive R, G, B, A, then the power.
    float material[17] = {1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 20};
};

struct Model3dxFixture
{
    uint32_t flags = 0x3DF0000; // content flags: every field
    uint32_t indexWidth = 0;    // layout 16: 1 writes 16-bit indices
    std::vector<Model3dxSubset> subsets;
    std::vector<Model3dxVertex> vertices;
    std::vector<uint32_t> indices;
};

// The file bytes. Layouts 16 and 8 write the subsets, then all vertices, then all indices; layout 4 writes
// each subset with its own run of vertices and indices (the batch's ranges); layout 2 writes each subset's
// runs one after the other in its fixed records (the flags should hold all five vertex fields). The header
// counts are the sizes of the arrays. Names longer than a fixed field are cut to it.
std::string Encode3dx(const Model3dxFixture& model, uint32_t layout);

// An axis-aligned rectangle of a mesh subset at depth z; uv (0, 0) at (x0, y0), (1, 1) at (x1, y1).
struct Model3dxQuad
{
    float x0, y0, x1, y1, z;
    std::string texture;
};

// Two triangles per quad, one subset each, white vertices.
Model3dxFixture MakeQuadsModel(const std::vector<Model3dxQuad>& quads);

// A square of side 2 in the x-y plane around the origin, facing -z: four white vertices, two triangles
// in one subset with 16-bit indices and no texture.
Model3dxFixture MakePlaneModel();
