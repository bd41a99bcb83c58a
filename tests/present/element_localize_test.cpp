// Material texture names replaced by their localised variants found in the archive.
#include "engine3d/object_raw_data.h"
#include "present/element_localize.h"
#include "tests/support/archive_file.h"
#include "tools/pak_writer.h"

#include "core/program_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::u16string> lookups;

ResultCode CountingFinder(const WCHAR* name, PackerRecord* record)
{
    lookups.push_back(name);
    return FindPackerEntry(name, record);
}

std::vector<std::string> Localize(const std::vector<std::string>& names, uint32_t language)
{
    ArchiveFile archive(
        BuildPak({{"tex/a.fr.png", "A"}, {"tex/b.fr.png", "B"}, {"tex/a.png", "a"}}, PROGRAM_KEY));
    C3DObjectRawData* record = AllocateRawData(static_cast<uint32_t>(names.size()), 0, 0);
    for (uint32_t i = 0; i < names.size(); ++i)
        CopyRawName(record->TextureName(i), names[i].c_str(), names[i].size());
    WCHAR scratch[MAX_PATH];
    lookups.clear();
    LocalizeTextureNames(record, language, CountingFinder, archive.Record(), scratch);
    std::vector<std::string> out;
    for (uint32_t i = 0; i < names.size(); ++i)
        out.push_back(record->TextureName(i));
    FreeRawData(record);
    return out;
}
} // namespace

TEST(ElementLocalize, LocalisedNamesWithOneRememberedAnswer)
{
    const std::string longName = std::string(253, 'x') + ".png";
    const std::vector<std::string> names = {"tex/a.png", "tex/a.png", "tex/b.png", "tex/a.png",
                                            "plain",     "",          "tex/c.png", longName};
    EXPECT_EQ(Localize(names, 1),
              (std::vector<std::string>{"tex/a.fr.png", "tex/a.fr.png", "tex/b.fr.png", "tex/a.fr.png",
                                        "plain", "", "tex/c.png", longName}));
    // The second a.png reuses the answer of the first; the name that would not fit is not looked up.
    EXPECT_EQ(lookups, (std::vector<std::u16string>{u"tex/a.fr.png", u"tex/b.fr.png", u"tex/a.fr.png",
                                                    u"tex/c.fr.png"}));

    // A name without a '.' is skipped, not remembered.
    Localize({"tex/a.png", "plain", "tex/a.png"}, 1);
    EXPECT_EQ(lookups.size(), 1u);

    // German is not in the archive; no language chosen changes nothing.
    EXPECT_EQ(Localize(names, 3), names);
    EXPECT_EQ(Localize(names, 12), names);
    EXPECT_TRUE(lookups.empty());
}
