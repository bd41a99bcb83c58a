#pragma once
// A wall clock drawn with shading: a walnut case, a brass bezel, an enamel dial with its hour marks and
// minute track and both hands at midnight, cut into outlined pieces.
#include <cstdint>
#include <string>
#include <vector>

// A piece of the picture, in its units; the one piece that carries the dial shows it whole.
struct ClockPiece
{
    float x0, y0, x1, y1;
    bool dial;
};

// A square PNG of texels x texels showing a picture of width x height units stretched over it (the
// picture's shown size decides its proportions, not the texture's). Each piece gets an outline; without a
// dial piece the dial fills the picture.
std::string ClockFacePicture(uint32_t texels, float width, float height,
                             const std::vector<ClockPiece>& pieces = {});
