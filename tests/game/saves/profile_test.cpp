/*
 * Checks how a game in progress is written to a profile file and read back, and how the reader
 * treats a file that is cut, patched or of another construction. Most round trips give the world
 * known values with SetPlayedState, save, overwrite them with Scramble and load, so that a value
 * seen afterwards must have come from the file. Damage is made by reading a good save's bytes,
 * patching or cutting them at fixed offsets and writing them back. Those offsets hold only for the
 * fixture's two levels, one tooltip, seven parts and four params, so a change there moves them.
 */
#include "core/program_key.h"
#include "core/stream_file.h"
#include "tests/game/saves/profile_world.h"
#include "tests/support/log_capture.h"
#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/little_endian_bytes.h"
#include "tools/file_writers/pak_writer.h"

#include <cfloat>
#include <filesystem>
#include <iterator>
#include <string>

namespace
{
// Has to match the name OnSaveProfile forms for the normal mode and slot 1, the slot that Record()
// returns. The tests add ".damaged" or ".tmp" to it for the side files.
const std::string kNormal1 = "profile_normal_full_1.sav";
// Where the world part starts with two levels: head, record, two level times.
constexpr size_t kPlace = 18 + 31 + 2 * 6;

// Compares ticks exactly, without a tolerance. The times used here, such as 120.5 and 3.0, have
// exact binary forms, so a correct round trip gives back the same float.
bool SameTime(const PlayTime& a, const PlayTime& b)
{
    return a.m_fTicks == b.m_fTicks && a.m_nMinutes == b.m_nMinutes && a.m_nHours == b.m_nHours;
}

class ProfileFileTest : public ProfileTest
{
protected:
    // Everything that the save holds is changed to something else.
    void Scramble()
    {
        // The values set here differ from those of SetPlayedState: level -1 against 1, year 0
        // against 2024, hint 0 against 11. With equal values, a field that the load skipped would
        // still pass.
        m_world.ResetProfileData(&Record(), 2);
        Record().m_BestTime = PlayTimeNone();
        Record().m_nYear = 0;
        m_world.m_nCurrentLevel = -1;
        m_world.m_nNextLevel = -1;
        m_world.m_nNextParam = -1;
        m_world.m_fAbuseTimer = 0.0f;
        m_world.m_fZoom = -1.0f;
        m_world.m_vCamera[0] = m_world.m_vCamera[1] = 0.0f;
        m_popups[1].m_nId = -1;
        m_hint.m_nValue = 0;
        m_toolbar.m_nValue = 0;
        // Gives the seven parts the flags 0x900 to 0x906, where SetPlayedState gave 0x100 to
        // 0x106.
        SetPartFlags(0x900);
    }

    std::string Patched(const std::string& bytes, size_t offset, const std::string& value)
    {
        // Overwrites as many bytes as the value has, so the length stays and later blocks keep
        // their offsets. A 32-bit value at offset 2 changes bytes 2 to 5 and nothing else. The
        // offset must lie inside the string, or replace throws.
        std::string copy = bytes;
        copy.replace(offset, value.size(), value);
        return copy;
    }
};

TEST_F(ProfileFileTest, AGameInProgressComesBackWhole)
{
    SetPlayedState();
    // Taken before the save, because Scramble overwrites the parts and the end of the test needs
    // the old flags to compare with.
    const std::vector<uint32_t> parts = PartFlags();
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    const std::string bytes = ReadSave(kNormal1);
    EXPECT_EQ(SaveMode(kNormal1), 0600u);
    // The head is 2 + 4 * 4 = 18 bytes: the version at 0, then the counts of levels at 2, tooltips
    // at 6, parts at 10 and params at 14. The refusal test patches these same offsets.
    EXPECT_EQ(bytes.substr(0, 18), LittleEndian16(79) + LittleEndian32(2) + LittleEndian32(1) +
                                       LittleEndian32(7) + LittleEndian32(4));
    // kPlace is 18 + 31 + 12 = 61. From there come the current level, the next level and the next
    // param, four bytes each.
    EXPECT_EQ(bytes.substr(kPlace, 12), LittleEndian32(1) + LittleEndian32(1) + LittleEndian32(3));
    // The world part, the hint, toolbar, clock, tooltip and level blocks, then two empty snapshots.
    EXPECT_EQ(bytes.size(), kPlace + 41 + 4 + 4 + 12 + 12 + 20 + 28 + 4 + 4);

    Scramble();
    ASSERT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_OK);
    const ProfileData& r = Record();
    EXPECT_EQ(r.m_bStarted, 1u);
    EXPECT_EQ(r.m_bSent, 1u);
    EXPECT_TRUE(SameTime(r.m_PlayTime, PlayTime{120.5f, 3, 1}));
    EXPECT_TRUE(SameTime(r.m_BestTime, PlayTime{7.0f, 59, 2}));
    EXPECT_EQ(r.m_nYear, 2024u);
    EXPECT_EQ(r.m_nDay, 31u);
    EXPECT_EQ(r.m_abTutorial[7], 1u);
    EXPECT_TRUE(SameTime(r.m_pLevelTimes[1], PlayTime{3.0f, 4, 0}));
    EXPECT_EQ(m_world.m_nCurrentLevel, 1);
    EXPECT_EQ(m_world.m_nNextParam, 3);
    EXPECT_EQ(m_world.m_fAbuseTimer, 12.5f);
    EXPECT_EQ(m_world.m_fZoom, 1.25f);
    EXPECT_EQ(m_world.m_vCamera[1], 20.0f);
    EXPECT_EQ(m_world.m_nObjectiveMessage, 5);
    EXPECT_EQ(m_popups[1].m_nId, 7);
    // SetPlayedState gives this pop-up an id but no text, so the text was set by the load, which
    // looks the string up by the id 7 from the file.
    EXPECT_EQ(m_popups[1].m_szText, u"MISSING STRING !!!");
    EXPECT_EQ(m_hint.m_nValue, 11u);
    EXPECT_EQ(m_toolbar.m_nValue, 22u);
    EXPECT_EQ(PartFlags(), parts);
}

TEST_F(ProfileFileTest, OnlyAStartedGameOrTheDefaultRestoresTheWorld)
{
    SetPlayedState();
    // The only change to the played state. The file still holds the whole world part behind the
    // record, so whether the world is restored depends on the reader's choice and not on missing
    // data.
    Record().m_bStarted = 0;
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);

    struct Case
    {
        const char* what;
        uint8_t full;
        uint8_t isDefault;
        bool restored;
    };
    // With a record that is not started, a full read alone does not restore the world; it takes
    // the default flag as well. The started case is covered by the round trip above.
    const Case cases[] = {
        {"record only", 0, 0, false}, {"not started", 1, 0, false}, {"default", 1, 1, true}};
    for (const Case& c : cases)
    {
        Scramble();
        CStreamFile stream(STREAM_READ,
                           m_home.WideFile("Kiv Adventure/Pinewood/Pinewood.v2." + kNormal1).c_str());
        ASSERT_EQ(stream.Open(), RESULT_OK);
        // LoadProfile is called directly on an open stream, since OnLoadProfile, as used in these
        // tests, has no argument for the default flag. Leaving the world alone still counts as
        // success.
        EXPECT_EQ(m_world.LoadProfile(&stream, &Record(), c.full, c.isDefault), RESULT_OK) << c.what;
        stream.Close();
        EXPECT_EQ(Record().m_nYear, 2024u) << c.what;
        EXPECT_EQ(m_world.m_nCurrentLevel, c.restored ? 1 : -1) << c.what;
        EXPECT_EQ(m_hint.m_nValue, c.restored ? 11u : 0u) << c.what;
    }
    // A game not started is read up to its record even in a full read: a file cut right behind it reads.
    const std::string whole = ReadSave(kNormal1);
    // Leaves 61 bytes: head, record and both level times. A reader that went on to the place would
    // run out of data and fail here.
    WriteSave(kNormal1, whole.substr(0, kPlace));
    Scramble();
    EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_OK);
    EXPECT_EQ(Record().m_nYear, 2024u);
}

TEST_F(ProfileFileTest, AnotherConstructionIsRefusedBeforeTheRecordChanges)
{
    SetPlayedState();
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    const std::string good = ReadSave(kNormal1);
    struct Case
    {
        size_t offset;
        std::string value;
        std::u16string line;
    };
    // Each case changes one field of the head and leaves the rest valid, so the logged line shows
    // which check refused the file. For instance, a level count of 3 at offset 2 meets a world
    // with 2 levels.
    const Case cases[] = {
        {0, LittleEndian16(78), u"SAVE profile files version has changed"},
        {2, LittleEndian32(3), u"SAVE profile levels count has changed"},
        {6, LittleEndian32(0), u"SAVE profile tooltips count has changed"},
        {10, LittleEndian32(8), u"SAVE profile element count has changed"},
        {14, LittleEndian32(5), u"SAVE profile param count has changed"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const std::string patched = Patched(good, c.offset, c.value);
        // Needed on each pass, because the refused load of the pass before moved the file away
        // from this name.
        WriteSave(kNormal1, patched);
        Scramble();
        LogCapture log;
        EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_FAIL);
        // Still the values from Scramble: the head is checked before a byte of the record is taken
        // over.
        EXPECT_EQ(Record().m_nYear, 0u);
        EXPECT_TRUE(IsPlayTimeNone(Record().m_PlayTime));
        EXPECT_EQ(m_world.m_nCurrentLevel, -1);
        // One refusal logs twice: LoadProfile gives the reason with m_bEnabled 0, then
        // OnLoadProfile reports its own failure with m_bEnabled 1.
        ASSERT_EQ(LogCapture::Lines().size(), 2u);
        EXPECT_EQ(LogCapture::Lines()[0].m_szLine,
                  u"# CHiddenObjectsWorld::LoadProfile failed! " + c.line + u" !!!\n");
        EXPECT_EQ(LogCapture::Lines()[0].m_bEnabled, 0u);
        // Kept beside the earlier ones, the slot marked.
        const std::string kept = kNormal1 + ".damaged" + (i == 0 ? "" : "." + std::to_string(i));
        EXPECT_EQ(ReadSave(kept), patched);
        EXPECT_EQ(ReadSave(kNormal1), "<none>");
        EXPECT_NE(LogCapture::Lines()[1].m_szLine.find(u"OnLoadProfile failed!"), std::u16string::npos);
        EXPECT_EQ(LogCapture::Lines()[1].m_bEnabled, 1u);
        EXPECT_TRUE(m_world.IsProfileDamaged(1));
    }
}

TEST_F(ProfileFileTest, ADamagedPlaceIsRefusedBehindTheRecordItKeepsAndUnreadWithoutFull)
{
    SetPlayedState();
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    const std::string good = ReadSave(kNormal1);
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // With two levels and four params, level 2 is still accepted as the end and param 3 is the
    // last one, so 3 and 4 are the first values refused. The values below -1 check the lower
    // bound, where -1 stands for none.
    const Case cases[] = {{"current level past the end", kPlace, 3},
                          {"current level below none", kPlace, -2},
                          {"next level past the end", kPlace + 4, 3},
                          {"next param past the params", kPlace + 8, 4},
                          {"next param below none", kPlace + 8, -7}};
    for (const Case& c : cases)
    {
        const std::string patched = Patched(good, c.offset, LittleEndian32(static_cast<uint32_t>(c.value)));
        WriteSave(kNormal1, patched);
        Scramble();
        // The file has its full length and a valid head, so only the range check of the place can
        // refuse it.
        EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_FAIL) << c.what;
        // The record before the place was read and stays, but its game cannot go on; the place is not
        // taken, and the file is kept beside.
        EXPECT_EQ(Record().m_bStarted, 0u) << c.what;
        // The slot is marked and the file renamed just as for a wrong head, although here the
        // record was already read.
        EXPECT_TRUE(m_world.IsProfileDamaged(1)) << c.what;
        EXPECT_EQ(ReadSave(kNormal1 + ".damaged"), patched) << c.what;
        EXPECT_EQ(ReadSave(kNormal1), "<none>") << c.what;
        // Frees the ".damaged" name, so that the next case is kept under it again and not under a
        // numbered one. The patched file is then put back for the read without full further down.
        std::filesystem::remove(SavePath(kNormal1 + ".damaged"));
        WriteSave(kNormal1, patched);
        EXPECT_EQ(Record().m_nYear, 2024u) << c.what;
        EXPECT_EQ(m_world.m_nCurrentLevel, -1) << c.what;
        EXPECT_EQ(m_world.m_nNextLevel, -1) << c.what;
        EXPECT_EQ(m_world.m_nNextParam, -1) << c.what;
        // Without full the reader stops after the level times and never sees the place.
        Scramble();
        // The same bytes that failed in the full read succeed here, and the current level keeps
        // its -1 from Scramble.
        EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 0), RESULT_OK) << c.what;
        EXPECT_EQ(Record().m_nYear, 2024u) << c.what;
        EXPECT_EQ(m_world.m_nCurrentLevel, -1) << c.what;
    }
    // The next level may be the one past the last: the adventure's end.
    WriteSave(kNormal1, Patched(good, kPlace + 4, LittleEndian32(2)));
    EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_OK);
}

TEST_F(ProfileFileTest, ACurrentLevelAtTheLevelCountIsTheAdventuresEndAndSavesBack)
{
    SetPlayedState();
    // One past the last level index, 1. The world and its blocks are still restored from such a
    // file, as the hint value below shows.
    m_world.m_nCurrentLevel = 2;
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    const std::string saved = ReadSave(kNormal1);
    Scramble();
    ASSERT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_OK);
    EXPECT_EQ(m_world.m_nCurrentLevel, 2);
    EXPECT_EQ(m_hint.m_nValue, 11u);
    // No snapshot of a level that does not exist is written or read.
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    // Byte equality covers the whole file, so a snapshot block written on one side only would show
    // up as a different length.
    EXPECT_EQ(ReadSave(kNormal1), saved);
}

TEST_F(ProfileFileTest, ACutFileKeepsWhatWasReadAndAnEmptyOneNothing)
{
    SetPlayedState();
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    const std::string good = ReadSave(kNormal1);
    // Cut inside the level times: the flags and times before them are read.
    WriteSave(kNormal1, good.substr(0, 18 + 31 + 8));
    // The 57 bytes left hold the first level time whole (49 to 54) and two bytes of the second.
    // The first is therefore read, and the second keeps its none time.
    Scramble();
    EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_FAIL);
    EXPECT_EQ(Record().m_nYear, 2024u);
    EXPECT_TRUE(SameTime(Record().m_pLevelTimes[0], PlayTime{1.0f, 2, 0}));
    EXPECT_TRUE(IsPlayTimeNone(Record().m_pLevelTimes[1]));

    // Cut inside the level blocks: the world is read up to there.
    WriteSave(kNormal1, good.substr(0, good.size() - 20));
    // The whole file is 190 bytes and level 1's block takes 154 to 181. Cutting at 170 leaves that
    // block partly there, with the hint at 102 to 105 well before it.
    Scramble();
    EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_FAIL);
    EXPECT_EQ(m_hint.m_nValue, 11u);

    WriteSave(kNormal1, "");
    Scramble();
    EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_FAIL);
    // Nothing could be read from an empty file, so the year is the 0 that Scramble set.
    EXPECT_EQ(Record().m_nYear, 0u);
    // Cut in the tooltips' snapshots, the last blocks, whose answers do not count: the file is still cut.
    WriteSave(kNormal1, good.substr(0, good.size() - 1));
    Scramble();
    // Created only now, so that the first captured line belongs to this cut and not to the loads
    // above.
    LogCapture log;
    EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_FAIL);
    ASSERT_FALSE(LogCapture::Lines().empty());
    EXPECT_EQ(LogCapture::Lines()[0].m_szLine,
              u"# CHiddenObjectsWorld::LoadProfile failed! SAVE profile file is cut short !!!\n");
    // A tooltip's own refusal of its snapshot still does not count.
    WriteSave(kNormal1, Patched(good, good.size() - 4, LittleEndian32(7)));
    // The last four bytes are the count of the tooltip's snapshot. A count of 7 makes that
    // snapshot unusable but leaves the file at full length, and only a short file turns the result
    // into a failure.
    EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_OK);
}

TEST_F(ProfileFileTest, WithoutACurrentLevelNoSnapshotIsWrittenOrRead)
{
    SetPlayedState();
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    // Size with level 1 current, taken as the measure for the save without a level.
    const size_t playing = ReadSave(kNormal1).size();
    m_world.m_nCurrentLevel = -1;
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    // The level's and the tooltip's snapshot blocks (a count each) are gone.
    EXPECT_EQ(ReadSave(kNormal1).size(), playing - 8);
    Scramble();
    // Set to a real level first, so that the -1 afterwards can only come from the file.
    m_world.m_nCurrentLevel = 1;
    EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_OK);
    EXPECT_EQ(m_world.m_nCurrentLevel, -1);
}

TEST_F(ProfileFileTest, OfTwoStoredMessagesOnlyTheWaitingOneComesBack)
{
    SetPlayedState();
    m_popups[2].m_nId = 9;
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    // A third value, neither the saved 9 nor the cleared -1. The -1 found after the load thus
    // shows that the load cleared this pop-up.
    m_popups[2].m_nId = 4;
    ASSERT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_OK);
    EXPECT_EQ(m_popups[1].m_nId, 7);
    EXPECT_EQ(m_popups[2].m_nId, -1);

    // Now the in-game pop-up is the only one with a message, and its id 9 comes back to it. The
    // waiting one wins only when both are set.
    m_popups[1].m_nId = -1;
    m_popups[2].m_nId = 9;
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    ASSERT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_OK);
    EXPECT_EQ(m_popups[1].m_nId, -1);
    EXPECT_EQ(m_popups[2].m_nId, 9);
}

TEST_F(ProfileFileTest, AFailedSaveLeavesTheOldFileWhole)
{
    SetPlayedState();
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    const std::string good = ReadSave(kNormal1);
    // Makes the new state differ from the saved one, so that a save which had overwritten part of
    // the old file would change its bytes.
    m_world.m_nAbuseCount = 9;
    // The toolbar's block fails after the head, the record and the world part were written.
    m_toolbar.m_bFail = true;
    EXPECT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_FAIL);
    EXPECT_EQ(ReadSave(kNormal1), good);
    // The failed save leaves no temporary file behind either.
    EXPECT_EQ(ReadSave(kNormal1 + ".tmp"), "<none>");

    m_toolbar.m_bFail = false;
    // A missing block fails the save in the same way as a block that reports an error, and the old
    // file again stays as it was.
    m_world.m_pHint = nullptr;
    EXPECT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_FAIL);
    EXPECT_EQ(ReadSave(kNormal1), good);
    m_world.m_pHint = &m_hint;
}

TEST_F(ProfileFileTest, DeletingRemovesOneModesFilesAndResetsItsRecord)
{
    SetPlayedState();
    ProfileData& timedRecord = m_pData->m_aProfiles[PLAY_MODE_TIMED * 3 + 1];
    // The assignment of the whole record also copies the m_pLevelTimes pointer. Without putting
    // the timed record's own array back, both records would share one array, and resetting one
    // would change the other.
    PlayTime* timedTimes = timedRecord.m_pLevelTimes;
    timedRecord = Record();
    timedRecord.m_pLevelTimes = timedTimes;
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_TIMED, 1), RESULT_OK);
    const std::string timed = ReadSave("profile_timed_full_1.sav");
    m_pData->m_aszProfileNames[1][0] = u'N';

    WriteSave(kNormal1 + ".damaged", "kept");
    // The game erased, the profile kept.
    m_world.DeleteProfile(PLAY_MODE_NORMAL, 1, 0);
    EXPECT_EQ(ReadSave(kNormal1), "<none>");
    // A damaged copy goes with its save, so that nothing of the erased game stays under the slot's
    // name.
    EXPECT_EQ(ReadSave(kNormal1 + ".damaged"), "<none>");
    EXPECT_EQ(ReadSave("profile_timed_full_1.sav"), timed);
    EXPECT_EQ(m_pData->m_aszProfileNames[1][0], u'N');
    // A reference, so the checks after the second DeleteProfile see the record as it is then.
    const ProfileData& r = Record();
    EXPECT_EQ(r.m_bStarted, 0u);
    EXPECT_EQ(r.m_bSent, 0u);
    EXPECT_TRUE(IsPlayTimeNone(r.m_PlayTime));
    EXPECT_TRUE(IsPlayTimeNone(r.m_pLevelTimes[0]));
    EXPECT_EQ(r.m_abTutorial[1], 0u);
    // The best time, the date and the completed flag stay for the slot's next game.
    EXPECT_TRUE(SameTime(r.m_BestTime, PlayTime{7.0f, 59, 2}));
    EXPECT_EQ(r.m_nYear, 2024u);
    EXPECT_EQ(r.m_bCompleted, 1u);
    // There is no file left to read, and that counts as a failed load.
    EXPECT_EQ(m_world.OnLoadProfile(PLAY_MODE_NORMAL, 1, 1), RESULT_FAIL);

    // The profile erased: its name and what its finished games left go too.
    m_world.DeleteProfile(PLAY_MODE_NORMAL, 1, 1);
    // With the last argument 1, the name and the results that the first call left are cleared; its
    // first character 0 makes the name empty.
    EXPECT_EQ(m_pData->m_aszProfileNames[1][0], 0);
    EXPECT_TRUE(IsPlayTimeNone(r.m_BestTime));
    EXPECT_EQ(r.m_nYear, 0u);
    EXPECT_EQ(r.m_bCompleted, 0u);

    // The bonus mode has no file: the timed one stays.
    m_world.DeleteProfile(PLAY_MODE_BONUS, 1, 0);
    EXPECT_EQ(ReadSave("profile_timed_full_1.sav"), timed);
}

TEST_F(ProfileFileTest, ABonusReplaySavesNothing)
{
    SetPlayedState();
    // The play mode decides here, although the mode passed to SaveCurrentProfile is the normal
    // one. Skipping the save is reported as success, so the caller sees no error.
    m_pData->m_nPlayMode = PLAY_MODE_BONUS;
    EXPECT_EQ(m_world.SaveCurrentProfile(1, PLAY_MODE_NORMAL), RESULT_OK);
    EXPECT_EQ(ReadSave(kNormal1), "<none>");
    m_pData->m_nPlayMode = PLAY_MODE_NORMAL;
    EXPECT_EQ(m_world.SaveCurrentProfile(1, PLAY_MODE_NORMAL), RESULT_OK);
    EXPECT_NE(ReadSave(kNormal1), "<none>");
    // Asking for a bonus file directly is an error, unlike the silent skip in SaveCurrentProfile.
    EXPECT_EQ(m_world.OnSaveProfile(PLAY_MODE_BONUS, 1), RESULT_FAIL);
}

TEST_F(ProfileFileTest, TheRecordAloneIsRewrittenBehindAnotherGame)
{
    SetPlayedState();
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    const std::string before = ReadSave(kNormal1);
    // Another game runs now; the record of slot 1 gets its score accepted.
    m_world.m_nCurrentLevel = 0;
    m_hint.m_nValue = 99;
    Record().m_bSent = 0;
    Record().m_bFinished = 1;
    ASSERT_EQ(m_world.SaveProfileRecord(PLAY_MODE_NORMAL, 1), RESULT_OK);
    const std::string after = ReadSave(kNormal1);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(kPlace), before.substr(kPlace));
    // The record opens right after the 18-byte head with the started, finished and sent flags,
    // which are 1, 1 and 0 now.
    EXPECT_EQ(after[18], 1);
    EXPECT_EQ(after[19], 1);
    EXPECT_EQ(after[20], 0);
    EXPECT_EQ(SaveMode(kNormal1), 0600u);

    // A file of another construction, or none, is not touched.
    WriteSave(kNormal1, Patched(before, 2, LittleEndian32(5)));
    EXPECT_EQ(m_world.SaveProfileRecord(PLAY_MODE_NORMAL, 1), RESULT_FAIL);
    // The refused file keeps both its name and its bytes; this path does not move it to a
    // ".damaged" copy as OnLoadProfile does.
    EXPECT_EQ(ReadSave(kNormal1), Patched(before, 2, LittleEndian32(5)));
    EXPECT_EQ(m_world.SaveProfileRecord(PLAY_MODE_TIMED, 2), RESULT_FAIL);
    // A record cannot stand alone in a new file, so none is created for a slot that has no save.
    EXPECT_EQ(ReadSave("profile_timed_full_2.sav"), "<none>");
}

TEST_F(ProfileFileTest, TheWorldsLoadReadsTheRecordsOfEverySlot)
{
    SetPlayedState();
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    Scramble();
    // Reads the records of the saved slots but not their world parts, which is why the current
    // level is still -1 afterwards.
    ASSERT_EQ(m_world.PrepareProfiles(), RESULT_OK);
    EXPECT_EQ(Record().m_nYear, 2024u);
    EXPECT_EQ(m_world.m_nCurrentLevel, -1);
    // The other records are prepared with none times.
    const ProfileData& other = m_pData->m_aProfiles[PLAY_MODE_TIMED * 3 + 1];
    EXPECT_TRUE(IsPlayTimeNone(other.m_PlayTime));
    EXPECT_TRUE(IsPlayTimeNone(other.m_BestTime));
    EXPECT_TRUE(IsPlayTimeNone(other.m_pLevelTimes[1]));
}

TEST_F(ProfileFileTest, ANewGameStartsFromTheDefaultProfileInTheArchive)
{
    // The default profile: a new game on level 0 with zero times, saved by the game itself.
    SetPlayedState();
    // Kept across the reset, since assigning an empty ProfileData would otherwise drop the pointer
    // to the level times that the next lines write to.
    PlayTime* times = Record().m_pLevelTimes;
    Record() = ProfileData{};
    Record().m_pLevelTimes = times;
    Record().m_pLevelTimes[0] = Record().m_pLevelTimes[1] = PlayTime{0, 0, 0};
    m_world.m_nCurrentLevel = -1;
    m_world.m_nNextLevel = 0;
    m_hint.m_nValue = 3;
    ASSERT_EQ(m_world.OnSaveProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    const std::string body = ReadSave(kNormal1);
    // The archive entry is a raw file header followed by the bytes of an ordinary save, so the
    // default profile is read by the same format as a player's file.
    const std::string pak =
        BuildPak({{"_raw.full.Win32/_profile.full.raw", BuildRawFileHeader("Pinewood") + body}}, PROGRAM_KEY);
    m_data.Write("main.pak", pak);

    SetPlayedState();
    Scramble();
    Record().m_bCompleted = 1;
    Record().m_BestTime = PlayTime{5.0f, 1, 0};
    LogCapture log;
    // No archive has been given to the world yet, so the entry cannot be found. The same call
    // succeeds once SetParameters and GetDataFolder have named the archive and the prefix.
    EXPECT_EQ(m_world.OnLoadVirginProfile(PLAY_MODE_NORMAL, 1), RESULT_FAIL);
    EXPECT_EQ(LogCapture::Lines().back().m_szLine,
              u"# CHiddenObjectsWorld::OnLoadVirginProfile failed! \"_raw.full.Win32/_profile.full.raw\" is "
              u"missing !!!\n");
    EXPECT_TRUE(IsPlayTimeNone(Record().m_PlayTime));

    ASSERT_EQ(m_world.SetParameters(nullptr, nullptr, nullptr, m_data.WideFile("main.pak").c_str(), 0,
                                    FindPackerEntry, nullptr),
              RESULT_OK);
    const std::u16string folder = m_data.WideFile("");
    m_world.GetDataFolder(u"Pinewood", folder.c_str());
    ASSERT_EQ(m_world.OnLoadVirginProfile(PLAY_MODE_NORMAL, 1), RESULT_OK);
    EXPECT_TRUE(SameTime(Record().m_PlayTime, PlayTime{0, 0, 0}));
    EXPECT_TRUE(SameTime(Record().m_pLevelTimes[1], PlayTime{0, 0, 0}));
    // The default record has neither a completed flag nor this best time. Both belong to the slot
    // and must outlive the start of a new game.
    EXPECT_EQ(Record().m_bCompleted, 1u);
    EXPECT_TRUE(SameTime(Record().m_BestTime, PlayTime{5.0f, 1, 0}));
    // The world takes the default state although the default record is not started.
    EXPECT_EQ(m_world.m_nNextLevel, 0);
    EXPECT_EQ(m_hint.m_nValue, 3u);
}

TEST_F(ProfileFileTest, PlayTimeRunsOnTheRecordAndTheCurrentLevel)
{
    SetPlayedState();
    // With this factor one call adds exactly one minute: the 120.5 ticks stay and the minutes go
    // from 3 to 4.
    m_world.m_pPrivate->m_dTimerFactor = 1800.0;
    m_world.AddPlayTime(PLAY_MODE_NORMAL, 1);
    EXPECT_TRUE(SameTime(Record().m_PlayTime, PlayTime{120.5f, 4, 1}));
    EXPECT_TRUE(SameTime(Record().m_pLevelTimes[1], PlayTime{3.0f, 5, 0}));
    EXPECT_TRUE(SameTime(Record().m_pLevelTimes[0], PlayTime{1.0f, 2, 0}));
    // No current level and no record of the none mode: only what exists runs.
    m_world.m_nCurrentLevel = -1;
    m_world.AddPlayTime(PLAY_MODE_NORMAL, 1);
    m_world.AddPlayTime(PLAY_MODE_NONE, 1);
    // Two calls in the normal mode raise the minutes from 3 to 5. The call with the none mode adds
    // nothing, or this would be 6.
    EXPECT_TRUE(SameTime(Record().m_PlayTime, PlayTime{120.5f, 5, 1}));
}
} // namespace
