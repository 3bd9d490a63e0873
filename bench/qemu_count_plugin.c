// A qemu-user TCG plugin that counts the guest instructions of marked stretches of a program,
// split by where they run: the program's own code, the C library, and every other library.
//
// The guest marks its stretches with a system call that Linux does not have (number
// kCountSyscall, see bench/count_markers.h): first it names the address ranges of its own code and
// of the C library, then it brackets each measured stretch with "begin" and "end", tagged with a
// layer number and a demo time. The plugin keeps, for each layer, the stretch with the most
// instructions, and for each demo time the sum of its stretches (a frame), and prints both when
// the program exits.
//
// Debian packages no plugin header, so the few declarations of qemu's documented plugin API used
// here are written out below.
#include <inttypes.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// --- qemu's plugin interface (API version 1, as in qemu 7.2) ---------------------------------
typedef uint64_t qemu_plugin_id_t;
typedef struct qemu_info_t qemu_info_t;  // only passed through
struct qemu_plugin_tb;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS = 0 };

typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void* userdata);
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_vcpu_syscall_cb_t)(qemu_plugin_id_t id, unsigned int vcpu_index,
                                              int64_t num, uint64_t a1, uint64_t a2, uint64_t a3,
                                              uint64_t a4, uint64_t a5, uint64_t a6, uint64_t a7,
                                              uint64_t a8);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void* userdata);
void qemu_plugin_register_vcpu_syscall_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_syscall_cb_t cb);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb* tb);
void qemu_plugin_outs(const char* string);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;
// ------------------------------------------------------------------------------------------

#include "bench/count_markers.h"

enum { kOwn, kLibc, kOther, kPlaces };
enum { kMaxLayers = 64, kMaxFrames = 1 << 16 };

typedef struct {
    uint64_t start, end;
} Range;

typedef struct {
    uint64_t count[kPlaces];
} Counts;

typedef struct {
    Counts busiest;
    int64_t busiest_time;
    uint64_t stretches;
} LayerRecord;

typedef struct {
    int64_t time;
    Counts counts;
} FrameRecord;

static Range ranges[kPlaces];  // kOther's range is unused: it is whatever the others are not
static bool counting;
static Counts current;
static LayerRecord layers[kMaxLayers];
static FrameRecord* frames;
static size_t frame_count;

static uint64_t total(const Counts* c) {
    return c->count[kOwn] + c->count[kLibc] + c->count[kOther];
}

// The top page of a 32-bit ARM program holds the kernel's helpers for atomic operations on
// cores without them (ARMv5): glibc's rand() takes and drops its lock through the
// compare-and-swap helper there. Only the C library calls them, so they count as its own. A
// 64-bit program's code lies far above 4 GiB, out of this range.
static const uint64_t kKernelHelpers = 0xffff0000u;
static const uint64_t kKernelHelpersEnd = 0x100000000u;

static int place_of(uint64_t vaddr) {
    if (vaddr >= kKernelHelpers && vaddr < kKernelHelpersEnd) {
        return kLibc;
    }
    for (int p = kOwn; p <= kLibc; ++p) {
        if (vaddr >= ranges[p].start && vaddr < ranges[p].end) {
            return p;
        }
    }
    return kOther;
}

// A translation block's start address and length, packed in the callback's user data: a user
// program's addresses fit in 48 bits, on 32-bit and 64-bit guests alike, and blocks are short.
enum { kAddressBits = 48 };
static const uint64_t kAddressMask = ((uint64_t)1 << kAddressBits) - 1;

static void on_block(unsigned int vcpu_index, void* userdata) {
    (void)vcpu_index;
    if (!counting) {
        return;
    }
    const uint64_t packed = (uint64_t)(uintptr_t)userdata;
    current.count[place_of(packed & kAddressMask)] += packed >> kAddressBits;
}

static void on_translate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
    (void)id;
    const uint64_t packed = qemu_plugin_tb_vaddr(tb) | (uint64_t)qemu_plugin_tb_n_insns(tb)
                                                           << kAddressBits;
    qemu_plugin_register_vcpu_tb_exec_cb(tb, on_block, QEMU_PLUGIN_CB_NO_REGS,
                                         (void*)(uintptr_t)packed);
}

static void end_stretch(int64_t layer, int64_t time) {
    counting = false;
    if (layer >= 0 && layer < kMaxLayers) {
        LayerRecord* record = &layers[layer];
        if (record->stretches++ == 0 || total(&current) > total(&record->busiest)) {
            record->busiest = current;
            record->busiest_time = time;
        }
    }
    if (frame_count == 0 || frames[frame_count - 1].time != time) {
        if (frame_count == kMaxFrames) {
            return;
        }
        frames[frame_count++] = (FrameRecord){.time = time};
    }
    for (int p = 0; p < kPlaces; ++p) {
        frames[frame_count - 1].counts.count[p] += current.count[p];
    }
}

static void on_syscall(qemu_plugin_id_t id, unsigned int vcpu_index, int64_t num, uint64_t a1,
                       uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6, uint64_t a7,
                       uint64_t a8) {
    (void)id, (void)vcpu_index, (void)a5, (void)a6, (void)a7, (void)a8;
    if (num != kCountSyscall) {
        return;
    }
    switch (a1) {
        case kCountOwnCode:
            ranges[kOwn] = (Range){a2, a3};
            break;
        case kCountLibc:
            ranges[kLibc] = (Range){a2, a3};
            break;
        case kCountBegin:
            current = (Counts){{0}};
            counting = true;
            break;
        case kCountEnd:
            end_stretch((int64_t)(int32_t)a2, (int64_t)(int32_t)a3);
            break;
    }
    (void)a4;
}

static void print_counts(const char* what, int64_t id, int64_t time, const Counts* c) {
    char line[160];
    snprintf(line, sizeof line, "%s %" PRId64 " %" PRId64 " %" PRIu64 " %" PRIu64 " %" PRIu64 "\n",
             what, id, time, c->count[kOwn], c->count[kLibc], c->count[kOther]);
    qemu_plugin_outs(line);
}

// Lines for the script: "layer L TIME OWN LIBC OTHER" for each layer's busiest stretch, then
// "frame N TIME OWN LIBC OTHER" for every frame in order.
static void on_program_exit(qemu_plugin_id_t id, void* userdata) {
    (void)id, (void)userdata;
    for (int layer = 0; layer < kMaxLayers; ++layer) {
        if (layers[layer].stretches > 0) {
            print_counts("layer", layer, layers[layer].busiest_time, &layers[layer].busiest);
        }
    }
    for (size_t i = 0; i < frame_count; ++i) {
        print_counts("frame", (int64_t)i, frames[i].time, &frames[i].counts);
    }
    free(frames);
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id,
                                                               const qemu_info_t* info, int argc,
                                                               char** argv) {
    (void)info, (void)argc, (void)argv;
    frames = calloc(kMaxFrames, sizeof *frames);
    if (frames == NULL) {
        return -1;
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, on_translate);
    qemu_plugin_register_vcpu_syscall_cb(id, on_syscall);
    qemu_plugin_register_atexit_cb(id, on_program_exit, NULL);
    return 0;
}
