/*
 * Fills the web scoring fields of the game block from the external settings; the score client
 * builds its request addresses from the server, key and versions.
 */
#include "game/online/web_scoring_settings.h"

#include "core/param.h"
#include "game/world/game_data.h"

void ReadWebScoringSettings(const CParam* external, HiddenObjectsGameData* data)
{
    // Cleared before the null check, so no earlier value survives when there is no reader.
    data->m_szMainWebSite[0] = 0;
    data->m_szScoreServer[0] = 0;
    data->m_szScoreKey[0] = 0;
    data->m_nNormalModeVersion = 0;
    data->m_nTimedModeVersion = 0;
    if (external == nullptr)
        return;
    data->m_nNormalModeVersion = external->GetInt(u"WEB_SCORING", u"NORMAL_MODE_VERSION", 0);
    data->m_nTimedModeVersion = external->GetInt(u"WEB_SCORING", u"TIMED_MODE_VERSION", 0);
    // The last argument bounds the text and must match the size of its field.
    external->GetString(u"WEB_SCORING", u"MAIN_WEB_SITE_URL", u"", data->m_szMainWebSite, MAX_PATH);
    external->GetString(u"WEB_SCORING", u"WEB_SCORING_SERVER_URL", u"", data->m_szScoreServer, MAX_PATH);
    // Shared with the score service; a deployment value that no log line shows.
    external->GetString(u"WEB_SCORING", u"WEB_SCORING_CHECK_KEY", u"", data->m_szScoreKey, SCORE_KEY_SIZE);
}
