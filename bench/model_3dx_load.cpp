// Loading a 100,000-vertex layout-16 ".3dx" (a 250 x 400 grid, every vertex and subset field, 32-bit
// indices) through the model reader, from a file and from memory, beside a bare loop that decodes the
// same bytes field by field into arrays and checks the indices. After the runs the ratio of each reader
// to its bare loop is printed.
#include "bench/ratio_reporter.h"
#include "bench/require.h"
#include "core/world_private.h"
#include "engine3d/object_file.h"
#include "platform/win32/utf16.h"
#include "tools/file_writers/model_3dx_writer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace
{
// Times two ways of turning one encoded grid model into separate arrays in memory. The grid is
// built and encoded on first use, and the file benchmarks also write it to disk once; both happen
// before the timed loops. DecodeBare walks the bytes through ByteReader and fills a BareMesh,
// which frees its arrays when an iteration ends, so allocation and freeing are part of the bare
// time. The reader loops likewise construct and release a model object in each pass. Throughput is
// reported against the encoded size in all four benchmarks.
constexpr uint32_t kColumns = 250;
constexpr uint32_t kRows = 400;
constexpr uint32_t kVertices = kColumns * kRows;

Model3dxFixture GridModel()
{
    Model3dxFixture model;
    model.vertices.resize(kVertices);
    for (uint32_t y = 0; y < kRows; ++y)
        for (uint32_t x = 0; x < kColumns; ++x)
        {
            Model3dxVertex& v = model.vertices[y * kColumns + x];
            v.position[0] = static_cast<float>(x);
            v.position[1] = static_cast<float>(y);
            v.position[2] = static_cast<float>((x * 7 + y * 3) % 11);
            v.normal[2] = -1.0f;
            v.color = 0xFF000000u | (x << 8) | y;
            v.secondColor = 0xFF808080u;
            v.uv[0] = static_cast<float>(x) / kColumns;
            v.uv[1] = static_cast<float>(y) / kRows;
        }
    // Both loops stop one short because a cell needs a right and a lower neighbour. That gives 249
    // * 399 = 99351 cells of two triangles, or 596106 indices.
    for (uint32_t y = 0; y + 1 < kRows; ++y)
        for (uint32_t x = 0; x + 1 < kColumns; ++x)
        {
            const uint32_t a = y * kColumns + x;
            // The two triangles share the diagonal and wind the same way. Cell (0, 0) gives 0, 1,
            // 250 and 1, 251, 250.
            const uint32_t quad[6] = {a, a + 1, a + kColumns, a + 1, a + kColumns + 1, a + kColumns};
            model.indices.insert(model.indices.end(), quad, quad + 6);
        }
    Model3dxSubset subset;
    subset.vertexCount = kVertices;
    subset.indexCount = static_cast<uint32_t>(model.indices.size());
    // The indices form a plain triangle list, so three make one primitive: 596106 / 3 = 198702.
    subset.primitiveCount = subset.indexCount / 3;
    subset.textureName = "grid.png";
    subset.textureFlags = 1;
    subset.textureFormat = 0x52;
    model.subsets = {subset};
    return model;
}

const std::string& FileBytes()
{
    static const std::string bytes = Encode3dx(GridModel(), C3DX_LAYOUT_16);
    return bytes;
}

// The bytes in a file of the temporary folder, removed at exit.
struct TempModelFile
{
    TempModelFile()
    {
        // The process id keeps two benchmark processes running at once from sharing, and deleting,
        // one file.
        m_szPath = "/tmp/bench_model_3dx_" + std::to_string(getpid()) + ".3dx";
        FILE* file = std::fopen(m_szPath.c_str(), "wb");
        Require(file != nullptr);
        const std::string& bytes = FileBytes();
        Require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
        // fwrite may leave data in the stream's buffer, so a full disk can show up only when
        // fclose flushes it.
        Require(std::fclose(file) == 0);
        // The same path twice: the model reader takes UTF-16, while fopen and remove take the
        // narrow string.
        m_szWidePath = Utf8ToUtf16(m_szPath.c_str());
    }
    ~TempModelFile() { std::remove(m_szPath.c_str()); }

    std::string m_szPath;
    std::u16string m_szWidePath;
};

const TempModelFile& ModelFile()
{
    // Being static, the file is written on the first call, and its destructor deletes it at normal
    // exit, after the benchmarks have run.
    static const TempModelFile file;
    return file;
}

// The arrays a reader fills, decoded by hand.
struct BareMesh
{
    uint32_t subsetCount = 0, vertexCount = 0, indexCount = 0;
    uint32_t* batches = nullptr; // eight u32 per subset
    uint32_t* textureFlags = nullptr;
    uint32_t* textureFormats = nullptr;
    float* materials = nullptr;
    char* textureNames = nullptr; // 260 bytes per subset
    float* positions = nullptr;
    float* normals = nullptr;
    uint32_t* colors = nullptr;
    uint32_t* secondColors = nullptr;
    float* uvs = nullptr;
    uint32_t* indices = nullptr;

    // Pointers that were never filled are null, which free accepts, so a mesh is released
    // correctly even when DecodeBare gave up at the header.
    ~BareMesh()
    {
        for (void* p :
             {static_cast<void*>(batches), static_cast<void*>(textureFlags),
              static_cast<void*>(textureFormats), static_cast<void*>(materials),
              static_cast<void*>(textureNames), static_cast<void*>(positions), static_cast<void*>(normals),
              static_cast<void*>(colors), static_cast<void*>(secondColors), static_cast<void*>(uvs),
              static_cast<void*>(indices)})
            std::free(p);
    }
};

// A forward cursor over borrowed bytes. m_pAt never passes m_pEnd, and a request that does not fit
// fails without moving it. Copying with memcpy lets fields lie at unaligned addresses, as they do
// after a name of odd length.
class ByteReader
{
public:
    ByteReader(const uint8_t* data, size_t size) : m_pAt(data), m_pEnd(data + size) {}

    bool Take(void* out, size_t bytes)
    {
        if (static_cast<size_t>(m_pEnd - m_pAt) < bytes)
            return false;
        std::memcpy(out, m_pAt, bytes);
        m_pAt += bytes;
        return true;
    }
    bool Skip(size_t bytes)
    {
        if (static_cast<size_t>(m_pEnd - m_pAt) < bytes)
            return false;
        m_pAt += bytes;
        return true;
    }

private:
    const uint8_t* m_pAt;
    const uint8_t* m_pEnd;
};

template <typename T> T* Allocate(uint64_t count)
{
    // A count of zero still asks for one byte, since malloc(0) may return null. The memory is
    // uninitialised and must be given back with free. The count is 64-bit so that products such as
    // 17 * s, from 32-bit header values, do not wrap.
    return static_cast<T*>(std::malloc(count != 0 ? count * sizeof(T) : 1));
}

// Layout 16 with every field (the flags are taken as all set), 32-bit indices; false on a short input
// or an index beyond the vertices.
bool DecodeBare(const uint8_t* data, size_t size, BareMesh* mesh)
{
    ByteReader in(data, size);
    uint32_t header[5];
    // The header is 20 bytes. Any layout but 16 is refused here, before anything is allocated,
    // because the strides below fit that layout alone.
    if (!in.Take(header, sizeof(header)) || header[3] != C3DX_LAYOUT_16)
        return false;
    mesh->subsetCount = header[0];
    mesh->vertexCount = header[1];
    mesh->indexCount = header[2];
    const uint64_t s = mesh->subsetCount, v = mesh->vertexCount, n = mesh->indexCount;
    // Sizes come from the header, before the input is known to be long enough; a shortfall is
    // caught by the later Take calls, and the mesh's destructor frees what was allocated.
    mesh->batches = Allocate<uint32_t>(8 * s);
    mesh->textureFlags = Allocate<uint32_t>(s);
    mesh->textureFormats = Allocate<uint32_t>(s);
    mesh->materials = Allocate<float>(17 * s);
    mesh->textureNames = Allocate<char>(260 * s);
    mesh->positions = Allocate<float>(3 * v);
    mesh->normals = Allocate<float>(3 * v);
    mesh->colors = Allocate<uint32_t>(v);
    mesh->secondColors = Allocate<uint32_t>(v);
    mesh->uvs = Allocate<float>(2 * v);
    mesh->indices = Allocate<uint32_t>(n);
    for (uint64_t k = 0; k < s; ++k)
    {
        uint32_t length = 0;
        if (!in.Take(&mesh->batches[8 * k], 32) || !in.Take(&length, 4))
            return false;
        // A name slot is 260 bytes, one kept for the terminator. A length of 300 copies 259 bytes
        // and skips 41, so the cursor still lands on the next field; a length of 8 copies 8, skips
        // none and puts the zero at index 8.
        const uint32_t kept = length < 259 ? length : 259;
        char* name = &mesh->textureNames[260 * k];
        if (!in.Take(name, kept) || !in.Skip(length - kept))
            return false;
        name[kept] = 0;
        if (!in.Take(&mesh->textureFlags[k], 4) || !in.Take(&mesh->textureFormats[k], 4) ||
            !in.Take(&mesh->materials[17 * k], 4 * 17))
            return false;
    }
    // Vertices are stored interleaved, 12 + 12 + 4 + 4 + 8 = 40 bytes each, and are split here
    // into one array per field. The order of the Take calls is the order in the file and must not
    // change.
    for (uint64_t k = 0; k < v; ++k)
        if (!in.Take(&mesh->positions[3 * k], 12) || !in.Take(&mesh->normals[3 * k], 12) ||
            !in.Take(&mesh->colors[k], 4) || !in.Take(&mesh->secondColors[k], 4) ||
            !in.Take(&mesh->uvs[2 * k], 8))
            return false;
    // Without indices the width word is not read, and the mesh counts as complete.
    if (n == 0)
        return true;
    uint32_t width = 0;
    if (!in.Take(&width, 4) || width == RAW_INDEX_WIDTH_16 || !in.Take(mesh->indices, 4 * n))
        return false;
    // The largest index is found first and compared once after the loop. For 100000 vertices 99999
    // passes and 100000 fails; with no vertices any index fails.
    uint32_t largest = 0;
    for (uint64_t i = 0; i < n; ++i)
        largest = mesh->indices[i] > largest ? mesh->indices[i] : largest;
    return largest < mesh->vertexCount;
}

void ReaderFile(benchmark::State& state)
{
    // Fetched before the loop so that writing the file is not timed.
    const TempModelFile& file = ModelFile();
    CWorldPrivate world{};
    for (auto _ : state)
    {
        C3DObjectFile model(&world);
        Require(model.LoadFromFile(file.m_szWidePath.c_str()) == RESULT_OK);
        benchmark::DoNotOptimize(model.GetRawData()->m_pIndices);
        model.Release();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileBytes().size()));
}

void BareFile(benchmark::State& state)
{
    const TempModelFile& file = ModelFile();
    for (auto _ : state)
    {
        FILE* stream = std::fopen(file.m_szPath.c_str(), "rb");
        Require(stream != nullptr);
        Require(std::fseek(stream, 0, SEEK_END) == 0);
        const long size = std::ftell(stream);
        Require(size > 0 && std::fseek(stream, 0, SEEK_SET) == 0);
        uint8_t* bytes = Allocate<uint8_t>(static_cast<uint64_t>(size));
        Require(std::fread(bytes, 1, static_cast<size_t>(size), stream) == static_cast<size_t>(size));
        std::fclose(stream);
        BareMesh mesh;
        Require(DecodeBare(bytes, static_cast<size_t>(size), &mesh));
        benchmark::DoNotOptimize(mesh.indices);
        // The mesh holds copies, so the file's bytes can go before the mesh is destroyed at the
        // end of the iteration.
        std::free(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileBytes().size()));
}

void ReaderMemory(benchmark::State& state)
{
    const std::string& bytes = FileBytes();
    CWorldPrivate world{};
    for (auto _ : state)
    {
        C3DObjectFile model(&world);
        Require(model.MakeFromAddress(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                      u"meshes/grid.3dx") == RESULT_OK);
        benchmark::DoNotOptimize(model.GetRawData()->m_pIndices);
        model.Release();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BareMemory(benchmark::State& state)
{
    const std::string& bytes = FileBytes();
    for (auto _ : state)
    {
        BareMesh mesh;
        Require(DecodeBare(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &mesh));
        benchmark::DoNotOptimize(mesh.indices);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
} // namespace

BENCHMARK(ReaderFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BareFile)->Unit(benchmark::kMillisecond);
BENCHMARK(ReaderMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BareMemory)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // In each pair the reader comes first and its bare loop second. The strings repeat the
    // function names registered above, so a renamed benchmark has to be renamed here too.
    return RunBenchmarksWithRatios(argc, argv, {{"ReaderFile", "BareFile"}, {"ReaderMemory", "BareMemory"}});
}
