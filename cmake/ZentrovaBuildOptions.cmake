# Build options every target of the project shares.

option(ZENTROVA_WERROR "Treat compiler warnings as errors (./test.sh and CI turn this on)" OFF)
option(ZENTROVA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_compile_options(-Wall -Wextra)
if(ZENTROVA_WERROR)
  add_compile_options(-Werror)
endif()

# The sanitizers go to every target built after this, except those marked ZENTROVA_PLAIN: a
# library preloaded into another process must not bring its own sanitizer runtime.
if(ZENTROVA_SANITIZE)
  set(sanitized "$<NOT:$<BOOL:$<TARGET_PROPERTY:ZENTROVA_PLAIN>>>")
  add_compile_options("$<${sanitized}:-fsanitize=address,undefined;-fno-omit-frame-pointer;-fno-sanitize-recover=undefined>")
  add_link_options("$<${sanitized}:-fsanitize=address,undefined>")
endif()

# The fuzz build (clang): every target gets libFuzzer's coverage hooks, and the fuzz targets in
# tests/fuzz link its driver. It is sanitized too (ZENTROVA_SANITIZE).
option(ZENTROVA_FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)
if(ZENTROVA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The release archives' programs name no folder of the machine that built them: source and
# build folders are mapped to relative names wherever the compiler would write them (__FILE__,
# debug information). The build tree is mapped last, so a tree inside the source folder takes
# its own name.
option(ZENTROVA_REPRODUCIBLE "Keep the build's folders out of everything it makes (the release archives)" OFF)
if(ZENTROVA_REPRODUCIBLE)
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()
