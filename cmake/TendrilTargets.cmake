# Shared compile settings and small helpers every folder uses.

add_library(tendril_options INTERFACE)
target_compile_options(tendril_options INTERFACE -Wall -Wextra -Wpedantic)
if(TENDRIL_WERROR)
    target_compile_options(tendril_options INTERFACE -Werror)
endif()
if(TENDRIL_SANITIZE)
    target_compile_options(tendril_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(tendril_options INTERFACE -fsanitize=address,undefined)
endif()
if(TENDRIL_TSAN)
    target_compile_options(tendril_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(tendril_options INTERFACE -fsanitize=thread)
endif()
target_include_directories(tendril_options INTERFACE ${CMAKE_SOURCE_DIR}/src)

# Where the bundle's resources are and the version, for the few targets that ask. Kept off
# the shared options so every other compile line is the same in any clone of the tree and
# ccache can reuse its objects.
add_library(tendril_locations INTERFACE)
target_compile_definitions(tendril_locations INTERFACE
    TENDRIL_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources"
    TENDRIL_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources"
    TENDRIL_VERSION="${PROJECT_VERSION}")

# tendril_library(NAME SOURCES ... DEPS ...): one static library per layer. A layer
# links only the layers below it, so an upward include fails to link.
function(tendril_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC tendril_options ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY TENDRIL_LIBRARIES ${name})
    set_target_properties(${name} PROPERTIES TENDRIL_DEPS "${ARG_DEPS}")
endfunction()

# Writes every tendril_library with its folder and declared dependencies, one a line, for
# the include check of the layers (tools/layers).
function(tendril_write_layer_manifest file)
    get_property(libraries GLOBAL PROPERTY TENDRIL_LIBRARIES)
    set(text "")
    foreach(library IN LISTS libraries)
        get_target_property(folder ${library} SOURCE_DIR)
        get_target_property(deps ${library} TENDRIL_DEPS)
        if(NOT deps)
            set(deps "")
        endif()
        string(APPEND text "${library}\t${folder}\t${deps}\n")
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()

include(GoogleTest)
find_package(GTest REQUIRED)

# tendril_test(NAME SOURCES ... DEPS ...): a GoogleTest binary registered case by case with ctest.
function(tendril_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/SanitizerDefaults.cpp)
    target_link_libraries(${name} PRIVATE tendril_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "TENDRIL_TEST=1" LABELS gtest)
endfunction()

find_package(benchmark QUIET)

# tendril_benchmark(NAME SOURCES ... DEPS ...): a Google Benchmark program (not run by ctest;
# run it from the release build).
function(tendril_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT benchmark_FOUND)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tendril_options ${ARG_DEPS} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)
    set_property(GLOBAL APPEND PROPERTY TENDRIL_BENCHMARKS ${name})
endfunction()
