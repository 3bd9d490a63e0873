# Where an install puts each part, after the GNU conventions and Debian's for games: the programs
# in <prefix>/games, their data in <prefix>/share/games/zentrova/data.
include(GNUInstallDirs)
set(ZENTROVA_INSTALL_BINDIR games CACHE STRING "Where the programs are installed")
set(ZENTROVA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/zentrova/data CACHE STRING
    "Where the pictures and the module are installed")

# The data folder as seen from the programs' folder, so that an installed tree still finds its
# data after it is moved as a whole.
foreach(dir BINDIR DATADIR)
  set(full_${dir} ${ZENTROVA_INSTALL_${dir}})
  if(NOT IS_ABSOLUTE "${full_${dir}}")
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${full_${dir}}")
  endif()
endforeach()
file(RELATIVE_PATH ZENTROVA_DATA_FROM_PROGRAM "${full_BINDIR}" "${full_DATADIR}")

# A package names its upstream version again; it must be this one.
set(ZENTROVA_PACKAGE_VERSION "" CACHE STRING "The upstream version a package build expects")
if(ZENTROVA_PACKAGE_VERSION AND NOT ZENTROVA_PACKAGE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The package is version ${ZENTROVA_PACKAGE_VERSION}, the project "
                      "${PROJECT_VERSION}: give debian/changelog the project's version")
endif()

# The one version, printed by --version and written into the package's metadata.
add_library(zentrova_version INTERFACE)
target_compile_definitions(zentrova_version INTERFACE ZENTROVA_VERSION="${PROJECT_VERSION}")
