# The demo as a PortMaster port on today's Linux handhelds: built with clang against Debian 11's
# C library (cmake/portmaster-toolchain.cmake, scripts/portmaster_roots.sh) so that it runs on
# the oldest firmware, and drawn, heard and steered through the device's own SDL 2, which it
# links and never ships. The demo's SDL 1.2 calls are the subset it shares with the page and the
# console (platform/sdl_subset); the module plays through libmikmod built for it from Debian's
# source (scripts/mikmod.sh portmaster-ARCH), whose prefix is ZENTROVA_MIKMOD. Only the demo is
# built; the tools and tests run natively.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_SYSROOT MATCHES "portmaster-")
  message(FATAL_ERROR "ZENTROVA_PLATFORM=portmaster is built with cmake/portmaster-toolchain.cmake")
endif()
set(ZENTROVA_DEMO_ONLY ON)
set(ZENTROVA_MIKMOD_BUILT_ONLY ON)
include(${PROJECT_SOURCE_DIR}/cmake/ZentrovaMikmod.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/ZentrovaPkgModules.cmake)
zentrova_system_library(zentrova_sdl2 sdl2)
