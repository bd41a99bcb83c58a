// The grid pages' base on the recording 3D module: the split into grid pages, the centring of a page
// that is not full, the quads cut from the atlas, and the page string table.
#include "core/stream_memory.h"
#include "engine3d/container.h"
#include "engine3d/container_text.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/menus/more_page.h"
#include "game/menus/strings_table.h"
#include "tests/game/menus/menu_world.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/file_writers/string_table_writer.h"
#include "tools/render_kit/render_shapes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// A page with made-up items, since the base class gets at its items through the virtual GetItem.
// Item i has the letter 'a' + i as its caption and cell i of an atlas four columns wide.
class CTestMorePage : public CMorePage
{
public:
    CTestMorePage(CWorldPrivate* p, uint32_t count, uint32_t disabled = UINT32_MAX) : CMorePage(p)
    {
        m_nItemCount = count;
        // Zeroed memory, so a caption of one letter already has its closing zero.
        m_pItems = std::calloc(count, sizeof(MorePageItem));
        for (uint32_t i = 0; i < count; ++i)
        {
            MorePageItem* item = GetItem(i);
            item->m_szCaption[0] = static_cast<WCHAR>(u'a' + i);
            // Reading order over four columns: item 6 lies in column 2 of row 1.
            item->m_nColumn = i % 4;
            item->m_nRow = i / 4;
            // The default UINT32_MAX matches no index, so every item is then enabled.
            item->m_bEnabled = i != disabled;
        }
        m_CaptionStyle = TextStyle{10.0f, 10.0f, 0xFFFFFFFF};
    }
    // Called here and not left to the base destructor, where virtual calls would no longer reach
    // this class's GetItem.
    ~CTestMorePage() override { Release(); }
    MorePageItem* GetItem(uint32_t index) override { return static_cast<MorePageItem*>(m_pItems) + index; }
};

// A screen 200 wide with a band of 568 kept free: cells of 64 over a 256 x 256 atlas of 4 x 4 give
// pitches of 80 and 86.9, so two columns of two lines, four items a grid page.
class MorePageTest : public ::testing::Test
{
protected:
    MorePageTest() { m_World.Private()->m_nVirtualWidth = 200; }

    // Load comes first because it provides the grid object that takes the atlas. The texture must
    // be in place before BuildGrid, as the cell size comes from it: 256 pixels over 4 columns are
    // 64. Both calls get the same reserved height.
    void Build(CTestMorePage& page, uint32_t shown)
    {
        ASSERT_EQ(page.Load(0, kReserved), RESULT_OK);
        C3DTexture* atlas =
            MakeTexture(m_World.Engine(), 0x52, 32, 256, 256, std::vector<uint8_t>(256 * 256 * 4));
        ASSERT_NE(atlas, nullptr);
        page.m_pGridObject->SetTexture(atlas, 0, 0);
        ASSERT_EQ(page.BuildGrid(shown, 4, 4, 40.0f, 10.0f, kReserved), RESULT_OK);
    }
    // The list keeps its own place between GetFirst and GetNext, so the children are copied out
    // before the caller goes on to other calls.
    static std::vector<C3DContainer*> Children(C3DContainer* container)
    {
        std::vector<C3DContainer*> out;
        CList* list = container->GetChildren();
        for (void* item = list->GetFirst(); item != nullptr; item = list->GetNext())
            out.push_back(static_cast<C3DContainer*>(item));
        return out;
    }
    // The world positions of a grid page's items once that page is shown.
    std::vector<std::pair<float, float>> Places(CTestMorePage& page, uint32_t index)
    {
        // This changes which grid page is visible, and the change stays after the return. Update
        // then brings the world positions up to date before they are read.
        page.ShowGridPage(index);
        page.m_pGridContainer->Update();
        std::vector<std::pair<float, float>> out;
        for (C3DContainer* cell : Children(Children(page.m_pGridContainer)[index]))
            out.emplace_back(cell->m_vWorldPosition[0], cell->m_vWorldPosition[1]);
        return out;
    }

    static constexpr float kReserved = 568.0f;
    CMenuWorld m_World;
};

// Ten items with item 4 disabled leave nine to show: pages of 4, 4 and 1.
TEST_F(MorePageTest, NineItemsFourAPageGiveThreePagesTheLastCentred)
{
    CTestMorePage page(m_World.Private(), 10, 4);
    Build(page, 9);
    EXPECT_EQ(page.m_nGridPageCount, 3u);
    std::vector<C3DContainer*> pages = Children(page.m_pGridContainer);
    ASSERT_EQ(pages.size(), 3u);
    std::vector<uint32_t> ids;
    for (uint32_t p = 0; p < 3; ++p)
    {
        // The grid pages carry the ids 10, 20 and 30, and a fresh grid shows the first one.
        EXPECT_EQ(pages[p]->GetId(), (p + 1) * 10);
        EXPECT_EQ(pages[p]->IsVisible(), p == 0);
        for (C3DContainer* cell : Children(pages[p]))
            ids.push_back(cell->GetId());
    }
    // The disabled item is skipped; the rest in reading order.
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 2, 3, 5, 6, 7, 8, 9}));

    const auto full = Places(page, 0);
    ASSERT_EQ(full.size(), 4u);
    // Item 1 is the right neighbour of item 0 and item 2 starts the next line, so these two
    // differences are the pitches.
    EXPECT_FLOAT_EQ(full[1].first - full[0].first, 80.0f);
    EXPECT_FLOAT_EQ(full[2].second - full[0].second, 86.9f);
    const auto last = Places(page, 2);
    ASSERT_EQ(last.size(), 1u);
    // The single item sits midway between the first and the fourth place of a full page. Across,
    // that is the middle of the screen: 200 / 2 = 100.
    EXPECT_FLOAT_EQ(last[0].first, (full[0].first + full[3].first) / 2);
    EXPECT_FLOAT_EQ(last[0].second, (full[0].second + full[3].second) / 2);
    EXPECT_FLOAT_EQ(last[0].first, 100.0f);
    // The last call of Places showed page 2, which also hid page 0.
    EXPECT_FALSE(pages[0]->IsVisible());
    EXPECT_TRUE(pages[2]->IsVisible());

    // The pages are 0 to 2, so index 3 names none and hides them all.
    page.ShowGridPage(3);
    for (C3DContainer* grid : pages)
        EXPECT_FALSE(grid->IsVisible());
}

TEST_F(MorePageTest, EachItemIsItsCellOfTheAtlasWithAShadowAndItsCaption)
{
    CTestMorePage page(m_World.Private(), 7);
    Build(page, 7);
    const auto* quads = dynamic_cast<C3DObjectRecording*>(page.m_pGridObject);
    ASSERT_NE(quads, nullptr);
    // Item 6: column 2, row 1.
    const C3DRecordingVertex* v = &quads->m_aVertices[4 * 6];
    EXPECT_FLOAT_EQ(v[0].m_vPosition[0], -32.0f);
    EXPECT_FLOAT_EQ(v[3].m_vPosition[1], 32.0f);
    EXPECT_FLOAT_EQ(v[0].m_vUV[0], 0.5f);
    EXPECT_FLOAT_EQ(v[0].m_vUV[1], 0.25f);
    EXPECT_FLOAT_EQ(v[3].m_vUV[0], 0.75f);
    EXPECT_FLOAT_EQ(v[3].m_vUV[1], 0.5f);

    // Four items fill page 0, so page 1 holds items 4, 5 and 6, and item 6 is its child 2.
    C3DContainer* cell = Children(Children(page.m_pGridContainer)[1])[2];
    ASSERT_EQ(cell->GetId(), 6u);
    std::vector<C3DContainer*> parts = Children(cell);
    ASSERT_EQ(parts.size(), 3u);
    // The shadow is the first child, the picture in plain white the second and the caption the
    // third.
    EXPECT_EQ(parts[0]->GetColor(), MORE_SHADOW_COLOR);
    EXPECT_EQ(parts[1]->GetColor(), 0xFFFFFFFFu);
    auto* caption = static_cast<C3DContainerText*>(parts[2]);
    EXPECT_EQ(caption->GetText(), page.GetItem(6)->m_szCaption);
    EXPECT_EQ(caption->m_nTextFlags, MORE_CAPTION_FLAGS);
}

TEST_F(MorePageTest, NothingShownNoGridPage)
{
    CTestMorePage page(m_World.Private(), 3);
    Build(page, 0);
    EXPECT_EQ(page.m_nGridPageCount, 0u);
    EXPECT_TRUE(Children(page.m_pGridContainer).empty());
    // With no grid page even index 0 is out of range; the call just has to return.
    page.ShowGridPage(0);

    // No item and no atlas set on the grid object: BuildGrid still succeeds and makes no page.
    CTestMorePage empty(m_World.Private(), 0);
    ASSERT_EQ(empty.Load(0, 0.0f), RESULT_OK);
    EXPECT_EQ(empty.BuildGrid(0, 4, 4, 0.0f, 0.0f, 0.0f), RESULT_OK);
    EXPECT_EQ(empty.m_nGridPageCount, 0u);
}

// Reads a table from bytes; the table's answer.
ResultCode Read(CStringsTable& table, const std::string& bytes)
{
    CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (Failed(stream.Open()))
        return RESULT_FAIL;
    // The result is held back so that the stream is closed after a refused table too.
    const ResultCode result = table.LoadFromRaw(&stream);
    stream.Close();
    return result;
}

TEST(MenuStringsTable, EveryOffsetWidthReadsTheSameStrings)
{
    // The empty string in the middle takes just its closing zero, so its offset and the next one
    // differ by 1.
    const std::vector<std::u16string> strings = {u"Puzzles", u"", u"Hidden objects"};
    for (uint8_t width : {1, 2, 4})
    {
        SCOPED_TRACE(width);
        CStringsTable table(nullptr);
        ASSERT_EQ(Read(table, BuildStringTable(strings, width)), RESULT_OK);
        ASSERT_EQ(table.m_nCount, 3u);
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(std::u16string(table.GetString(i)), strings[i]);
        // An index equal to the count gives an empty string, not an error.
        EXPECT_EQ(std::u16string(table.GetString(3)), u"");
    }
}

TEST(MenuStringsTable, MalformedFilesAreRefusedAndLeaveTheTableEmpty)
{
    // The characters are "ab" and "cd" with a zero each, so the offsets are 0 and 3. The file has
    // 10 + 12 + 2 = 24 bytes.
    const std::string good = BuildStringTable({u"ab", u"cd"}, 1);
    // Header 10 bytes, 6 characters, two one-byte offsets.
    std::string unterminated = good;
    // Byte 20 belongs to character 5, the zero that ends "cd".
    unterminated[10 + 2 * 5] = 'x';
    std::string pastTheEnd = good;
    // Byte 23 is the second offset. It becomes 6, one past the last character, whose index is 5.
    pastTheEnd[10 + 12 + 1] = 6;
    std::string wideCharacters = good;
    wideCharacters[0] = 1;
    std::string badWidth = good;
    badWidth[5] = 3;
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {{"last string without its zero", unterminated},
                 {"offset past the characters", pastTheEnd},
                 {"character width 1", wideCharacters},
                 {"offset width 3", badWidth},
                 {"short", good.substr(0, good.size() - 1)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStringsTable table(nullptr);
        // A good table is read first, so the checks below show that a refused file also clears
        // what was loaded before.
        ASSERT_EQ(Read(table, good), RESULT_OK);
        EXPECT_EQ(Read(table, c.bytes), RESULT_FAIL);
        EXPECT_EQ(table.m_nCount, 0u);
        EXPECT_EQ(std::u16string(table.GetString(0)), u"");
    }
    CStringsTable table(nullptr);
    EXPECT_EQ(table.LoadFromRaw(nullptr), RESULT_FAIL);
}
} // namespace
