# Writes PROGRAMS.SUM onto the distribution disk: the SHA-256 of every native
# program on it, one "SUM NAME" a line. The host reads it to know the
# machine's own programs, wherever copies of them are installed.
#   cmake -DDISK=<disk dir> -P disk_manifest.cmake
file(GLOB files LIST_DIRECTORIES false "${DISK}/*")
list(SORT files)
set(text "")
foreach(file ${files})
    file(READ ${file} head LIMIT 4 HEX)
    if(head STREQUAL "7f454c46")
        file(SHA256 ${file} sum)
        get_filename_component(name ${file} NAME)
        string(APPEND text "${sum} ${name}\n")
    endif()
endforeach()
set(old "")
if(EXISTS ${DISK}/PROGRAMS.SUM)
    file(READ ${DISK}/PROGRAMS.SUM old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${DISK}/PROGRAMS.SUM "${text}")
endif()
