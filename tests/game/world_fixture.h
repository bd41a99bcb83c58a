#pragma once
// Runs of the whole game through the driver with changed settings or construction files.
#include "tests/support/game_driver.h"
#include "tools/file_writers/pak_writer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Rebuilds the driver's external archive with the extra entries, which the game finds before the main
// archive's; an entry named as one of the external archive's own replaces it.
void AddExternalEntries(const CGameDriver& driver, const std::vector<PakInput>& entries);
// Rebuilds the driver's main archive with the entries added or replacing its own (meshes are found only
// there).
void ReplaceMainEntries(const CGameDriver& driver, const std::vector<PakInput>& entries);
// A construction-file entry "_raw.full.Win32/<name>" behind the sample's header.
PakInput RawEntry(const std::string& name, const std::string& body);
// Whether the line was logged while the capture lived.
bool LoggedLine(const std::u16string& line);
// The menu's new game and level 0 asked for; a refused level fails the test.
void SelectNewGame(CGameDriver& driver);
// From the start through the menu's new game to level 0 asked for; a step that does not come fails the
// test.
void BeginNewGame(CGameDriver& driver);
// The language asked for from the main menu and the main menu shown again in it; a step that does not
// come fails the test.
void SwitchLanguage(CGameDriver& driver, uint32_t language);
// The program started and its main menu shown in the language (switched to when the start shows
// another), its fades over; a step that does not come fails the test.
void StartInLanguage(CGameDriver& driver, uint32_t language);
// From the start through the menu's new game to level 0 playing, its cross-fade over, then that many
// frames more; a step that does not come fails the test.
void StartFirstLevel(CGameDriver& driver, int framesAfter);
