#pragma once

// The web page plays the module through its own player; only the type the shell names is here.
struct Mix_Music;
