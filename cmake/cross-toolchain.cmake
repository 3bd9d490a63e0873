# Cross-builds for another Debian architecture with Debian's cross compilers, against the sysroot
# of that architecture's libraries that scripts/sysroot.sh makes. ctest runs the programs under
# qemu-user with that sysroot's libraries. scripts/arch_build.sh configures it so:
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/cross-toolchain.cmake -DZENTROVA_ARCH=arm64
# The sysroot is build/<arch>-sysroot unless ZENTROVA_SYSROOT names another.
if(NOT ZENTROVA_ARCH)
  message(FATAL_ERROR "Name the Debian architecture to build for: -DZENTROVA_ARCH=arm64")
endif()
if(NOT ZENTROVA_SYSROOT)
  get_filename_component(ZENTROVA_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/${ZENTROVA_ARCH}-sysroot"
                         ABSOLUTE)
endif()
# try_compile projects read this file again: hand them the same architecture and sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTROVA_ARCH ZENTROVA_SYSROOT)
if(NOT EXISTS "${ZENTROVA_SYSROOT}/usr/include/stdio.h")
  message(FATAL_ERROR "No ${ZENTROVA_ARCH} sysroot at ${ZENTROVA_SYSROOT}: run scripts/sysroot.sh ${ZENTROVA_ARCH}")
endif()

# The triplet, the multiarch folder and the emulator, as the build scripts know them.
execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/arch_info.sh" ${ZENTROVA_ARCH}
                OUTPUT_VARIABLE arch_info COMMAND_ERROR_IS_FATAL ANY)
foreach(fact gnu_type multiarch qemu)
  string(REGEX MATCH "arch_${fact}=([^\n]*)" _ "${arch_info}")
  set(arch_${fact} "${CMAKE_MATCH_1}")
endforeach()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${arch_gnu_type})
set(CMAKE_LIBRARY_ARCHITECTURE ${arch_multiarch})
set(CMAKE_SYSROOT "${ZENTROVA_SYSROOT}")
set(CMAKE_C_COMPILER ${arch_gnu_type}-gcc)
set(CMAKE_CXX_COMPILER ${arch_gnu_type}-g++)

# Libraries that the linked ones need in turn are found inside the sysroot, not on the host.
# As link options, not flag strings, so CMake quotes a sysroot whose path holds spaces; through
# -Xlinker, since -Wl would split it at any comma.
foreach(dir lib/${arch_multiarch} usr/lib/${arch_multiarch})
  add_link_options("SHELL:-Xlinker -rpath-link -Xlinker \"${CMAKE_SYSROOT}/${dir}\"")
endforeach()

set(ENV{PKG_CONFIG_LIBDIR}
    "${CMAKE_SYSROOT}/usr/lib/${arch_multiarch}/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${arch_qemu} -L ${CMAKE_SYSROOT})
