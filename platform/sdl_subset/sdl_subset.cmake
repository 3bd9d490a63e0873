# The SDL 1.2 subset, under the name zentrova_sdl that the system's SDL has elsewhere, for the
# platforms without an SDL of their own (the web page, the GP2X console). Each of them adds its
# clock and its joystick in its platform library.
add_library(zentrova_sdl STATIC ${CMAKE_CURRENT_LIST_DIR}/sdl_subset.cpp)
target_include_directories(zentrova_sdl PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})
