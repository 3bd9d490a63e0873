#pragma once

#include <string>

// Opens one of the demo's data files for reading, only if it is a regular file: a FIFO would
// block the loaders for ever, and a device or a folder is not data. Returns the descriptor, or -1
// with the reason in the system's words ("No such file or directory", "Is a directory", ...).
int open_data_file(const char* path, std::string& reason);
