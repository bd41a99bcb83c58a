// make_sample_sounds LIST DATA_DIR TABLE
// Writes the tone WAV files that LIST describes under DATA_DIR and the sound
// table of its "sound" lines, in their order, to TABLE.
#include "tools/file_writers/pak_writer.h"
#include "tools/file_writers/string_table_writer.h"
#include "tools/file_writers/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kFadeSeconds = 0.005;
constexpr double kLevel = 0.5;

// One line of the list, its fields in the order in which they are written there.
struct Tone
{
    std::string kind;
    std::string name;
    std::vector<double> frequencies;
    uint32_t milliseconds = 0;
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    std::string shape;
};

// Splits a chord such as "440+660" into its frequencies. An empty part, as in "440++660", fails,
// and the negated comparison refuses NaN along with zero and negative values.
bool ParseFrequencies(const std::string& text, std::vector<double>* out)
{
    std::stringstream s(text);
    std::string part;
    while (std::getline(s, part, '+'))
    {
        char* end = nullptr;
        const double f = std::strtod(part.c_str(), &end);
        if (end == part.c_str() || *end != 0 || !(f > 0.0))
            return false;
        out->push_back(f);
    }
    return !out->empty();
}

bool ParseLine(const std::string& line, Tone* tone)
{
    std::istringstream s(line);
    std::string frequencies;
    // Read wide and checked before narrowing counts, so 65537 channels can't pass as 1.
    uint32_t channels = 0;
    uint32_t bits = 0;
    if (!(s >> tone->kind >> tone->name >> frequencies >> tone->milliseconds >> tone->rate >> channels >>
          bits >> tone->shape))
        return false;
    tone->channels = static_cast<uint16_t>(channels);
    tone->bits = static_cast<uint16_t>(bits);
    // The lower limits on rate and length give at least 8000 * 1 / 1000 = 8 frames, so Synthesize
    // never divides by a zero length.
    return (tone->kind == "sound" || tone->kind == "file") &&
           ParseFrequencies(frequencies, &tone->frequencies) && (channels == 1 || channels == 2) &&
           (bits == 8 || bits == 16) && tone->rate >= 8000 && tone->milliseconds > 0 &&
           (tone->shape == "fade" || tone->shape == "loop");
}

// The chord at the tone's level; a looping tone rounds each frequency to whole cycles.
std::string Synthesize(const Tone& tone)
{
    // The product needs 64 bits: 44100 Hz for 100000 ms is 4410000000, more than 32 bits hold.
    // Part frames are cut off.
    const uint32_t frames =
        static_cast<uint32_t>(static_cast<uint64_t>(tone.rate) * tone.milliseconds / 1000);
    // Taken from the frames and not from the milliseconds, so that loops fit the samples really
    // written.
    const double seconds = static_cast<double>(frames) / tone.rate;
    std::vector<double> levels(frames, 0.0);
    for (double f : tone.frequencies)
    {
        // Whole cycles make the end meet the start without a jump. At 8000 Hz and 33 ms there are
        // 264 frames, or 0.033 s: 440 Hz would make 14.52 cycles, so it becomes 15 cycles, about
        // 454.5 Hz. At least one cycle is kept for very low tones.
        if (tone.shape == "loop")
            f = std::max(1.0, std::round(f * seconds)) / seconds;
        // The level is shared out among the frequencies: two get 0.25 each, so their sum stays
        // within 0.5.
        for (uint32_t i = 0; i < frames; ++i)
            levels[i] += kLevel / tone.frequencies.size() * std::sin(2.0 * kPi * f * i / tone.rate);
    }
    if (tone.shape == "fade")
    {
        // Half the frames is the limit, so the two fades can't overlap: 8 frames at 8000 Hz fade
        // over 4 and not 40.
        const uint32_t fade = std::min<uint32_t>(frames / 2, static_cast<uint32_t>(kFadeSeconds * tone.rate));
        for (uint32_t i = 0; i < fade; ++i)
        {
            // Rises from 0 and is mirrored at the end, so the first and the last sample are
            // silent.
            const double g = static_cast<double>(i) / fade;
            levels[i] *= g;
            levels[frames - 1 - i] *= g;
        }
    }
    return BuildPcmWav(tone.channels, tone.rate, tone.bits, PcmSamples(tone.channels, tone.bits, levels));
}

// A folder that can't be made raises no exception; the write that follows then fails and reports
// it.
bool WriteWithFolders(const std::string& path, const std::string& bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return WriteFileBytes(path, bytes);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: make_sample_sounds LIST DATA_DIR TABLE\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list)
    {
        std::fprintf(stderr, "make_sample_sounds: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string dataDir = argv[2];
    std::vector<std::u16string> table;
    std::string line;
    for (int number = 1; std::getline(list, line); ++number)
    {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        // A new tone for each line, because ParseFrequencies appends to the list it is given.
        Tone tone;
        if (!ParseLine(line, &tone))
        {
            std::fprintf(stderr, "make_sample_sounds: %s:%d: bad line\n", argv[1], number);
            return 1;
        }
        if (!WriteWithFolders(dataDir + "/" + tone.name, Synthesize(tone)))
        {
            std::fprintf(stderr, "make_sample_sounds: cannot write %s\n", tone.name.c_str());
            return 1;
        }
        // A "file" line gets its WAV but no place in the table: sound, file, sound puts the last
        // one at index 1.
        if (tone.kind == "sound")
            table.push_back(WidenAscii(tone.name));
    }
    // Written last, so a bad line or a failed WAV leaves the table file untouched.
    if (!WriteWithFolders(argv[3], BuildStringTable(table)))
    {
        std::fprintf(stderr, "make_sample_sounds: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
