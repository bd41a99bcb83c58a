#pragma once
// Small ".3ds" scenes written through lib3ds's own writer, for the import tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Scene3dsMaterial
{
    std::string name;
    std::array<float, 4> diffuse = {1, 1, 1, 1};
    std::array<float, 4> specular = {0, 0, 0, 1};
    std::string texture; // first texture map; empty: none
    std::array<float, 2> scale = {1, 1};
};

inline Scene3dsMaterial NamedMaterial(const std::string& name)
{
    Scene3dsMaterial material;
    material.name = name;
    return material;
}

struct Scene3dsFace
{
    std::string material;
    std::array<uint16_t, 3> points = {0, 1, 2};
};

struct Scene3dsMesh
{
    std::string name;
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<float, 2>> texels;
    std::vector<Scene3dsFace> faces;
};

// A top-level object node naming its mesh by its own name.
struct Scene3dsNode
{
    std::string name;
};

struct Scene3ds
{
    std::vector<Scene3dsMaterial> materials;
    std::vector<Scene3dsMesh> meshes;
    std::vector<Scene3dsNode> nodes;
};

// False when lib3ds cannot write the file.
bool Write3dsScene(const Scene3ds& scene, const std::string& path);
