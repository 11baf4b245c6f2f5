/*
 * Runs the built program as a child process and checks it from outside: what it prints, which
 * files it leaves and its exit status. The fixture supplies a scratch directory and a
 * configuration file; a test starts the program directly or through a shell, reads until a blank
 * line or the end of output, and waits for the status. Across these tests 0 means the run did what
 * was asked, 1 that a script failed or was cut short, and 2 that the arguments were refused. Where
 * a signal is sent, a read comes first, so the program is known to be up.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <zlib.h>

#include "platform/img/PngCodec.h"
#include "platform/os/Files.h"
#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"
#include "support/RealTimeWait.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

// Writes the most significant byte first, the order PNG uses for chunk lengths, sizes and
// checksums: 20000 is 0x4E20 and becomes 00 00 4E 20.
void appendBigEndian32(std::string& out, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// A whole, valid PNG of this size: greyscale at one bit a pixel, all black, compressed a row at a time so
// that it stays small on disk and in memory whatever its size.
// The names of the files a run left in `folder`, in order.
std::vector<std::string> fileNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator yields entries in no fixed order, so the tests could not compare whole
    // lists without this sort. Picture names begin with a zero-padded number, which makes the
    // sorted order the order they were taken in.
    std::sort(names.begin(), names.end());
    return names;
}

// Deflates one zeroed row over and over into `pixels`, then wraps the result in the signature and
// the three chunks IHDR, IDAT and IEND. Returns false when zlib or the file write fails, so a
// caller can assert on it before using the picture.
bool writeBlankPng(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    // Eight pixels share a byte and a part-filled last byte still counts, hence the rounding up:
    // 8193 pixels need (8193 + 7) / 8 = 1025 bytes, and the filter byte makes the row 1026.
    std::vector<unsigned char> row(1 + (width + 7) / 8, 0);  // the filter byte, then the pixels
    std::array<unsigned char, 64 * 1024> out{};
    std::string pixels;
    bool deflated = true;
    // Runs height + 1 times: one pass for each row, then a last one without input that tells zlib
    // to finish the stream.
    for (std::uint32_t y = 0; y <= height && deflated; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A full output buffer means zlib may hold more, so the same input is continued until some
        // room is left over. If the data happened to end exactly at the buffer's edge, the extra
        // call returns Z_BUF_ERROR, which is harmless here; that is why the check is for
        // Z_STREAM_ERROR and not for anything other than Z_OK.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflated = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH) != Z_STREAM_ERROR;
            pixels.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (deflated && stream.avail_out == 0);
    }
    // Frees zlib's state on the failure path too, so it has to stay ahead of the early return.
    deflateEnd(&stream);
    if (!deflated) {
        return false;
    }
    std::string png("\x89PNG\r\n\x1A\n", 8);
    // A chunk is length, type, data and checksum. The length counts the data alone, while the
    // checksum covers type and data together, which is why the two are joined in `body` first.
    // IEND, with no data, gets length 0 but still a checksum over its type.
    const auto appendChunk = [&png](const std::string& type, const std::string& data) {
        appendBigEndian32(png, static_cast<std::uint32_t>(data.size()));
        const std::string body = type + data;
        png += body;
        appendBigEndian32(
            png, static_cast<std::uint32_t>(
                     crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string header;
    appendBigEndian32(header, width);
    appendBigEndian32(header, height);
    // The explicit length matters: built from the bare literal, the string would stop at the first
    // zero byte and the header would come out four bytes short.
    header += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, greyscale, deflate, no filter, no interlace
    appendChunk("IHDR", header);
    appendChunk("IDAT", pixels);
    appendChunk("IEND", "");
    std::ofstream file(path, std::ios::binary);
    file << png;
    // Flushing before the test of the stream makes a failed write show up in the result, where the
    // destructor would swallow it.
    return static_cast<bool>(file.flush());
}

// Holds what the tests share: the paths in the scratch directory, the ways to start the program
// and the report for a wrong exit status. GoogleTest builds a new fixture object for each test,
// but runs started within one test share its directory, so a test that needs unrelated runs must
// give each its own sandbox name.
class LumescaExecutableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every server on a loopback port where nothing listens, so nothing leaves the machine.
        std::ofstream(config()) << nlohmann::json{{"servers",
                                                   {{"terminalGateway", "127.0.0.1:1"},
                                                    {"statisticsCollector", "127.0.0.1:1"},
                                                    {"apiServer", "127.0.0.1:1"}}}}
                                       .dump();
    }

    // Just a path; nothing here creates the folder. Two tests rely on that, taking its absence
    // after a run as proof that the program did not start up in it.
    std::filesystem::path home() const { return scratch_ / "home"; }
    std::filesystem::path config() const { return scratch_ / "config.json"; }

    // Adds no arguments of its own, so a test that wants the scratch sandbox or configuration has
    // to pass them itself.
    static std::unique_ptr<ChildProcess> run(const std::vector<std::string>& arguments) {
        // A developer's own settings must not decide where the run looks or sends.
        return ChildProcess::start(
            LUMESCA_EXECUTABLE, arguments,
            {{"LUMESCA_HOME", ""}, {"LUMESCA_CONFIG", ""}, {"LUMESCA_STATISTICS_HOST", ""}});
    }
    std::unique_ptr<ChildProcess> runPrintingScreens() const {
        return run({"--home", home().string(), "--config", config().string(), "--print-screen"});
    }
    // Through a shell, which is how a person pipes a script in and sees its complaints: `shell` is what
    // follows the command (redirections), `arguments` come after the sandbox and configuration. With
    // `withInput`, standard input is a channel the test writes lines to, as a person types them.
    std::unique_ptr<ChildProcess> runThroughShell(const std::string& shell, const std::string& sandbox,
                                                  const std::vector<std::string>& arguments,
                                                  bool withInput = false) const {
        // With `-c`, the shell takes the word after the command as $0 and the rest as "$@", so the
        // program's path and arguments arrive as they are and need no quoting. `shell` is pasted
        // into the command text and must be valid shell syntax. `exec` replaces the shell with the
        // program, so the signals a test sends and the status it waits for are the program's and
        // not the shell's.
        std::vector<std::string> line{"-c",
                                      "exec \"$0\" \"$@\" " + shell,
                                      LUMESCA_EXECUTABLE,
                                      "--home",
                                      (scratch_ / sandbox).string(),
                                      "--config",
                                      config().string()};
        line.insert(line.end(), arguments.begin(), arguments.end());
        const std::map<std::string, std::string> environment{
            {"LUMESCA_HOME", ""}, {"LUMESCA_CONFIG", ""}, {"LUMESCA_STATISTICS_HOST", ""}};
        return withInput ? ChildProcess::startWithInput("/bin/sh", line, environment)
                         : ChildProcess::start("/bin/sh", line, environment);
    }
    // Also used for plain files that are no scripts, such as a text posing as a picture. A second
    // call with the same name overwrites the first file.
    std::filesystem::path writeScript(const std::string& name, const std::string& text) const {
        const auto path = scratch_ / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a program that reads it is started.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path scratch() const { return scratch_.path(); }
    // Why a run in the sandbox `sandbox` ended as it did, for the message of a check of its exit status.
    std::string exitReport(const ChildProcess& app, const std::string& sandbox = "home") const {
        // `sandbox` must be the name the run was started with; otherwise the report looks into
        // another run's folder.
        return appExitReport(app, scratch_ / sandbox);
    }

  private:
    ScratchDirectory scratch_{"lumesca-app-test"};
};

TEST_F(LumescaExecutableTest, PrintsTheFirstScreenAndEndsCleanlyOnEitherSignal) {
    // Both runs use the same `home`, so the second starts in what the first left behind. The
    // checks therefore ask for some screen in a window of the right size, not for a particular
    // screen.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const auto app = runPrintingScreens();
        ASSERT_NE(app, nullptr);
        // A blank line ends a printed screen, so once it has been read the whole first screen is
        // in output().
        ASSERT_TRUE(app->readUntil("\n\n", kRealTimeCeilingSeconds)) << app->output();
        const std::string& printed = app->output();
        EXPECT_TRUE(printed.starts_with("screen: ")) << printed;
        EXPECT_NE(printed.find("\nWindow (0, 0, 375, 667)\n"), std::string::npos) << printed;

        ASSERT_TRUE(app->sendSignal(signal));
        EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << exitReport(*app);
    }
}

TEST_F(LumescaExecutableTest, FirstLaunchShowsTheLoginScreenWithTheIntroductionOverIt) {
    const auto app = runPrintingScreens();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->readUntil("\n\n", kRealTimeCeilingSeconds)) << app->output();
    const std::string& printed = app->output();
    EXPECT_TRUE(printed.starts_with("screen: NewFeatureViewController\nstatus bar: shown, light\n"))
        << printed;
    // The login screen's tree, then the introduction's over it, its three pages in order.
    const auto login = printed.find(" screen=LoginNewController\n");
    const auto account = printed.find("\"Lumesca(原Skolva)帐号/手机号码\"");
    const auto introduction = printed.find(" screen=NewFeatureViewController\n");
    ASSERT_NE(login, std::string::npos) << printed;
    ASSERT_NE(introduction, std::string::npos) << printed;
    // If the account text is missing, `account` is npos, the largest value there is, and the
    // second comparison fails, so it needs no check of its own.
    EXPECT_LT(login, account) << printed;
    EXPECT_LT(account, introduction) << printed;
    std::vector<std::string> pages;
    const std::string marker = " image=welcome_";
    // Starts at the introduction's tree, so pictures of the login screen before it are not
    // counted. Each name is cut from the end of the marker to the end of the line, then at ".jpg":
    // " image=welcome_a_1.jpg" gives "a_1", which must end in "_1" as the page at index 0.
    for (auto at = printed.find(marker, introduction); at != std::string::npos;
         at = printed.find(marker, at + 1)) {
        std::string name = printed.substr(at + marker.size(), printed.find('\n', at) - at - marker.size());
        pages.push_back(name.substr(0, name.rfind(".jpg")));
    }
    ASSERT_EQ(pages.size(), 3u) << printed;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        EXPECT_TRUE(pages[index].ends_with("_" + std::to_string(index + 1))) << pages[index];
    }
    ASSERT_TRUE(app->sendSignal(SIGTERM));
    EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << exitReport(*app);
}

TEST_F(LumescaExecutableTest, StartsInTheGivenSandboxWithItsOwnOutputInTheLogFolder) {
    const auto app = runPrintingScreens();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->readUntil("\n\n", kRealTimeCeilingSeconds)) << app->output();
    ASSERT_TRUE(app->sendSignal(SIGTERM));
    // The files are examined after the process has ended, when it can no longer be writing to
    // them.
    ASSERT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << exitReport(*app);

    EXPECT_TRUE(std::filesystem::exists(home() / "Documents" / "v1lumesca.db"));
    EXPECT_TRUE(std::filesystem::exists(home() / "Documents" / "DDLogs"));
    // Standard output is a pipe, not a terminal: the app's own lines went to Documents/Log, and only the
    // screens came through the pipe.
    std::size_t logFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home() / "Documents" / "Log")) {
        // Every file in the folder must have content, but only those ending in .log count towards
        // the single log expected from one run.
        logFiles += entry.path().extension() == ".log" ? 1 : 0;
        EXPECT_GT(entry.file_size(), 0u) << entry.path();
    }
    EXPECT_EQ(logFiles, 1u);
    EXPECT_EQ(app->output().find("|D|"), std::string::npos) << app->output();
}

TEST_F(LumescaExecutableTest, HelpExplainsTheOptionsAndStartsNothing) {
    const auto app = run({"--help", "--home", home().string()});
    ASSERT_NE(app, nullptr);
    // No signal is sent: the run has to end by itself after printing the help.
    EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
    EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << childExitReport(*app);
    for (const char* option : {"--home", "--config", "--print-screen", "--help", "SIGTERM"}) {
        EXPECT_NE(app->output().find(option), std::string::npos) << option;
    }
    EXPECT_FALSE(std::filesystem::exists(home()));
}

TEST_F(LumescaExecutableTest, RefusesWhatItDoesNotUnderstand) {
    // "shake" is a command the other scripts use and "tapp" is not, so the refusal must come from
    // the second line. The status is 2, as for a bad option, and not the 1 of a script that failed
    // while running.
    const auto mistyped = writeScript("mistyped.script", "shake\ntapp 登录\n");
    // An ordinary file that serves twice below: as the parent of a screenshots folder, which then
    // cannot be created, and as an album picture that is no picture.
    const auto blocked = writeScript("blocked", "a file where a folder should be");
    // The cases cover an unknown option, a missing or empty value, a stray word, files that do not
    // exist, a script with a bad command, and options given without the ones they are used with
    // elsewhere. Paths under home() are sure to be missing, since that folder is not made.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"--home"},
          std::vector<std::string>{"--home="}, std::vector<std::string>{"extra"},
          std::vector<std::string>{"--config", (home() / "missing.json").string()},
          std::vector<std::string>{"--strict"}, std::vector<std::string>{"--fail-on", "请求失败"},
          std::vector<std::string>{"--shots-only"}, std::vector<std::string>{"--fail-on"},
          std::vector<std::string>{"--script", (home() / "missing.script").string()},
          std::vector<std::string>{"--script", mistyped.string()},
          std::vector<std::string>{"--screenshots", (blocked / "pictures").string()},
          std::vector<std::string>{"--album"},
          std::vector<std::string>{"--album", (home() / "missing.jpg").string()},
          std::vector<std::string>{"--album", blocked.string()},
          std::vector<std::string>{"--microphone", (home() / "missing.wav").string()}}) {
        SCOPED_TRACE(arguments.front());
        const auto app = run(arguments);
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
        EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 2) << childExitReport(*app);
        // Only standard output is captured here, and a refusal must leave it empty. The complaint
        // itself is checked in the album test, which joins standard error to it.
        EXPECT_TRUE(app->output().empty()) << app->output();
    }
    // Nothing started: no sandbox was made.
    EXPECT_FALSE(std::filesystem::exists(home()));
}

TEST_F(LumescaExecutableTest, APictureTheAlbumRefusesIsNamedWithTheReason) {
    const auto huge = scratch() / "huge.png";
    // The limit of 67108864 is 8192 x 8192. One more column gives 8193 x 8192 = 67117056, so this
    // picture lies just past the boundary, while the huge one has 400000000 pixels.
    const auto justOver = scratch() / "just-over.png";
    ASSERT_TRUE(writeBlankPng(huge, 20000, 20000));
    ASSERT_TRUE(writeBlankPng(justOver, 8193, 8192));
    // The name ends in .png but the content is text, so the refusal has to come from the content.
    const auto notes = writeScript("notes.png", "not a picture at all");
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {huge, "its 20000 x 20000 pixels are more than the 67108864 a picture may have"},
        {justOver, "its 8193 x 8192 pixels are more than the 67108864 a picture may have"},
        {notes, "not a JPEG or PNG picture"},
    };
    for (const auto& [picture, reason] : cases) {
        SCOPED_TRACE(picture.filename().string());
        const auto app = runThroughShell("2>&1", "home", {"--album", picture.string()});
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
        EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 2) << childExitReport(*app);
        // The decoder's own warning may come first.
        EXPECT_TRUE(app->output().ends_with("lumesca: cannot put " + picture.string() +
                                            " into the album: " + reason + "\n"))
            << app->output();
    }
}

TEST_F(LumescaExecutableTest, AScriptLineThatFindsNothingIsNamedAndTheRunEndsWithStatus1) {
    // The third line shows whether the run went on after the second failed.
    const auto script =
        writeScript("missing.script", "# the introduction shows first\ntap 没有这个按钮\nscreen\n");
    for (const bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict" : "going on");
        std::vector<std::string> arguments{"--script", script.string()};
        if (strict) {
            arguments.emplace_back("--strict");
        }
        // Separate sandboxes keep what the first run stores from changing the screen the second
        // one starts on.
        const auto app = runThroughShell("2>&1", strict ? "strict" : "going-on", arguments);
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
        EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 1) << exitReport(*app, strict ? "strict" : "going-on");
        const std::string& output = app->output();
        const auto complaint = output.find(
            "lumesca: script line 2: tap 没有这个按钮: \"没有这个按钮\" does not show; the screen shows");
        ASSERT_NE(complaint, std::string::npos) << output;
        // Searching again from just past the first complaint shows that there is exactly one, so
        // in the run that goes on the third line succeeded.
        EXPECT_EQ(output.find("lumesca: script line", complaint + 1), std::string::npos) << output;
        // A strict run ends at its first failure; otherwise the next line runs all the same.
        EXPECT_EQ(output.find("screen: NewFeatureViewController\n", complaint) != std::string::npos, !strict)
            << output;
    }
}

TEST_F(LumescaExecutableTest, ASignalEndsAScriptedRunAsQuitWouldOnceEveryLineHasRunAndNamesTheLineOtherwise) {
    // A line still to run: the run has not done what its script says, and says where it stopped.
    const auto waiting = writeScript("waiting.script", "# longer than any test waits\nwait 600\n");
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(name);
        // --print-screen gives the test something to wait for: the script itself prints nothing
        // before its long wait.
        const auto app = runThroughShell("2>&1", std::string("cut-") + name,
                                         {"--script", waiting.string(), "--print-screen"});
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(app->readUntil("\n\n", kRealTimeCeilingSeconds)) << app->output();
        ASSERT_TRUE(app->sendSignal(signal));
        EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
        EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 1) << exitReport(*app, std::string("cut-") + name);
        EXPECT_NE(app->output().find(std::string("\nlumesca: ") + name +
                                     " ended the run before the script's end, at script line 2: wait 600\n"),
                  std::string::npos)
            << app->output();
    }

    // Every line typed so far has run, and the person ends the run with a signal: the script's status.
    const auto app = runThroughShell("2>&1", "typed", {"--script", "-"}, true);
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->writeLine("screen"));
    // The blank line after the printed screen shows that the typed line has run. Signalling
    // earlier could catch it unfinished, which is the case tested above, with status 1.
    ASSERT_TRUE(app->readUntil("\n\n", kRealTimeCeilingSeconds)) << app->output();
    ASSERT_TRUE(app->sendSignal(SIGINT));
    EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
    EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << exitReport(*app, "typed");
    EXPECT_EQ(app->output().find("lumesca:"), std::string::npos) << app->output();
}

TEST_F(LumescaExecutableTest, ReadsTheScriptFromStandardInputAndEndsWithIt) {
    // The introduction covers the login screen: its first page is all a person sees, and a shake needs no
    // text.
    const auto script = writeScript("piped.script", "shake\nscreen\n");
    // The shell opens the file as standard input and `-` makes the program read its script from
    // there. The end of the file ends the run, so no signal is needed.
    const auto app = runThroughShell("< " + script.string(), "home", {"--script", "-"});
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
    EXPECT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << exitReport(*app);
    // Only the `screen` line printed: no --print-screen.
    EXPECT_TRUE(app->output().starts_with("screen: NewFeatureViewController\n")) << app->output();
    // The search starts at 1 to pass over the heading at position 0; a second heading would mean
    // that a screen was printed unasked.
    EXPECT_EQ(app->output().find("screen: ", 1), std::string::npos) << app->output();
}

TEST_F(LumescaExecutableTest, TheLoginScreensPictureIsTheScreenAtItsScaleAndTheSameInEveryRun) {
    // Past the three introduction pages to the login screen.
    const auto script =
        writeScript("login.script", "swipe left\nswipe left\nswipe left\nexpect 注册\nshot login\n");
    std::vector<std::string> pictures;
    // Each run gets its own sandbox and picture folder, so equal pictures cannot come from files
    // left by the other run.
    for (const std::string run : {"first", "second"}) {
        SCOPED_TRACE(run);
        const auto folder = scratch() / (run + "-pictures");
        const auto app =
            runThroughShell("2>&1", run + "-home",
                            {"--script", script.string(), "--strict", "--screenshots", folder.string()});
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
        ASSERT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << exitReport(*app, run + "-home");

        const auto names = fileNamesIn(folder);
        // Each picture with what it shows beside it.
        ASSERT_EQ(names, (std::vector<std::string>{
                             "001-NewFeatureViewController.json", "001-NewFeatureViewController.png",
                             "002-LoginNewController.json", "002-LoginNewController.png", "003-login.json",
                             "003-login.png"}));
        const auto record =
            nlohmann::json::parse(os::readFile(folder / "003-login.json").value_or(""), nullptr, false);
        ASSERT_TRUE(record.is_object());
        EXPECT_EQ(record["views"][0]["frame"], nlohmann::json::parse("[0, 0, 375, 667]"));
        EXPECT_NE(record.dump().find("\"text\":\"注册\""), std::string::npos) << record.dump(1);
        const auto bytes = os::readFile(folder / "002-LoginNewController.png");
        ASSERT_TRUE(bytes);
        const auto picture =
            img::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(picture);
        // Two pixels a point: the 375 x 667 screen becomes 750 x 1334.
        EXPECT_EQ(picture->width(), 750);
        EXPECT_EQ(picture->height(), 1334);
        // The `shot` comes with the login screen already pictured and unchanged, so the two files
        // must match byte for byte.
        EXPECT_EQ(os::readFile(folder / "003-login.png"), bytes);
        pictures.push_back(*bytes);
    }
    // Both entries exist here, since a failed ASSERT in the loop would have left the test.
    // Comparing inside EXPECT_TRUE keeps the raw picture bytes out of a failure message.
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

TEST_F(LumescaExecutableTest, WithShotsOnlyTheNamedScreensAreTheOnlyPictures) {
    // The introduction and the login screen come on top on the way, and neither is pictured.
    const auto script =
        writeScript("login.script", "swipe left\nswipe left\nswipe left\nexpect 注册\nshot login\n");
    const auto folder = scratch() / "pictures";
    const auto app = runThroughShell(
        "2>&1", "home",
        {"--script", script.string(), "--strict", "--screenshots", folder.string(), "--shots-only"});
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->readToEnd(kRealTimeCeilingSeconds));
    ASSERT_EQ(app->wait(kRealTimeCeilingSeconds), 0) << exitReport(*app);

    const auto names = fileNamesIn(folder);
    // The number is 001: screens that are passed over without a picture do not use one up.
    EXPECT_EQ(names, (std::vector<std::string>{"001-login.json", "001-login.png"}));
}

}  // namespace
}  // namespace lumesca::test
