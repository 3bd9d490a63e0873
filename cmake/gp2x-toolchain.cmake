# The GP2X console (F100/F200): an ARM920T (ARMv4T, ARM state, no FPU) running Linux 2.4.25 with
# the old ARM system-call ABI. Built with Debian's bare-metal compiler (gcc-arm-none-eabi) and
# newlib, whose default multilib is that very processor; the program brings its own start-up
# and system calls (platform/gp2x/runtime/) and is linked statically. scripts/arch_build.sh
# configures it so:
#   cmake -S . -B build/gp2x -DCMAKE_TOOLCHAIN_FILE=cmake/gp2x-toolchain.cmake -DZENTROVA_ARCH=gp2x
# Programs run here under qemu-arm's ARMv4T core, which traps any later instruction.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
# The compiler cannot link a program before the runtime exists: its checks build libraries.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# ARMv4T in ARM state with soft float: no CLZ, BLX, LDRD/STRD or Thumb; newlib's and libgcc's
# default multilib is built the same way.
set(ZENTROVA_GP2X_CPU_FLAGS "-mcpu=arm920t -marm -mfloat-abi=soft")
foreach(lang C CXX ASM)
  set(CMAKE_${lang}_FLAGS_INIT "${ZENTROVA_GP2X_CPU_FLAGS}")
endforeach()
# Static, without the compiler's start files: _start is the runtime's.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -nostartfiles")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu ti925t)
