# zentrova_system_library(<target> <pkg-config module>...): a library of the system the build
# links under the project's own name, found by pkg-config, natively and against a cross-build's
# sysroot. pkgconf mangles a sysroot whose path holds spaces, so for a cross build it is asked
# without one: find_library looks for the libraries it names inside the sysroot by itself, and
# the include folders it names are taken inside the sysroot here.
find_package(PkgConfig REQUIRED)

macro(zentrova_system_library target)
  pkg_check_modules(${target} REQUIRED IMPORTED_TARGET ${ARGN})
  if(CMAKE_SYSROOT)
    get_target_property(_zentrova_include_dirs PkgConfig::${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(_zentrova_include_dirs)
      list(TRANSFORM _zentrova_include_dirs PREPEND "${CMAKE_SYSROOT}")
      set_target_properties(PkgConfig::${target} PROPERTIES
                            INTERFACE_INCLUDE_DIRECTORIES "${_zentrova_include_dirs}")
    endif()
  endif()
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE PkgConfig::${target})
endmacro()

# The sysroot's own include and library folders are the cross compiler's. Named again with
# -isystem (FindPNG finds png.h there) the include folders would come before the compiler's copy
# of the C library's headers and mix the two. CMake leaves out the folders it saw the compiler
# search, but a compiler cache that rewrites paths (ccache's base_dir, the sysroot's among them)
# can show it other names, and a sysroot whose path holds a space cuts CMake's reading of them
# short: a library folder it missed would go into the programs as a run path, so the same
# commit built in such a folder would give other programs.
if(CMAKE_SYSROOT)
  foreach(lang C CXX)
    list(APPEND CMAKE_${lang}_IMPLICIT_INCLUDE_DIRECTORIES "${CMAKE_SYSROOT}/usr/include"
         "${CMAKE_SYSROOT}/usr/include/${CMAKE_LIBRARY_ARCHITECTURE}")
    foreach(dir lib/${CMAKE_LIBRARY_ARCHITECTURE} lib usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} usr/lib)
      list(APPEND CMAKE_${lang}_IMPLICIT_LINK_DIRECTORIES "${CMAKE_SYSROOT}/${dir}")
    endforeach()
  endforeach()
endif()
