#pragma once
// Writer of Wavefront OBJ meshes as the engine reads them: UTF-16LE text whose first line is an
// exporter's banner, for the data tools and test fixtures.
#include <string>

// The bytes of the banner line, then of each line of the body ('\n' ends a line and is written as CR LF).
// Characters of the texts are taken as UTF-8.
std::string EncodeObj(const std::u16string& banner, const std::string& body);
// The same with the Cinema 4D exporter's banner.
std::string EncodeObj(const std::string& body);
