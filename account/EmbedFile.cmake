# Writes the bytes of INPUT to OUTPUT as a C++ array SYMBOL that ends in a
# NUL, so the text needs no quoting whatever it holds.
#   cmake -DINPUT=<file> -DOUTPUT=<file.inc> -DSYMBOL=<name> -P EmbedFile.cmake
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
# One line of the array per line of the text.
string(REPLACE "'\\x0a'," "'\\x0a',\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.\nconst char ${SYMBOL}[] = {\n${bytes}'\\0'};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
