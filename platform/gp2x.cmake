# The demo as the GP2X console runs it: a static program of its own runtime
# (platform/gp2x_runtime/), built with cmake/gp2x-toolchain.cmake by scripts/arch_build.sh gp2x,
# drawing through the SDL subset it shares with the web page (platform/sdl_subset) and playing
# the module with libmikmod built for it from Debian's source (scripts/mikmod.sh gp2x), found
# under ZENTROVA_GP2X_MIKMOD.

if(NOT CMAKE_SYSTEM_NAME STREQUAL Generic OR NOT CMAKE_CXX_COMPILER MATCHES "arm-none-eabi")
  message(FATAL_ERROR "ZENTROVA_PLATFORM=gp2x is built with cmake/gp2x-toolchain.cmake")
endif()
set(ZENTROVA_GP2X_MIKMOD "" CACHE PATH
    "Where libmikmod built for the console is installed (printed by scripts/mikmod.sh gp2x)")
if(NOT EXISTS "${ZENTROVA_GP2X_MIKMOD}/lib/libmikmod.a")
  message(FATAL_ERROR "No libmikmod for the console under '${ZENTROVA_GP2X_MIKMOD}' (scripts/arch_build.sh gp2x builds it and passes its prefix)")
endif()

# newlib shows POSIX's and BSD's functions (O_CLOEXEC, fdopen, pread) to a strict C++ only so.
add_compile_definitions(_DEFAULT_SOURCE)
# Each function and object in a section of its own, so the link keeps only what is called.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)

# The libraries the rest of the build links, here the console's own pieces: the SDL subset and
# libmikmod built for the console.
include(${CMAKE_CURRENT_LIST_DIR}/sdl_subset/sdl_subset.cmake)
add_library(zentrova_mikmod STATIC IMPORTED)
set_target_properties(zentrova_mikmod PROPERTIES
  IMPORTED_LOCATION ${ZENTROVA_GP2X_MIKMOD}/lib/libmikmod.a
  INTERFACE_INCLUDE_DIRECTORIES ${ZENTROVA_GP2X_MIKMOD}/include)

# The runtime: _start and the system layer under newlib. Its objects go into each program
# itself, so that the C library, linked after them, finds the functions it leaves to the system.
add_library(zentrova_gp2x_runtime OBJECT
  ${CMAKE_CURRENT_LIST_DIR}/gp2x_runtime/start.c
  ${CMAKE_CURRENT_LIST_DIR}/gp2x_runtime/newlib_stubs.c)
target_include_directories(zentrova_gp2x_runtime PUBLIC ${PROJECT_SOURCE_DIR})

# zentrova_gp2x_program(<target> <platform library>): the demo's entry with that platform (the
# shell's own target when it is the demo), linked statically with the runtime, as <target>.elf,
# and stripped into <target>.gpe, the file the console's menu starts.
function(zentrova_gp2x_program target platform_library)
  if(NOT TARGET ${target})
    add_executable(${target} ${PROJECT_SOURCE_DIR}/shell/main.cpp)
    target_link_libraries(${target} PRIVATE zentrova_shell ${platform_library})
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:zentrova_gp2x_runtime>)
  set_target_properties(${target} PROPERTIES SUFFIX ".elf")
  set(gpe ${PROJECT_BINARY_DIR}/${target}.gpe)
  add_custom_command(OUTPUT ${gpe}
    COMMAND ${CMAKE_STRIP} --strip-all -o ${gpe} $<TARGET_FILE:${target}>
    DEPENDS ${target} VERBATIM)
  add_custom_target(${target}-gpe ALL DEPENDS ${gpe})
endfunction()
