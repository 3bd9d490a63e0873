# Cross-builds for 32-bit ARM Linux with Debian's armel compilers (ARMv5TE, EABI, soft float)
# against the sysroot made by scripts/armel_sysroot.sh. ctest runs the ARM programs under
# qemu-arm with that sysroot's libraries.
#   cmake -S . -B build/armel -DCMAKE_TOOLCHAIN_FILE=cmake/armel-toolchain.cmake
# The sysroot is build/armel-sysroot unless ZENTROVA_ARMEL_SYSROOT names another (in the
# environment or the cache).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

if(NOT ZENTROVA_ARMEL_SYSROOT)
  if(DEFINED ENV{ZENTROVA_ARMEL_SYSROOT})
    set(ZENTROVA_ARMEL_SYSROOT "$ENV{ZENTROVA_ARMEL_SYSROOT}")
  else()
    get_filename_component(ZENTROVA_ARMEL_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/armel-sysroot"
                           ABSOLUTE)
  endif()
endif()
# try_compile projects read this file again: hand them the same sysroot.
set(ENV{ZENTROVA_ARMEL_SYSROOT} "${ZENTROVA_ARMEL_SYSROOT}")
if(NOT EXISTS "${ZENTROVA_ARMEL_SYSROOT}/usr/include/stdio.h")
  message(FATAL_ERROR "No armel sysroot at ${ZENTROVA_ARMEL_SYSROOT}: run scripts/armel_sysroot.sh")
endif()

set(CMAKE_SYSROOT "${ZENTROVA_ARMEL_SYSROOT}")
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

# Libraries that the linked ones need in turn are found inside the sysroot, not on the host.
# As link options, not flag strings, so CMake quotes a sysroot whose path holds spaces; through
# -Xlinker, since -Wl would split it at any comma.
foreach(dir lib/arm-linux-gnueabi usr/lib/arm-linux-gnueabi)
  add_link_options("SHELL:-Xlinker -rpath-link -Xlinker \"${CMAKE_SYSROOT}/${dir}\"")
endforeach()

set(ENV{PKG_CONFIG_LIBDIR}
    "${CMAKE_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L ${CMAKE_SYSROOT})
