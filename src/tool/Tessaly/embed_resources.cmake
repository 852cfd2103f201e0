# Writes the resource text into a C++ source as one raw string.
file(READ "${INPUT}" content)
file(WRITE "${OUTPUT}" "// Generated from tessaly.res; do not edit.\nextern const char kTessalyResourceText[];\nconst char kTessalyResourceText[] = R\"tessalyres(${content})tessalyres\";\n")
