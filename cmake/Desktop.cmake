# The desktop host: a window with SDL2 and the sound of desktop_audio, and the `vellmoor` program.

pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2)

set(VELLMOOR_APP_SERVER "" CACHE STRING "Host and port of the app server; empty: no request leaves the machine")
set(VELLMOOR_PUSH_SERVER "" CACHE STRING "Host and port of the push server; empty: no request leaves the machine")
set(VELLMOOR_AD_CLICK_HOST "" CACHE STRING "Host of the advert network whose click-through stays in the house pages; empty: none")
set(VELLMOOR_BANNER_UNIT "" CACHE STRING "The 320 x 50 banner unit of the advert extension, as /network/unit")
set(VELLMOOR_RECTANGLE_UNIT "" CACHE STRING "The 300 x 250 rectangle unit of the advert extension, as /network/unit")
set(VELLMOOR_MAKER_SITE "" CACHE STRING "The maker's web site, as http(s)://host; empty: the privacy link opens nothing")
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/platform/headless/DeviceProfile.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  VELLMOOR_APP_SERVER="${VELLMOOR_APP_SERVER}" VELLMOOR_PUSH_SERVER="${VELLMOOR_PUSH_SERVER}"
  VELLMOOR_AD_CLICK_HOST="${VELLMOOR_AD_CLICK_HOST}"
  VELLMOOR_BANNER_UNIT="${VELLMOOR_BANNER_UNIT}" VELLMOOR_RECTANGLE_UNIT="${VELLMOOR_RECTANGLE_UNIT}"
  VELLMOOR_MAKER_SITE="${VELLMOOR_MAKER_SITE}")

sources_in(desktop_sources src/platform/desktop)
list(FILTER desktop_sources EXCLUDE REGEX "/src/platform/desktop/audio/")
add_library(desktop STATIC ${desktop_sources})
target_compile_definitions(desktop PRIVATE VELLMOOR_VERSION="${PROJECT_VERSION}")
target_link_libraries(desktop PUBLIC platform desktop_audio PkgConfig::SDL PRIVATE CLI11::CLI11)

add_executable(vellmoor src/main.cpp)
target_link_libraries(vellmoor PRIVATE game desktop)

# An installation: the program in bin/ and what it reads in share/vellmoor/, where it looks for it from its own place,
# and the desktop's menu entry with its icon.
include(GNUInstallDirs)
install(TARGETS vellmoor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets textfile DESTINATION ${CMAKE_INSTALL_DATADIR}/vellmoor)
install(FILES dist/linux/vellmoor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/linux/vellmoor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
