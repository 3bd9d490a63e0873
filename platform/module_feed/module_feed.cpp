#include "platform/module_feed/module_feed.h"

#include <cstdio>
#include <string>

#include "base/picture_catalogue.h"

bool open_demo_music(ModulePlayer& player, int rate) {
    const std::string path = music_path();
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
