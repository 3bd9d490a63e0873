// What a user sees when something is wrong, and on a terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "tests/capture/recording_folder.h"

namespace {

// A stand-in for ffmpeg in its own folder, to be put on PATH.
std::string fake_ffmpeg(const RecordingFolder& folder, const std::string& script) {
    const auto bin = folder / "bin";
    std::filesystem::create_directory(bin);
    std::ofstream(bin / "ffmpeg") << "#!/bin/sh\n" << script;
    chmod((bin / "ffmpeg").c_str(), 0755);
    return bin.string();
}

TEST(CaptureFailures, BadArgumentsGetOneLineAndUsageWithStatusTwo) {
    const RecordingFolder folder;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--rate", "100"},
             {"--rate", "44.1k"},
             {"--scale", "0"},
             {"--scale", "9"},
             {"--from", "5000", "--to", "4000"},
             {"--from", "soon"},
             {"--to"},
             {"--from", "80000"},  // no frame of the schedule is that late
             {"--times", "1000,2000", "--video", "x.mp4"},
             {"--wav", ""},
             {"--video", "same", "--frames", "same"},
             {"--video", "clip.avi"},  // only MP4 and Matroska are written
             {"--wav", "a.wav", "--wav", "b.wav"},
             {"--fps", "10", "--fps", "20"},
             {"--table", "--wav", "music.wav"},
             // AAC has no such rates; ffmpeg would move them to 8000 and 48000 Hz
             {"--video", "x.mp4", "--rate", "8001"},
             {"--video", "x.mp4", "--rate", "47999"},
             // --help and --version do not hide anything else on the line
             {"--version", "--bogus"},
             {"--bogus", "--help"},
             {"--help", "--fps", "0"}}) {
        const RunResult run = folder.capture(args);
        SCOPED_TRACE(args.front() + " " + (args.size() > 1 ? args[1] : "") + " " +
                     (args.size() > 2 ? args[2] : ""));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("zentrova-capture: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("\nusage: zentrova-capture"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(folder.files().empty());
}

// --help and --version go with anything the capture takes, in any order.
TEST(CaptureFailures, HelpAndVersionWithOtherOptions) {
    const RecordingFolder folder;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"--help", "--table"},
                                               {"--frames", "x", "--help"},
                                               {"--version", "--help"}}) {
        const RunResult run = folder.capture(args);
        SCOPED_TRACE(args.front() + " " + args.back());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind("usage: zentrova-capture", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
    const RunResult version = folder.capture({"--table", "--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "zentrova-capture " ZENTROVA_VERSION "\n");
    EXPECT_TRUE(folder.files().empty());
}

// Where the help or the version cannot be written (a full device, no standard output at all),
// the capture says so in one line and fails.
TEST(CaptureFailures, HelpAndVersionThatCannotBeWritten) {
    const RecordingFolder folder;
    RunSetup full;
    full.stdout_file = "/dev/full";
    RunSetup closed;
    closed.stdout_closed = true;
    for (const std::string answer : {"help", "version"}) {
        const RunResult on_full = folder.capture({"--" + answer}, full);
        EXPECT_EQ(on_full.status, 1);
        EXPECT_EQ(on_full.err,
                  "zentrova-capture: cannot write the " + answer + ": No space left on device\n");
        const RunResult on_closed = folder.capture({"--" + answer}, closed);
        EXPECT_EQ(on_closed.status, 1);
        EXPECT_EQ(on_closed.err.rfind("zentrova-capture: cannot write the " + answer + ": ", 0), 0u)
            << on_closed.err;
        EXPECT_EQ(std::count(on_closed.err.begin(), on_closed.err.end(), '\n'), 1) << on_closed.err;
    }
}

struct FailureCase {
    std::string name;
    std::vector<std::string> args;
    std::string ffmpeg_script;  // empty: no ffmpeg on PATH at all
    std::string said;           // what the message must contain
};

// Each ends with status 1, a message the user can act on, and no file left behind.
TEST(CaptureFailures, ActionableErrorsLeaveNoPartialOutput) {
    const std::vector<FailureCase> cases = {
        {"ffmpeg missing",
         {"--video", "clip.mp4", "--to", "500"},
         "",
         "install the Debian package \"ffmpeg\""},
        {"video folder missing",
         {"--video", "missing/clip.mp4", "--to", "500"},
         "exec /usr/bin/ffmpeg \"$@\"\n",
         "cannot write missing/clip.mp4"},
        {"wav folder missing",
         {"--wav", "missing/music.wav"},
         "exec /usr/bin/ffmpeg \"$@\"\n",
         "cannot write missing/music.wav"},
        {"encode fails",
         {"--video", "clip.mp4", "--wav", "music.wav", "--to", "500"},
         // Writes part of the output, complains and fails.
         "for last; do :; done\necho partial > \"$last\"\necho 'first complaint' >&2\n"
         "echo 'Unknown encoder libx264' >&2\ncat > /dev/null\nexit 1\n",
         "Unknown encoder libx264"},
        {"disk full",
         {"--video", "clip.mp4", "--to", "500"},
         // Says what a full disk makes ffmpeg say, about the output it was handed.
         "for last; do :; done\ncat > /dev/null\n"
         "echo \"Error writing trailer of $last: No space left on device\" >&2\nexit 1\n",
         "Error writing trailer of clip.mp4: No space left on device"},
        {"ffmpeg ends well having written nothing",
         {"--video", "clip.mp4", "--to", "500"},
         // Its output taken away where it has a name, left empty where it has none.
         "for last; do :; done\n/bin/rm -f \"$last\" 2>/dev/null\n/bin/cat > /dev/null\nexit 0\n",
         "ffmpeg wrote nothing to clip.mp4"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordingFolder folder;
        RunSetup setup;
        const std::string bin = c.ffmpeg_script.empty() ? (folder / "empty").string()
                                                        : fake_ffmpeg(folder, c.ffmpeg_script);
        setup.environment = {{"PATH", bin}, {"TMPDIR", folder.path().string()}};
        const RunResult run = folder.capture(c.args, setup);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("usage:"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("/proc/self/fd"), std::string::npos) << run.err;
        std::vector<std::string> left = folder.files();
        std::erase(left, "bin");
        EXPECT_TRUE(left.empty()) << "left behind: " << left.front();
    }
}

// The sound under the video needs no temporary folder: a missing one, or a file in its place,
// changes nothing.
TEST(CaptureFailures, VideoNeedsNoTemporaryFolder) {
    for (const char* tmpdir : {"/nonexistent", "not-a-folder"}) {
        SCOPED_TRACE(tmpdir);
        const RecordingFolder folder;
        std::ofstream(folder / "not-a-folder") << "a file";
        RunSetup setup;
        setup.environment = {{"TMPDIR", tmpdir}};
        const RunResult run = folder.capture(
            {"--video", "clip.mp4", "--fps", "10", "--to", "600", "--scale", "1"}, setup);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(folder.files(), (std::vector<std::string>{"clip.mp4", "not-a-folder"}));
    }
}

// A failed write says why in the system's words and names the user's file, once; a failed
// write of the table is a failure too. A file size limit is met with SIGXFSZ at its default, as
// a shell leaves it.
TEST(CaptureFailures, FailedWritesGiveTheReason) {
    const RecordingFolder folder;
    RunSetup limited;
    limited.file_size_limit = 64;  // smaller than any frame, the WAV's header or the table
    const RunResult frames = folder.capture({"--frames", "frames", "--times", "400"}, limited);
    EXPECT_EQ(frames.signal, 0);
    EXPECT_EQ(frames.status, 1);
    EXPECT_EQ(last_line(frames.err),
              "zentrova-capture: cannot write frames/t000400.png: File too large");
    EXPECT_EQ(frames.err.find("libpng"), std::string::npos) << frames.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "frames")) << "the folder made for the frames";
    // A folder that was there before stays, and so do its files.
    std::filesystem::create_directories(folder / "old" / "keep");
    const RunResult old = folder.capture({"--frames", "old/new/deeper", "--times", "400"}, limited);
    EXPECT_EQ(old.status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "old" / "new"));
    EXPECT_TRUE(std::filesystem::exists(folder / "old" / "keep"));

    const RunResult wav = folder.capture({"--wav", "music.wav"}, limited);
    EXPECT_EQ(wav.signal, 0);
    EXPECT_EQ(wav.status, 1);
    EXPECT_EQ(last_line(wav.err), "zentrova-capture: cannot write music.wav: File too large");
    std::ofstream(folder / "table.txt").flush();
    limited.stdout_file = (folder / "table.txt").string();
    const RunResult table_limited = folder.capture({"--table"}, limited);
    EXPECT_EQ(table_limited.signal, 0);
    EXPECT_EQ(table_limited.status, 1);
    EXPECT_EQ(last_line(table_limited.err),
              "zentrova-capture: cannot write the table: File too large");

    RunSetup full;
    full.stdout_file = "/dev/full";
    const RunResult table_full = folder.capture({"--table"}, full);
    EXPECT_EQ(table_full.status, 1);
    EXPECT_EQ(last_line(table_full.err),
              "zentrova-capture: cannot write the table: No space left on device");

    RunSetup closed;
    closed.stdout_closed = true;
    const RunResult table_closed = folder.capture({"--table"}, closed);
    EXPECT_EQ(table_closed.status, 1);
    EXPECT_NE(table_closed.err.find("cannot write the table: "), std::string::npos)
        << table_closed.err;
}

// A capture that fails after writing some frames takes them back: a folder it made goes with
// them, a folder that was there keeps what it held. Under the limit the black frames before the
// static fit and the static's do not.
TEST(CaptureFailures, FailedCaptureTakesBackItsFrames) {
    const RecordingFolder folder;
    RunSetup limited;
    limited.file_size_limit = 8192;
    const std::vector<std::string> times = {"--times", "400,1000,2000,3000,5000"};
    auto args = times;
    args.insert(args.end(), {"--frames", "made/frames"});
    const RunResult made = folder.capture(args, limited);
    EXPECT_EQ(made.status, 1) << made.err;
    EXPECT_NE(made.err.find(".png: File too large"), std::string::npos) << made.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "made")) << "the folders made for the frames";

    const auto old = folder / "old";
    std::filesystem::create_directory(old);
    std::ofstream(old / "t001000.png") << "a frame from before";
    std::ofstream(old / "notes.txt") << "the user's";
    args = times;
    args.insert(args.end(), {"--frames", "old"});
    const RunResult existing = folder.capture(args, limited);
    EXPECT_EQ(existing.status, 1) << existing.err;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(old)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"notes.txt", "t001000.png"}));
}

// The latest demo time there is can be asked for like any other.
TEST(CaptureFailures, LatestDemoTimeIsKept) {
    const RecordingFolder folder;
    const RunResult two = folder.capture({"--times", "1000,2147483647", "--frames", "frames"});
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "frames" / "t2147483647.png"));
    const RunResult alone = folder.capture({"--times", "2147483647"});
    EXPECT_EQ(alone.status, 0) << alone.err;
}

// The bar redraws one line on a terminal; a pipe or log gets only the summary.
TEST(CaptureProgress, BarOnlyOnATerminalAndASummaryAlways) {
    const RecordingFolder folder;
    const std::vector<std::string> args = {"--frames", "frames", "--from", "4200", "--to", "4400"};
    const RunResult piped = folder.capture(args);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err.find('\r'), std::string::npos) << piped.err;
    EXPECT_EQ(
        last_line(piped.err).rfind("zentrova-capture: 12 frames (demo time 4200 to 4383 ms)", 0),
        0u)
        << piped.err;

    RunSetup terminal;
    terminal.stderr_on_terminal = true;
    const RunResult shown = folder.capture(args, terminal);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.err.find("\rrendering ["), std::string::npos) << shown.err;
    EXPECT_NE(last_line(shown.err).find("12 frames"), std::string::npos) << shown.err;
}

}  // namespace

namespace {

// A second capture into a folder that holds frames says how many were there; the summary counts
// one frame as one, and a short span is not shown as no time at all.
TEST(CaptureFrames, OlderFramesAreCountedAndOneFrameIsOne) {
    const RecordingFolder folder;
    ASSERT_EQ(folder.capture({"--frames", "out", "--fps", "5", "--to", "1400"}).status, 0);
    const RunResult again = folder.capture({"--frames", "out", "--fps", "4", "--to", "1400"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("zentrova-capture: out already holds 5 frames from before"),
              std::string::npos)
        << again.err;
    const RunResult one = folder.capture({"--frames", "one", "--fps", "1000", "--to", "401"});
    EXPECT_EQ(one.err.find("already holds"), std::string::npos) << one.err;
    EXPECT_EQ(last_line(one.err).rfind(
                  "zentrova-capture: 1 frame (demo time 400 to 400 ms), 0.001 s at 1000 fps", 0),
              0u)
        << one.err;
}

}  // namespace
