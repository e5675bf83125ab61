# Helpers shared by every area's CMakeLists.

# The tree's own paths live in one generated header, not on the compiler's
# command line, so objects from two checkouts of the tree can share a cache.
configure_file(${CMAKE_CURRENT_LIST_DIR}/QvPaths.h.in ${CMAKE_BINARY_DIR}/generated/QvPaths.h @ONLY)

# The warnings of our own code. Qt, gtest and the other libraries come in as
# imported targets, whose headers are system headers the compiler does not
# warn about.
set(QV_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND QV_WARNINGS -Wuseless-cast)
endif()
# Every warning of our own code is an error unless QV_WERROR=0 is in the
# environment when a build folder is first configured (or -DQV_WERROR=OFF).
if(DEFINED ENV{QV_WERROR} AND NOT "$ENV{QV_WERROR}")
    set(qv_werror_default OFF)
else()
    set(qv_werror_default ON)
endif()
option(QV_WERROR "Treat the warnings of our own code as errors" ${qv_werror_default})
if(QV_WERROR)
    list(APPEND QV_WARNINGS -Werror)
    # Under AddressSanitizer GCC 12 reports array bounds it cannot prove on
    # the instrumented code (reads of a QByteArray it takes for Qt's shared
    # one-byte empty buffer), and values of a std::variant holding a
    # QByteArray as maybe uninitialized: shown, but they do not fail the
    # build. The normal build still fails on both.
    if(QV_SANITIZE)
        list(APPEND QV_WARNINGS -Wno-error=array-bounds -Wno-error=maybe-uninitialized)
    endif()
endif()

# QV_UNITY compiles the files of each library, test binary and benchmark in
# batches (one translation unit per batch), which parses the Qt headers once per
# batch instead of once per file: a fresh build takes far less processor time,
# an edit recompiles its whole batch. CI builds this way; a working copy keeps
# it off for quick rebuilds. Names at file scope (anonymous namespaces
# included) must therefore be unique within a target.
option(QV_UNITY "Compile each target's sources in batches" OFF)
function(qv_unity target)
    if(QV_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
        # In a batch every file is an included one, and GCC then warns about a
        # class with a member of a type from the file's anonymous namespace,
        # which is a fault only in a real header.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()

# qv_library(<area> SOURCES <files...> DEPS <targets...> [PRIVATE <targets...>])
# Makes the static library qv_<area> from the files of one src/ folder. What
# its headers expose is linked publicly; a library only its own files include
# (sqlite3, zlib, OpenSSL ...) follows PRIVATE, so it is linked into whatever
# links the area but its headers and definitions reach no other area.
function(qv_library area)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    set(target qv_${area})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${target} PRIVATE ${QV_WARNINGS})
    # Qt without its keywords, without silent conversions of a byte array to
    # text and without narrowing conversions between signal and slot arguments.
    target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY
                                                QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
    target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    qv_unity(${target})
endfunction()

# qv_pieces_cover(<folder> <libraries...>)
# A folder split into libraries by what they link (runtime, common): every
# .cpp and .h file of the folder must be listed in exactly one of them, so a
# new file is never silently left out or built twice.
function(qv_pieces_cover folder)
    file(GLOB files RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${folder})
    foreach(file IN LISTS files)
        set(owners 0)
        foreach(piece IN LISTS ARGN)
            get_target_property(sources ${piece} SOURCES)
            if("${folder}/${file}" IN_LIST sources)
                math(EXPR owners "${owners} + 1")
            endif()
        endforeach()
        if(NOT owners EQUAL 1)
            message(FATAL_ERROR "${where}/${file} belongs to ${owners} of its folder's libraries, not one: "
                                "list it once in ${where}/CMakeLists.txt")
        endif()
    endforeach()
endfunction()

# qv_test(<area> [WIDGET_FREE] SOURCES <files...> DEPS <targets...>)
# Makes a test folder's gtest binary, test_<area> (tests/ui/check is
# qv_test(ui_check ...): test_ui_check), and registers its cases with CTest.
# WIDGET_FREE: the binary tests widget-free libraries only and runs in a
# QGuiApplication, so it links no Qt Widgets (scripts/check-links checks it).
function(qv_test area)
    cmake_parse_arguments(ARG "WIDGET_FREE" "" "SOURCES;DEPS" ${ARGN})
    set(target test_${area})
    add_executable(${target} ${ARG_SOURCES})
    target_compile_options(${target} PRIVATE ${QV_WARNINGS})
    # Every case prints Qt's texts and bytes readably when a comparison fails,
    # and the same way in every file of the binary.
    target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/QtPrinters.h)
    # The cases themselves are compiled without optimisation; the code they
    # test keeps its own. They only drive it, and a batch of cases compiles in
    # half the time at -O0 that it takes at -O1 (a third of that at -O2).
    if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
        target_compile_options(${target} PRIVATE -O0)
    endif()
    if(ARG_WIDGET_FREE)
        target_link_libraries(${target} PRIVATE qv_testsupport_core ${ARG_DEPS})
    else()
        target_link_libraries(${target} PRIVATE qv_testsupport ${ARG_DEPS})
    endif()
    qv_unity(${target})
    # The time-out guards against a hang only: the heaviest cases (a million
    # rows written, deleted and checked) take a quarter of an hour at the back
    # of a loaded machine's queue (scripts/stress-test).
    gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1800)
endfunction()

# qv_bench(<name> SOURCES <files...> DEPS <targets...>)
function(qv_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(bench_${name} ${ARG_SOURCES})
    target_compile_options(bench_${name} PRIVATE ${QV_WARNINGS})
    target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
    qv_unity(bench_${name})
    add_test(NAME bench_${name}_smoke COMMAND bench_${name} --benchmark_min_time=0.01)
    set_tests_properties(bench_${name}_smoke PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600 LABELS bench)
endfunction()

# qv_late_library(<target> <feature define> <library file> <include dirs...>)
# A library one feature of <target> loads on its first use (runtime/LateLibrary.h)
# instead of linking it: <target> gets its headers only and, as <feature
# define>, the library's SONAME read from the file the build found, so the
# program opens the version it was built against. The library is not in the
# program's DT_NEEDED (tests/app's start-up libraries test holds that).
function(qv_late_library target define library)
    get_filename_component(real ${library} REALPATH)
    execute_process(COMMAND readelf -d ${real} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
    string(REGEX MATCH "Library soname: \\[([^]]+)\\]" found "${dynamic}")
    if(failed OR NOT found)
        message(FATAL_ERROR "${library}: no SONAME found by readelf -d")
    endif()
    target_compile_definitions(${target} PRIVATE ${define}="${CMAKE_MATCH_1}")
    target_include_directories(${target} SYSTEM PRIVATE ${ARGN})
endfunction()

# qv_module(<name> SOURCES <files...> DEPS <targets...>)
# A module of the program's own, quorvane-<name>.so, that holds the code over
# a C++ library one feature uses; the feature loads it on first use
# (LateLibrary::ModulePath), so the program neither links the library nor
# loads it at start. A module links only the libraries named (no library of
# ours: it uses the program's headers for their types only), and every symbol
# it uses must be found in them.
function(qv_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    set(target quorvane-${name})
    add_library(${target} MODULE ${ARG_SOURCES})
    set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_compile_options(${target} PRIVATE ${QV_WARNINGS})
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY
                                                 QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
    # The sanitizers' and the fuzzer's runtimes are the executable's: a
    # module built with them leaves their symbols to it.
    if(NOT QV_SANITIZE AND NOT QV_FUZZ)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    install(TARGETS ${target} LIBRARY DESTINATION lib/quorvane COMPONENT program)
endfunction()
