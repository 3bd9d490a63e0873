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
