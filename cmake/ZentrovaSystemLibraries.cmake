# The libraries a native or Debian-cross build of the demo, the tools and the tests is built on,
# under the project's own names: zentrova_sdl (SDL 1.2's API), zentrova_sdl_mixer and
# zentrova_mikmod (the module player, also called directly to render the music), and libpng.
include(${CMAKE_CURRENT_LIST_DIR}/ZentrovaPkgModules.cmake)
zentrova_system_library(zentrova_sdl sdl)
zentrova_system_library(zentrova_sdl_mixer SDL_mixer)
include(${CMAKE_CURRENT_LIST_DIR}/ZentrovaMikmod.cmake)
find_package(PNG REQUIRED)
