# Build options every target of the project shares.

option(ZENTROVA_WERROR "Treat compiler warnings as errors (./test.sh and CI turn this on)" OFF)
option(ZENTROVA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_compile_options(-Wall -Wextra)
if(ZENTROVA_WERROR)
  add_compile_options(-Werror)
endif()

set(ZENTROVA_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                            -fno-sanitize-recover=undefined)

# Gives every target under `dir` the sanitizers, except those marked ZENTROVA_PLAIN: a library
# preloaded into another process must not bring its own sanitizer runtime.
function(zentrova_sanitize_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(plain ${target} ZENTROVA_PLAIN)
    get_target_property(type ${target} TYPE)
    if(plain OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${ZENTROVA_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    zentrova_sanitize_targets(${subdir})
  endforeach()
endfunction()
