#include "core/data_path.h"

namespace
{
bool IsSeparator(WCHAR c)
{
    return c == u'\\' || c == u'/';
}
} // namespace

bool StaysInsideFolder(const WCHAR* name)
{
    if (IsSeparator(name[0]) || (name[0] != 0 && name[1] == u':'))
        return false;
    const WCHAR* part = name;
    for (const WCHAR* c = name;; ++c)
    {
        if (*c != 0 && !IsSeparator(*c))
            continue;
        if (c - part == 2 && part[0] == u'.' && part[1] == u'.')
            return false;
        if (*c == 0)
            return true;
        part = c + 1;
    }
}
