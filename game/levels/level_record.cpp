// The level's part of its construction record: params, arrow links and every param's head.
#include "game/levels/level.h"

#include "game/saves/profile_io.h"
#include "game/world/game_data.h"

#include <utility>

ResultCode CLevel::LoadFromRaw(CStream* stream)
{
    if (Failed(CManagedObject3D::LoadFromRaw(stream)))
        return RESULT_FAIL;
    uint32_t count = 0;
    uint32_t start = 0;
    uint32_t links = 0;
    if (!ReadItem(stream, &count) || !ReadItem(stream, &start) || !ReadItem(stream, &links))
        return RESULT_FAIL;
    // A start param past the params would leave every query without a param.
    if (count != 0 && start >= count)
        return RESULT_FAIL;
    if (HiddenObjectsGameData* data = GameData())
        data->m_nParamTotal += count;

    // Links and heads are read one by one before anything is sized by a count from the file.
    std::vector<ArrowLink> arrowLinks;
    for (uint32_t i = 0; i < links; ++i)
    {
        ArrowLink link;
        if (!ReadItem(stream, &link.m_nPart) || !ReadItem(stream, &link.m_nLevel))
            return RESULT_FAIL;
        arrowLinks.push_back(link);
    }
    std::vector<CLevelParam> heads;
    for (uint32_t i = 0; i < count; ++i)
    {
        heads.emplace_back();
        if (Failed(heads.back().ReadHead(stream, m_pPrivate, links)))
            return RESULT_FAIL;
    }
    if (count != 0 && Failed(AllocParams(count)))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < count; ++i)
    {
        CLevelParam* param = GetParam(i);
        if (param == nullptr)
            return RESULT_FAIL;
        *param = std::move(heads[i]);
    }
    m_aArrowLinks.swap(arrowLinks);
    m_nParamCount = count;
    m_nCurrentParam = start;
    return RESULT_OK;
}
