// Time of one archive lookup in a 1,000-entry archive: the first, a middle and the last entry.
#include "core/packer.h"
#include "core/program_key.h"
#include "platform/win32/utf16.h"
#include "tools/file_writers/pak_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kEntries = 1000;

// The name depends on the index alone, so the benchmark can rebuild the name of a stored entry: 7
// gives "textures/level_0007/object.64x64.png".
std::string EntryName(int i)
{
    char name[64];
    std::snprintf(name, sizeof name, "textures/level_%04d/object.%dx%d.png", i, 64, 64);
    return name;
}

// The archive, written once into a temporary file and kept open for the run.
class Archive
{
public:
    Archive() : m_record()
    {
        std::vector<PakInput> entries;
        // Sizes cycle through seven values from 512 to 1112 bytes, so entries do not all have one
        // length. Entry 10 gets 512 + 3 * 100 = 812 bytes.
        for (int i = 0; i < kEntries; ++i)
            entries.push_back({EntryName(i), std::string(512 + (i % 7) * 100, static_cast<char>(i))});
        std::string path = (std::filesystem::temp_directory_path() / "archive-lookup-XXXXXX").string();
        // mkstemp creates the file and replaces the six X characters in place, which is why it is
        // given the string's own buffer.
        const int fd = mkstemp(path.data());
        if (fd < 0)
            std::abort();
        close(fd);
        if (!WriteFileBytes(path, BuildPak(entries, PROGRAM_KEY)))
            std::abort();
        m_record.m_pFile = std::fopen(path.c_str(), "rb");
        std::remove(path.c_str()); // the open file stays readable
        if (m_record.m_pFile == nullptr)
            std::abort();
    }
    ~Archive() { std::fclose(m_record.m_pFile); }
    PackerRecord* Record() { return &m_record; }

private:
    PackerRecord m_record;
};

// Built on the first call and shared by the three runs. The benchmark calls it before its loop, so
// writing the archive is not timed.
Archive& SharedArchive()
{
    static Archive archive;
    return archive;
}

void BM_FindPackerEntry(benchmark::State& state)
{
    // Converted outside the loop, so that only the lookup is measured.
    const std::u16string name = Utf8ToUtf16(EntryName(static_cast<int>(state.range(0))).c_str());
    PackerRecord* record = SharedArchive().Record();
    for (auto _ : state)
    {
        const ResultCode result = FindPackerEntry(name.c_str(), record);
        if (result != RESULT_OK)
        {
            state.SkipWithError("entry not found");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}
} // namespace

BENCHMARK(BM_FindPackerEntry)->Arg(0)->Arg(kEntries / 2)->Arg(kEntries - 1);
