#pragma once

#include <optional>
#include <string>

// Where an output named by the user really goes. A symlink is followed to its target, which is
// what gets written; a device or FIFO is written directly; anything else that exists must be a
// regular file, which is replaced once the new one is whole.
struct OutputTarget {
    enum class Kind {
        File,    // a regular file, or a name not yet taken: replaced whole at the end
        Direct,  // a device or FIFO: written in place, under no other name
    };
    std::string shown_name;  // as the user gave it, for messages
    std::string path;        // the name after following symlinks
    std::string folder;      // the folder that holds path ("." for a bare name)
    Kind kind = Kind::File;
};

// Follows the name's symlinks and classifies what it names; fails with a one-line reason naming
// it when it is a directory, a symlink loop, or sits in a folder that cannot take a new file.
std::optional<OutputTarget> find_output_target(const std::string& name, std::string& error);

// Whether two names, after following symlinks, are the same file or folder: the same device and
// inode where it exists, otherwise the same absolute path.
bool same_output(const std::string& a, const std::string& b);
