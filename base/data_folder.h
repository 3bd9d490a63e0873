#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The folder the demo's pictures and module are read from. It is "data" in the working
// directory, as the handheld's launcher and the web page have it, unless start-up chose another.
const std::string& data_folder();
void use_data_folder(std::string folder);

// The folders a desktop program looks in for its data, best first: the folder named by
// ZENTROVA_DATA (`from_environment`, when set and not empty); data/ beside the program;
// the installed data folder, found relative to the program's folder so that an installed tree
// can be moved as a whole; and last data/ in the working directory.
std::vector<std::string> data_folder_candidates(const char* from_environment,
                                                const std::filesystem::path& program_folder);

// The first candidate that is a folder; nothing when none is.
std::optional<std::string> first_existing_folder(const std::vector<std::string>& candidates);

// Looks for the data as a desktop program does and uses the folder found. When there is none,
// prints one line naming every folder tried, under `program`'s name, and returns false.
bool find_data_folder(const char* program);
