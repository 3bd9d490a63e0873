// zentrova-count-run [FPS]: plays the whole demo at FPS frames a second (default 30), layer by
// layer, leaving marks around every layer call for the instruction counting plugin
// (bench/qemu_count_plugin.c, run by bench/count_arm_instructions.sh). Run from the project root.
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_stage.h"
#include "bench/count_markers.h"
#include "shell/layer_table.h"
#include "tools/capture/frame_schedule.h"

namespace {

// The mark itself is as short as it can be, so that it adds only a few instructions to what is
// counted: on ARM a bare system call instruction, elsewhere the C library's wrapper.
void mark(long what, long a = 0, long b = 0) {
#if defined(__arm__)
    register long r0 asm("r0") = what;
    register long r1 asm("r1") = a;
    register long r2 asm("r2") = b;
    register long r7 asm("r7") = kCountSyscall;
    asm volatile("svc #0" : "+r"(r0) : "r"(r1), "r"(r2), "r"(r7) : "memory");
#elif defined(__aarch64__)
    register long x0 asm("x0") = what;
    register long x1 asm("x1") = a;
    register long x2 asm("x2") = b;
    register long x8 asm("x8") = kCountSyscall;
    asm volatile("svc #0" : "+r"(x0) : "r"(x1), "r"(x2), "r"(x8) : "memory");
#else
    syscall(kCountSyscall, what, a, b);
#endif
}

// Names the executable segments of the program itself and of the C library.
int name_code_ranges(dl_phdr_info* info, std::size_t, void*) {
    const bool own = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    const bool libc = !own && std::strstr(info->dlpi_name, "/libc.so") != nullptr;
    if (!own && !libc) {
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
            const auto start = static_cast<long>(info->dlpi_addr + segment.p_vaddr);
            mark(own ? kCountOwnCode : kCountLibc, start,
                 start + static_cast<long>(segment.p_memsz));
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int fps = argc > 1 ? std::atoi(argv[1]) : 30;
    if (argc > 2 || fps < 1 || fps > 1000) {
        std::fprintf(stderr, "usage: zentrova-count-run [FPS]\n");
        return 2;
    }
    dl_iterate_phdr(name_code_ranges, nullptr);
    BenchStage stage;
    const DrawContext ctx = stage.context();
    // An empty stretch, layer 0: what the marks alone cost.
    mark(kCountBegin);
    mark(kCountEnd, 0, -1);
    const int layer_count = static_cast<int>(kLayerTable.size());
    // The names, by the numbers the marks carry, for the script that reads the counts.
    for (int layer = 0; layer < layer_count; ++layer) {
        const std::string_view name = kLayerTable[layer].name;
        std::printf("layer %d %.*s\n", layer + 1, static_cast<int>(name.size()), name.data());
    }
    for (const std::int32_t time : schedule_at_fps(fps)) {
        // Each layer as the table calls it: its window test, and the layer inside its window.
        for (int layer = 0; layer < layer_count; ++layer) {
            const LayerRow& row = kLayerTable[layer];
            mark(kCountBegin);
            if (row.window.contains(time)) {
                row.draw(time, ctx);
            }
            mark(kCountEnd, layer + 1, time);
        }
    }
    return 0;
}
