# The desktop host: a window with SDL2 and the sound of desktop_audio, and the `vellmoor` program.

pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2)

set(VELLMOOR_APP_SERVER "" CACHE STRING "Host and port of the app server; empty: no request leaves the machine")
set(VELLMOOR_PUSH_SERVER "" CACHE STRING "Host and port of the push server; empty: no request leaves the machine")
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/platform/headless/DeviceProfile.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  VELLMOOR_APP_SERVER="${VELLMOOR_APP_SERVER}" VELLMOOR_PUSH_SERVER="${VELLMOOR_PUSH_SERVER}")

sources_in(desktop_sources src/platform/desktop)
list(FILTER desktop_sources EXCLUDE REGEX "/src/platform/desktop/audio/")
add_library(desktop STATIC ${desktop_sources})
target_compile_definitions(desktop PRIVATE VELLMOOR_VERSION="${PROJECT_VERSION}")
target_link_libraries(desktop PUBLIC platform desktop_audio PkgConfig::SDL PRIVATE CLI11::CLI11)

add_executable(vellmoor src/main.cpp)
target_link_libraries(vellmoor PRIVATE game desktop)

# An installation: the program in bin/, what it reads in share/vellmoor/, where it looks for it.
include(GNUInstallDirs)
install(TARGETS vellmoor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets textfile DESTINATION ${CMAKE_INSTALL_DATADIR}/vellmoor)
