#pragma once
// Writer of RIFF WAVE files, for the sample data and test fixtures. The chunk
// helpers also build damaged files for the reader's tests.
#include "tools/file_writers/little_endian_bytes.h"

#include <cstdint>
#include <string>
#include <vector>

// One chunk: id, size (the body's own, or the claimed one when given), body and
// the pad byte of an odd-sized body.
std::string WavChunk(const std::string& id, const std::string& body, int64_t claimedSize = -1);
// A "fmt " chunk of a PCM format.
std::string WavPcmFormatChunk(uint16_t channels, uint32_t rate, uint16_t bits);
// "RIFF" around the form type "WAVE" and the chunks.
std::string WavRiff(const std::string& chunks, int64_t claimedSize = -1);
// A whole PCM file: "fmt " then "data".
std::string BuildPcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data);

// Sample bytes of levels in -1..1 (cut to that range), the same on every channel:
// 8-bit unsigned or 16-bit signed little-endian.
std::string PcmSamples(uint16_t channels, uint16_t bits, const std::vector<double>& levels);
// Sample bytes of a sine tone on every channel: amplitude 0..1 of full scale,
// 8-bit unsigned or 16-bit signed little-endian.
std::string ToneSamples(uint16_t channels, uint32_t rate, uint16_t bits, double frequency, double amplitude,
                        uint32_t frames);
