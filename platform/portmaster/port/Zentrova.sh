#!/bin/bash
# PortMaster's launcher for Zentrova: PortMaster's control file gives the firmware's ways (sudo,
# the roms folder, gptokeyb, the controller mapping), gptokeyb turns the buttons into the keys
# the demo takes, and pm_finish brings the firmware's menu back.

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi

source "$controlfolder/control.txt"
[ -f "$controlfolder/mod_${CFW_NAME}.txt" ] && source "$controlfolder/mod_${CFW_NAME}.txt"
get_controls

GAMEDIR="/$directory/ports/zentrova"
cd "$GAMEDIR" || exit 1
> "$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1

# The demo needs nothing beyond the firmware's C library and SDL 2: no libraries of its own.
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"

$GPTOKEYB "zentrova.${DEVICE_ARCH}" -c "./zentrova.gptk" &
pm_platform_helper "$GAMEDIR/zentrova.${DEVICE_ARCH}"
./zentrova.${DEVICE_ARCH}

pm_finish
