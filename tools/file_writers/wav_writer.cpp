/*
 * Assembles RIFF WAVE data in memory. BuildPcmWav frames the format and the samples with WavChunk,
 * and WavRiff wraps both in an outer chunk made by the same function. PcmSamples and ToneSamples
 * make the sample bytes; they need the same channels and bits as BuildPcmWav, which does not
 * compare them.
 */
#include "tools/file_writers/wav_writer.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
} // namespace

std::string WavChunk(const std::string& id, const std::string& body, int64_t claimedSize)
{
    // A claimed size, 0 included, changes only this field; body and padding follow the real
    // length.
    const uint32_t size =
        claimedSize >= 0 ? static_cast<uint32_t>(claimedSize) : static_cast<uint32_t>(body.size());
    std::string out = id.substr(0, 4) + LittleEndian32(size) + body;
    // The pad byte is not counted: a 3-byte body has size 3 but takes 12 bytes with its header.
    if (body.size() % 2 != 0)
        out += '\0';
    return out;
}

std::string WavPcmFormatChunk(uint16_t channels, uint32_t rate, uint16_t bits)
{
    // Bytes per frame: 2 channels of 16 bits give 4, so 44100 Hz gives 176400 bytes a second.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return WavChunk("fmt ", LittleEndian16(1) + LittleEndian16(channels) + LittleEndian32(rate) +
                                LittleEndian32(rate * align) + LittleEndian16(align) + LittleEndian16(bits));
}

std::string WavRiff(const std::string& chunks, int64_t claimedSize)
{
    return WavChunk("RIFF", "WAVE" + chunks, claimedSize);
}

std::string BuildPcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data)
{
    return WavRiff(WavPcmFormatChunk(channels, rate, bits) + WavChunk("data", data));
}

std::string PcmSamples(uint16_t channels, uint16_t bits, const std::vector<double>& levels)
{
    std::string out;
    out.reserve(levels.size() * channels * (bits / 8));
    for (double level : levels)
    {
        const double s = level < -1.0 ? -1.0 : (level > 1.0 ? 1.0 : level);
        for (uint16_t c = 0; c < channels; ++c)
        {
            // Levels -1, 0 and 1 become 1, 128 and 255 here, or -32767, 0 and 32767 below.
            if (bits == 8)
                out += static_cast<char>(static_cast<uint8_t>(std::lround(128.0 + s * 127.0)));
            else
                out += LittleEndian16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0))));
        }
    }
    return out;
}

std::string ToneSamples(uint16_t channels, uint32_t rate, uint16_t bits, double frequency, double amplitude,
                        uint32_t frames)
{
    std::vector<double> levels(frames);
    for (uint32_t i = 0; i < frames; ++i)
        levels[i] = amplitude * std::sin(2.0 * kPi * frequency * i / rate);
    return PcmSamples(channels, bits, levels);
}
