# What `cmake --install` lays out under its prefix P, in two components:
#
#   program  P/bin/quorvane, P/share/quorvane/Resources/, P/share/quorvane/version:
#            the program folder, exactly what an update archive holds and what
#            the updater puts in place of an installed copy
#   desktop  P/share/applications/<id>.desktop (its Exec names the installed
#            program by its full path), P/share/icons/hicolor/<n>x<n>/apps/<id>.png
#            and P/share/metainfo/<id>.metainfo.xml
#
# Without --component both are installed. The desktop files may point at a
# program folder elsewhere: QV_PROGRAM_PREFIX in the environment at install
# time names it (scripts/release installs them that way).

set(QV_APP_ID com.tellmoorsoft.Quorvane)
set(QV_DESKTOP_SOURCES "${PROJECT_SOURCE_DIR}/resources/desktop")
set(QV_ICON_SIZES 16 24 32 48 64 128 256 512)

# The release date the metainfo names: today, or SOURCE_DATE_EPOCH's day.
string(TIMESTAMP QV_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file("${QV_DESKTOP_SOURCES}/${QV_APP_ID}.metainfo.xml.in"
               "${PROJECT_BINARY_DIR}/desktop/${QV_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/desktop/${QV_APP_ID}.metainfo.xml" DESTINATION share/metainfo
        COMPONENT desktop)
foreach(size IN LISTS QV_ICON_SIZES)
    install(FILES "${QV_DESKTOP_SOURCES}/icons/${size}.png" DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME ${QV_APP_ID}.png COMPONENT desktop)
endforeach()
install(CODE "set(QV_DESKTOP_TEMPLATE \"${QV_DESKTOP_SOURCES}/${QV_APP_ID}.desktop.in\")
set(QV_DESKTOP_FILE \"${QV_APP_ID}.desktop\")
include(\"${PROJECT_SOURCE_DIR}/cmake/QvDesktopEntry.cmake\")" COMPONENT desktop)

# The public key update archives are checked against, built into the program:
# an Ed25519 public key, as PEM (`openssl pkey -pubout`) or its 32 raw bytes in
# Base64. The default is the key the tests were made with; a release is built
# with the maker's (scripts/release derives it from the signing key).
set(QV_UPDATE_PUBLIC_KEY_FILE "${PROJECT_SOURCE_DIR}/cmake/update-test-key.pem"
    CACHE FILEPATH "The Ed25519 public key updates must be signed for")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QV_UPDATE_PUBLIC_KEY_FILE}")
file(READ "${QV_UPDATE_PUBLIC_KEY_FILE}" qv_key_text)
if(qv_key_text MATCHES "PRIVATE")
    message(FATAL_ERROR "QV_UPDATE_PUBLIC_KEY_FILE (${QV_UPDATE_PUBLIC_KEY_FILE}) holds a private key: "
                        "give the public key (openssl pkey -in KEY -pubout)")
endif()
string(REGEX REPLACE "-----[A-Z ]+-----" "" qv_key_text "${qv_key_text}")
string(REGEX REPLACE "[ \t\r\n]" "" qv_key_text "${qv_key_text}")
# The PEM form is a fixed 12-byte header before the raw key, so its Base64 is
# the header's 16 characters followed by the raw key's.
set(QV_UPDATE_PUBLIC_KEY "")
if(qv_key_text MATCHES "^MCowBQYDK2VwAyEA([A-Za-z0-9+/]+=)$")
    set(QV_UPDATE_PUBLIC_KEY "${CMAKE_MATCH_1}")
elseif(qv_key_text MATCHES "^([A-Za-z0-9+/]+=)$")
    set(QV_UPDATE_PUBLIC_KEY "${CMAKE_MATCH_1}")
endif()
string(LENGTH "${QV_UPDATE_PUBLIC_KEY}" qv_key_length)
if(NOT qv_key_length EQUAL 44)
    message(FATAL_ERROR "QV_UPDATE_PUBLIC_KEY_FILE (${QV_UPDATE_PUBLIC_KEY_FILE}) is not an Ed25519 public key")
endif()
