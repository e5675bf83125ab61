# Run by `cmake --install` (see QvRelease.cmake): writes the desktop entry with
# the installed program's full path, quoted as the desktop entry rules ask.
if(DEFINED ENV{QV_PROGRAM_PREFIX})
    set(QV_DESKTOP_PROGRAM "$ENV{QV_PROGRAM_PREFIX}/bin/quorvane")
else()
    set(QV_DESKTOP_PROGRAM "${CMAKE_INSTALL_PREFIX}/bin/quorvane")
endif()
# Inside the quotes of Exec, " ` $ and \ take a backslash; then every backslash
# of the value is doubled as in any string value, and % is written %%.
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" QV_DESKTOP_EXEC "${QV_DESKTOP_PROGRAM}")
string(REPLACE "\\" "\\\\" QV_DESKTOP_EXEC "${QV_DESKTOP_EXEC}")
string(REPLACE "%" "%%" QV_DESKTOP_EXEC "\"${QV_DESKTOP_EXEC}\"")
string(REPLACE "\\" "\\\\" QV_DESKTOP_TRYEXEC "${QV_DESKTOP_PROGRAM}")
set(QV_DESKTOP_TARGET "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${QV_DESKTOP_FILE}")
message(STATUS "Installing: ${QV_DESKTOP_TARGET}")
configure_file("${QV_DESKTOP_TEMPLATE}" "${QV_DESKTOP_TARGET}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${QV_DESKTOP_TARGET}")
