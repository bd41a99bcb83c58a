#pragma once
// The colour emoji that picture the objects and the clutter of the sample's hidden-object scenes, by the
// scenes' shape names.
#include <string>

// The emoji of the shape, or an empty sequence for a shape that is drawn (the arrows, the drawers).
std::u32string SceneEmoji(const std::string& shape);
