// The speech bubble: the frame's size around a text, the arrow's side and mirroring, its place on the
// screen and its two draws.
#include "engine3d/object.h"
#include "game/widgets/bubble_text.h"
#include "tests/game/widgets/widget_hint_world.h"

namespace
{
class BubbleTest : public WidgetWorldTest
{
protected:
    void SetUp() override
    {
        // One plain 32 x 32 picture serves for all six files, since these tests look at geometry
        // and draws, not at pixels.
        const std::string piece = GridPng(1, 32);
        std::vector<PakInput> files;
        for (const char* name : {"bubble_up_left", "bubble_body", "bubble_up_right", "bubble_bottom_left",
                                 "bubble_bottom_right", "bubble_arrow"})
            files.push_back({std::string("textures/") + name + ".png", piece});
        ASSERT_TRUE(m_World.OpenArchive(files));
        // bubble_body fills five of the nine frame parts: the body and the four edges. With four
        // corners and the arrow, ten settings need only six files.
        UseSettings("[BUBBLE_TEXT]\r\nBUUBLE_BORDER = 32\r\nBUBBLE_ARROW_WIDTH = 64\r\n"
                    "BUBBLE_ARROW_HEIGHT = 64\r\nBUBBLE_MIN_WIDTH = 256\r\nBUBBLE_MIN_HEIGHT = 64\r\n"
                    "DLG_UPPER_LEFT_TEXTURE_FILE_NAME = textures/bubble_up_left.png\r\n"
                    "DLG_UPPER_TEXTURE_FILE_NAME = textures/bubble_body.png\r\n"
                    "DLG_UPPER_RIGHT_TEXTURE_FILE_NAME = textures/bubble_up_right.png\r\n"
                    "DLG_LEFT_TEXTURE_FILE_NAME = textures/bubble_body.png\r\n"
                    "DLG_BODY_TEXTURE_FILE_NAME = textures/bubble_body.png\r\n"
                    "DLG_RIGHT_TEXTURE_FILE_NAME = textures/bubble_body.png\r\n"
                    "DLG_LOWER_LEFT_TEXTURE_FILE_NAME = textures/bubble_bottom_left.png\r\n"
                    "DLG_LOWER_TEXTURE_FILE_NAME = textures/bubble_body.png\r\n"
                    "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME = textures/bubble_bottom_right.png\r\n"
                    "BUBBLE_ARROW_TEXTURE_FILE_NAME = textures/bubble_arrow.png\r\n");
        ASSERT_EQ(m_Bubble.Load(), RESULT_OK);
    }
    void TearDown() override { m_Bubble.Release(); }

    CBubbleText m_Bubble{Private()};
};

TEST_F(BubbleTest, TheFrameGrowsAroundTheTextFromTheMinimumSize)
{
    struct Case
    {
        float textWidth, textHeight, width, height;
    };
    // The frame adds 48 to the text on each axis and then applies the minimum: 300 + 48 = 348 and
    // 40 + 48 = 88. The last row lands exactly on the minimum, 208 + 48 = 256 and 16 + 48 = 64.
    const Case cases[] = {{0, 0, 256, 64}, {300, 40, 348, 88}, {100, 10, 256, 64}, {208, 16, 256, 64}};
    for (const Case& c : cases)
    {
        m_Bubble.SetRect(c.textWidth, c.textHeight, true);
        EXPECT_FLOAT_EQ(m_Bubble.m_Rect.m_fRight - m_Bubble.m_Rect.m_fLeft, c.width) << c.textWidth;
        EXPECT_FLOAT_EQ(m_Bubble.m_Rect.m_fBottom - m_Bubble.m_Rect.m_fTop, c.height) << c.textWidth;
    }
}

TEST_F(BubbleTest, TheArrowHangsFromTheCentreLineToEitherSideMirrored)
{
    // outerX is where the two corners away from the centre line stand. U is 0 there on both sides,
    // so swapping the side mirrors the picture.
    struct Case
    {
        bool left;
        float outerX, outerU;
    };
    // A 348 x 88 frame: centre line x 0, lower edge y 44.
    const Case cases[] = {{true, -64.0f, 0.0f}, {false, 64.0f, 0.0f}};
    for (const Case& c : cases)
    {
        m_Bubble.SetRect(300, 40, c.left);
        C3DObject* arrow = m_Bubble.m_pArrow;
        for (uint32_t v = 0; v < 4; ++v)
        {
            const C3DVector3 at = arrow->GetVertexPosition(v);
            const C3DVector2 uv = arrow->GetVertexUV(v);
            // The inner corners lie at exactly 0, so an exact comparison is enough to tell the two
            // kinds apart.
            const bool outer = at.x != 0.0f;
            EXPECT_FLOAT_EQ(at.x, outer ? c.outerX : 0.0f) << c.left << v;
            EXPECT_FLOAT_EQ(uv.x, outer ? c.outerU : 1.0f) << c.left << v;
            // The arrow starts at the frame's lower edge, 88 / 2 = 44, and hangs 64 units down to
            // 108.
            EXPECT_FLOAT_EQ(at.y, uv.y == 0.0f ? 44.0f : 108.0f) << c.left << v;
        }
    }
}

TEST_F(BubbleTest, ThePositionIsFromTheScreenCentreAndBothDrawsComeEvenTransparent)
{
    m_Bubble.SetRect(10, 10, false);
    m_Bubble.SetPosition(-100.0f, 50.0f, 0.0f);
    Engine()->m_Log.Clear();
    // Alpha 0 must not skip the drawing: one arrow draw and nine frame draws are still expected.
    m_Bubble.RenderWithAlpha(0);
    const auto arrow = DrawsOf(m_Bubble.m_pArrow);
    const auto frame = DrawsOf(m_Bubble.m_pFrame->m_pObject);
    ASSERT_EQ(arrow.size(), 1u);
    ASSERT_EQ(frame.size(), 9u);
    EXPECT_EQ(arrow[0].m_nColor >> 24, 0u);
    EXPECT_EQ(frame[0].m_nColor >> 24, 0u);
    // Elements 12 and 13 hold the translation, the same for both objects: 1024 / 2 - 100 = 412 and
    // 768 / 2 + 50 = 434.
    for (const C3DRecordEvent* e : {&arrow[0], &frame[0]})
    {
        EXPECT_FLOAT_EQ(e->m_mMatrix[12], 412.0f);
        EXPECT_FLOAT_EQ(e->m_mMatrix[13], 434.0f);
    }
    // The arrow comes first.
    const auto all = Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset);
    EXPECT_EQ(all.front().m_pObject, m_Bubble.m_pArrow);
}

TEST_F(BubbleTest, AMissingPieceFailsTheLoad)
{
    // A second bubble is used because the fixture's own is already loaded. Its Release follows a
    // failed Load, so Release must cope with a bubble that never finished loading.
    CBubbleText other(Private());
    UseSettings("[BUBBLE_TEXT]\r\nDLG_BODY_TEXTURE_FILE_NAME = textures/none.png\r\n");
    EXPECT_EQ(other.Load(), RESULT_FAIL);
    other.Release();
}

} // namespace
