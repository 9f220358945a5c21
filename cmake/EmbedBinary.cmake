# A file made while building, as a C++ array:
#   cmake -DBIN=<file> -DSYMBOL=<name> -DOUT=<file.cpp> -P EmbedBinary.cmake
file(READ ${BIN} _hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
get_filename_component(_name ${BIN} NAME)
file(WRITE ${OUT}.tmp
  "// Generated from ${_name}; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "extern const std::uint8_t ${SYMBOL}[] = {${_bytes}};\n"
  "extern const std::size_t ${SYMBOL}Size = sizeof(${SYMBOL});\n")
file(RENAME ${OUT}.tmp ${OUT})
