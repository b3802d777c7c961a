# Shared build helpers.
#
# karvel_library(name SOURCES a.cpp ... [DEPS lib ...])
#   A static library whose headers are included by their path from the
#   repository root ("platform/graphics/graphics.h").
# karvel_test(name SOURCES a_test.cpp ... [DEPS lib ...])
#   A GoogleTest program, its tests discovered by CTest. Tests run with the
#   build tree as their working directory and KARVEL_BUILD_DIR, KARVEL_SOURCE_DIR
#   and KARVEL_DISK_DIR in the environment.
# karvel_test_library(name SOURCES a.cpp ... [DEPS lib ...])
#   Test helpers shared by several tests; built only with the tests.
# karvel_program(name OUTPUT FILE.EXE SOURCES ... [DEPS ...] [DISK])
#   A program of the machine: built as a host executable under its DOS name;
#   with DISK it is also copied onto the distribution disk.
# karvel_dos_program(name SOURCE file.asm OUTPUT FILE.COM [DISK])
#   An MS-DOS program of ours, assembled with nasm into the build tree (and
#   with DISK onto the distribution disk); the machine runs it through DOSBox.
# karvel_fuzz(name SOURCES a_fuzz.cpp ... [DEPS lib ...] [SEEDS dir-or-file ...])
#   A libFuzzer target (only with KARVEL_FUZZ). SEEDS name what its corpus
#   starts from: shipped files, or folders of them; scripts/fuzz reads the
#   list from fuzz-targets.txt in the build tree.
# karvel_disk_add(target)
#   `target` writes files into KARVEL_DISK_DIR; the `disk` target (built by
#   default) depends on it.

set(KARVEL_DISK_DIR ${CMAKE_BINARY_DIR}/disk)
file(MAKE_DIRECTORY ${KARVEL_DISK_DIR})
add_custom_target(disk ALL)

function(karvel_disk_add target)
    add_dependencies(disk ${target})
endfunction()

function(karvel_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# The tests' environment, set by ctest for every test it runs. (An ENVIRONMENT
# property of several variables does not survive gtest_discover_tests: its
# list separators split the value, and only the first variable arrived.)
set(KARVEL_TEST_ENVIRONMENT ${CMAKE_BINARY_DIR}/karvel_test_environment.cmake)
file(WRITE ${KARVEL_TEST_ENVIRONMENT}
    "set(ENV{KARVEL_BUILD_DIR} [==[${CMAKE_BINARY_DIR}]==])\n"
    "set(ENV{KARVEL_SOURCE_DIR} [==[${PROJECT_SOURCE_DIR}]==])\n"
    "set(ENV{KARVEL_DISK_DIR} [==[${KARVEL_DISK_DIR}]==])\n"
    # The hosts that tests start keep their data (the machine's set clock,
    # the printer file) in the build tree, never in the user's own folder...
    "set(ENV{XDG_DATA_HOME} [==[${CMAKE_BINARY_DIR}/test-data]==])\n"
    # ... and read no configuration file of the user's.
    "set(ENV{XDG_CONFIG_HOME} [==[${CMAKE_BINARY_DIR}/test-config]==])\n")

# karvel_test(name SOURCES ... DEPS ... [SERIAL]): SERIAL runs each of its
# tests alone, for those that drive a real window in real time and lose
# their input when the machine is loaded by the others.
function(karvel_test name)
    cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;DEPS" ${ARGN})
    if(NOT KARVEL_TESTS)
        # Still a target, so that the test's own settings elsewhere apply;
        # never built, and GoogleTest need not be there.
        add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
        karvel_without_gtest(deps ${ARG_DEPS})
        target_link_libraries(${name} PRIVATE ${deps})
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
    if(NOT KARVEL_TEST_ENVIRONMENT IN_LIST includes)
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${KARVEL_TEST_ENVIRONMENT})
    endif()
    set(properties)
    if(ARG_SERIAL)
        set(properties PROPERTIES RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        ${properties})
endfunction()

# karvel_test_library(name SOURCES a.cpp ... [DEPS lib ...])
#   A library of test helpers (fixtures, scripted machines): a karvel_library
#   while the tests are built, otherwise left out of the build with its
#   GoogleTest dependencies dropped.
function(karvel_test_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(KARVEL_TESTS)
        karvel_library(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    karvel_without_gtest(deps ${ARG_DEPS})
    target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# The libraries of a list without GoogleTest's, for targets that stand in a
# build without tests.
function(karvel_without_gtest out)
    set(kept ${ARGN})
    list(FILTER kept EXCLUDE REGEX "^GTest::")
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

function(karvel_program name)
    cmake_parse_arguments(ARG "DISK" "OUTPUT" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    if(ARG_OUTPUT)
        string(REGEX REPLACE "\\.[^.]*$" "" stem ${ARG_OUTPUT})
        string(REGEX MATCH "\\.[^.]*$" ext ${ARG_OUTPUT})
        set_target_properties(${name} PROPERTIES OUTPUT_NAME ${stem} SUFFIX "${ext}")
    endif()
    if(ARG_DISK)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${KARVEL_DISK_DIR}/${ARG_OUTPUT})
        karvel_disk_add(${name})
    endif()
endfunction()

find_program(KARVEL_NASM nasm)
if(NOT KARVEL_NASM)
    message(FATAL_ERROR "nasm assembles the MS-DOS programs: install the Debian package nasm "
                        "(scripts/install-deps does)")
endif()

function(karvel_dos_program name)
    cmake_parse_arguments(ARG "DISK" "SOURCE;OUTPUT" "" ${ARGN})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT})
    add_custom_command(OUTPUT ${output}
        COMMAND ${KARVEL_NASM} -f bin -o ${output} ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SOURCE}
        DEPENDS ${ARG_SOURCE}
        COMMENT "Assembling ${ARG_OUTPUT}")
    add_custom_target(${name} ALL DEPENDS ${output})
    if(ARG_DISK)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy ${output} ${KARVEL_DISK_DIR}/${ARG_OUTPUT})
        karvel_disk_add(${name})
    endif()
endfunction()

set(KARVEL_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
file(WRITE ${KARVEL_FUZZ_LIST} "")
add_custom_target(fuzz_targets)

function(karvel_fuzz name)
    if(NOT KARVEL_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SEEDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    add_dependencies(fuzz_targets ${name})
    # One line a target: its name, its program, then its seeds.
    string(JOIN " " seeds ${ARG_SEEDS})
    file(APPEND ${KARVEL_FUZZ_LIST}
        "${name} ${CMAKE_CURRENT_BINARY_DIR}/${name} ${seeds}\n")
    # The smoke run of every target: a few seconds from its seeds.
    add_test(NAME fuzz_smoke.${name}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz --build ${CMAKE_BINARY_DIR}
                --no-build --time 5 --jobs 1 --only ${name})
endfunction()
