# Run as a script: writes OUTPUT, a C++ source defining the EmbeddedImage
# NAME with the bytes of INPUT.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; do not edit.\n#include \"Images.h\"\n\nnamespace {\nconst unsigned char bytes[] = {\n    ${bytes}};\n}\n\nconst EmbeddedImage ${NAME} = {bytes, ${size}};\n")
