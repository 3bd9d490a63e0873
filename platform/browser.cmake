# The demo as a web page, built with emscripten (scripts/web_build.sh sets this up).
# The page draws through the SDL subset it shares with the GP2X console (platform/sdl_subset) and
# plays the module with libmikmod built for the page, found under ZENTROVA_WASM_MIKMOD.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "ZENTROVA_PLATFORM=browser is built with emscripten (emcmake cmake ...)")
endif()
set(ZENTROVA_WASM_MIKMOD "" CACHE PATH "Where libmikmod built for the page is installed")
if(NOT EXISTS "${ZENTROVA_WASM_MIKMOD}/lib/libmikmod.a")
  message(FATAL_ERROR "No libmikmod for the page under '${ZENTROVA_WASM_MIKMOD}' (scripts/web_build.sh builds it and passes its prefix)")
endif()

# The libraries the rest of the build links, here the page's own pieces: the SDL subset (below,
# once the compile options are set) and libmikmod built for the page.
add_library(zentrova_mikmod STATIC IMPORTED)
set_target_properties(zentrova_mikmod PROPERTIES
  IMPORTED_LOCATION ${ZENTROVA_WASM_MIKMOD}/lib/libmikmod.a
  INTERFACE_INCLUDE_DIRECTORIES ${ZENTROVA_WASM_MIKMOD}/include)

# The page is put together in one folder, ready to serve: the demo's script and wasm land
# there, and the page's own files are copied beside them.
set(ZENTROVA_PAGE_DIR ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the web page is put together")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ZENTROVA_PAGE_DIR})

# Nothing of the folders the page is built in goes into it, so the same sources give the same
# bytes wherever they are built.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
include(${CMAKE_CURRENT_LIST_DIR}/sdl_subset/sdl_subset.cmake)

# The page's script and its wasm, which holds the data (each file embedded by name, in sorted
# order: a folder would be read in the file system's own order). main() runs when the page's
# start prompt is answered, not at load.
function(zentrova_browser_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  file(GLOB data_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/data/*)
  list(SORT data_files)
  set(embedded)
  foreach(file IN LISTS data_files)
    # SHELL: keeps CMake from merging the repeated option; the quotes keep a spaced path whole.
    list(APPEND embedded "SHELL:--embed-file \"${PROJECT_SOURCE_DIR}/${file}@${file}\"")
  endforeach()
  list(TRANSFORM data_files PREPEND ${PROJECT_SOURCE_DIR}/)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sINVOKE_RUN=0
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_zentrova_render_music,_zentrova_open_music
    -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS
    ${embedded})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files})

  set(page_files index.html page.css page.js)
  set(copies)
  foreach(file IN LISTS page_files)
    set(source ${PROJECT_SOURCE_DIR}/platform/page/${file})
    add_custom_command(OUTPUT ${ZENTROVA_PAGE_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${ZENTROVA_PAGE_DIR}/${file}
      DEPENDS ${source} VERBATIM)
    list(APPEND copies ${ZENTROVA_PAGE_DIR}/${file})
  endforeach()
  add_custom_target(${target}_page_files DEPENDS ${copies})
  add_dependencies(${target} ${target}_page_files)

  # The whole page as one file, to open from a disk: the page's files, the script and the wasm
  # inside index.html.
  find_program(ZENTROVA_PYTHON python3 REQUIRED)
  set(single_file ${PROJECT_BINARY_DIR}/${target}-${PROJECT_VERSION}.html)
  set(assembler ${PROJECT_SOURCE_DIR}/platform/page/single_file.py)
  add_custom_command(OUTPUT ${single_file}
    COMMAND ${ZENTROVA_PYTHON} ${assembler} ${ZENTROVA_PAGE_DIR} ${single_file}
    DEPENDS ${target} ${copies} ${assembler} VERBATIM)
  add_custom_target(${target}_single_file ALL DEPENDS ${single_file})
endfunction()
