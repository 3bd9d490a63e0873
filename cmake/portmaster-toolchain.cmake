# Builds the PortMaster port for a handheld (arm64 or armhf, -DZENTROVA_ARCH=arm64) with Debian
# 12's clang and lld against the Debian 11 sysroot that scripts/portmaster_roots.sh makes:
#   cmake -S . -B build/portmaster-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/portmaster-toolchain.cmake \
#         -DZENTROVA_ARCH=arm64 -DZENTROVA_PLATFORM=portmaster -DZENTROVA_MIKMOD=...
# Debian 12's own cross compilers cannot serve: their static C++ library and startup files were
# built against glibc 2.36 and need its symbols, and the handhelds' oldest firmware has 2.30.
# clang takes the C library, GCC 10's C++ library and its startup files from the sysroot alone,
# and the C++ and GCC libraries are linked in statically, so the program needs no GLIBCXX or
# CXXABI version of the device. ctest runs the programs under qemu-user in the device's root.
if(NOT ZENTROVA_ARCH MATCHES "^(arm64|armhf)$")
  message(FATAL_ERROR "Name the handheld's Debian architecture: -DZENTROVA_ARCH=arm64 or armhf")
endif()
get_filename_component(build_dir "${CMAKE_CURRENT_LIST_DIR}/../build" ABSOLUTE)
set(ZENTROVA_SYSROOT "${build_dir}/portmaster-${ZENTROVA_ARCH}-sysroot")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENTROVA_ARCH)
if(NOT EXISTS "${ZENTROVA_SYSROOT}/usr/include/stdio.h")
  message(FATAL_ERROR "No ${ZENTROVA_ARCH} sysroot at ${ZENTROVA_SYSROOT}: run scripts/portmaster_roots.sh ${ZENTROVA_ARCH}")
endif()

execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/portmaster_arch.sh" ${ZENTROVA_ARCH}
                OUTPUT_VARIABLE arch_info COMMAND_ERROR_IS_FATAL ANY)
foreach(fact gnu_type qemu cpu_flags)
  string(REGEX MATCH "pm_${fact}='?([^'\n]*)" _ "${arch_info}")
  set(pm_${fact} "${CMAKE_MATCH_1}")
endforeach()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${pm_gnu_type})
set(CMAKE_LIBRARY_ARCHITECTURE ${pm_gnu_type})
set(CMAKE_SYSROOT "${ZENTROVA_SYSROOT}")
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${pm_gnu_type})
set(CMAKE_CXX_COMPILER_TARGET ${pm_gnu_type})
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
set(CMAKE_STRIP llvm-strip-14)
set(CMAKE_C_FLAGS_INIT "${pm_cpu_flags}")
set(CMAKE_CXX_FLAGS_INIT "${pm_cpu_flags}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -static-libstdc++ -static-libgcc")
endforeach()

set(ENV{PKG_CONFIG_LIBDIR}
    "${CMAKE_SYSROOT}/usr/lib/${pm_gnu_type}/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${pm_qemu} -L "${build_dir}/portmaster-${ZENTROVA_ARCH}-device")
