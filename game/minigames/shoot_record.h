#pragma once
// The shoot level's part of its construction record: the targets once per level, then one block per
// param. Counts and indices are checked against what the record holds before anything uses them.
#include "game/minigames/shoot_gallery.h"

#include <cstdint>

class CStream;

constexpr uint32_t SHOOT_NAME_SIZE = 260;
// A slot names its target in one byte, 0xFF meaning none.
constexpr uint32_t SHOOT_MAX_TARGETS = 255;

struct ShootParamTail
{
    ShootRules m_Rules;
    float m_fGridOffset = 0.0f;
    // 8-bit file name of the picture put on every target; empty keeps the scene's textures.
    char m_szTargetImage[SHOOT_NAME_SIZE] = {};
    int32_t m_nNextParam = -1;
    int32_t m_nNextLevel = -1;
    int32_t m_nSolutionGain = 0;
    float m_fSolutionFlightTime = 0.0f;
    uint16_t m_nButtonSound = 0xFFFF;
    uint16_t m_nMissSound = 0xFFFF;
    uint16_t m_nGoalSound = 0xFFFF;
    // The fail message: text, repeat, value, shown.
    int32_t m_nFailText = -1;
    uint8_t m_bFailRepeat = 0;
    uint32_t m_nFailValue = 0;
    uint8_t m_bFailShown = 0;
    uint16_t m_nHintReward = 0;
};

// T, the targets, their homes and the score anchor (x, y). The targets' subsets must be parts of the
// element (partCount of them).
bool ReadShootTargets(CStream* stream, uint32_t partCount, CShootGallery* gallery, float* scoreAnchor);
// One param's block for targetCount targets; every target's kind must be one of the param's kinds.
bool ReadShootParamTail(CStream* stream, uint32_t targetCount, ShootParamTail* tail);
