/*
 * Checks that a name counts as inside a folder only if it is relative and no part of it is exactly
 * two dots, even where the steps would cancel out, as in sounds/../a.wav. Both slashes separate
 * parts.
 */
#include "core/data_path.h"

#include <gtest/gtest.h>

TEST(DataPath, StaysInsideFolderRejectsAbsoluteNamesAndStepsUp)
{
    struct Case
    {
        const WCHAR* name;
        bool inside;
    };
    const Case cases[] = {
        {u"", true},
        {u"a.wav", true},
        {u"sounds\\a.wav", true},
        {u"sounds/sub/a.wav", true},
        {u"...\\a..b\\..c", true},
        {u"..", false},
        {u"sounds\\..", false},
        {u"sounds/../a.wav", false},
        {u"sounds\\..\\..\\a.wav", false},
        {u"\\a.wav", false},
        {u"/a.wav", false},
        {u"C:a.wav", false},
        {u"C:\\a.wav", false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(StaysInsideFolder(cases[i].name), cases[i].inside) << "case " << i;
}
