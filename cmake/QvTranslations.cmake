# The translation tools (Debian's qt6-l10n-tools): lupdate extracts the texts of
# the QV_LOCALIZED constants (through scripts/texts.py), lrelease builds .qm files.
find_program(QV_LUPDATE NAMES lupdate HINTS /usr/lib/qt6/bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} REQUIRED)
find_program(QV_LRELEASE NAMES lrelease HINTS /usr/lib/qt6/bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(QV_TRANSLATIONS_DIR ${CMAKE_BINARY_DIR}/translations)

# qv_release_translations(<out-var> <ts files...>): a .qm in the build's
# translations folder for each .ts; <out-var> names them.
function(qv_release_translations out)
    set(qms)
    foreach(ts IN LISTS ARGN)
        get_filename_component(name ${ts} NAME_WE)
        set(qm ${QV_TRANSLATIONS_DIR}/${name}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_TRANSLATIONS_DIR}
            COMMAND ${QV_LRELEASE} -idbased -silent ${ts} -qm ${qm}
            DEPENDS ${ts} VERBATIM)
        list(APPEND qms ${qm})
    endforeach()
    set(${out} ${qms} PARENT_SCOPE)
endfunction()

# The texts as the code holds them now, extracted into a .ts of the build
# (quorvane-extracted.ts), and its pseudo-translation quorvane_pseudo.qm, which
# the tests install to find English left in a window and clipped texts.
file(GLOB_RECURSE QV_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
add_custom_command(OUTPUT ${QV_TRANSLATIONS_DIR}/quorvane-extracted.ts
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_TRANSLATIONS_DIR}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/texts.py source ${QV_TRANSLATIONS_DIR}/texts.cpp
    COMMAND ${CMAKE_COMMAND} -E rm -f ${QV_TRANSLATIONS_DIR}/quorvane-extracted.ts
    COMMAND ${QV_LUPDATE} -silent -locations none -source-language en ${QV_TRANSLATIONS_DIR}/texts.cpp
            -ts ${QV_TRANSLATIONS_DIR}/quorvane-extracted.ts
    DEPENDS ${QV_TEXT_SOURCES} ${CMAKE_SOURCE_DIR}/scripts/texts.py VERBATIM)
add_custom_command(OUTPUT ${QV_TRANSLATIONS_DIR}/quorvane_pseudo.ts
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/texts.py pseudo
            ${QV_TRANSLATIONS_DIR}/quorvane-extracted.ts ${QV_TRANSLATIONS_DIR}/quorvane_pseudo.ts
    DEPENDS ${QV_TRANSLATIONS_DIR}/quorvane-extracted.ts ${CMAKE_SOURCE_DIR}/scripts/texts.py VERBATIM)
qv_release_translations(QV_PSEUDO_QM ${QV_TRANSLATIONS_DIR}/quorvane_pseudo.ts)
add_custom_target(qv_pseudo_translation DEPENDS ${QV_PSEUDO_QM})
