// The order in which a desktop program looks for its data, and which folder wins.
#include "base/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct CandidateCase {
    const char* environment;  // ZENTROVA_DATA, or null when unset
    const char* program_folder;
    std::vector<std::string> expected;
};

TEST(DataFolder, CandidatesInOrder) {
    const std::string installed =
        (fs::path("/opt/z/games") / ZENTROVA_DATA_FROM_PROGRAM).lexically_normal().string();
    const CandidateCase cases[] = {
        {nullptr, "/opt/z/games", {"/opt/z/games/data", installed, "data"}},
        {"", "/opt/z/games", {"/opt/z/games/data", installed, "data"}},
        {"/srv/mine", "/opt/z/games", {"/srv/mine", "/opt/z/games/data", installed, "data"}},
        // Without the program's own folder only the user's choice and the working directory.
        {"/srv/mine", "", {"/srv/mine", "data"}},
    };
    for (const CandidateCase& c : cases) {
        EXPECT_EQ(data_folder_candidates(c.environment, c.program_folder), c.expected)
            << "ZENTROVA_DATA=" << (c.environment ? c.environment : "(unset)");
    }
}

TEST(DataFolder, InstalledFolderIsBesideTheProgramsTree) {
    // Programs in <prefix>/games, data in <prefix>/share/games/zentrova/data.
    EXPECT_EQ(fs::path("/usr/games") / ZENTROVA_DATA_FROM_PROGRAM,
              fs::path("/usr/games/../share/games/zentrova/data"));
}

TEST(DataFolder, FirstFolderThatExistsWins) {
    TempFolder temp;
    fs::create_directory(temp / "second");
    fs::create_directory(temp / "third");
    // A file of the name is not a folder, and is passed over.
    { std::ofstream(temp / "file"); }
    const std::string missing = (temp / "missing").string();
    const std::string file = (temp / "file").string();
    const std::string second = (temp / "second").string();
    const std::string third = (temp / "third").string();
    EXPECT_EQ(first_existing_folder({missing, file, second, third}), second);
    EXPECT_EQ(first_existing_folder({missing, file}), std::nullopt);
    EXPECT_EQ(first_existing_folder({}), std::nullopt);
}

}  // namespace
