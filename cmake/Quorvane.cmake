# Helpers shared by every area's CMakeLists.

# The tree's own paths live in one generated header, not on the compiler's
# command line, so objects from two checkouts of the tree can share a cache.
configure_file(${CMAKE_CURRENT_LIST_DIR}/QvPaths.h.in ${CMAKE_BINARY_DIR}/generated/QvPaths.h @ONLY)

set(QV_WARNINGS -Wall -Wextra)

# qv_library(<area> SOURCES <files...> DEPS <targets...>)
# Makes the static library qv_<area> from the files of one src/ folder.
function(qv_library area)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    set(target qv_${area})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${target} PRIVATE ${QV_WARNINGS})
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
    target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# qv_test(<area> SOURCES <files...> DEPS <targets...>)
# Makes the one gtest binary of a test folder and registers its cases with CTest.
function(qv_test area)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    set(target test_${area})
    add_executable(${target} ${ARG_SOURCES})
    target_compile_options(${target} PRIVATE ${QV_WARNINGS})
    target_link_libraries(${target} PRIVATE qv_testsupport ${ARG_DEPS})
    gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# qv_bench(<name> SOURCES <files...> DEPS <targets...>)
function(qv_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(bench_${name} ${ARG_SOURCES})
    target_compile_options(bench_${name} PRIVATE ${QV_WARNINGS})
    target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
    add_test(NAME bench_${name}_smoke COMMAND bench_${name} --benchmark_min_time=0.01)
    set_tests_properties(bench_${name}_smoke PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600 LABELS bench)
endfunction()
