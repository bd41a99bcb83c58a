// Reads fuzzed bytes as a ".charset" file; an accepted file has at most 256 pages, a rectangle for every
// cell of every page, measurable page metrics and remap tables no longer than a page.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "present/zelph_font_charset_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    CharsetData charset;
    const ResultCode result = ReadCharsetFile(&stream, charset);
    stream.Close();
    if (Failed(result))
    {
        Check(charset.m_Pages.empty() && charset.m_Rects.empty() && charset.m_Metrics.empty());
        return 0;
    }
    const size_t pages = charset.m_Pages.size();
    Check(pages <= CHARSET_MAX_PAGES && charset.m_nTextureCount <= CHARSET_MAX_PAGES);
    Check(charset.m_Rects.size() == pages * CHARSET_PAGE_CELLS && charset.m_Metrics.size() == pages);
    for (size_t p = 0; p < pages; ++p)
    {
        Check(charset.m_Pages[p].m_Remap.size() <= CHARSET_PAGE_CELLS);
        Check(charset.m_Metrics[p].m_nReferenceSize != 0 && charset.m_Metrics[p].m_fAtlasWidth > 0.0f);
    }
    return 0;
}
