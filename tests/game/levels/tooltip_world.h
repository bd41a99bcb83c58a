#pragma once
// A game world for the tooltip tests: the level world with the recording 3D module, a 1024 x 768 screen
// at the background's size (panel scale 1, no menu bar), and an archive holding the models of tooltips
// 0 to 3: a background part 0 (x 0 to 400, y 0 to 100) under three square parts side by side (part i
// from x = 100 (i - 1) to 100 (i - 1) + 80, y 0 to 80).
#include "game/levels/conditional_tooltip.h"
#include "game/levels/simple_tooltip.h"
#include "tests/game/levels/level_world.h"
#include "tools/engine3d_recording/engine_recording.h"
#include "tools/file_writers/tooltip_record_writer.h"

#include <vector>

// Parts of the fixture's panel.
constexpr uint32_t kTooltipParts = 4;

// A hidden-object scene of the tests: keeps the parts that tooltips hand back to it as found.
class CTestScene : public CTestLevel, public CTooltipScene
{
public:
    CTestScene(CWorldPrivate* privateBlock, uint16_t id) : CTestLevel(privateBlock, id) {}
    void OnPartFound(uint32_t part, uint8_t, uint16_t) override { m_aFound.push_back(part); }

    std::vector<uint32_t> m_aFound;
};

class TooltipWorldTest : public LevelWorldTest
{
protected:
    TooltipWorldTest();
    ~TooltipWorldTest() override;

    // A scene of that many parts (kind 2, shown and active) and params as the next level, loaded from
    // its record; the first one is current.
    CTestScene* AddScene(uint32_t parts, uint32_t params = 1);
    // The head of a record for the fixture's panel: background 0 (kind 11), button 1 (kind 4, active),
    // slots 2 and 3 (kind 2); every part shown.
    static TooltipHeadInput PanelHead();
    // A new tooltip of the kind in the world's list, its record read; null when it does not read.
    CSimpleTooltip* AddSimple(const SimpleTooltipInput& record);
    CConditionalTooltip* AddConditional(const ConditionalTooltipInput& record);
    // The press and the release of a click, as the world leaves them.
    void SetClick(float pressX, float pressY, float releaseX, float releaseY);
    // Frames of UpdateFade of every tooltip; the last frame's answers or-ed.
    uint32_t RunFades(int frames);
    // The subsets of the tooltip's panel drawn by RenderParts, with their alphas.
    std::vector<std::pair<uint32_t, uint8_t>> DrawnParts(CTooltip* tooltip);

    C3DEngineRecording* m_pEngine;

private:
    CTooltip* Keep(std::unique_ptr<CTooltip> tooltip, const std::string& body);
};
