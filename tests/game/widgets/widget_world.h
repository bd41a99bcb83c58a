#pragma once
// A game world for the widget tests: the recording 3D engine, the game's built-in settings, a 1024 x 768
// virtual screen, a timer factor of 1, and the sample game's main archive and data folder as the tools
// build them (or a fixture archive and folder of the test's own).
#include "core/param_memory.h"
#include "tests/present/element_world.h"
#include "tools/picture_kit/widget_pictures.h"

#include <string>
#include <vector>

class CWidgetWorld : public CElementWorld
{
public:
    CWidgetWorld();

    // The sample game's main archive and data folder; false when the archive cannot be opened.
    bool OpenSample();
    // A main archive of the entries and a data folder holding the files, in the test's folder.
    bool OpenFixture(const std::vector<PakInput>& entries, const std::vector<WidgetPicture>& files);

    // The recorded draws of subsets since the last ClearLog.
    std::vector<C3DRecordEvent> Draws() const;
    void ClearLog();

    CParamMemory m_Settings;

private:
    bool Open(const std::u16string& archive, const std::u16string& dataFolder);
};

// The sample game's data folder in the build tree.
std::string SampleDataFolder();
