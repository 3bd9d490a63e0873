#!/usr/bin/env bash
# Installs what the build needs, builds everything with AddressSanitizer and UBSan, and runs the
# tests through ctest. The other trees are built only when a selected test needs them: each
# cross-built architecture (arm64, armhf, armel, gp2x: scripts/architectures.txt), with its
# release archive where it is Debian's and released, for the tests labelled with its name (they
# run its programs under qemu-user and compare them with the native ones), the PortMaster zip and
# its architectures' trees for those labelled portmaster, the web page for those labelled web
# (headless Chromium), a plain demo for the valgrind run, the fuzz targets (clang's
# libFuzzer) for those labelled fuzz. The Debian packages the selected tests need are installed
# before ctest starts, so that no test runs the package manager beside another.
# Arguments go to ctest, e.g. -L unit.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc)
cmake --preset sanitized >/dev/null
cmake --build --preset sanitized -j"$jobs"
# The tests ctest would run with these arguments, as JSON, to see what they need.
selected=$(ctest --preset sanitized --show-only=json-v1 "$@")
# The package lists they require (fixtures packages_NAME: tests/CMakeLists.txt), installed now,
# one after another, rather than by tests running side by side.
for fixture in $(grep -o '"packages_[a-z0-9]*"' <<<"$selected" | tr -d '"' | sort -u); do
    ./scripts/setup.sh "scripts/${fixture/_/-}.txt"
done
for arch in $(scripts/arch_info.sh --cross); do
    if grep -q "\"$arch\"" <<<"$selected"; then
        ./scripts/arch_build.sh "$arch"
        # The tests of a released Debian architecture also run its release archive.
        eval "$(scripts/arch_info.sh "$arch")"
        if ((!arch_bare && arch_released)); then
            ./scripts/bundle.sh "$arch" "build/$arch/dist"
        fi
    fi
done
if grep -q '"portmaster"' <<<"$selected"; then
    # The PortMaster zip (its screenshot drawn by this tree's capture tool) and, for each of its
    # architectures, the shim its tests preload into the demo.
    ZENTROVA_CAPTURE="$PWD/build/sanitized/zentrova-capture" ./scripts/bundle_portmaster.sh build/portmaster/dist
    for arch in $(scripts/portmaster_arch.sh); do
        ./scripts/portmaster_build.sh "$arch" zentrova_portmaster_test_shim
    done
fi
if grep -q '"web"' <<<"$selected"; then
    ./scripts/web_build.sh
fi
if grep -q '"fuzz"' <<<"$selected"; then
    ./scripts/fuzz_build.sh
fi
if grep -q '"reliability_demo_valgrind"' <<<"$selected"; then
    cmake --preset plain >/dev/null
    cmake --build --preset plain -j"$jobs" --target zentrova
fi
exec ctest --preset sanitized -j"$jobs" "$@"
