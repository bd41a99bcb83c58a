#pragma once
// Writer of the menu dialog's construction record body (after the construction file's header): f32
// border size, u16 click sound, u32 text count, then one u32 menu-string index per item id.
#include <cstdint>
#include <string>
#include <vector>

std::string BuildMenuDialogRecord(float borderSize, uint16_t clickSound,
                                  const std::vector<uint32_t>& textIndices);
