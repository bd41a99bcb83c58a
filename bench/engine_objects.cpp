// Creating and giving back 10,000 objects with the recording back end, and one shared-texture lookup by
// name in a cache of 1,000 textures (the first, a middle and the last one made).
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "platform/win32/utf16.h"
#include "tools/engine3d_recording/recording_world.h"
#include "tools/file_writers/image_writers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int kObjects = 10000;
constexpr int kTextures = 1000;

void CreateAndReleaseObjects(benchmark::State& state)
{
    CRecordingWorld world;
    C3DEngine* engine = world.Engine();
    std::vector<C3DObject*> objects(kObjects);
    for (auto _ : state)
    {
        for (C3DObject*& object : objects)
        {
            object = engine->CreateObject(0x28010, 0x20C29);
            if (object == nullptr || Failed(object->Create(1, 4, 4)))
                std::abort();
        }
        for (C3DObject* object : objects)
            engine->ReleaseObject(object);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(CreateAndReleaseObjects)->Unit(benchmark::kMillisecond);

std::u16string TextureName(int i)
{
    char name[64];
    std::snprintf(name, sizeof name, "textures/level_%04d/Picture.tga", i);
    return Utf8ToUtf16(name);
}

void LookUpSharedTexture(benchmark::State& state)
{
    CRecordingWorld world;
    C3DEngine* engine = world.Engine();
    // A 2 x 2 uncompressed true-colour TGA.
    const std::string image = EncodeTga(2, 2, 24, std::string(2 * 2 * 3, '\x80'), false);
    const uint32_t size = static_cast<uint32_t>(image.size());
    for (int i = 0; i < kTextures; ++i)
    {
        if (engine->MakeTextureFromAddress(TEXTURE_SHARED, 0, image.data(), size, TextureName(i).c_str()) ==
            nullptr)
            std::abort();
    }
    // Asked for in other letter case, as the game's names often are.
    std::u16string wanted = TextureName(static_cast<int>(state.range(0)));
    for (char16_t& c : wanted)
        c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    for (auto _ : state)
    {
        C3DTexture* texture =
            engine->MakeTextureFromAddress(TEXTURE_SHARED, 0, image.data(), size, wanted.c_str());
        benchmark::DoNotOptimize(texture);
        engine->ReleaseTexture(texture, 1);
    }
}
BENCHMARK(LookUpSharedTexture)->Arg(0)->Arg(kTextures / 2)->Arg(kTextures - 1);
} // namespace
