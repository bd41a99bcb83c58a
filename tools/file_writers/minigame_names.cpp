/*
 * Turns a name into a fixed-width field whose last byte is always zero.
 */
#include "tools/file_writers/minigame_names.h"

std::string MiniGameNameBytes(const std::string& name)
{
    std::string bytes = name.substr(0, MINIGAME_NAME_SIZE - 1);
    bytes.resize(MINIGAME_NAME_SIZE, '\0');
    return bytes;
}
