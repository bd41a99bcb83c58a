// Names kept by textures and shaders.
#include "core/text.h"
#include "engine3d/shader.h"
#include "engine3d/texture.h"
#include "tools/engine3d_recording/recording_world.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Textures and shaders are given paths through their loaders, and the name each keeps is compared
// with the one expected for the world's current name offset. A second test checks the plain
// texture's own use count and created state. This helper turns a null name into text, so comparing
// it cannot crash.
std::u16string Name(const WCHAR* name)
{
    return name != nullptr ? std::u16string(name) : u"(null)";
}

TEST(TextureShaderTest, NamesAreKeptRelativeToTheDataFolder)
{
    CRecordingWorld world;
    CWorldPrivate* p = world.Private();
    StringCopyW(p->m_szDataFolder, MAX_PATH, u"Data_full_Win32/");
    const WCHAR* path = u"Data_full_Win32/textures/a.png";
    struct Case
    {
        int32_t m_nOffset;
        const char16_t* m_szExpected;
    };
    // The folder prefix is 16 characters long, so 16 leaves the path inside it; -1 keeps only the
    // file name and 500 lies past the end.
    const Case cases[] = {
        {16, u"textures/a.png"}, {-1, u"a.png"}, {0, u"Data_full_Win32/textures/a.png"}, {500, u""}};
    for (const Case& c : cases)
    {
        p->m_nResourceNameOffset = c.m_nOffset;
        C3DTexture texture(p);
        const uint8_t pixel[3] = {1, 2, 3};
        texture.CreateFromPixels(1, 1, 24, pixel, path);
        EXPECT_EQ(Name(texture.GetName()), c.m_szExpected) << c.m_nOffset;
        texture.CreateFromPixels(1, 1, 24, pixel, nullptr); // a null name keeps the old one
        EXPECT_EQ(Name(texture.GetName()), c.m_szExpected);

        C3DShader shader(p);
        // The result is ignored, since only the name matters.
        shader.LoadFromFile(path);
        EXPECT_EQ(Name(shader.GetName()), c.m_szExpected);
    }

    C3DShader shader(p);
    // The offset is still 500 from the last case, yet "glow.psh" is kept: this route takes the
    // file name regardless.
    shader.MakeFromAddress(nullptr, 0, u"shaders/glow.psh");
    EXPECT_EQ(Name(shader.GetName()), u"glow.psh");
    PackerRecord record = {};
    StringCopyW(record.m_szEntryName, MAX_PATH, u"shaders/entry.psh");
    shader.LoadFromPacker(&record);
    EXPECT_EQ(Name(shader.GetName()), u"shaders/entry.psh");
    shader.Release();
    EXPECT_EQ(shader.GetName(), nullptr);
}

TEST(TextureShaderTest, TextureBaseCountsAndSizes)
{
    CRecordingWorld world;
    C3DTexture texture(world.Private());
    EXPECT_FALSE(texture.IsCreated());
    // A height alone makes the texture count as created.
    texture.m_nHeight = 4;
    EXPECT_TRUE(texture.IsCreated());
    texture.Release();
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(texture.AddRef(), 1);
    EXPECT_EQ(texture.AddRef(), 2);
    EXPECT_EQ(texture.ReleaseRef(), 1);
    EXPECT_EQ(texture.GetRefCount(), 1);
    EXPECT_EQ(texture.CopyFromRenderTarget(0, 0, 0, 0), RESULT_FAIL);
}
} // namespace
