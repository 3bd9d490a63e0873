/*
 * Looks up the module's path, turns away a file over the caller's size limit and opens the rest in
 * the caller's player; each way of failing becomes one line on stderr and false.
 */
#include "platform/module_feed/module_feed.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "base/picture_catalogue.h"

bool open_demo_music(ModulePlayer& player, int rate, std::uint64_t max_bytes) {
    const std::string path = music_path();
    // Told before a byte of it is read: the check and the player would take several times it.
    struct stat info {};
    // A path that stat cannot read, or that is no regular file, skips the size check, so it is the
    // player that reports what is wrong with it. A file of exactly max_bytes passes.
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) > max_bytes) {
        std::fprintf(stderr,
                     "zentrova: cannot load %s, running silent: %llu bytes, more than the %llu "
                     "this machine can hold\n",
                     path.c_str(), static_cast<unsigned long long>(info.st_size),
                     static_cast<unsigned long long>(max_bytes));
        return false;
    }
    std::string reason;
    switch (player.open(path, rate, reason)) {
        case ModulePlayer::Opened::Playing:
            return true;
        case ModulePlayer::Opened::PlayerFailed:
            std::fprintf(stderr, "zentrova: cannot open audio, running silent: %s\n",
                         reason.c_str());
            return false;
        case ModulePlayer::Opened::ModuleFailed:
            std::fprintf(stderr, "zentrova: cannot load %s, running silent: %s\n", path.c_str(),
                         reason.c_str());
            return false;
    }
    return false;
}
