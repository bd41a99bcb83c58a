#pragma once
// A wall clock drawn with shading: a walnut case, a brass bezel, an enamel dial with its hour marks and
// minute track, hands at ten past ten and the pendulum below.
#include <cstdint>
#include <string>

// A square PNG of texels x texels showing a picture of width x height units stretched over it (the
// picture's shown size decides its proportions, not the texture's).
std::string ClockFacePicture(uint32_t texels, float width, float height);
