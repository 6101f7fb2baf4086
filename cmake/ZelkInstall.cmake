# Installing the game: the programs into PREFIX/bin, the content into PREFIX/share/zelk (the programs look
# for it beside themselves), manual pages, a menu entry with its icon and the AppStream metainfo.
# The Debian package (debian/, built by scripts/package-test) installs the same with Debian's layout for
# games: CMAKE_INSTALL_BINDIR=games and ZELK_INSTALL_DATADIR=share/games/zelk.

include(GNUInstallDirs)

set(ZELK_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/zelk"
    CACHE STRING "Where the game's content is installed: share/zelk beside bin, or share/games/zelk beside games")
option(ZELK_BUILD_SCREENSHOT "Draw the screenshot the AppStream metainfo shows (the package build does)" OFF)

install(TARGETS zelk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zelk-lab)
  install(TARGETS zelk-lab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/" DESTINATION "${ZELK_INSTALL_DATADIR}")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/zelk.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/io.github.zelk.Zelk.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/docs/man/zelk.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
if(TARGET zelk-lab)
  install(FILES "${PROJECT_SOURCE_DIR}/docs/man/zelk-lab.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
endif()

if(ZELK_HAVE_SDL AND NOT ZELK_SANITIZE)
  # The icon is painted from the game's own art by zelk-lab, so it follows the art direction (not in the
  # sanitizer build, which installs nothing).
  if(TARGET zelk-lab)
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

  # The metainfo's screenshot, drawn by the game itself: a store's page shows the game as it is. It is
  # published at the address the metainfo names (AppStream wants a web address), so it is not installed.
  if(ZELK_BUILD_SCREENSHOT)
    set(screenshot "${CMAKE_BINARY_DIR}/screenshots/zelk-level-1.png")
    add_custom_command(
      OUTPUT "${screenshot}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/screenshots"
      COMMAND zelk --data "${PROJECT_SOURCE_DIR}/data" --level 1 --seed 1 --size 720x1280 --frames 240
              --screenshot "${screenshot}"
      DEPENDS zelk "${PROJECT_SOURCE_DIR}/data/levels/001.json" "${PROJECT_SOURCE_DIR}/data/art.json"
      COMMENT "Drawing the metainfo's screenshot"
      VERBATIM)
    add_custom_target(zelk_screenshot ALL DEPENDS "${screenshot}")
  endif()
endif()
