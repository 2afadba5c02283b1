# The Debian package (scripts/package): what is installed, with its dependencies read from the
# shared libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rolvex)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Mardun Apps")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ROLVEX_SUMMARY}")
set(CPACK_PACKAGE_CONTACT "Mardun Apps <rolvex@mardunapps.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ROLVEX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is drawn with these fonts, found through fontconfig at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk")
# The summary is the synopsis line; this is the long description under it.
set(CPACK_PACKAGE_DESCRIPTION "Hold a finger, the mouse button or the space bar to roll a ball along a
winding road past bars, carousels, rings, glove rows and running figures;
let go to brake before the next obstacle swings shut. Thirty levels grow
harder, coins from finished levels buy new balls in the shop, and the game
speaks twenty languages.")

# Debian wants the copyright and a compressed changelog in the package's doc folder.
set(doc "${CMAKE_INSTALL_DATADIR}/doc/rolvex")
install(FILES "${CMAKE_SOURCE_DIR}/desktop/copyright" DESTINATION "${doc}")
set(changelog "${CMAKE_BINARY_DIR}/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
  COMMAND gzip -9n -c "${CMAKE_SOURCE_DIR}/desktop/changelog" > "${changelog}"
  DEPENDS "${CMAKE_SOURCE_DIR}/desktop/changelog" VERBATIM)
add_custom_target(rolvex_changelog ALL DEPENDS "${changelog}")
install(FILES "${changelog}" DESTINATION "${doc}")

include(CPack)
