# Writes the manifest of the distribution disk's native programs: the SHA-256
# of each, one "SUM NAME" a line. The host reads it to know the machine's own
# programs, wherever copies of them are installed. It lives beside the host,
# never on a drive, where no program of the machine could add to it.
#   cmake -DDISK=<disk dir> -DOUTPUT=<manifest file> -P disk_manifest.cmake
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
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()
# Earlier builds kept it on the disk itself.
file(REMOVE ${DISK}/PROGRAMS.SUM)
