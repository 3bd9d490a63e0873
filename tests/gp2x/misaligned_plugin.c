// A qemu-user TCG plugin that counts the guest's loads and stores of halfwords and words at
// addresses that are not a multiple of their size. The console's ARM920T does not trap them: a
// misaligned word load returns the word rotated, a misaligned store writes the aligned word; qemu
// does what a later core would, so a run that looks right here can still be wrong there. At the
// end it prints the count and the first few instructions' addresses.
//
// Debian packages no plugin header, so the few declarations of qemu's documented plugin API used
// here are written out below (API version 1, as in qemu 7.2).
#include <inttypes.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

typedef uint64_t qemu_plugin_id_t;
typedef struct qemu_info_t qemu_info_t;
typedef uint32_t qemu_plugin_meminfo_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS = 0 };
enum qemu_plugin_mem_rw { QEMU_PLUGIN_MEM_R = 1, QEMU_PLUGIN_MEM_W = 2, QEMU_PLUGIN_MEM_RW = 3 };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_vcpu_mem_cb_t)(unsigned int vcpu_index, qemu_plugin_meminfo_t info,
                                          uint64_t vaddr, void* userdata);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_mem_cb(struct qemu_plugin_insn* insn, qemu_plugin_vcpu_mem_cb_t cb,
                                      enum qemu_plugin_cb_flags flags, enum qemu_plugin_mem_rw rw,
                                      void* userdata);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t idx);
uint64_t qemu_plugin_insn_vaddr(const struct qemu_plugin_insn* insn);
unsigned int qemu_plugin_mem_size_shift(qemu_plugin_meminfo_t info);
void qemu_plugin_outs(const char* string);

__attribute__((visibility("default"))) int qemu_plugin_version = 1;

enum { kShown = 8 };
static uint64_t misaligned;
static uint64_t accesses;
static uint64_t shown[kShown];

static void on_access(unsigned int vcpu_index, qemu_plugin_meminfo_t info, uint64_t vaddr,
                      void* userdata) {
    (void)vcpu_index;
    ++accesses;
    const uint64_t size = (uint64_t)1 << qemu_plugin_mem_size_shift(info);
    // Doublewords are two word accesses on this core (ldm, stm): each word must be aligned.
    const uint64_t alignment = size > 4 ? 4 : size;
    if (vaddr % alignment != 0) {
        if (misaligned < kShown) {
            shown[misaligned] = (uint64_t)(uintptr_t)userdata;
        }
        ++misaligned;
    }
}

static void on_translate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
    (void)id;
    for (size_t i = 0; i < qemu_plugin_tb_n_insns(tb); ++i) {
        struct qemu_plugin_insn* insn = qemu_plugin_tb_get_insn(tb, i);
        qemu_plugin_register_vcpu_mem_cb(insn, on_access, QEMU_PLUGIN_CB_NO_REGS,
                                         QEMU_PLUGIN_MEM_RW,
                                         (void*)(uintptr_t)qemu_plugin_insn_vaddr(insn));
    }
}

static void on_exit(qemu_plugin_id_t id, void* userdata) {
    (void)id, (void)userdata;
    char line[160];
    snprintf(line, sizeof line, "%" PRIu64 " memory accesses, %" PRIu64 " misaligned\n", accesses,
             misaligned);
    qemu_plugin_outs(line);
    for (uint64_t i = 0; i < misaligned && i < kShown; ++i) {
        snprintf(line, sizeof line, "misaligned access by the instruction at 0x%" PRIx64 "\n",
                 shown[i]);
        qemu_plugin_outs(line);
    }
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id,
                                                               const qemu_info_t* info, int argc,
                                                               char** argv) {
    (void)info, (void)argc, (void)argv;
    qemu_plugin_register_vcpu_tb_trans_cb(id, on_translate);
    qemu_plugin_register_atexit_cb(id, on_exit, NULL);
    return 0;
}
