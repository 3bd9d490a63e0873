// AddressSanitizer's settings for every fuzz target, whoever runs it. Freed memory is held back
// to catch its reuse, 256 MB of it by default: a target that frees much (paths split into many
// pieces) then grows past the 256 MB an input may take, and libFuzzer calls that running out of
// memory. 16 MB still holds what one input frees.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}
