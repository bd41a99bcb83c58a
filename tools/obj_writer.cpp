/*
 * Encodes OBJ text as UTF-16 with the low byte first, under a banner line and with CRLF line ends.
 */
#include "tools/obj_writer.h"

#include "engine3d/model_obj_text.h"
#include "platform/win32/utf16.h"

namespace
{
void AppendUnits(std::string& out, const std::u16string& text)
{
    for (char16_t unit : text)
    {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
}
} // namespace

std::string EncodeObj(const std::u16string& banner, const std::string& body)
{
    std::string out;
    AppendUnits(out, banner + u"\r\n");
    // The body is passed as a C string, so it ends at its first zero character.
    std::u16string text = Utf8ToUtf16(body.c_str());
    std::u16string lines;
    for (char16_t unit : text)
    {
        // The body must use bare line feeds: an existing CRLF would become CR CR LF.
        if (unit == u'\n')
            lines += u'\r';
        lines += unit;
    }
    AppendUnits(out, lines);
    return out;
}

std::string EncodeObj(const std::string& body)
{
    return EncodeObj(OBJ_BANNER_CINEMA4D, body);
}
