# Installing the game: the programs into PREFIX/bin, the content into PREFIX/share/zelk (the programs look
# for it beside themselves), a menu entry with its icon; `cpack` turns the same layout into a Debian package.

include(GNUInstallDirs)

install(TARGETS zelk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zelk-lab)
  install(TARGETS zelk-lab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/" DESTINATION "${CMAKE_INSTALL_DATADIR}/zelk")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/zelk.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The icon is painted from the game's own art by zelk-lab, so it follows the art direction (not in the
# sanitizer build, which installs nothing).
if(ZELK_HAVE_SDL AND TARGET zelk-lab AND NOT ZELK_SANITIZE)
  set(icons)
  foreach(px 48 128 256)
    set(icon "${CMAKE_BINARY_DIR}/icons/${px}x${px}/zelk.png")
    add_custom_command(
      OUTPUT "${icon}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/icons/${px}x${px}"
      COMMAND zelk-lab --data "${PROJECT_SOURCE_DIR}/data" icon --size ${px} --out "${icon}"
      DEPENDS zelk-lab "${PROJECT_SOURCE_DIR}/data/art.json"
      COMMENT "Painting the ${px} px icon"
      VERBATIM)
    list(APPEND icons "${icon}")
    install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps")
  endforeach()
  add_custom_target(zelk_icons ALL DEPENDS ${icons})
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zelk")
set(CPACK_PACKAGE_VENDOR "The Zelk developers")
set(CPACK_PACKAGE_CONTACT "The Zelk developers <zelk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Match-three puzzle game with a level map, boosters and a designers' tool")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "zelk")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# The libraries come from what the programs link (dpkg-shlibdeps); the fonts are read as files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
