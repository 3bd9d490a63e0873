# The demo as a web page, built with emscripten (scripts/web_build.sh sets this up). Only the demo
# is built for the page; the tools and tests run natively. The page draws through the SDL subset
# it shares with the console (platform/sdl_subset) and plays the module with libmikmod built for
# it (scripts/mikmod.sh web), whose prefix is ZENTROVA_MIKMOD.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "ZENTROVA_PLATFORM=web is built with emscripten (emcmake cmake ...)")
endif()
set(ZENTROVA_DEMO_ONLY ON)
set(ZENTROVA_MIKMOD_BUILT_ONLY ON)
include(${PROJECT_SOURCE_DIR}/cmake/ZentrovaMikmod.cmake)

# The page is put together in one folder, ready to serve: the demo's script and wasm land
# there, and the page's own files are copied beside them.
set(ZENTROVA_PAGE_DIR ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the web page is put together")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ZENTROVA_PAGE_DIR})

# Nothing of the folders the page is built in goes into it, so the same sources give the same
# bytes wherever they are built.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
