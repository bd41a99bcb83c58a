#pragma once
// The [WEB_SCORING] section of the external settings into the game block.
class CParam;
struct HiddenObjectsGameData;

// Versions 0 and empty addresses and key when the reader or a key is missing.
void ReadWebScoringSettings(const CParam* external, HiddenObjectsGameData* data);
