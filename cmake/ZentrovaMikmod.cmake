# libmikmod, as zentrova_mikmod: the system's, found by pkg-config, or where ZENTROVA_MIKMOD names
# a prefix, the static library scripts/mikmod.sh built there from Debian's source for a machine
# the system's does not serve (the web page, the GP2X console) or with the fuzz build's
# instrumentation (scripts/fuzz_build.sh), so that a read out of bounds inside the loader or the
# mixer is seen there and the fuzzer is led by its branches too.
set(ZENTROVA_MIKMOD "" CACHE PATH
    "Where libmikmod built by scripts/mikmod.sh is installed; empty for the system's")
if(ZENTROVA_MIKMOD STREQUAL "")
  if(ZENTROVA_MIKMOD_BUILT_ONLY)
    message(FATAL_ERROR "ZENTROVA_PLATFORM=${ZENTROVA_PLATFORM} needs libmikmod built for it: scripts/mikmod.sh builds it and prints the prefix to pass as ZENTROVA_MIKMOD")
  endif()
  zentrova_system_library(zentrova_mikmod libmikmod)
else()
  if(NOT EXISTS "${ZENTROVA_MIKMOD}/lib/libmikmod.a")
    message(FATAL_ERROR "No libmikmod under ZENTROVA_MIKMOD='${ZENTROVA_MIKMOD}' (scripts/mikmod.sh builds it and prints the prefix)")
  endif()
  add_library(zentrova_mikmod_built STATIC IMPORTED)
  set_target_properties(zentrova_mikmod_built PROPERTIES
    IMPORTED_LOCATION ${ZENTROVA_MIKMOD}/lib/libmikmod.a
    INTERFACE_INCLUDE_DIRECTORIES ${ZENTROVA_MIKMOD}/include)
  add_library(zentrova_mikmod INTERFACE)
  target_link_libraries(zentrova_mikmod INTERFACE zentrova_mikmod_built m)
endif()
