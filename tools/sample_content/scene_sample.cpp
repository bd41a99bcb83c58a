/*
 * Turns the layout of a scene into the files of a sample level: the level record, three models,
 * the room as a JPEG and a picture for each further part. SceneSampleFiles draws the room first,
 * because the parts are blended with it and lit by it, then fills the element's parts, the quads
 * and the pictures in step, so that one index means the same part in all of them. Part 0 is the
 * room itself. CheckShown then refuses a scene with a covered object before the first file is
 * added.
 */
#include "tools/sample_content/scene_sample.h"

#include "tools/file_writers/model_3dx_writer.h"
#include "tools/picture_kit/picture_effects.h"
#include "tools/sample_content/sample_level_texts.h"
#include "tools/sample_content/scene_emoji.h"
#include "tools/sample_content/scene_layout.h"
#include "tools/sample_content/scene_pictures.h"
#include "tools/sample_content/scene_rooms.h"

#include <algorithm>

namespace
{
constexpr const char* kRawFolder = "_raw.full.Win32/";
// For the room alone: the other parts need an alpha channel, which JPEG does not have.
constexpr int kRoomJpegQuality = 88;

// These functions return layouts; those of the same names in scene_rooms.cpp are local to that
// file and return pictures.
SampleScene SceneOfLevel(uint32_t level)
{
    switch (level)
    {
    case 1:
        return Library();
    case 2:
        return WinterGarden();
    case 7:
        return Cellar();
    case 8:
        return ClockTower();
    default:
        return Workshop();
    }
}

// Used both for the texture names in the quads and for the files written, which must agree. Level
// 7 gives textures/scenes/room_7.jpg for part 0 and textures/scenes/level_7_3.png for part 3.
std::string PictureName(uint32_t level, uint32_t part)
{
    if (part == 0)
        return "textures/scenes/room_" + std::to_string(level) + ".jpg";
    return "textures/scenes/level_" + std::to_string(level) + "_" + std::to_string(part) + ".png";
}

// Whether the part stands or lies on something (and so casts a shadow there); flying and floating
// things do not.
bool Rests(const SamplePart& part)
{
    // Compared with the whole shape name, so a new flying shape gets a contact shadow until it is
    // listed here.
    static const char* const kFlying[] = {"wisp", "flame", "butterfly", "bat",
                                          "dove", "bird",  "web",       "spider"};
    if (part.kind == SCENE_GHOST || part.kind == SCENE_ARROW)
        return false;
    for (const char* flying : kFlying)
        if (part.shape == flying)
            return false;
    return true;
}

RgbaImage PartPicture(const SamplePart& part, const RgbaImage& room)
{
    // Small objects get small pictures, so that they are not thinned out when drawn.
    const float size = std::max(part.x1 - part.x0, part.y1 - part.y0);
    RgbaImage picture = ObjectPicture(part.shape, part.angle, size <= 64.0f ? 64 : SCENE_OBJECT_SIDE);
    if (part.ground > 0.0f)
        MixGround(&picture, room, part.x0, part.y0, part.x1, part.y1, part.ground);
    if (part.light < 1.0f)
        Darken(picture, part.light);
    if (!SceneEmoji(part.shape).empty())
    {
        // The shadow is added after the lighting and darkening, so neither of them alters it.
        LightAsRoom(&picture, room, part.x0, part.y0, part.x1, part.y1);
        // Furniture in front keeps its outline: its click mask is its picture.
        if (Rests(part) && part.kind != SCENE_BACKGROUND)
            picture = WithContactShadow(picture);
    }
    return picture;
}

bool Findable(const SamplePart& part)
{
    // Relies on the order of the enumeration: a kind inserted before SCENE_BONUS becomes findable.
    return part.kind <= SCENE_BONUS || part.kind == SCENE_GHOST;
}

// Whether the picture of the part is opaque at the room's point.
bool OpaqueAt(const SamplePart& part, const RgbaImage& picture, float x, float y)
{
    // The right and bottom sides are excluded. This also turns away a part without width or height
    // before the divisions below.
    if (x < part.x0 || x >= part.x1 || y < part.y0 || y >= part.y1)
        return false;
    // Scales the position within the part to its picture: x = 150 in a part from 100 to 200 with a
    // picture 64 wide gives column 32.
    const uint32_t px =
        static_cast<uint32_t>((x - part.x0) / (part.x1 - part.x0) * static_cast<float>(picture.width));
    const uint32_t py =
        static_cast<uint32_t>((y - part.y0) / (part.y1 - part.y0) * static_cast<float>(picture.height));
    return static_cast<uint8_t>(picture.pixels[(static_cast<size_t>(py) * picture.width + px) * 4 + 3]) > 127;
}

// A findable object shows at its centre: no later part (drawn over it, and tried first for clicks) is
// opaque there.
bool CheckShown(uint32_t level, const SampleScene& scene, const std::vector<RgbaImage>& pictures,
                std::string* error)
{
    // Starts after the room, part 0. Only the centre is tested, so an object may still be partly
    // covered elsewhere.
    for (uint32_t i = 1; i < scene.parts.size(); ++i)
    {
        const SamplePart& part = scene.parts[i];
        if (!Findable(part))
            continue;
        const float x = (part.x0 + part.x1) / 2, y = (part.y0 + part.y1) / 2;
        for (uint32_t j = i + 1; j < scene.parts.size(); ++j)
            if (scene.parts[j].kind != SCENE_ARROW && OpaqueAt(scene.parts[j], pictures[j], x, y))
            {
                *error = "level " + std::to_string(level) + ": part " + std::to_string(i) + " (" +
                         part.shape + ") is covered at its centre by part " + std::to_string(j) + " (" +
                         scene.parts[j].shape + ")";
                return false;
            }
    }
    return true;
}
} // namespace

uint32_t ScenePartCount(uint32_t level)
{
    // Counts the room as a part too.
    return static_cast<uint32_t>(SceneOfLevel(level).parts.size());
}

bool SceneSampleFiles(uint32_t index, const std::string& tag, std::vector<SampleFile>* files,
                      std::string* error)
{
    SampleScene scene = SceneOfLevel(index);
    SetSampleSceneTexts(index, &scene.level);
    const RgbaImage room = RoomPicture(index);
    std::vector<RgbaImage> pictures;
    std::vector<Model3dxQuad> quads;
    std::vector<Model3dxQuad> plain;
    for (uint32_t p = 0; p < scene.parts.size(); ++p)
    {
        const SamplePart& part = scene.parts[p];
        ElementPartInput input;
        input.objectKind = part.kind;
        input.objectId = part.id;
        input.flags = part.flags;
        input.center[0] = (part.x0 + part.x1) / 2;
        input.center[1] = (part.y0 + part.y1) / 2;
        input.anchor[0] = input.center[0];
        input.anchor[1] = input.center[1];
        input.radius = 1.0f;
        input.tooltip = part.tooltip;
        // 0xFF marks a part without a click mask; the record then holds 0.
        input.mask = part.mask == 0xFF ? 0 : part.mask;
        scene.level.element.parts.push_back(input);
        const std::string name = PictureName(index, p);
        quads.push_back({part.x0, part.y0, part.x1, part.y1, 0.0f, name});
        // The same rectangles without texture names, for the .col model.
        plain.push_back({part.x0, part.y0, part.x1, part.y1, 0.0f, ""});
        // A part without a shape still adds an empty picture, to keep the indices in step.
        pictures.push_back(part.shape.empty() ? RgbaImage{} : PartPicture(part, room));
        if (part.mask != 0xFF)
        {
            // Masks may arrive in any order, so the list grows to the index needed: mask 3 in a
            // list of one makes it four long.
            if (scene.level.tail.masks.size() <= part.mask)
                scene.level.tail.masks.resize(part.mask + 1u);
            // Taken from the finished picture just added, so a contact shadow is already part of
            // it.
            scene.level.tail.masks[part.mask] = PictureMask(pictures.back());
        }
        // Two entries a part, width then height, in room texels rather than the picture's own
        // size.
        scene.level.tail.pictureSizes.push_back(part.x1 - part.x0);
        scene.level.tail.pictureSizes.push_back(part.y1 - part.y0);
    }
    // No file has been added yet, so on failure the caller's list is unchanged.
    if (!CheckShown(index, scene, pictures, error))
        return false;
    // Each subset is its part's batch, filtered linearly and blended by the pictures' alpha.
    auto blended = [](const std::vector<Model3dxQuad>& list)
    {
        Model3dxFixture model = MakeQuadsModel(list);
        for (Model3dxSubset& subset : model.subsets)
            subset.textureFormat = MODEL_3DX_ALPHA_FORMAT;
        return model;
    };
    const Model3dxFixture silhouette = blended(quads);
    // A copy, so that the change of texture coordinates below reaches the .obj model and not the
    // .sil one. The room's quad was pushed first, so its vertices are the first four; 0.75 is 768
    // / 1024.
    Model3dxFixture model = silhouette;
    // The room's picture holds 768 of its 1024 rows (the rest black).
    for (uint32_t v = 0; v < 4; ++v)
        model.vertices[v].uv[1] *= 0.75f;
    const std::string prefix = std::string(kRawFolder) + "_level_" + std::to_string(index);
    const std::string header = BuildRawFileHeader(tag);
    files->push_back({prefix + ".raw", header + BuildSceneLevelRecord(scene.level)});
    files->push_back({prefix + ".obj.3dx", Encode3dx(model, 16)});
    files->push_back({prefix + ".col.3dx", Encode3dx(blended(plain), 16)});
    files->push_back({prefix + ".sil.3dx", Encode3dx(silhouette, 16)});
    files->push_back({PictureName(index, 0), EncodeScreenJpeg(room, kRoomJpegQuality)});
    // Starts at 1, as part 0 has just been written as the room's JPEG.
    for (uint32_t p = 1; p < scene.parts.size(); ++p)
        files->push_back({PictureName(index, p), EncodePicture(pictures[p])});
    return true;
}
