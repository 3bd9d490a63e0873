# The demo as the GP2X console runs it on its bare system: a static program of its own runtime
# (platform/gp2x/runtime/), built with cmake/gp2x-toolchain.cmake by scripts/arch_build.sh gp2x.
# Only the demo (and the picture tests' harness) is built for the console; the tools and tests
# run natively. It draws through the SDL subset it shares with the web page
# (platform/sdl_subset) and plays the module with libmikmod built for it from Debian's source
# (scripts/mikmod.sh gp2x), whose prefix is ZENTROVA_MIKMOD.

if(NOT CMAKE_SYSTEM_NAME STREQUAL Generic OR NOT CMAKE_CXX_COMPILER MATCHES "arm-none-eabi")
  message(FATAL_ERROR "ZENTROVA_PLATFORM=gp2x is built with cmake/gp2x-toolchain.cmake")
endif()
set(ZENTROVA_DEMO_ONLY ON)
set(ZENTROVA_MIKMOD_BUILT_ONLY ON)
include(${PROJECT_SOURCE_DIR}/cmake/ZentrovaMikmod.cmake)

# newlib shows POSIX's and BSD's functions (O_CLOEXEC, fdopen, pread) to a strict C++ only so.
add_compile_definitions(_DEFAULT_SOURCE)
# Each function and object in a section of its own, so the link keeps only what is called.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)
