/*
 * The banner and its line end are converted first, then the body is widened to UTF-16 before its
 * line ends are expanded.
 */
#include "tools/file_writers/obj_writer.h"

#include "engine3d/model_obj_text.h"
#include "platform/win32/utf16.h"
#include "tools/file_writers/little_endian_bytes.h"

std::string EncodeObj(const std::u16string& banner, const std::string& body)
{
    std::string out = Utf16LeBytes(banner + u"\r\n");
    std::u16string text = Utf8ToUtf16(body.c_str());
    std::u16string lines;
    for (char16_t unit : text)
    {
        // Bodies need bare '\n' ends; an existing CR LF would become CR CR LF.
        if (unit == u'\n')
            lines += u'\r';
        lines += unit;
    }
    out += Utf16LeBytes(lines);
    return out;
}

std::string EncodeObj(const std::string& body)
{
    return EncodeObj(OBJ_BANNER_CINEMA4D, body);
}
