// The speakers' labels: their record, the slide of each kind and the drawing of one label.
#include "core/math3d.h"
#include "core/stream_memory.h"
#include "engine3d/object.h"
#include "game/levels/labels.h"
#include "present/element_kind.h"
#include "tests/game/widgets/widget_hint_world.h"
#include "tools/file_writers/hud_record_writer.h"

#include <cstring>

namespace
{
// One width for all four labels lets the slide test write its offsets as plain parts of 200.
constexpr uint16_t kWidth = 200;

// The first number of each label equals its place in the list, so the drawing test can compare a
// drawn subset with the label's index. Kind 9 is none of the named kinds used here; it stands for
// a value the drawing has no slide for.
LabelsRecordInput FourLabels()
{
    LabelsRecordInput record;
    record.element.parts.resize(4);
    record.labels = {{0, kWidth, {-100.0f, 50.0f, 0.0f}, LABEL_KIND_LEFT},
                     {1, kWidth, {100.0f, 50.0f, 0.0f}, LABEL_KIND_RIGHT},
                     {2, kWidth, {0.0f, 0.0f, 0.0f}, LABEL_KIND_NARROW},
                     {3, kWidth, {0.0f, 0.0f, 0.0f}, 9}};
    return record;
}

class LabelsTest : public WidgetWorldTest
{
protected:
    void SetUp() override
    {
        // sizeof counts bytes and takes in the terminating zero, so the folder ends as a string.
        // It is the same folder the archive entry below is filed under, and it is set before Load
        // looks for the model.
        std::memcpy(m_pData->m_szRawFolder, u"_raw.test/", sizeof(u"_raw.test/"));
        C3DMath math;
        // A scale of 2 tells the background's matrix from a plain identity: the drawn matrix must
        // keep the 2 while its offset stays unscaled, -200 and not -400.
        math.MatrixScaleUniform(math.MatrixIdentity(m_pData->m_mBackground), 2.0f);
        // Four quads, one for each label, so that subsets 0 to 3 all exist.
        const std::string model = QuadModel(
            {{0, 0, 10, 10, 0, ""}, {0, 0, 10, 10, 0, ""}, {0, 0, 10, 10, 0, ""}, {0, 0, 10, 10, 0, ""}});
        ASSERT_TRUE(m_World.OpenArchive({{"_raw.test/_labels_0.obj.3dx", model}}));
        ASSERT_EQ(m_Labels.Load(), RESULT_OK);
        ASSERT_EQ(Read(BuildLabelsRecord(FourLabels())), RESULT_OK);
        ASSERT_EQ(m_Labels.Show(), RESULT_OK);
    }
    void TearDown() override { m_Labels.Release(); }

    // The stream lives only inside this call, so a temporary string such as a cut record may be
    // passed.
    ResultCode Read(const std::string& bytes)
    {
        CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
        stream.Open();
        return m_Labels.LoadFromRaw(&stream);
    }

    CLabels m_Labels{Private(), 0};
};

TEST_F(LabelsTest, TheRecordReadsAndACutOrOverstatedOneFails)
{
    EXPECT_EQ(m_Labels.m_nKind, ELEMENT_KIND_LABELS);
    EXPECT_TRUE(m_Labels.m_bVisible);
    PopupLabel label{};
    ASSERT_TRUE(m_Labels.GetLabel(1, &label));
    EXPECT_EQ(label.m_nKind, static_cast<uint32_t>(LABEL_KIND_RIGHT));
    EXPECT_EQ(label.m_nWidth, kWidth);
    EXPECT_FLOAT_EQ(label.m_vPoint[0], 100.0f);
    // With four labels the valid indices are 0 to 3, so 4 is the first one refused.
    EXPECT_FALSE(m_Labels.GetLabel(4, &label));
    EXPECT_FALSE(m_Labels.GetLabel(-1, &label));

    const std::string whole = BuildLabelsRecord(FourLabels());
    for (size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_EQ(Read(whole.substr(0, cut)), RESULT_FAIL) << cut;
    // A count far beyond the file fails at its end.
    LabelsRecordInput none;
    std::string huge = BuildLabelsRecord(none);
    // The label count follows the element's own bytes. Read as little endian, the four new bytes
    // make 0x7FFFFFFF, the largest positive 32-bit count, with no label behind it.
    huge.replace(BuildElementRecord(none.element).size(), 4, std::string("\xFF\xFF\xFF\x7F", 4));
    EXPECT_EQ(Read(huge), RESULT_FAIL);
    // No labels read nothing more.
    EXPECT_EQ(Read(BuildLabelsRecord(none)), RESULT_OK);
    // An empty record also has to drop the four labels that SetUp had read.
    EXPECT_TRUE(m_Labels.m_aRecords.empty());
}

TEST_F(LabelsTest, LeftAndRightSpeakersSlideInFromTheirSidesAndOthersStayInPlace)
{
    // The offset is the part of the width still to go: at alpha 0.25 the right label is 0.75 * 200
    // = 150 to the right, and at alpha 0.5 the left one is 0.5 * 200 = 100 to the left.
    const struct
    {
        int32_t label;
        float alpha;
        float offset;
    } cases[] = {{0, 0.0f, -200.0f}, {0, 0.5f, -100.0f}, {0, 1.0f, 0.0f}, {1, 0.0f, 200.0f},
                 {1, 0.25f, 150.0f}, {1, 1.0f, 0.0f},    {2, 0.0f, 0.0f}, {3, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        Engine()->m_Log.Clear();
        m_Labels.Render(c.label, c.alpha);
        const auto draws = DrawsOf(m_Labels.m_pSceneObject);
        ASSERT_EQ(draws.size(), 1u) << c.label;
        EXPECT_EQ(draws[0].m_nSubset, static_cast<uint32_t>(c.label));
        // The background's scale, moved by the slide.
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[0], 2.0f);
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[12], c.offset) << c.label << " " << c.alpha;
        EXPECT_FLOAT_EQ(draws[0].m_mMatrix[13], 0.0f);
    }
}

TEST_F(LabelsTest, NoLabelOrOnePastTheRecordsDrawsNothingAndKeepsTheMatrix)
{
    float before[16];
    std::memcpy(before, m_Labels.m_pSceneObject->GetMatrix(), sizeof before);
    // An alpha of 0.5 would move a left or right label, so a slide applied before the index check
    // would show up in the compared matrix.
    for (int32_t index : {-1, 4, 1000})
    {
        Engine()->m_Log.Clear();
        m_Labels.Render(index, 0.5f);
        EXPECT_TRUE(DrawsOf(m_Labels.m_pSceneObject).empty()) << index;
        EXPECT_EQ(std::memcmp(before, m_Labels.m_pSceneObject->GetMatrix(), sizeof before), 0) << index;
    }
}
} // namespace
