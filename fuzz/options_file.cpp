// Reads fuzzed bytes as the user's options file and checks every value the reader leaves: clamped
// numbers and terminated texts.
#include "fuzz/fuzz_files.h"
#include "game/world/hidden_objects_world.h"
#include "platform/secret/credentials.h"
#include "platform/win32/utf16.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A data home of its own, holding the file at the place the game reads it from.
std::string SavePath()
{
    static std::string path;
    if (path.empty())
    {
        const std::string folder = MakeRunFolder("fuzz_options_");
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        const std::string base = folder + "/Kiv Adventure";
        mkdir(base.c_str(), 0700);
        mkdir((base + "/Fuzz").c_str(), 0700);
        path = base + "/Fuzz/Fuzz.v2.options.sav";
        SetCredentialsMemoryOnly(true);
    }
    return path;
}

bool Terminated(const WCHAR* text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        if (text[i] == 0)
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = SavePath();
    WriteInputFile(path, data, size);

    CHiddenObjectsWorld world;
    world.LoadOptions(u"Fuzz", nullptr);
    const HiddenObjectsGameData* game = world.GameData();
    Check(world.m_nLanguage <= LANGUAGE_NONE);
    Check(game->m_nProfileSlot <= 2);
    Check(world.m_fMusicVolume >= 0.0f && world.m_fMusicVolume <= 1.0f);
    Check(world.m_fSoundVolume >= 0.0f && world.m_fSoundVolume <= 1.0f);
    Check(world.m_nBrightness <= 0xFF || world.m_nBrightness == 0xFFFF);
    for (const auto& name : game->m_aszProfileNames)
        Check(Terminated(name, PROFILE_NAME_SIZE));
    Check(Terminated(game->m_szLogin, LOGIN_SIZE));
    Check(Terminated(game->m_szPassword, PASSWORD_SIZE));
    Check(Terminated(game->m_szEmail, EMAIL_SIZE));
    return 0;
}
