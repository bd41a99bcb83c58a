// The texture auto-loaders through the recording 3D module, with the archive and the data folder that
// the test makes.
#include "core/param_text.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "present/auto_load.h"
#include "present/language_table.h"
#include "present/nine_patch.h"
#include "present/nine_patch_textures.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tests/present/recording_strings_world.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Pixels are compared as 0xAARRGGBB, so opaque red is alpha FF, red FF and nothing else. Zero is
// the answer for "nothing loaded" and cannot be mistaken for either opaque colour.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kNoPixel = 0;

// Makes the bytes of a 2 by 2 picture in one colour: four rounds of three bytes give the 12 bytes
// that 24-bit pixels need. The strings are built by length, so zero colour bytes are kept.
std::string Picture(uint8_t r, uint8_t g, uint8_t b)
{
    std::string pixels;
    for (int i = 0; i < 4; ++i)
        pixels += std::string{static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    return EncodeTga(2, 2, 24, pixels, false);
}

// RED leads to a picture that SetUp creates, so a loader that takes a key and one that takes a
// name can be held to the same colour.
const std::string kSettings = "[TEXTURES]\r\nRED = textures/red.tga\r\nGONE = textures/gone.tga\r\n";

// The one block of static memory that the test's finder knows.
const std::string& StaticPicture()
{
    // Built at the first call and kept until the program ends. FindStatic hands out a raw address
    // into it, which would dangle if the string were a local one.
    static const std::string picture = Picture(255, 0, 0);
    return picture;
}

// Compares the whole name, so any other name fails and leaves the record as it was.
ResultCode FindStatic(const WCHAR* name, StaticDataRecord* record)
{
    if (std::u16string(name) != u"textures/red.tga")
        return RESULT_FAIL;
    record->m_pAddress = StaticPicture().data();
    record->m_nSize = static_cast<uint32_t>(StaticPicture().size());
    return RESULT_OK;
}

// The loader table below is made of free lambdas, not of members, so what they touch in the
// fixture has to be public: the texture, the object, the settings and the private world part.
class AutoLoadTest : public RecordingStringsWorldTest
{
public:
    CWorldPrivate* Private() { return m_pPrivate; }

protected:
    void SetUp() override
    {
        // The base goes first, because the engine and the world part used below are its members.
        RecordingStringsWorldTest::SetUp();

        const std::string red = Picture(255, 0, 0);
        const std::string blue = Picture(0, 0, 255);
        // The archive and the data folder get the same two names with the same colours. The ".fr"
        // neighbour is blue, so a loader that took it in place of the plain name would fail the
        // check for red.
        OpenMain({{"textures/red.tga", red}, {"textures/red.fr.tga", blue}});
        WriteData("textures/red.tga", red);
        WriteData("textures/red.fr.tga", blue);
        m_pParam.reset(new CParamText(kSettings.data(), static_cast<uint32_t>(kSettings.size())));
        // Comes last, so that nothing logged while the fixture was being built counts in a test.
        Fresh();
    }
    // A new empty texture and object of two subsets (the old ones stay with the engine), no log lines,
    // no error text.
    void Fresh()
    {
        m_pTexture = m_pEngine->CreateTexture(0, 0);
        // Two subsets are the least that can tell a loader for the whole object from a loader for
        // one subset.
        m_pObject = MakeQuads(m_pEngine.get(), 2);
        ASSERT_NE(m_pTexture, nullptr);
        ASSERT_NE(m_pObject, nullptr);
        // Cleared after the texture and the object are made, so lines from making them do not
        // count either.
        LogCapture::Lines().clear();
        m_pPrivate->m_szLastError[0] = 0;
    }

public:
    using RecordingStringsWorldTest::m_pParam;

    std::u16string Data(const std::u16string& name) const
    {
        // Joins the two without a separator, so the folder text has to end in one.
        return std::u16string(m_pPrivate->m_szDataFolder) + name;
    }
    static uint32_t Pixel(C3DTexture* texture)
    {
        // A missing texture and one without a picture both answer kNoPixel; the tests that need to
        // tell them apart compare the pointer.
        return texture != nullptr ? texture->GetPixel(0, 0) : kNoPixel;
    }
    uint32_t SubsetPixel(uint32_t subset) { return Pixel(m_pObject->GetTexture(subset, 0)); }

    C3DTexture* m_pTexture = nullptr;
    C3DObject* m_pObject = nullptr;
};

// One loader called with a source, a name (or settings key) and what it showed.
struct Loader
{
    const char* m_szName;
    // Puts the differing parameter lists behind one call, so each test can run the same checks
    // over the whole table.
    std::function<ResultCode(AutoLoadTest&, uint8_t source, const WCHAR* nameOrKey)> m_fnLoad;
    // Reads the result back from the place this loader fills, or kNoPixel if the picture is not
    // exactly where it belongs.
    std::function<uint32_t(AutoLoadTest&)> m_fnShown;
    // The log's function name and its three steps.
    std::u16string m_szFunction;
    // Indexed by source: 0 for source 1 (static memory), 1 for source 2 (archive), 2 for source 4
    // (file).
    std::u16string m_aSteps[3];
    // True if the loader takes a settings key; the tests then pass "RED" or "NO_KEY" instead of a
    // file name.
    bool m_bFromParam;
};

std::vector<Loader> Loaders()
{
    // The log names the inner step that failed. Four of the loaders share these three names, and
    // the loader for one subset has its own set.
    const std::u16string plain[3] = {u"MakeTextureFromAddress", u"LoadTextureFromPacker",
                                     u"LoadTextureFromFile"};
    const std::u16string one[3] = {u"MakeOneTextureFromAddress", u"LoadOneTextureFromPacker",
                                   u"LoadOneTextureFromFile"};
    return {
        {"AutoLoadTexture",
         [](AutoLoadTest& t, uint8_t source, const WCHAR* name)
         { return AutoLoadTexture(source, t.m_pTexture, name, t.Private()); },
         [](AutoLoadTest& t) { return AutoLoadTest::Pixel(t.m_pTexture); },
         u"AutoLoadTexture",
         {plain[0], plain[1], plain[2]},
         false},
        {"AutoLoadTextureFromParam",
         [](AutoLoadTest& t, uint8_t source, const WCHAR* key)
         {
             // The default name belongs to no picture the fixture makes, so a key that is not
             // found ends in a failed load.
             return AutoLoadTextureFromParam(source, t.m_pTexture, u"TEXTURES", key, u"textures/none.tga",
                                             t.m_pParam.get(), t.Private());
         },
         [](AutoLoadTest& t) { return AutoLoadTest::Pixel(t.m_pTexture); },
         u"AutoLoadTextureFromParam",
         {plain[0], plain[1], plain[2]},
         true},
        {"AutoLoadTextureFromParamEx",
         [](AutoLoadTest& t, uint8_t source, const WCHAR* key)
         {
             // This loader returns a texture instead of filling a given one, so the lambda turns
             // the pointer into a result code.
             C3DTexture* texture = AutoLoadTextureFromParamEx(
                 source, 0x1, 0, u"TEXTURES", key, u"textures/none.tga", t.m_pParam.get(), t.Private());
             // On null the empty texture from Fresh stays in place, and the reader then answers
             // kNoPixel as it does for the other loaders.
             if (texture != nullptr)
                 t.m_pTexture = texture;
             return texture != nullptr ? RESULT_OK : RESULT_FAIL;
         },
         [](AutoLoadTest& t) { return AutoLoadTest::Pixel(t.m_pTexture); },
         u"AutoLoadTextureFromParamEx",
         {plain[0], plain[1], plain[2]},
         true},
        {"AutoLoad3DObjectTextureFromParam",
         [](AutoLoadTest& t, uint8_t source, const WCHAR* key)
         {
             // The reader of this entry compares both subsets and answers kNoPixel if they differ,
             // so a picture that reached only one of them fails the test.
             return AutoLoad3DObjectTextureFromParam(source, t.m_pObject, 0x1, 0, 0, u"TEXTURES", key,
                                                     u"textures/none.tga", t.m_pParam.get(), t.Private());
         },
         // Every subset.
         [](AutoLoadTest& t) { return t.SubsetPixel(0) == t.SubsetPixel(1) ? t.SubsetPixel(1) : kNoPixel; },
         u"AutoLoad3DObjectTextureFromParam",
         {plain[0], plain[1], plain[2]},
         true},
        {"AutoLoad3DObjectOneTextureFromParam",
         [](AutoLoadTest& t, uint8_t source, const WCHAR* key)
         {
             // The reader answers subset 1 only while subset 0 has no pixel. A loader that filled
             // both would give kNoPixel here and fail.
             return AutoLoad3DObjectOneTextureFromParam(source, t.m_pObject, 0x1, 0, 1, 0, u"TEXTURES", key,
                                                        u"textures/none.tga", t.m_pParam.get(), t.Private());
         },
         // Subset 1 alone.
         [](AutoLoadTest& t) { return t.SubsetPixel(0) == kNoPixel ? t.SubsetPixel(1) : kNoPixel; },
         u"AutoLoad3DObjectOneTextureFromParam",
         {one[0], one[1], one[2]},
         true},
    };
}

// Five loaders by three sources, 15 loads in all, each of which has to show red and stay silent in
// the log.
TEST_F(AutoLoadTest, EveryLoaderLoadsFromEverySource)
{
    // Source 1 finds its data only through this function; without it the static memory loads would
    // fail.
    m_pPrivate->m_pfnStaticFinder = FindStatic;
    for (const Loader& loader : Loaders())
        for (uint8_t source : {1, 2, 4})
        {
            SCOPED_TRACE(std::string(loader.m_szName) + " source " + std::to_string(source));
            // Needed in each round: the red texture of the round before would otherwise pass the
            // check even if this load did nothing.
            Fresh();
            EXPECT_EQ(loader.m_fnLoad(*this, source, loader.m_bFromParam ? u"RED" : u"textures/red.tga"),
                      RESULT_OK);
            EXPECT_EQ(loader.m_fnShown(*this), kRed);
            EXPECT_TRUE(LogCapture::Lines().empty());
        }
}

// No static finder is set in this test, so source 1 fails like the other two.
TEST_F(AutoLoadTest, AMissingFileGivesOneLogLineAndTheErrorText)
{
    const std::u16string sources[3] = {u"static memory", u"archive", u"file"};
    for (const Loader& loader : Loaders())
        for (uint8_t source : {1, 2, 4})
        {
            SCOPED_TRACE(std::string(loader.m_szName) + " source " + std::to_string(source));
            Fresh();
            // Turns the source into the index of the log step: 1 gives 0, 2 gives 1, 4 gives 2.
            const size_t step = source == 1 ? 0 : source == 2 ? 1 : 2;
            // A missing key gives the default name; a '%' in a name is no conversion.
            const std::u16string name = loader.m_bFromParam ? u"textures/none.tga" : u"textures/gone %s.tga";
            // For the file source the log shows the full path with the data folder; for the others
            // it shows the name as given.
            const std::u16string logged = source == 4 ? Data(name) : name;
            // The error text follows another rule than the log: the full path appears only for the
            // file source of loaders that read settings. AutoLoadTexture with source 4 logs the
            // path but reports the bare name.
            const std::u16string missing = source == 4 && loader.m_bFromParam ? Data(name) : name;
            EXPECT_EQ(loader.m_fnLoad(*this, source, loader.m_bFromParam ? u"NO_KEY" : name.c_str()),
                      RESULT_FAIL);
            EXPECT_EQ(loader.m_fnShown(*this), kNoPixel);
            // An assertion and not an expectation, because the next lines read element 0.
            ASSERT_EQ(LogCapture::Lines().size(), 1u);
            EXPECT_EQ(LogCapture::Lines()[0].m_bEnabled, 1);
            // For AutoLoadTexture with source 2 the line is: #
            // AutoLoadTexture::LoadTextureFromPacker failed! ("textures/gone %s.tga"), then a line
            // break.
            EXPECT_EQ(LogCapture::Lines()[0].m_szLine, u"# " + loader.m_szFunction + u"::" +
                                                           loader.m_aSteps[step] + u" failed! (\"" + logged +
                                                           u"\")\n");
            EXPECT_EQ(std::u16string(m_pPrivate->m_szLastError), u"Missing file: " + missing);
        }
}

// A source is compared as a whole value and not as a set of bits: 3 is 1 and 2 together, yet it
// loads from neither.
TEST_F(AutoLoadTest, OtherSourcesLoadNothingAndAnswerSuccess)
{
    for (const Loader& loader : Loaders())
        for (uint8_t source : {0, 3, 8})
        {
            SCOPED_TRACE(std::string(loader.m_szName) + " source " + std::to_string(source));
            Fresh();
            // This loader can only answer with a pointer, so "nothing loaded" comes out of its
            // lambda as a failure, while the others return success.
            const bool ex = loader.m_szFunction == u"AutoLoadTextureFromParamEx";
            EXPECT_EQ(loader.m_fnLoad(*this, source, loader.m_bFromParam ? u"RED" : u"textures/red.tga"),
                      ex ? RESULT_FAIL : RESULT_OK);
            EXPECT_EQ(loader.m_fnShown(*this), kNoPixel);
            EXPECT_TRUE(LogCapture::Lines().empty());
            EXPECT_EQ(m_pPrivate->m_szLastError[0], 0);
            // With such a source even a file that is in neither place counts as existing, since no
            // place is searched.
            EXPECT_EQ(AutoLoadFileExists(source, u"textures/gone.tga", m_pPrivate), RESULT_OK);
        }
}

TEST_F(AutoLoadTest, FileExistsInTheSourceItNames)
{
    struct Case
    {
        uint8_t m_nSource;
        const WCHAR* m_szName;
        ResultCode m_nExpected;
    };
    // The folder "textures" itself counts as existing in the file source, and a name that starts
    // by leaving the data folder does not, even though it ends in a real picture's name.
    const Case cases[] = {
        {2, u"textures/red.fr.tga", RESULT_OK},
        {2, u"textures/blue.tga", RESULT_FAIL},
        {4, u"textures/red.fr.tga", RESULT_OK},
        {4, u"textures/blue.tga", RESULT_FAIL},
        {4, u"../textures/red.tga", RESULT_FAIL},
        {4, u"textures", RESULT_OK},
        // No static data in this program.
        {1, u"textures/red.tga", RESULT_FAIL},
    };
    for (const Case& c : cases)
    {
        // The first five characters are enough for the trace; a shorter name in the table would be
        // read past its end.
        SCOPED_TRACE(std::to_string(c.m_nSource) + " " + std::string(c.m_szName, c.m_szName + 5));
        EXPECT_EQ(AutoLoadFileExists(c.m_nSource, c.m_szName, m_pPrivate), c.m_nExpected);
    }
    // The last row failed for the very same name; only the finder makes the difference.
    m_pPrivate->m_pfnStaticFinder = FindStatic;
    EXPECT_EQ(AutoLoadFileExists(1, u"textures/red.tga", m_pPrivate), RESULT_OK);
    // Covers all the questions above, the failed ones too: asking whether a file exists leaves no
    // log line and no error text.
    EXPECT_TRUE(LogCapture::Lines().empty());
    EXPECT_EQ(m_pPrivate->m_szLastError[0], 0);
}

TEST_F(AutoLoadTest, DiskNamesStayInsideTheDataFolder)
{
    // Blue and at the top of the data folder, so a loader that merely dropped the leading part of
    // the names below would find it and show a pixel.
    WriteData("outside.tga", Picture(0, 0, 255));
    // The first ".." returns from "textures" to the data folder and the second leaves it.
    EXPECT_EQ(AutoLoadTexture(4, m_pTexture, u"textures/../../outside.tga", m_pPrivate), RESULT_FAIL);
    EXPECT_EQ(LogCapture::Lines().size(), 1u);
    // An absolute path from the settings is held to the same rule as a name passed directly.
    const std::string settings = "[T]\r\nK = /etc/outside.tga\r\n";
    CParamText param(settings.data(), static_cast<uint32_t>(settings.size()));
    EXPECT_EQ(AutoLoadTextureFromParam(4, m_pTexture, u"T", u"K", u"", &param, m_pPrivate), RESULT_FAIL);
    // One check serves both loads, as both were given the same texture.
    EXPECT_EQ(Pixel(m_pTexture), kNoPixel);
}

TEST_F(AutoLoadTest, NinePatchPicturesComeFromTheirKeysOrThePrefixedDefaults)
{
    std::string bluePixels;
    // The length is given because the literal starts with zero bytes and would otherwise be taken
    // as empty. The four bytes are red 0, green 0, blue FF and alpha FF, which read back as kBlue.
    for (int i = 0; i < 4; ++i)
        bluePixels += std::string("\0\0\xFF\xFF", 4);
    // The order is that of the output array: "body" is index 4 and "bottom" is index 7.
    const char* const suffixes[NINE_PATCH_PARTS] = {
        "up_left", "up", "up_right", "left", "body", "right", "bottom_left", "bottom", "bottom_right"};
    for (const char* suffix : suffixes)
        WriteData(std::string("frame_") + suffix + ".png", EncodeRgbaPng(2, 2, bluePixels));
    // Only the body has a key. The other eight parts fall back to the prefix, an underscore, the
    // suffix and ".png", such as "frame_up_left.png".
    const std::string settings = "[FRAME]\r\nDLG_BODY_TEXTURE_FILE_NAME = textures/red.tga\r\n";
    CParamText param(settings.data(), static_cast<uint32_t>(settings.size()));
    C3DTexture* textures[NINE_PATCH_PARTS] = {};
    ASSERT_EQ(LoadNinePatchTextures(4, 0, 0, u"FRAME", u"frame", &param, m_pPrivate, textures), RESULT_OK);
    for (uint32_t k = 0; k < NINE_PATCH_PARTS; ++k)
        EXPECT_EQ(Pixel(textures[k]), k == 4 ? kRed : kBlue) << suffixes[k];

    // A missing picture stops the loading there; the ones before it stay loaded.
    const std::u16string missing = Data(u"frame_bottom.png");
    // Narrowing each character is enough only while the folder path is plain ASCII.
    std::remove(std::string(missing.begin(), missing.end()).c_str());
    C3DTexture* partial[NINE_PATCH_PARTS] = {};
    EXPECT_EQ(LoadNinePatchTextures(4, 0, 0, u"FRAME", u"frame", &param, m_pPrivate, partial), RESULT_FAIL);
    // Index 6 was loaded before the gap at 7. Index 8 stays null although its file is still there,
    // which shows that the loading stopped and did not skip.
    EXPECT_EQ(Pixel(partial[6]), kBlue);
    EXPECT_EQ(partial[7], nullptr);
    EXPECT_EQ(partial[8], nullptr);
    EXPECT_EQ(std::u16string(m_pPrivate->m_szLastError), u"Missing file: " + missing);
}

TEST(LocalizedFileName, CodeBeforeTheLastDot)
{
    struct Case
    {
        const WCHAR* m_szName;
        uint32_t m_nLanguage;
        uint32_t m_nSize;
        ResultCode m_nExpected;
        std::u16string m_szOut;
    };
    // Extensions of 31 characters fit with their terminator, longer ones do not.
    const std::u16string fits = u"a." + std::u16string(30, u'x');
    const std::u16string tooLong = u"a." + std::u16string(31, u'x');
    // The size counts the terminator: "box.jp.png" has 10 characters, so 11 is enough and 10 is
    // refused. Only the last dot matters, so "pulse.4x4.png" gets its code before ".png", and a
    // name without a dot fails.
    const Case cases[] = {
        {u"textures/pulse.4x4.png", 1, MAX_PATH, RESULT_OK, u"textures/pulse.4x4.fr.png"},
        {u"abc.", 0, MAX_PATH, RESULT_OK, u"abc.en."},
        {u".png", 11, MAX_PATH, RESULT_OK, u".sv.png"},
        {u"box.png", 5, 11, RESULT_OK, u"box.jp.png"},
        {u"box.png", 5, 10, RESULT_FAIL, u"unchanged"},
        {u"abc", 0, MAX_PATH, RESULT_FAIL, u"unchanged"},
        {u"abc.png", LANGUAGE_NONE, MAX_PATH, RESULT_FAIL, u"unchanged"},
        {tooLong.c_str(), 0, MAX_PATH, RESULT_FAIL, u"unchanged"},
        {fits.c_str(), 0, MAX_PATH, RESULT_OK, u"a.en" + fits.substr(1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_szName, c.m_szName + 3));
        // Filled beforehand to show that a refused name leaves the caller's buffer untouched.
        WCHAR out[MAX_PATH] = u"unchanged";
        EXPECT_EQ(AutoLoadLocalizedFileName(c.m_szName, c.m_nLanguage, out, c.m_nSize), c.m_nExpected);
        EXPECT_EQ(std::u16string(out), c.m_szOut);
    }
}
} // namespace
