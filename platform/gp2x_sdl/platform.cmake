# The console's SDL port, on a Debian architecture: the system's libraries, and the tools and
# tests beside the demo.
include(${PROJECT_SOURCE_DIR}/cmake/ZentrovaSystemLibraries.cmake)
