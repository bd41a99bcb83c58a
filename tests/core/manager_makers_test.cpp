/*
 * Tests the makers through which a world loads, updates, draws and releases its managers. MakerOf
 * builds a maker for one kind, RegisterAll hands one per kind to the world, and the world's
 * loaders then reach FakeManager through RemakeManager and the global slots. What happens is
 * written to the shared call log, which the tests compare by content and order. The world must
 * exist before RegisterAll, and the managers must be released before a test ends, because the
 * slots outlive it.
 */
#include "tests/core/world_fakes.h"

#include "core/manager_makers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>

namespace
{
// A manager that records its operations; its allocation can be made to fail.
class FakeManager : public CBaseObject
{
public:
    explicit FakeManager(CWorldPrivate*) { FakeCalls::Add("manager.Create"); }
    ~FakeManager() override { FakeCalls::Add("manager.Delete"); }

    // A null from this non-throwing form makes the new expression give null without running the
    // constructor, so a failed allocation leaves no "manager.Create" in the log. Declaring it also
    // hides the global forms, so only a nothrow new compiles for this class.
    static void* operator new(size_t size, const std::nothrow_t&) noexcept
    {
        return failAllocation ? nullptr : ::operator new(size, std::nothrow);
    }
    // Blocks come from the global operator new above and have to go back to the global operator
    // delete.
    static void operator delete(void* block) noexcept { ::operator delete(block); }

    ResultCode Load(uint32_t argument)
    {
        // The argument is logged in decimal, so the storage flags 0x2422 appear as 9250.
        FakeCalls::Add("manager.Load " + std::to_string(argument));
        return loadResult;
    }
    ResultCode Release()
    {
        FakeCalls::Add("manager.Release");
        return RESULT_OK;
    }

    // Both switches are static and keep their values between tests, which is why SetUp resets
    // them.
    static inline bool failAllocation = false;
    static inline ResultCode loadResult = RESULT_OK;
};

// One slot per kind, kept beside the world under test.
FakeManager* slots[MANAGER_KIND_COUNT];

// The kind is a template parameter and the slots are global, so the maker's lambdas need no
// captures. The update and render hooks stay empty unless a test sets them.
template <ManagerKind Kind> ManagerMaker MakerOf()
{
    ManagerMaker maker{};
    maker.m_pfnLoad = [](CManagedWorld* world, uint32_t argument)
    {
        FakeCalls::Add("load kind " + std::to_string(Kind));
        // RemakeManager empties the slot, makes the new manager and then calls this inner lambda
        // to load it. Only the inner lambda has to capture the argument.
        return RemakeManager(world->m_pPrivate, slots[Kind],
                             [argument](FakeManager& m) { return m.Load(argument); });
    };
    maker.m_pfnRelease = [](CManagedWorld*)
    {
        // The release hook also runs for a kind that was never loaded. The log entry is made only
        // for a filled slot, so the log shows real releases.
        if (slots[Kind] != nullptr)
            FakeCalls::Add("release kind " + std::to_string(Kind));
        ReleaseManager(slots[Kind]);
    };
    return maker;
}

class ManagerMakersTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        FakeManager::failAllocation = false;
        FakeManager::loadResult = RESULT_OK;
    }

    void RegisterAll()
    {
        m_pWorld->SetManagerMaker(MANAGER_FONT, MakerOf<MANAGER_FONT>());
        m_pWorld->SetManagerMaker(MANAGER_SCREENSHOT, MakerOf<MANAGER_SCREENSHOT>());
        m_pWorld->SetManagerMaker(MANAGER_BRIGHTNESS, MakerOf<MANAGER_BRIGHTNESS>());
        m_pWorld->SetManagerMaker(MANAGER_STRINGS, MakerOf<MANAGER_STRINGS>());
        m_pWorld->SetManagerMaker(MANAGER_SOUNDS, MakerOf<MANAGER_SOUNDS>());
        m_pWorld->SetManagerMaker(MANAGER_MUSIC, MakerOf<MANAGER_MUSIC>());
        // The cursor is the one kind given update and render hooks. Its render hook fails on
        // purpose, so that the failure can be recognised in the world's own answer.
        ManagerMaker cursor = MakerOf<MANAGER_CURSOR>();
        cursor.m_pfnUpdate = [](CManagedWorld*)
        {
            FakeCalls::Add("cursor.Update");
            return RESULT_OK;
        };
        cursor.m_pfnRender = [](CManagedWorld*)
        {
            FakeCalls::Add("cursor.Render");
            return RESULT_FAIL;
        };
        m_pWorld->SetManagerMaker(MANAGER_CURSOR, cursor);
    }
};
} // namespace

TEST_F(ManagerMakersTest, LoadersPassTheirArgumentsAndUnloadReleasesInOrder)
{
    // The second argument gives the world an audio module. Without it the sound and music loaders
    // would succeed without making anything.
    MakeWorld("", true);
    ASSERT_EQ(LoadBaseWorld(), RESULT_OK);
    RegisterAll();
    m_pWorld->m_nStorageFlags = 0x2422;
    FakeCalls::calls.clear();

    // The loads do not follow the kind numbers: music, which is kind 5, comes second. The release
    // order checked below therefore cannot simply repeat the load order.
    EXPECT_EQ(m_pWorld->LoadMouseCursor(5), RESULT_OK);
    EXPECT_EQ(m_pWorld->LoadMusicManager(), RESULT_OK);
    EXPECT_EQ(m_pWorld->LoadSoundsManager(), RESULT_OK);
    EXPECT_EQ(m_pWorld->LoadStringsManager(), RESULT_OK);
    EXPECT_EQ(m_pWorld->LoadBrightnessManager(), RESULT_OK);
    EXPECT_EQ(m_pWorld->LoadScreenshot(), RESULT_OK);
    EXPECT_EQ(m_pWorld->LoadFont(1), RESULT_OK);
    EXPECT_TRUE(FakeCalls::Has("manager.Load 5"));
    EXPECT_TRUE(FakeCalls::Has("manager.Load 9250")); // the storage flags
    EXPECT_TRUE(FakeCalls::Has("manager.Load 1"));    // the charset flag

    m_pWorld->Update();
    // The failure is the one returned by the cursor's render hook, passed on by the world.
    EXPECT_EQ(m_pWorld->Render(), RESULT_FAIL);
    EXPECT_TRUE(FakeCalls::Has("cursor.Update"));
    EXPECT_TRUE(FakeCalls::Has("cursor.Render"));

    FakeCalls::calls.clear();
    ASSERT_EQ(m_pWorld->Unload(), RESULT_OK);
    std::vector<std::string> releases;
    // Other calls made by the unload are left out here. The comparison then demands one release
    // per kind, in rising order.
    for (const std::string& call : FakeCalls::calls)
        if (call.rfind("release kind ", 0) == 0)
            releases.push_back(call);
    EXPECT_EQ(releases, (std::vector<std::string>{"release kind 0", "release kind 1", "release kind 2",
                                                  "release kind 3", "release kind 4", "release kind 5",
                                                  "release kind 6"}));
    // The managers go before the modules that hold their resources.
    EXPECT_LT(std::find(FakeCalls::calls.begin(), FakeCalls::calls.end(), "release kind 5"),
              std::find(FakeCalls::calls.begin(), FakeCalls::calls.end(), "audio.Release"));
    for (FakeManager* slot : slots)
        EXPECT_EQ(slot, nullptr);
    m_pWorld.reset();
}

TEST_F(ManagerMakersTest, AllocationAndLoadFailures)
{
    MakeWorld("", true);
    ASSERT_EQ(LoadBaseWorld(), RESULT_OK);
    RegisterAll();

    // A held manager is released and deleted before the new one is made.
    ASSERT_EQ(m_pWorld->LoadMusicManager(), RESULT_OK);
    FakeCalls::calls.clear();
    // The old manager is already gone when the allocation fails, so a failed replacement leaves
    // the slot empty. The log below ends with "manager.Delete" and has no "manager.Create".
    FakeManager::failAllocation = true;
    EXPECT_EQ(m_pWorld->LoadMusicManager(), RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(Private()->m_nLastError, RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(FakeCalls::calls,
              (std::vector<std::string>{"load kind 5", "manager.Release", "manager.Delete"}));
    EXPECT_EQ(slots[MANAGER_MUSIC], nullptr);

    // A failing load answers the general failure; the manager stays until the unload.
    FakeManager::failAllocation = false;
    // A failure code other than RESULT_FAIL, to show that the loader replaces it and does not pass
    // it on.
    FakeManager::loadResult = static_cast<ResultCode>(0x80000009u);
    EXPECT_EQ(m_pWorld->LoadStringsManager(), RESULT_FAIL);
    EXPECT_NE(slots[MANAGER_STRINGS], nullptr);
    // The modules go with the base unload; the world's destructor still releases the managers.
    m_pWorld->CWorld::Unload();
    m_pWorld.reset();
    EXPECT_EQ(slots[MANAGER_STRINGS], nullptr);
}

TEST_F(ManagerMakersTest, WithoutMakersOrAudio)
{
    MakeWorld("");
    // Without a maker, loading a manager fails, but drawing does not, since having no cursor is a
    // normal state.
    EXPECT_EQ(m_pWorld->LoadStringsManager(), RESULT_FAIL);
    EXPECT_EQ(m_pWorld->LoadMouseCursor(0), RESULT_FAIL);
    EXPECT_EQ(m_pWorld->Render(), RESULT_OK);
    RegisterAll();
    // Without an audio module the sound managers are not made.
    EXPECT_EQ(m_pWorld->LoadSoundsManager(), RESULT_OK);
    EXPECT_EQ(m_pWorld->LoadMusicManager(), RESULT_OK);
    // The makers are registered by now, so an empty slot shows that they were not called.
    EXPECT_EQ(slots[MANAGER_SOUNDS], nullptr);
    EXPECT_EQ(slots[MANAGER_MUSIC], nullptr);
}
