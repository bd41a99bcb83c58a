# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -P EmbedFile.cmake
# Writes a C++ source holding the file's bytes as `const unsigned char SYMBOL[]` and `SYMBOL_SIZE`.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}\n#include <cstdint>\n\nextern const unsigned char ${SYMBOL}[];\nextern const uint32_t ${SYMBOL}_SIZE;\nconst unsigned char ${SYMBOL}[] = {\n${bytes}0};\nconst uint32_t ${SYMBOL}_SIZE = ${size};\n")
