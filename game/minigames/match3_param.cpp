/*
 * Reads the match-three parts of a level record from a stream, one field at a time and in stored
 * order, so the order of the calls is itself the file format. The level's block comes through as
 * it stands, while each param's tail is also checked, so that play code can divide by its sizes
 * without testing them again. Both readers report failure by returning false and may leave the
 * struct partly filled.
 */
#include "game/minigames/match3_param.h"

#include "game/saves/profile_io.h"

bool ReadMatch3LevelRecord(CStream* stream, Match3LevelRecord* record)
{
    return ReadItem(stream, &record->m_nFrameSubset) && ReadItem(stream, &record->m_nBoardSubset) &&
           ReadItem(stream, &record->m_afScoreAnchor[0]) && ReadItem(stream, &record->m_afScoreAnchor[1]);
}

bool ReadMatch3ParamTail(CStream* stream, Match3ParamTail* tail)
{
    Match3ParamTail& t = *tail;
    // The chain stops at the first short read, so the fields after it keep whatever they held
    // before.
    const bool read = ReadItem(stream, &t.m_nAtlasColumns) && ReadItem(stream, &t.m_nAtlasRows) &&
                      ReadItem(stream, &t.m_nWidth) && ReadItem(stream, &t.m_nHeight) &&
                      ReadItem(stream, &t.m_nKindCount) && ReadItem(stream, &t.m_nFirstKind) &&
                      ReadItem(stream, &t.m_nModes) && ReadItem(stream, &t.m_nSelectionColor) &&
                      stream->Read(t.m_szBoardTexture, 1, MINIGAME_NAME_SIZE) &&
                      ReadItem(stream, &t.m_bShowBoardSubset) && ReadItem(stream, &t.m_nHintSprite) &&
                      ReadItem(stream, &t.m_fIdleDelay) && ReadItem(stream, &t.m_nReserved1) &&
                      ReadItem(stream, &t.m_nNextParam) && ReadItem(stream, &t.m_nNextLevel) &&
                      ReadItem(stream, &t.m_nReserved2) && ReadItem(stream, &t.m_nPointsPerPiece) &&
                      ReadItem(stream, &t.m_nGoal) && ReadItem(stream, &t.m_nTutorialNumber) &&
                      ReadItem(stream, &t.m_fGainSeconds) && ReadItem(stream, &t.m_nActionSound) &&
                      ReadItem(stream, &t.m_nGoalSound) && ReadItem(stream, &t.m_nMatchSound) &&
                      ReadItem(stream, &t.m_nHintReward);
    if (!read)
        return false;
    // The name is read as a fixed block that need not end in a zero; one that fills the block
    // loses its last character here.
    t.m_szBoardTexture[MINIGAME_NAME_SIZE - 1] = '\0';
    // The board's geometry divides by W and H, the sprite grid's by its columns and rows, dealing by K.
    // Kinds past the sprite grid are read: their pieces have no sprite to draw.
    return t.m_nWidth > 0 && t.m_nHeight > 0 && t.m_nKindCount > 0 && t.m_nAtlasColumns > 0 &&
           t.m_nAtlasRows > 0;
}
