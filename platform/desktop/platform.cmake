# A desktop builds on the system's libraries, and builds the tools and the tests beside the demo.
include(${PROJECT_SOURCE_DIR}/cmake/ZentrovaSystemLibraries.cmake)
# The desktop's sound server (PulseAudio, or PipeWire's PulseAudio service), which SDL 2 itself
# already links.
zentrova_system_library(zentrova_pulse libpulse)
