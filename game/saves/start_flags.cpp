// The start flags file "prefetch.params" of the data folder: marker 2, then the developer, online-scores,
// web-links, an unused and the charset-font flag.
#include "core/format_string.h"
#include "core/stream_file.h"
#include "game/world/hidden_objects_world.h"

namespace
{
constexpr uint8_t START_FLAGS_MARKER = 2;
constexpr uint32_t START_FLAG_COUNT = 5;
} // namespace

ResultCode CHiddenObjectsWorld::LoadPrefetchParams()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return RESULT_FAIL;
    data->m_bWebLinks = 1;

    WCHAR path[MAX_PATH];
    FormatStringN(path, MAX_PATH, u"%s%s", m_pPrivate->m_szDataFolder, u"prefetch.params");
    CStreamFile stream(STREAM_READ, path);
    ResultCode result = RESULT_OK;
    if (Failed(stream.Open()))
        result = RESULT_FAIL;
    else
    {
        uint8_t marker = 0;
        uint8_t flags[START_FLAG_COUNT] = {};
        // A short file or another marker applies nothing.
        if (stream.Read(&marker, 1, 1) && marker == START_FLAGS_MARKER &&
            stream.Read(flags, 1, START_FLAG_COUNT))
        {
            data->m_bDeveloper = flags[0];
            data->m_bOnlineScores = flags[1];
            data->m_bWebLinks = flags[2];
            m_bCharsetFont = flags[4];
        }
        stream.Close();
    }
    data->m_bDeveloperAtStart = data->m_bDeveloper;
    return result;
}
