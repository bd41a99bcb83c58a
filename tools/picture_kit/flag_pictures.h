#pragma once
// The languages' flags, drawn.
#include <string>

// The 256 x 256 PNG of the language page's buttons: a 4 x 4 grid of 64-texel cells, cell k holding the
// flag of language k's country (in the order of the language table: English the United Kingdom,
// French France, then Spain, Germany, Italy, Japan, China, Korea, Russia, the Netherlands, Portugal and
// Sweden).
std::string LanguageFlagsPicture();
