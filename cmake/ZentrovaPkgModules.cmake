# pkg-config's modules as imported targets (PkgConfig::<prefix>), natively and against a
# cross-build's sysroot. pkgconf mangles a sysroot whose path holds spaces, so for a cross build
# it is asked without one: find_library looks for the libraries it names inside the sysroot by
# itself, and the include folders it names are taken inside the sysroot here.
find_package(PkgConfig REQUIRED)

macro(zentrova_pkg_modules prefix)
  pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${ARGN})
  if(CMAKE_SYSROOT)
    get_target_property(_zentrova_include_dirs PkgConfig::${prefix} INTERFACE_INCLUDE_DIRECTORIES)
    if(_zentrova_include_dirs)
      list(TRANSFORM _zentrova_include_dirs PREPEND "${CMAKE_SYSROOT}")
      set_target_properties(PkgConfig::${prefix} PROPERTIES
                            INTERFACE_INCLUDE_DIRECTORIES "${_zentrova_include_dirs}")
    endif()
  endif()
endmacro()
