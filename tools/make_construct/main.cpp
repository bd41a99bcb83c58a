// make_construct RULES OUTDIR TAG
// Writes the construction file, the tutorial table and an empty record of each level and tooltip that
// the rules name (but those whose record another tool writes), each behind the header with the
// application's tag.
#include "tools/file_writers/construct_writer.h"
#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/pak_writer.h"

#include <cstdio>
#include <string>

namespace
{
bool WriteRaw(const std::string& path, const std::string& tag, const std::string& body)
{
    if (WriteFileBytes(path, BuildRawFileHeader(tag) + body))
        return true;
    std::fprintf(stderr, "make_construct: cannot write %s\n", path.c_str());
    return false;
}

// Records of one shown part per part count, in list order.
bool WriteRecords(const std::string& folder, const std::string& tag, const char* name,
                  const std::vector<uint32_t>& partCounts, const std::vector<uint8_t>& external)
{
    for (size_t i = 0; i < partCounts.size(); ++i)
    {
        if (i < external.size() && external[i])
            continue;
        ElementRecordInput record;
        record.parts.resize(partCounts[i]);
        for (ElementPartInput& part : record.parts)
        {
            part.flags = 0x1;
            part.objectId = 0xFFFFFFFFu;
        }
        if (!WriteRaw(folder + "/_" + name + "_" + std::to_string(i) + ".raw", tag,
                      BuildElementRecord(record)))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: make_construct RULES OUTDIR TAG\n");
        return 2;
    }
    std::string text;
    if (!ReadFileBytes(argv[1], text))
    {
        std::fprintf(stderr, "make_construct: cannot read %s\n", argv[1]);
        return 1;
    }
    ConstructInput input;
    std::string error;
    if (!ParseConstructRules(text, &input, &error))
    {
        std::fprintf(stderr, "make_construct: %s: %s does not read\n", argv[1], error.c_str());
        return 1;
    }
    const std::string folder = argv[2];
    const std::string tag = argv[3];
    const bool written = WriteRaw(folder + "/_construct.raw", tag, BuildConstructBody(input)) &&
                         WriteRaw(folder + "/_menu_tuto.raw", tag, BuildTutorialBody(input.tutorial)) &&
                         WriteRecords(folder, tag, "level", input.levelParts, input.levelExternal) &&
                         WriteRecords(folder, tag, "tooltip", input.tooltipParts, input.tooltipExternal);
    return written ? 0 : 1;
}
