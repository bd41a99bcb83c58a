/*
 * Follows modules from registration to selection. RegisterModule appends an entry to the list of
 * its kind in the world's private state, and ValidPlatform then picks one entry per kind by the
 * ids it is given, in the order renderer, audio, input, network. A successful choice frees the
 * lists; a failed one keeps them, so the caller can choose again.
 */
#include "core/module_registry.h"
#include "core/world.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Creates nothing. The tests only compare its address with that of CreateB to see which
// registration was taken.
CBaseObject* CreateA(CWorldPrivate*)
{
    return nullptr;
}
CBaseObject* CreateB(CWorldPrivate*)
{
    return nullptr;
}

size_t ListLength(ModuleEntry** list)
{
    // A null list counts as empty, which is how a kind without registrations looks. The closing
    // null is not counted.
    size_t n = 0;
    while (list != nullptr && list[n] != nullptr)
        ++n;
    return n;
}

// The world with the registrations of this program: renderers DX81 and GL, audio DX81, network OS.
class RegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Ids without a registration, such as renderer 0, are what the failing and silent cases
        // use. The two renderers get different creators so they can be told apart.
        ASSERT_EQ(RegisterModule(&m_world, MODULE_3D, &RendererTable[2], CreateA, DestroyModule), RESULT_OK);
        ASSERT_EQ(RegisterModule(&m_world, MODULE_3D, &RendererTable[4], CreateB, DestroyModule), RESULT_OK);
        ASSERT_EQ(RegisterModule(&m_world, MODULE_AUDIO, &AudioTable[2], CreateA, DestroyModule), RESULT_OK);
        ASSERT_EQ(RegisterModule(&m_world, MODULE_NETWORK, &NetworkTable[1], CreateA, DestroyModule),
                  RESULT_OK);
    }
    CWorldPrivate* P() { return m_world.m_pPrivate; }
    // Null means that no module was chosen for this kind.
    const ModuleDescriptor* Selected(uint32_t kind) { return P()->m_aSelectedModules[kind].m_pDescriptor; }

    CWorld m_world;
};
} // namespace

TEST(ModuleTables, DirectFamilyIsTheFirstFourRenderers)
{
    for (uint32_t i = 0; i < RENDERER_TABLE_SIZE; ++i)
    {
        // The id equals the table index, so a chosen number can be used for both.
        EXPECT_EQ(RendererTable[i].m_nId, i);
        EXPECT_EQ(IsDirect3DFamily(RendererTable[i].m_nMask), i < 4) << i;
    }
    EXPECT_FALSE(IsDirect3DFamily(AudioTable[2].m_nMask));
}

TEST_F(RegistryTest, ListsAreNullTerminatedAndGrowInOrder)
{
    ModuleEntry** list = P()->m_apModuleLists[MODULE_3D];
    ASSERT_EQ(ListLength(list), 2u);
    EXPECT_EQ(list[0]->m_pDescriptor, &RendererTable[2]);
    EXPECT_EQ(list[1]->m_pfnCreate, CreateB);
    EXPECT_EQ(ListLength(P()->m_apModuleLists[MODULE_INPUT]), 0u);
    // A kind just past the last one has to be refused before it is used as an index.
    EXPECT_EQ(CWorld::AddModule(MODULE_KIND_COUNT, P()), nullptr);
}

TEST_F(RegistryTest, BuiltInChoiceSelectsOnePerKindAndFreesTheLists)
{
    ASSERT_EQ(ValidPlatform(2, 2, 0, 1, P()), RESULT_OK);
    EXPECT_EQ(Selected(MODULE_3D), &RendererTable[2]);
    EXPECT_EQ(Selected(MODULE_AUDIO), &AudioTable[2]);
    // Nothing was registered for input. That does not fail the choice; the slot just stays empty.
    EXPECT_EQ(Selected(MODULE_INPUT), nullptr);
    EXPECT_EQ(Selected(MODULE_NETWORK), &NetworkTable[1]);
    EXPECT_EQ(P()->m_aSelectedModules[MODULE_AUDIO].m_pfnDestroy, DestroyModule);
    // After success the pointers themselves are cleared, so nothing can read a freed list through
    // them.
    for (ModuleEntry** list : P()->m_apModuleLists)
        EXPECT_EQ(list, nullptr);
}

TEST_F(RegistryTest, OtherChoices)
{
    ASSERT_EQ(ValidPlatform(4, 0, 0, 0, P()), RESULT_OK);
    EXPECT_EQ(Selected(MODULE_3D), &RendererTable[4]);
    EXPECT_EQ(P()->m_aSelectedModules[MODULE_3D].m_pfnCreate, CreateB);
    // Audio 0 ("-Disabled-") is never registered: the game runs silent.
    EXPECT_EQ(Selected(MODULE_AUDIO), nullptr);
    // Network 0 is not registered either, and like audio it may stay empty.
    EXPECT_EQ(Selected(MODULE_NETWORK), nullptr);
}

TEST_F(RegistryTest, UnregisteredRendererFailsAndKeepsTheLists)
{
    // Of the four kinds only a missing renderer is shown to fail the choice: audio, input and
    // network may all be absent.
    EXPECT_EQ(ValidPlatform(0, 2, 0, 1, P()), RESULT_FAIL);
    EXPECT_EQ(Selected(MODULE_3D), nullptr);
    // The kinds that did get a module stay readable for the report, and so do the lists.
    EXPECT_EQ(Selected(MODULE_AUDIO), &AudioTable[2]);
    EXPECT_EQ(ListLength(P()->m_apModuleLists[MODULE_3D]), 2u);
    // A later choice can still succeed.
    EXPECT_EQ(ValidPlatform(2, 2, 0, 1, P()), RESULT_OK);
}

TEST_F(RegistryTest, FirstRegistrationOfAnIdWins)
{
    // Registering the same id again is accepted and adds a second entry, but the search stops at
    // the first, so CreateB is never selected.
    ASSERT_EQ(RegisterModule(&m_world, MODULE_AUDIO, &AudioTable[2], CreateB, DestroyModule), RESULT_OK);
    ASSERT_EQ(ValidPlatform(2, 2, 0, 1, P()), RESULT_OK);
    EXPECT_EQ(P()->m_aSelectedModules[MODULE_AUDIO].m_pfnCreate, CreateA);
}
