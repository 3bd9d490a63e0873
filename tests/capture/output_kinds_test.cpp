// Every kind of thing an output's name can point at: a regular file is replaced whole, a symlink
// is followed to its target, a device or FIFO is written in place, a directory is refused before
// any work, and two names for one file are refused as arguments. Nothing else appears.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string_view>

#include "tests/capture/recording_folder.h"

namespace fs = std::filesystem;

namespace {

// The music WAV at the default rate: a 44-byte header and 69.6 s of 16-bit stereo.
constexpr std::uintmax_t kWavBytes = 44 + 3069360 * 4;
const std::vector<std::string> kVideoArgs = {"--fps", "10", "--to", "600", "--scale", "1"};

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool is_wav(const std::string& bytes) {
    return bytes.size() == kWavBytes && bytes.starts_with("RIFF") &&
           bytes.compare(8, 4, "WAVE") == 0;
}

bool is_matroska(const std::string& bytes) {
    return bytes.size() > 1000 && bytes.starts_with("\x1A\x45\xDF\xA3");
}

// Reads a FIFO to its end on another thread, as a program at its other end would.
std::future<std::string> read_fifo(const fs::path& path) {
    return std::async(std::launch::async, [path] { return bytes_of(path); });
}

struct KindCase {
    const char* name;
    std::function<void(const RecordingFolder&)> prepare;
    std::vector<std::string> args;
    int status;
    const char* said;  // in the one line printed on failure (or in the summary)
    // Checks the outputs and names every file that may be in the folder afterwards (so a refused
    // run made no frames folder: it stopped before any work).
    std::function<std::vector<std::string>(const RecordingFolder&)> check;
};

std::vector<std::string> with_video_args(std::vector<std::string> args) {
    args.insert(args.end(), kVideoArgs.begin(), kVideoArgs.end());
    return args;
}

const KindCase kCases[] = {
    {"regular file replaced",
     [](const RecordingFolder& f) { std::ofstream(f / "music.wav") << "an old recording"; },
     {"--wav", "music.wav"},
     0,
     "",
     [](const RecordingFolder& f) {
         EXPECT_TRUE(is_wav(bytes_of(f / "music.wav")));
         return std::vector<std::string>{"music.wav"};
     }},
    {"symlink followed to its target",
     [](const RecordingFolder& f) {
         fs::create_directory(f / "store");
         std::ofstream(f / "store" / "kept.wav") << "an old recording";
         fs::create_symlink("store/kept.wav", f / "music.wav");
     },
     {"--wav", "music.wav"},
     0,
     "",
     [](const RecordingFolder& f) {
         EXPECT_TRUE(fs::is_symlink(f / "music.wav"));
         EXPECT_EQ(fs::read_symlink(f / "music.wav"), "store/kept.wav");
         EXPECT_TRUE(is_wav(bytes_of(f / "store" / "kept.wav")));
         EXPECT_EQ(std::distance(fs::directory_iterator(f / "store"), {}), 1);
         return std::vector<std::string>{"music.wav", "store"};
     }},
    {"dangling symlink makes its target",
     [](const RecordingFolder& f) { fs::create_symlink("made.wav", f / "music.wav"); },
     {"--wav", "music.wav"},
     0,
     "",
     [](const RecordingFolder& f) {
         EXPECT_TRUE(fs::is_symlink(f / "music.wav"));
         EXPECT_TRUE(is_wav(bytes_of(f / "made.wav")));
         return std::vector<std::string>{"made.wav", "music.wav"};
     }},
    {"character device written in place",
     [](const RecordingFolder& f) {
         // The null device under the output's name; as a plain user, a link to /dev/null.
         if (mknod((f / "music.wav").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
             fs::create_symlink("/dev/null", f / "music.wav");
         }
     },
     {"--wav", "music.wav"},
     0,
     "wrote music.wav; took",  // named alone: a device has no size to show
     [](const RecordingFolder& f) {
         EXPECT_TRUE(fs::is_character_file(f / "music.wav"));
         return std::vector<std::string>{"music.wav"};
     }},
    {"symlink to a full device: the reason, naming the output",
     [](const RecordingFolder& f) { fs::create_symlink("/dev/full", f / "music.wav"); },
     {"--wav", "music.wav"},
     1,
     "cannot write music.wav: No space left on device",
     [](const RecordingFolder& f) {
         EXPECT_EQ(fs::read_symlink(f / "music.wav"), "/dev/full");
         return std::vector<std::string>{"music.wav"};
     }},
    {"video through a symlink",
     [](const RecordingFolder& f) { fs::create_symlink("real.mkv", f / "clip.mkv"); },
     with_video_args({"--video", "clip.mkv"}), 0, "",
     [](const RecordingFolder& f) {
         EXPECT_TRUE(fs::is_symlink(f / "clip.mkv"));
         EXPECT_TRUE(is_matroska(bytes_of(f / "real.mkv")));
         return std::vector<std::string>{"clip.mkv", "real.mkv"};
     }},
    {"directory refused before any work",
     [](const RecordingFolder& f) { fs::create_directory(f / "music.wav"); },
     {"--wav", "music.wav", "--frames", "frames"},
     1,
     "cannot write music.wav: Is a directory",
     [](const RecordingFolder& f) {
         EXPECT_TRUE(fs::is_empty(f / "music.wav"));
         return std::vector<std::string>{"music.wav"};
     }},
    {"video directory refused before any work",
     [](const RecordingFolder& f) { fs::create_directory(f / "clip.mp4"); },
     with_video_args({"--video", "clip.mp4", "--frames", "frames"}), 1,
     "cannot write clip.mp4: Is a directory",
     [](const RecordingFolder&) { return std::vector<std::string>{"clip.mp4"}; }},
    {"frames folder that is a file",
     [](const RecordingFolder& f) { std::ofstream(f / "frames") << "not a folder"; },
     {"--frames", "frames", "--wav", "music.wav"},
     1,
     "cannot write frames in frames",
     [](const RecordingFolder&) { return std::vector<std::string>{"frames"}; }},
    {"same file by two spellings", [](const RecordingFolder&) {},
     with_video_args({"--video", "a.mkv", "--wav", "./a.mkv"}), 2,
     "--wav and --video name the same file",
     [](const RecordingFolder&) { return std::vector<std::string>{}; }},
    {"frames folder and WAV the same",
     [](const RecordingFolder&) {},
     {"--frames", "out", "--wav", "out"},
     2,
     "--frames and --wav name the same file",
     [](const RecordingFolder&) { return std::vector<std::string>{}; }},
    {"same file through a symlink",
     [](const RecordingFolder& f) { fs::create_symlink("music.wav", f / "clip.mkv"); },
     with_video_args({"--video", "clip.mkv", "--wav", "music.wav"}), 2,
     "--wav and --video name the same file",
     [](const RecordingFolder&) { return std::vector<std::string>{"clip.mkv"}; }},
    {"same file through a hard link",
     [](const RecordingFolder& f) {
         std::ofstream(f / "music.wav") << "old";
         fs::create_hard_link(f / "music.wav", f / "clip.mkv");
     },
     with_video_args({"--video", "clip.mkv", "--wav", "music.wav"}), 2,
     "--wav and --video name the same file",
     [](const RecordingFolder& f) {
         EXPECT_EQ(bytes_of(f / "music.wav"), "old");
         return std::vector<std::string>{"clip.mkv", "music.wav"};
     }},
};

TEST(OutputKinds, EachKindWrittenAsItShouldBeAndNothingElseMade) {
    for (const KindCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const RecordingFolder folder;
        c.prepare(folder);
        const RunResult run = folder.capture(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status != 0 || !std::string_view(c.said).empty()) {
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        }
        EXPECT_EQ(folder.files(), c.check(folder));
    }
}

// A FIFO gets the whole output through it, and stays a FIFO.
TEST(OutputKinds, FifoIsWrittenThrough) {
    for (const auto& [option, name] : {std::pair{"--wav", "music.wav"}, {"--video", "clip.mkv"}}) {
        SCOPED_TRACE(name);
        const RecordingFolder folder;
        ASSERT_EQ(mkfifo((folder / name).c_str(), 0644), 0);
        auto received = read_fifo(folder / name);
        const RunResult run = folder.capture(with_video_args({option, name}));
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string bytes = received.get();
        EXPECT_TRUE(std::string(option) == "--wav" ? is_wav(bytes) : is_matroska(bytes))
            << bytes.size() << " bytes";
        EXPECT_TRUE(fs::is_fifo(folder / name));
        EXPECT_EQ(folder.files(), std::vector<std::string>{name});
    }
}

}  // namespace
