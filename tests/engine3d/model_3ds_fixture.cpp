/*
 * Turns a scene description into a .3ds file: it builds a lib3ds file in memory, saves it and
 * frees it. Materials go in first, then meshes with their points, texels and faces, then the
 * nodes. Faces refer to materials and nodes to meshes by name alone, and no name is checked, so a
 * scene may name things that do not exist.
 */
#include "tests/engine3d/model_3ds_fixture.h"

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cstring>

namespace
{
void PutName(char* field, const std::string& name)
{
    std::memset(field, 0, 64);
    // Copies at most 63 bytes into the 64-byte field, so the zero fill leaves a terminator even
    // after a longer name.
    std::memcpy(field, name.data(), name.size() < 63 ? name.size() : 63);
}
} // namespace

bool Write3dsScene(const Scene3ds& scene, const std::string& path)
{
    Lib3dsFile* file = lib3ds_file_new();
    if (file == nullptr)
        return false;
    // lib3ds keeps its materials sorted by name.
    for (auto m = scene.materials.begin(); m != scene.materials.end(); ++m)
    {
        Lib3dsMaterial* material = lib3ds_material_new();
        PutName(material->name, m->name);
        std::memcpy(material->diffuse, m->diffuse.data(), sizeof(material->diffuse));
        std::memcpy(material->specular, m->specular.data(), sizeof(material->specular));
        PutName(material->texture1_map.name, m->texture);
        material->texture1_map.scale[0] = m->scale[0];
        material->texture1_map.scale[1] = m->scale[1];
        lib3ds_file_insert_material(file, material);
    }
    for (const Scene3dsMesh& m : scene.meshes)
    {
        Lib3dsMesh* mesh = lib3ds_mesh_new(m.name.c_str());
        lib3ds_mesh_new_point_list(mesh, static_cast<Lib3dsDword>(m.points.size()));
        for (size_t i = 0; i < m.points.size(); ++i)
            std::memcpy(mesh->pointL[i].pos, m.points[i].data(), sizeof(float) * 3);
        // The texel list has its own length and may be shorter than the point list.
        if (!m.texels.empty())
        {
            lib3ds_mesh_new_texel_list(mesh, static_cast<Lib3dsDword>(m.texels.size()));
            for (size_t i = 0; i < m.texels.size(); ++i)
                std::memcpy(mesh->texelL[i], m.texels[i].data(), sizeof(float) * 2);
        }
        lib3ds_mesh_new_face_list(mesh, static_cast<Lib3dsDword>(m.faces.size()));
        for (size_t i = 0; i < m.faces.size(); ++i)
        {
            PutName(mesh->faceL[i].material, m.faces[i].material);
            for (int k = 0; k < 3; ++k)
                mesh->faceL[i].points[k] = m.faces[i].points[k];
        }
        lib3ds_file_insert_mesh(file, mesh);
    }
    Lib3dsWord id = 0;
    for (const Scene3dsNode& n : scene.nodes)
    {
        Lib3dsNode* node = lib3ds_node_new_object();
        PutName(node->name, n.name);
        // Numbers the nodes in scene order, so two nodes drawing the same mesh stay distinct.
        node->node_id = id++;
        // 0xFFFF means no parent.
        node->parent_id = 0xFFFF;
        lib3ds_file_insert_node(file, node);
    }
    const bool saved = lib3ds_file_save(file, path.c_str()) != 0;
    // Also frees the materials, meshes and nodes inserted above, whether or not the save worked.
    lib3ds_file_free(file);
    return saved;
}
