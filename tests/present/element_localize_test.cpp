// Material texture names replaced by their localised variants found in the archive.
#include "engine3d/object.h"
#include "engine3d/object_raw_data.h"
#include "engine3d/texture.h"
#include "present/element_localize.h"
#include "present/managed_object3d.h"
#include "present/strings_manager.h"
#include "tests/present/element_world.h"
#include "tests/support/archive_file.h"
#include "tools/file_writers/image_writers.h"
#include "tools/file_writers/pak_writer.h"

#include "core/program_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The finder is passed as a plain function and carries no state of its own, so its calls are kept
// here. Localize clears the list, which makes it tell of the latest run only.
std::vector<std::u16string> lookups;

ResultCode CountingFinder(const WCHAR* name, PackerRecord* record)
{
    lookups.push_back(name);
    return FindPackerEntry(name, record);
}

std::vector<std::string> Localize(const std::vector<std::string>& names, uint32_t language)
{
    // French variants exist for a and b but not for c, so both a found and a missing variant can
    // be tried.
    ArchiveFile archive(
        BuildPak({{"tex/a.fr.png", "A"}, {"tex/b.fr.png", "B"}, {"tex/a.png", "a"}}, PROGRAM_KEY));
    C3DObjectRawData* record = AllocateRawData(static_cast<uint32_t>(names.size()), 0, 0);
    for (uint32_t i = 0; i < names.size(); ++i)
        CopyRawName(record->TextureName(i), names[i].c_str(), names[i].size());
    // Work space of MAX_PATH, 260 characters, for the name being built; it limits how long a
    // localised name can get.
    WCHAR scratch[MAX_PATH];
    lookups.clear();
    LocalizeTextureNames(record, language, CountingFinder, archive.Record(), scratch);
    std::vector<std::string> out;
    for (uint32_t i = 0; i < names.size(); ++i)
        out.push_back(record->TextureName(i));
    FreeRawData(record);
    return out;
}
} // namespace

TEST(ElementLocalize, LocalisedNamesWithOneRememberedAnswer)
{
    // 253 + 4 = 257 characters; with .fr it would be 260, and the closing zero needs place 261,
    // one more than MAX_PATH.
    const std::string longName = std::string(253, 'x') + ".png";
    const std::vector<std::string> names = {"tex/a.png", "tex/a.png", "tex/b.png", "tex/a.png",
                                            "plain",     "",          "tex/c.png", longName};
    // Just one answer is remembered. The second a.png uses it, b.png replaces it, and the later
    // a.png is looked up anew: a, b, a, c make four lookups for eight names. The variant of c.png
    // is not found, so that name stays.
    EXPECT_EQ(Localize(names, 1),
              (std::vector<std::string>{"tex/a.fr.png", "tex/a.fr.png", "tex/b.fr.png", "tex/a.fr.png",
                                        "plain", "", "tex/c.png", longName}));
    // The second a.png reuses the answer of the first; the name that would not fit is not looked up.
    EXPECT_EQ(lookups, (std::vector<std::u16string>{u"tex/a.fr.png", u"tex/b.fr.png", u"tex/a.fr.png",
                                                    u"tex/c.fr.png"}));

    // A name without a '.' is skipped, not remembered.
    Localize({"tex/a.png", "plain", "tex/a.png"}, 1);
    // One lookup serves both a.png names, because the name between them left the remembered answer
    // in place.
    EXPECT_EQ(lookups.size(), 1u);

    // German is not in the archive; no language chosen changes nothing.
    EXPECT_EQ(Localize(names, 3), names);
    // The empty list checked below speaks for this run alone, since Localize cleared what the run
    // before it looked up.
    EXPECT_EQ(Localize(names, 12), names);
    EXPECT_TRUE(lookups.empty());
}

TEST(ElementLocalize, SceneModelDrawsTheLanguagesTextures)
{
    // The same picture stands behind all the names, so the textures are told apart by name and not
    // by pixels.
    PngFixture png;
    png.width = 2;
    png.height = 2;
    png.rows = {std::string(6, '\x40'), std::string(6, '\x80')};
    const std::string picture = EncodePng(png);
    const std::string model = QuadModel(
        {{0, 0, 1, 1, 0, "tex/box.png"}, {1, 0, 2, 1, 0, "tex/box.png"}, {2, 0, 3, 1, 0, "tex/lid.png"}});
    struct Case
    {
        uint32_t language;
        std::vector<std::u16string> textures;
    };
    const Case cases[] = {
        {1, {u"tex/box.fr.png", u"tex/box.fr.png", u"tex/lid.png"}},
        {0, {u"tex/box.png", u"tex/box.png", u"tex/lid.png"}},
    };
    for (const Case& c : cases)
    {
        CElementWorld world;
        ASSERT_TRUE(world.OpenArchive({{"models/e.obj.3dx", model},
                                       {"tex/box.png", picture},
                                       {"tex/box.fr.png", picture},
                                       {"tex/lid.png", picture}}));
        CStringsManager strings(world.Private());
        // The language has to be set before the model is loaded, as the names are replaced during
        // LoadObjectFromPacker.
        strings.m_nLanguage = c.language;
        world.m_pStringsManager = &strings;
        CManagedObject3D element(world.Private(), 0);
        ASSERT_EQ(element.Load(), RESULT_OK);
        ASSERT_EQ(element.LoadObjectFromPacker(element.m_pSceneObject, u"models/e.obj.3dx"), RESULT_OK);
        for (uint32_t subset = 0; subset < 3; ++subset)
        {
            const C3DTexture* texture = element.m_pSceneObject->GetTexture(subset, 0);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(std::u16string(texture->GetName()), c.textures[subset]) << c.language << " " << subset;
        }
        element.Release();
        // strings is destroyed before world at the end of this block, so the world must not keep
        // its address.
        world.m_pStringsManager = nullptr;
    }
}
