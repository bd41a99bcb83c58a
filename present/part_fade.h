#pragma once
// The fade of one part (or of anything kept in part flags and an alpha): started, stepped and ended.
#include <cstdint>

// A fade runs: fading out above 0 or fading in below 1.
bool IsPartFading(uint32_t flags, float alpha);
// Starts a fade toward the other state: a shown part fades out from 1, a hidden one fades in from 0.
void StartPartFade(uint32_t* flags, float* alpha);
// A running fade ends at once: a fade in leaves the part shown, a fade out hidden. One whose alpha
// already reached its end keeps its bits.
void EndPartFade(uint32_t* flags, float alpha);
// One frame of a running fade: out by outStep, in by inStep; at 0 or 1 (landing on it exactly too) the
// fade ends. True when it moved.
bool StepPartFade(uint32_t* flags, float* alpha, float outStep, float inStep);
