#pragma once
// A game world in normal play with levels of a test kind and plain tooltips, the levels' records
// written by the level record writer, and a fake sound table behind a fake audio engine.
#include "core/stream.h"
#include "core/world_module.h"
#include "game/levels/level.h"
#include "game/levels/simple_tooltip.h"
#include "tests/game/fake_sounds.h"
#include "tests/game/save_world.h"
#include "tests/game/string_stream.h"
#include "tools/file_writers/level_record_writer.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// A level kind of the tests: params of the common head only, switchable stars, timer and tutorial pages.
class CTestLevel : public CLevel
{
public:
    CTestLevel(CWorldPrivate* privateBlock, uint16_t id) : CLevel(privateBlock, id) {}

    ResultCode AllocParams(uint32_t count) override
    {
        ++m_nAllocCalls;
        return m_bFailAlloc ? RESULT_FAIL : m_params.Alloc(count);
    }
    CLevelParam* GetParam(uint32_t index) override { return m_params.Get(index); }
    bool AreStarsDisabled() override { return m_bStarsDisabled; }
    bool IsTimerDisabled() override { return m_bTimerDisabled; }
    uint32_t GetFirstTutorialPage() override { return m_nFirstPage; }
    uint32_t GetLastTutorialPage() override { return m_nLastPage; }
    bool IsTutorialPageHidden(uint32_t page) override { return m_hiddenPages.count(page) != 0; }
    void SetTutorialPageText() override { ++m_nPageTexts; }
    bool IsTutorialRepeated() override { return m_bTutorialRepeated; }
    uint32_t GetTutorialIndex() override { return m_nTutorialIndex; }
    void Leave() override { ++m_nLeaves; }

    uint32_t m_nAllocCalls = 0;
    bool m_bFailAlloc = false;
    bool m_bStarsDisabled = true;
    bool m_bTimerDisabled = true;
    uint32_t m_nFirstPage = 0;
    uint32_t m_nLastPage = 0;
    std::set<uint32_t> m_hiddenPages;
    uint32_t m_nPageTexts = 0;
    bool m_bTutorialRepeated = false;
    uint32_t m_nTutorialIndex = LEVEL_NO_TUTORIAL;
    uint32_t m_nLeaves = 0;

protected:
    void FreeParams() override { m_params.Free(); }

private:
    CLevelParamArray<CLevelParam> m_params;
};

class LevelWorldTest : public SaveWorldTest
{
protected:
    LevelWorldTest();
    ~LevelWorldTest() override;

    // A level of the test kind in the world's level list, not loaded.
    CTestLevel* AddLevel(uint32_t kind = 0x4000);
    // A tooltip of that many parts, all flags 0.
    CManagedObject3D* AddTooltip(uint32_t parts);
    // A collecting tooltip of one own part per record, closed, its done message 90 + its index.
    CSimpleTooltip* AddSimpleTooltip(const std::vector<TooltipPart>& records);
    // Reads the record body (after the file header) into the element.
    static ResultCode LoadRecord(CManagedObject3D* element, const std::string& body);
    // A level of the test kind whose record is read; fails the test when it does not load.
    CTestLevel* AddLoadedLevel(const LevelRecordInput& record, uint32_t kind = 0x4000);
    // n fake sounds behind a fake audio engine.
    void UseSounds(uint16_t count);
    FakeSound* Sound(uint16_t index) { return m_pSoundTable->Sound(index); }

    // The element's state or snapshot block as written.
    static std::string SaveState(CManagedObject3D* element);
    static std::string SaveSnapshot(CManagedObject3D* element);
    static ResultCode LoadState(CManagedObject3D* element, const std::string& bytes);
    static ResultCode LoadSnapshot(CManagedObject3D* element, const std::string& bytes);

    std::vector<std::unique_ptr<CManagedObject3D>> m_elements;
    std::vector<CManagedObject3D*> m_levels;
    std::vector<CManagedObject3D*> m_tooltips;
    std::unique_ptr<FakeSoundTable> m_pSoundTable;
    CSoundsManager* m_pSounds = nullptr;

    // Keeps the element for the test and lists it as the world's next level or tooltip.
    template <class T> T* KeepLevel(std::unique_ptr<T> level)
    {
        T* raw = level.get();
        Keep(std::move(level), &m_levels);
        return raw;
    }
    template <class T> T* KeepTooltip(std::unique_ptr<T> tooltip)
    {
        T* raw = tooltip.get();
        Keep(std::move(tooltip), &m_tooltips);
        return raw;
    }

private:
    void Keep(std::unique_ptr<CManagedObject3D> element, std::vector<CManagedObject3D*>* list);
    void Sync();
};

// A record of n parts of that object kind (all shown and active) and one param of default head.
LevelRecordInput LevelRecord(uint32_t parts, uint32_t objectKind = 1);
