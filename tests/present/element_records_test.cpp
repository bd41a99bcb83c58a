// Construction records, profile state and snapshot records of scene elements, read and written through
// the world's archive and profile files.
#include "core/stream.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"
#include "tests/present/element_world.h"
#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/little_endian_bytes.h"
#include "tools/file_writers/string_table_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The fields of the first part have mostly different values, so two fields read in the wrong order
// show up in the round trip. The second part keeps the writer's defaults but for its kind, flags
// and id.
ElementRecordInput TwoParts()
{
    ElementRecordInput record;
    record.recordFlag = 7;
    record.refWidth = 2048.0f;
    record.refHeight = 1536.0f;
    record.recordValue = 0xA1B2C3D4;
    ElementPartInput first;
    first.tag = 0x11;
    first.objectKind = 1;
    first.flags = PART_SHOWN | PART_ACTIVE;
    first.objectId = 7;
    first.center[0] = 1.5f;
    first.center[1] = -2.5f;
    first.center[2] = 3.0f;
    first.anchor[0] = 4.0f;
    first.anchor[2] = -5.0f;
    first.wholeBlocks = 1;
    first.radius = 12.5f;
    first.tooltip = 3;
    first.parallaxX = 0.25f;
    first.parallaxY = -0.75f;
    first.aux = 0xAA;
    first.mask = 9;
    ElementPartInput second;
    second.objectKind = PART_KIND_GHOST;
    second.flags = PART_PINNED;
    second.objectId = 0xFFFFFFFF;
    record.parts = {first, second};
    // The order is the reverse of the parts, so it can't be mistaken for a plain index sequence.
    record.order = {1, 0};
    return record;
}

std::string RawFile(const std::string& body)
{
    return BuildRawFileHeader(ELEMENT_TEST_TAG) + body;
}

class ElementRecords : public testing::Test
{
protected:
    // Reads the construction file into a new element.
    ResultCode LoadElement(const WCHAR* name)
    {
        // A new element per call, so the parts or counts of an earlier record can't pass for a
        // result of this one.
        m_pElement.reset(new CManagedObject3D(m_world.Private(), 4));
        CStream* stream = m_world.OpenRecord(name);
        // RESULT_MISSING keeps an entry that could not be opened apart from a record that was
        // refused, which gives RESULT_FAIL.
        if (stream == nullptr)
            return RESULT_MISSING;
        const ResultCode result = m_pElement->LoadFromRaw(stream);
        CloseStream(stream);
        return result;
    }
    // Takes the method to call as a member pointer. The stream is closed before the file is read
    // back, so that everything written has reached it.
    std::string Save(ResultCode (CManagedObject3D::*save)(CStream*), ResultCode expected = RESULT_OK)
    {
        CStream* stream = m_world.OpenProfile("profile.sav", true);
        EXPECT_EQ((m_pElement.get()->*save)(stream), expected);
        CloseStream(stream);
        return m_world.Dir().Read("profile.sav");
    }
    ResultCode Load(ResultCode (CManagedObject3D::*load)(CStream*, uint32_t), const std::string& bytes)
    {
        m_world.Dir().Write("profile.sav", bytes);
        CStream* stream = m_world.OpenProfile("profile.sav", false);
        const ResultCode result = (m_pElement.get()->*load)(stream, 3);
        CloseStream(stream);
        return result;
    }

    // Declared before m_pElement so that the world outlives the element made from it.
    CElementWorld m_world;
    std::unique_ptr<CManagedObject3D> m_pElement;
};
} // namespace

TEST(ElementBases, FreshElementsAndPlainAnswers)
{
    CElementWorld world;
    // The constructor takes its reference size from these fields, so they are filled before the
    // element is made.
    world.m_GameData.m_fBackgroundTextureWidth = 800.0f;
    world.m_GameData.m_fBackgroundTextureHeight = 600.0f;
    CManagedObject3D element(world.Private(), 9);
    EXPECT_EQ(element.m_nKind, ELEMENT_KIND_3D);
    EXPECT_EQ(element.m_nId, 9);
    EXPECT_EQ(element.m_bVisible, 0);
    EXPECT_EQ(element.m_nRecordFlag, 1);
    EXPECT_EQ(element.m_bSaveState, 1);
    EXPECT_EQ(element.m_fRefWidth, 800.0f);
    EXPECT_EQ(element.m_fRefHeight, 600.0f);
    EXPECT_EQ(element.m_pSceneObject, nullptr);
    EXPECT_EQ(element.m_pParts, nullptr);
    EXPECT_EQ(element.m_pSnapshot, nullptr);
    // Without a game block the built-in reference size stays.
    CManagedObject3D loose(nullptr, 0);
    EXPECT_EQ(loose.m_fRefWidth, 1024.0f);
    EXPECT_EQ(loose.m_fRefHeight, 768.0f);

    CManagedObject plain(world.Private(), 2);
    EXPECT_EQ(plain.m_nKind, ELEMENT_KIND_PLAIN);
    const float movement[3] = {1, 2, 0};
    EXPECT_EQ(plain.OnPointerDown(1, 2), RESULT_FAIL);
    EXPECT_EQ(plain.OnPointerMove(1, 2, movement), RESULT_FAIL);
    EXPECT_EQ(plain.OnPointerUp(1, 2), RESULT_FAIL);
    EXPECT_EQ(plain.OnClick(1, 2), RESULT_FAIL);
    EXPECT_EQ(plain.Show(), RESULT_OK);
    EXPECT_EQ(plain.m_bVisible, 1);
    EXPECT_EQ(plain.IsZoomLocked(), 0u);
    EXPECT_EQ(plain.GetMaxZoomRatio(), 1.0f);
    EXPECT_EQ(plain.GetParamFloat(), 1.0f);
    for (bool answer :
         {plain.IsQuizzState(), plain.IgnoresClickAbuse(), plain.TakesPointerInput(), plain.IsDragInverted(),
          plain.IsMenuBarHidden(), plain.IsToolbarHidden(), plain.IsHintPaused(), plain.IsHintDisabled(),
          element.StartsAtTop(), element.IsPinnedToMinX(), element.IsPinnedToMinY()})
        EXPECT_FALSE(answer);
    EXPECT_EQ(plain.Hide(), RESULT_OK);
    EXPECT_EQ(plain.m_bVisible, 0);
    EXPECT_EQ(element.Activate(14), RESULT_OK);
}

TEST_F(ElementRecords, ConstructionRecordRoundTrip)
{
    const std::string body = BuildElementRecord(TwoParts());
    // The head is 17 bytes with the part count in its last four, a part takes 54 and an order
    // entry 2: 17 + 108 + 4 = 129.
    ASSERT_EQ(body.size(), 17u + 2 * 54 + 2 * 2);
    // The flags come before the object id.
    EXPECT_EQ(body.substr(17 + 5, 8), LittleEndian32(PART_SHOWN | PART_ACTIVE) + LittleEndian32(7));
    // TAIL marks where the record ends: had LoadFromRaw read a byte too many or too few, the next
    // read would not give this word.
    ASSERT_TRUE(m_world.OpenArchive(
        {{"two.raw", RawFile(body + "TAIL")}, {"none.raw", RawFile(BuildElementRecord({}) + "TAIL")}}));
    // Loading adds to this total instead of storing its own count: 5 + 2 = 7. A start at 0 would
    // not show the difference.
    m_world.m_GameData.m_nPartTotal = 5;

    m_pElement.reset(new CManagedObject3D(m_world.Private(), 4));
    CStream* stream = m_world.OpenRecord(u"two.raw");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(m_pElement->LoadFromRaw(stream), RESULT_OK);
    // The kind's own fields follow in the same stream.
    char tail[5] = {};
    EXPECT_TRUE(stream->Read(tail, 1, 4));
    EXPECT_EQ(std::string(tail), "TAIL");
    CloseStream(stream);

    const CManagedObject3D& e = *m_pElement;
    EXPECT_EQ(e.m_nRecordFlag, 7);
    EXPECT_EQ(e.m_fRefWidth, 2048.0f);
    EXPECT_EQ(e.m_fRefHeight, 1536.0f);
    EXPECT_EQ(e.m_nRecordValue, 0xA1B2C3D4u);
    ASSERT_EQ(e.m_nPartCount, 2u);
    EXPECT_EQ(m_world.m_GameData.m_nPartTotal, 7u);
    const CManagedPart& p = e.m_pParts[0];
    EXPECT_EQ(p.m_nTag, 0x11);
    EXPECT_EQ(p.m_nObjectKind, 1u);
    EXPECT_EQ(p.m_nFlags, uint32_t{PART_SHOWN | PART_ACTIVE});
    EXPECT_EQ(p.m_nObjectId, 7u);
    // Alpha is not in the construction record; it starts at 0 and comes with the state record.
    EXPECT_EQ(p.m_fAlpha, 0.0f);
    EXPECT_EQ(p.m_vCenter[0], 1.5f);
    EXPECT_EQ(p.m_vCenter[1], -2.5f);
    EXPECT_EQ(p.m_vCenter[2], 3.0f);
    EXPECT_EQ(p.m_vAnchor[0], 4.0f);
    EXPECT_EQ(p.m_vAnchor[2], -5.0f);
    EXPECT_EQ(p.m_bWholeBlocks, 1);
    EXPECT_EQ(p.m_fRadius, 12.5f);
    EXPECT_EQ(p.m_nTooltip, 3);
    EXPECT_EQ(p.m_fParallaxX, 0.25f);
    EXPECT_EQ(p.m_fParallaxY, -0.75f);
    EXPECT_EQ(p.m_nAux, 0xAA);
    EXPECT_EQ(p.m_nMask, 9);
    EXPECT_EQ(e.m_pParts[1].m_nObjectKind, PART_KIND_GHOST);
    EXPECT_EQ(e.m_pParts[1].m_nFlags, uint32_t{PART_PINNED});
    EXPECT_EQ(e.m_pParts[1].m_nObjectId, 0xFFFFFFFFu);
    EXPECT_EQ(e.m_pPartOrder[0], 1);
    EXPECT_EQ(e.m_pPartOrder[1], 0);

    // No parts: 17 bytes, nothing added to the total; a record read again replaces the parts.
    stream = m_world.OpenRecord(u"none.raw");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(m_pElement->LoadFromRaw(stream), RESULT_OK);
    EXPECT_TRUE(stream->Read(tail, 1, 4));
    EXPECT_EQ(std::string(tail), "TAIL");
    CloseStream(stream);
    // The arrays of the first load are gone, yet the total below stays at 7: parts that are
    // replaced are not taken off it.
    EXPECT_EQ(m_pElement->m_nPartCount, 0u);
    EXPECT_EQ(m_pElement->m_pParts, nullptr);
    EXPECT_EQ(m_pElement->m_pPartOrder, nullptr);
    EXPECT_EQ(m_world.m_GameData.m_nPartTotal, 7u);
}

TEST_F(ElementRecords, CutOrBadConstructionRecordsAreRefused)
{
    // The record is 129 bytes, so the lengths 0 to 128 cut it inside its fields as well as at the
    // borders between them.
    const std::string body = BuildElementRecord(TwoParts());
    std::vector<PakInput> entries;
    for (size_t length = 0; length < body.size(); ++length)
        entries.push_back({"cut" + std::to_string(length) + ".raw", RawFile(body.substr(0, length))});
    ElementRecordInput badOrder = TwoParts();
    // With two parts the valid order entries are 0 and 1, so 2 points past the array.
    badOrder.order = {0, 2};
    entries.push_back({"order.raw", RawFile(BuildElementRecord(badOrder))});
    // A count far beyond the bytes that follow allocates no more than they bring.
    entries.push_back(
        {"huge.raw", RawFile(body.substr(0, 13) + LittleEndian32(0xFFFFFFFF) + body.substr(17))});
    ASSERT_TRUE(m_world.OpenArchive(entries));

    for (size_t length = 0; length < body.size(); ++length)
    {
        const std::u16string name = u"cut" + WidenAscii(std::to_string(length)) + u".raw";
        EXPECT_EQ(LoadElement(name.c_str()), RESULT_FAIL) << length;
        // Refused records leave no parts behind.
        EXPECT_EQ(m_pElement->m_nPartCount, 0u) << length;
        EXPECT_EQ(m_pElement->m_pParts, nullptr) << length;
    }
    EXPECT_EQ(LoadElement(u"order.raw"), RESULT_FAIL);
    EXPECT_EQ(m_pElement->m_nPartCount, 0u);
    // The count asks for 0xFFFFFFFF parts while 112 bytes follow, so the load has to fail where
    // the stream ends.
    EXPECT_EQ(LoadElement(u"huge.raw"), RESULT_FAIL);
}

TEST_F(ElementRecords, StateRecordRoundTripAndRefusals)
{
    ASSERT_TRUE(m_world.OpenArchive({{"two.raw", RawFile(BuildElementRecord(TwoParts()))}}));
    ASSERT_EQ(LoadElement(u"two.raw"), RESULT_OK);
    // The state holds the flags as they are now, not as the construction record gave them; the
    // second part's flags are not touched and are saved as PART_PINNED.
    m_pElement->m_pParts[0].m_nFlags = 0x25;
    m_pElement->m_pParts[0].m_fAlpha = 0.5f;
    m_pElement->m_pParts[1].m_fAlpha = 1.0f;
    const std::string saved = Save(&CManagedObject3D::SaveState);
    // A count of 4 bytes, then 4 bytes of flags and 4 of alpha per part: 4 + 2 * 8 = 20.
    EXPECT_EQ(saved.size(), 20u);
    EXPECT_EQ(saved, BuildElementState({{0x25, 0.5f}, {PART_PINNED, 1.0f}}));

    const std::string stored = BuildElementState({{0x3, 0.25f}, {0x10, 0.75f}});
    ASSERT_EQ(Load(&CManagedObject3D::LoadState, stored), RESULT_OK);
    EXPECT_EQ(m_pElement->m_pParts[0].m_nFlags, 0x3u);
    EXPECT_EQ(m_pElement->m_pParts[0].m_fAlpha, 0.25f);
    EXPECT_EQ(m_pElement->m_pParts[1].m_nFlags, 0x10u);
    EXPECT_EQ(m_pElement->m_pParts[1].m_fAlpha, 0.75f);

    // Another part count changes nothing.
    for (const std::string& bytes :
         {BuildElementState({{0x1, 1.0f}}), BuildElementState({{0x1, 1.0f}, {0x1, 1.0f}, {0x1, 1.0f}})})
    {
        // The count is compared with the part count before an item is stored: these records hold
        // 0x1 for the first part, which still has 0x3.
        EXPECT_EQ(Load(&CManagedObject3D::LoadState, bytes), RESULT_FAIL) << bytes.size();
        EXPECT_EQ(m_pElement->m_pParts[0].m_nFlags, 0x3u);
        EXPECT_EQ(m_pElement->m_pParts[1].m_fAlpha, 0.75f);
    }
    // A record cut anywhere fails and keeps the items read before the cut.
    struct Cut
    {
        size_t length;
        uint32_t flags0;
        float alpha0;
        uint32_t flags1;
    };
    const std::string other = BuildElementState({{0x7, 1.0f}, {0x9, 0.5f}});
    // The first flags end at byte 8, the first alpha at 12, the second flags at 16. A cut at 7
    // changes nothing, at 8 the flags become 0x7, at 11 the alpha is still 0.25, at 12 it is 1.0,
    // and at 16 the second flags become 0x9.
    const Cut cuts[] = {{0, 0x3, 0.25f, 0x10},  {7, 0x3, 0.25f, 0x10}, {8, 0x7, 0.25f, 0x10},
                        {11, 0x7, 0.25f, 0x10}, {12, 0x7, 1.0f, 0x10}, {15, 0x7, 1.0f, 0x10},
                        {16, 0x7, 1.0f, 0x9},   {19, 0x7, 1.0f, 0x9}};
    for (const Cut& cut : cuts)
    {
        // Each cut starts from the same stored state, as the cut before it may have left some of
        // its items behind.
        ASSERT_EQ(Load(&CManagedObject3D::LoadState, stored), RESULT_OK);
        EXPECT_EQ(Load(&CManagedObject3D::LoadState, other.substr(0, cut.length)), RESULT_FAIL) << cut.length;
        EXPECT_EQ(m_pElement->m_pParts[0].m_nFlags, cut.flags0) << cut.length;
        EXPECT_EQ(m_pElement->m_pParts[0].m_fAlpha, cut.alpha0) << cut.length;
        EXPECT_EQ(m_pElement->m_pParts[1].m_nFlags, cut.flags1) << cut.length;
        EXPECT_EQ(m_pElement->m_pParts[1].m_fAlpha, 0.75f) << cut.length;
    }

    // Once the arrays are given back there is no state to write or read.
    m_pElement->Release();
    // Save checks the expected failure itself. The part count can't be the guard here, since
    // Release keeps it and gives back only the arrays.
    Save(&CManagedObject3D::SaveState, RESULT_FAIL);
    EXPECT_EQ(Load(&CManagedObject3D::LoadState, stored), RESULT_FAIL);
}
