#!/usr/bin/env bash
# The architectures of the PortMaster port and what follows from each, for the scripts, the
# toolchain and the tests:
#   scripts/portmaster_arch.sh          the Debian names, one a line (arm64, armhf)
#   scripts/portmaster_arch.sh ARCH     its facts as shell assignments, for eval and CMake:
#     pm_device_arch   what PortMaster's DEVICE_ARCH says on such a handheld (uname -m's aarch64;
#                      armhf on the 32-bit firmware): the suffix of the program and libs folder
#     pm_gnu_type      the GNU triplet clang builds for
#     pm_qemu          the qemu-user program that runs it here
#     pm_cpu_flags     the processor Debian's architecture assumes, for clang
set -euo pipefail
case ${1:-} in
"") printf '%s\n' arm64 armhf ;;
arm64)
    echo "pm_device_arch=aarch64"
    echo "pm_gnu_type=aarch64-linux-gnu"
    echo "pm_qemu=qemu-aarch64"
    echo "pm_cpu_flags="
    ;;
armhf)
    # Debian's armhf: ARMv7-A, Thumb-2, VFPv3-D16, hard-float calls.
    echo "pm_device_arch=armhf"
    echo "pm_gnu_type=arm-linux-gnueabihf"
    echo "pm_qemu=qemu-arm"
    echo "pm_cpu_flags='-march=armv7-a -mthumb -mfpu=vfpv3-d16 -mfloat-abi=hard'"
    ;;
*)
    echo "portmaster_arch: $1 is not a PortMaster architecture (arm64, armhf)" >&2
    exit 1
    ;;
esac
