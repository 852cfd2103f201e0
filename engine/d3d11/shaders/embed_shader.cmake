# Writes a C++ source holding the bytes of INPUT as the array NAME, with a
# stored length two bytes above the code's.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR bytes "${digits} / 2")
math(EXPR stored "${bytes} + 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " body "${body}")
file(WRITE "${OUTPUT}" "// Generated from ${SOURCE_NAME}.\n#include <cstdint>\n\nnamespace Zizuz {\nnamespace PRendering {\n\nextern const unsigned char ${NAME}[${stored}];\nalignas(4) const unsigned char ${NAME}[${stored}] = {\n    ${body}0x00, 0x00};\nextern const std::uint32_t ${NAME}StoredLength;\nconst std::uint32_t ${NAME}StoredLength = ${stored};\n\n}  // namespace PRendering\n}  // namespace Zizuz\n")
