# What an installation brings beside the two programs, and the Debian package of it all
# (make package): icons in the hicolor sizes, the desktop entry, AppStream metadata, the manual
# pages, the licences and the changelog.
include(GNUInstallDirs)

# The application's name for desktops and software centres: a reversed domain of the game's own,
# with the home its pictures are published at.
set(LONGSHOT_APP_ID "example.longshot.Longshot" CACHE STRING "The desktop entry's and AppStream's identifier")
set(LONGSHOT_PICTURES_URL "https://longshot.example/pictures"
    CACHE STRING "Where the pictures in docs/pictures are published, for the AppStream screenshots")
set(LONGSHOT_MAINTAINER "The Longshot developers <maintainers@users.noreply.c-seed-3480b012.example>"
    CACHE STRING "The package's maintainer")

# Debian keeps games in /usr/games (and /usr/local/games for a local install); both are on its PATH.
set(LONGSHOT_INSTALL_BINDIR games CACHE STRING "Where the two programs are installed, under the prefix")
install(TARGETS longshot longshot-sim RUNTIME DESTINATION ${LONGSHOT_INSTALL_BINDIR})
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/longshot)

set(package_files)

# The icon, drawn by the build from the same shapes as the window's, at every size desktops ask for.
foreach(size 16 24 32 48 64 128 256 512)
    set(dir ${CMAKE_BINARY_DIR}/icons/${size}x${size})
    add_custom_command(OUTPUT ${dir}/longshot.png
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                       COMMAND longshot-make-icon ${dir}/longshot.png ${size}
                       DEPENDS longshot-make-icon
                       COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND package_files ${dir}/longshot.png)
    install(FILES ${dir}/longshot.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Compressed as Debian keeps them; -n leaves the time out, so the same sources give the same bytes.
function(longshot_gzip source output)
    add_custom_command(OUTPUT ${output}
                       COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${source} ${output}
                       DEPENDS ${source}
                       COMMENT "Compressing ${output}"
                       VERBATIM)
endfunction()
foreach(page longshot longshot-sim)
    longshot_gzip(${PROJECT_SOURCE_DIR}/data/man/${page}.6 ${CMAKE_BINARY_DIR}/man/${page}.6.gz)
    list(APPEND package_files ${CMAKE_BINARY_DIR}/man/${page}.6.gz)
    install(FILES ${CMAKE_BINARY_DIR}/man/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
longshot_gzip(${PROJECT_SOURCE_DIR}/data/package/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
list(APPEND package_files ${CMAKE_BINARY_DIR}/changelog.gz)

add_custom_target(longshot-package-files ALL DEPENDS ${package_files})

configure_file(${PROJECT_SOURCE_DIR}/data/package/longshot.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${LONGSHOT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/data/longshot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${LONGSHOT_APP_ID}.desktop)
install(FILES ${CMAKE_BINARY_DIR}/${LONGSHOT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME longshot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LONGSHOT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "archery game: draw the bow and shoot down the enemy archers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Your archer stands on the left of the field; enemy archers on platforms\n"
       "across it shoot back in waves over forty levels, with bosses and balloon\n"
       "bonus waves. Press, drag and let go to shoot, with the mouse, a touch\n"
       "screen, the keyboard or a gamepad. Coins buy shields, lives, intense\n"
       "shooting and three-arrow shots in the shop. The package also brings\n"
       "longshot-sim, which plays the game headless from a script.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages from the programs themselves, and the font the game reads at start-up.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
