# Writes a C++ header holding a file's bytes as an array, for a program that
# must hand the file to another without reading it from anywhere at run time.
#   cmake -DINPUT=<file> -DOUTPUT=<header> -DNAME=<array name> -P bytes_header.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "// Made by cmake/bytes_header.cmake from ${INPUT}.\n#pragma once\n"
    "inline constexpr unsigned char ${NAME}[] = {${bytes}};\n")
