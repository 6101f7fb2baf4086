# The layers of the code, bottom up (folders under src/). Written once, here: the build takes the libraries'
# sources from these lists (ZelkTargets.cmake) and the include check its rules (CheckIncludes.cmake).
#   engine                                    -> engine only
#   core                                      -> engine, core
#   play:    board session powerups blockers  -> engine, core, the play folders, and service headers
#   screens: boosters progression store ui audio ads
#                                             -> engine, core, play, screens
#   game                                      -> engine, core, play, screens, game (start-up, module table)
#   platform                                  -> engine, every game folder, platform
#   lab, app                                  -> everything
set(ZELK_ENGINE_DIRS engine)
set(ZELK_CORE_DIRS core)
set(ZELK_PLAY_DIRS board session powerups blockers)
set(ZELK_SCREEN_DIRS boosters progression store ui audio ads)
set(ZELK_START_DIRS game)
# Every folder of the game library, in the order their sources are listed.
set(ZELK_GAME_DIRS ${ZELK_CORE_DIRS} ${ZELK_PLAY_DIRS} ${ZELK_SCREEN_DIRS} ${ZELK_START_DIRS})
set(ZELK_PLATFORM_DIRS platform)
set(ZELK_LAB_DIRS lab)
set(ZELK_APP_DIRS app)
set(ZELK_ALL_DIRS ${ZELK_ENGINE_DIRS} ${ZELK_GAME_DIRS} ${ZELK_PLATFORM_DIRS} ${ZELK_LAB_DIRS} ${ZELK_APP_DIRS})
