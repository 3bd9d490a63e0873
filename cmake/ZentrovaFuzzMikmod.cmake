# The fuzz build plays modules through libmikmod built from Debian's source with the same
# instrumentation as the rest of the tree (scripts/fuzz_build.sh), so that a read out of bounds
# inside the loader or the mixer is seen and the fuzzer is led by its branches too.
set(ZENTROVA_FUZZ_MIKMOD "" CACHE PATH "Where the instrumented libmikmod is installed")
if(NOT EXISTS "${ZENTROVA_FUZZ_MIKMOD}/lib/libmikmod.a")
  message(FATAL_ERROR "No instrumented libmikmod under '${ZENTROVA_FUZZ_MIKMOD}' (scripts/fuzz_build.sh builds it)")
endif()
add_library(zentrova_mikmod_instrumented STATIC IMPORTED)
set_target_properties(zentrova_mikmod_instrumented PROPERTIES
  IMPORTED_LOCATION ${ZENTROVA_FUZZ_MIKMOD}/lib/libmikmod.a
  INTERFACE_INCLUDE_DIRECTORIES ${ZENTROVA_FUZZ_MIKMOD}/include)
add_library(zentrova_mikmod INTERFACE)
target_link_libraries(zentrova_mikmod INTERFACE zentrova_mikmod_instrumented m)
