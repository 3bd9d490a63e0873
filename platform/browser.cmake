# The demo as a web page, built with emscripten (scripts/web_build.sh sets this up).
# The page draws through its own SDL subset (platform/browser_sdl) and plays the module with
# libmikmod built for the page, found under ZENTROVA_WASM_MIKMOD.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "ZENTROVA_PLATFORM=browser is built with emscripten (emcmake cmake ...)")
endif()
set(ZENTROVA_WASM_MIKMOD "" CACHE PATH "Where libmikmod built for the page is installed")
if(NOT EXISTS "${ZENTROVA_WASM_MIKMOD}/lib/libmikmod.a")
  message(FATAL_ERROR "No libmikmod for the page under '${ZENTROVA_WASM_MIKMOD}'")
endif()

# The libraries the rest of the build links, here the page's own pieces: its SDL subset and
# libmikmod built for the page.
add_library(zentrova_sdl INTERFACE)
target_include_directories(zentrova_sdl INTERFACE ${PROJECT_SOURCE_DIR}/platform/browser_sdl)
add_library(zentrova_mikmod STATIC IMPORTED)
set_target_properties(zentrova_mikmod PROPERTIES
  IMPORTED_LOCATION ${ZENTROVA_WASM_MIKMOD}/lib/libmikmod.a
  INTERFACE_INCLUDE_DIRECTORIES ${ZENTROVA_WASM_MIKMOD}/include)

# The page is put together in one folder, ready to serve: the demo's script, wasm and data land
# there, and the page's own files are copied beside them.
set(ZENTROVA_PAGE_DIR ${PROJECT_BINARY_DIR}/page CACHE PATH "Where the web page is put together")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ZENTROVA_PAGE_DIR})

# The page's script, its wasm and its data (the data folder, preloaded into the page's files).
# main() runs when the page's start prompt is answered, not at load.
function(zentrova_browser_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sINVOKE_RUN=0
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_zentrova_render_music,_zentrova_open_music
    -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS
    --preload-file ${PROJECT_SOURCE_DIR}/data@data)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/data)

  set(copies)
  foreach(file index.html page.css page.js)
    set(source ${PROJECT_SOURCE_DIR}/platform/page/${file})
    add_custom_command(OUTPUT ${ZENTROVA_PAGE_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${ZENTROVA_PAGE_DIR}/${file}
      DEPENDS ${source} VERBATIM)
    list(APPEND copies ${ZENTROVA_PAGE_DIR}/${file})
  endforeach()
  add_custom_target(${target}_page_files DEPENDS ${copies})
  add_dependencies(${target} ${target}_page_files)
endfunction()
