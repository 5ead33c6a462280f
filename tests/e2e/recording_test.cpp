// Sessions recorded as asciicast files (CELLKIT_RECORD, console_record): the
// recording holds exactly the bytes the terminal got, however the program
// ends, replays to the screen the program showed, is readable while the
// program still runs, and is never written over or through a link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "asciicast_reader.hpp"
#include "pty_checks.hpp"
#include "pty_program.hpp"
#include "temp_dir.hpp"

namespace {

using cellkit::e2e::Cast;
using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;
using cellkit::e2e::read_cast;
using cellkit::e2e::VtermScreen;
namespace keys = cellkit::e2e::keys;

const std::string demo = CELLKIT_E2E_PERSONAL_DATA;
const std::string console_program = CELLKIT_E2E_CONSOLE_PROGRAM;
constexpr const char* asciinema = "/usr/bin/asciinema";

using cellkit::e2e::TempDir;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

PtyOptions with_env(std::vector<std::string> env) {
    PtyOptions o;
    o.env = std::move(env);
    o.env.push_back("ASAN_OPTIONS=detect_leaks=0");
    return o;
}

// The recording's output fed to a terminal of the size in its header: the
// rows and the cursor as the program's own terminal shows them.
void expect_replays_to(const Cast& cast, const PtyProgram& p) {
    ASSERT_NE(cast.header.find("\"width\": 80, \"height\": 25"), std::string::npos) << cast.header;
    VtermScreen replay(25, 80);
    replay.feed(cast.all('o'));
    for (int r = 0; r < 25; ++r) EXPECT_EQ(replay.row_text(r), p.row_text(r)) << "row " << r;
    EXPECT_EQ(replay.cursor().row, p.cursor().row);
    EXPECT_EQ(replay.cursor().col, p.cursor().col);
    EXPECT_EQ(replay.cursor().visible, p.cursor().visible);
}

// What asciinema cat prints of the recording, in a terminal of its own set
// raw (it sets it so), so that its bytes come through unchanged. The
// terminal answers none of the queries in them: an answer that came after
// asciinema had put the settings back would be echoed into its output.
std::string asciinema_cat(const std::string& cast, std::vector<std::string> env = {}) {
    PtyOptions o;
    o.args = {"cat", cast};
    o.env = std::move(env);
    o.answers = false;
    PtyProgram cat(asciinema, o);
    EXPECT_EQ(cat.exit_status(10000), (ExitStatus{true, 0}));
    return cat.output();
}

// The demo recorded from start to end: while it runs, the file replays to
// the screen it shows; at the end the recording is every byte the
// terminal got, and asciinema cat gives those bytes back.
TEST(Recording, ADemoSessionHoldsEveryByteAndReplaysToItsScreen) {
    TempDir dir("cellkit-record-test");
    const std::string file = dir.file("demo.cast");
    PtyProgram p(demo, with_env({"CELLKIT_RECORD=" + file}));
    ASSERT_TRUE(p.wait_for_text_anywhere("Personal Data")) << p.screen_text();
    p.send("Ada Lovelace");
    p.send(keys::tab);
    p.send("1815");
    ASSERT_TRUE(p.wait_for_text_anywhere("1815")) << p.screen_text();
    p.settle();

    EXPECT_EQ(mode_of(file), 0600u);
    const Cast running = read_cast(file);
    EXPECT_EQ(running.bad_lines, 0);
    EXPECT_NE(running.header.find("\"TERM\": \"xterm-256color\""), std::string::npos)
        << running.header;
    EXPECT_NE(running.header.find("\"timestamp\": "), std::string::npos) << running.header;
    expect_replays_to(running, p);
    EXPECT_TRUE(running.all('i').empty()) << "typed input recorded unasked";

    p.send(keys::esc);
    ASSERT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    const Cast done = read_cast(file);
    EXPECT_EQ(done.bad_lines, 0);
    EXPECT_EQ(done.all('o'), p.output());
    for (std::size_t i = 1; i < done.events.size(); ++i)
        EXPECT_LE(done.events[i - 1].time, done.events[i].time) << "event " << i;

    if (access(asciinema, X_OK) != 0) GTEST_SKIP() << "asciinema is not installed";
    EXPECT_EQ(asciinema_cat(file), p.output());
}

// A resize is an event of its own, before the frame drawn for the new size,
// and a replay at the recorded sizes shows what the program's terminal does.
TEST(Recording, AResizeIsRecordedBeforeTheFrameForIt) {
    TempDir dir("cellkit-record-test");
    const std::string file = dir.file("resize.cast");
    PtyProgram p(console_program, with_env({"CELLKIT_RECORD=" + file}));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    const std::size_t before = read_cast(file).events.size();
    p.resize(30, 100);
    p.send("k");
    ASSERT_TRUE(p.wait_for_text(11, "107/0")) << p.screen_text();
    p.settle();
    const Cast cast = read_cast(file);
    EXPECT_EQ(cast.bad_lines, 0);
    std::size_t resize = 0;
    for (std::size_t i = before; i < cast.events.size(); ++i)
        if (cast.events[i].kind == 'r') {
            EXPECT_EQ(cast.events[i].bytes, "100x30");
            if (resize == 0) resize = i;
        }
    ASSERT_NE(resize, 0u) << "no resize event";
    VtermScreen replay(25, 80);
    for (std::size_t i = 0; i < cast.events.size(); ++i) {
        if (i == resize) replay.resize(30, 100);
        if (cast.events[i].kind == 'o') replay.feed(cast.events[i].bytes);
    }
    for (int r = 0; r < 30; ++r) EXPECT_EQ(replay.row_text(r), p.row_text(r)) << "row " << r;
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// However the program ends, the file holds what the terminal got up to
// then: the restore that a terminating signal's handler writes included,
// and every line whole after a kill that nothing can handle.
struct WayOut {
    const char* name;
    int signal;  // 0: Esc, the form's own way out
    ExitStatus status;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class RecordingWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(RecordingWayOut, TheFileHoldsWhatTheTerminalGot) {
    TempDir dir("cellkit-record-test");
    const std::string file = dir.file("session.cast");
    PtyProgram p(demo, with_env({"CELLKIT_RECORD=" + file}));
    ASSERT_TRUE(p.wait_for_text_anywhere("Personal Data")) << p.screen_text();
    p.send("abc");
    ASSERT_TRUE(p.wait_for_text_anywhere("abc")) << p.screen_text();
    if (GetParam().signal != 0)
        p.signal(GetParam().signal);
    else
        p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), GetParam().status);
    const Cast cast = read_cast(file);
    EXPECT_EQ(cast.bad_lines, 0);
    EXPECT_EQ(cast.all('o'), p.output());
}

const WayOut ways_out[] = {
    {"esc", 0, {true, 0}},
    {"sigterm", SIGTERM, {false, -1, true, SIGTERM}},
    {"sighup", SIGHUP, {false, -1, true, SIGHUP}},
    {"sigkill", SIGKILL, {false, -1, true, SIGKILL}},
};
INSTANTIATE_TEST_SUITE_P(Ways, RecordingWayOut, ::testing::ValuesIn(ways_out),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// CELLKIT_RECORD never writes over a file nor through a symbolic link: it
// says why in one line, and the program runs as it would unrecorded.
struct Refused {
    const char* name;
    bool existing;  // the file is there, with text in it
    bool link;      // the name is a symbolic link (to the file, or to nothing)
    const char* why;
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class RecordingRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(RecordingRefused, SaysSoAndTheProgramRunsUnrecorded) {
    TempDir dir("cellkit-record-test");
    const std::string target = dir.file("target"), name = dir.file("session.cast");
    if (GetParam().existing) write_file(target, "the user's own text\n", 0644);
    if (GetParam().link) {
        ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0);
    } else if (GetParam().existing) {
        ASSERT_EQ(rename(target.c_str(), name.c_str()), 0);
    }
    const std::string kept = GetParam().link ? target : name;

    PtyProgram p(demo, with_env({"CELLKIT_RECORD=" + name}));
    ASSERT_TRUE(p.wait_for_text_anywhere("Personal Data")) << p.screen_text();
    const std::string line = "cellkit: CELLKIT_RECORD=" + name + ": " + GetParam().why +
                             "; the program runs unrecorded\r\n";
    EXPECT_NE(p.output().find(line), std::string::npos) << p.output().substr(0, 300);
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    if (GetParam().existing) {
        EXPECT_EQ(contents(kept), "the user's own text\n");
        EXPECT_EQ(mode_of(kept), 0644u);
    } else {
        EXPECT_NE(access(target.c_str(), F_OK), 0) << "the link's target was created";
    }
}

const Refused refusals[] = {
    {"existing_file", true, false, "the file exists, and a recording never writes over one"},
    {"link_to_a_file", true, true, "the file exists, and a recording never writes over one"},
    {"link_to_nothing", false, true, "the file exists, and a recording never writes over one"},
};
INSTANTIATE_TEST_SUITE_P(Files, RecordingRefused, ::testing::ValuesIn(refusals),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A name that cannot be created is refused as well, and what the line
// shows of it cannot act on the terminal.
TEST(Recording, AFileThatCannotBeCreatedIsSaidSafely) {
    PtyProgram p(demo, with_env({"CELLKIT_RECORD=/nonexistent-folder/\x1b[2J.cast"}));
    ASSERT_TRUE(p.wait_for_text_anywhere("Personal Data")) << p.screen_text();
    EXPECT_NE(p.output().find("cellkit: CELLKIT_RECORD=/nonexistent-folder/?[2J.cast: No such "
                              "file or directory; the program runs unrecorded\r\n"),
              std::string::npos)
        << p.output().substr(0, 300);
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// What a child left running writes to standard error after the program
// has given the terminal back goes to the terminal through the same seam,
// so the recording holds it too, after the restore.
TEST(Recording, AChildsLaterStandardErrorIsRecordedAfterTheRestore) {
    TempDir dir("cellkit-record-test");
    const std::string file = dir.file("child.cast");
    PtyProgram p(console_program,
                 with_env({"CELLKIT_RECORD=" + file, "CELLKIT_E2E_SUSPEND_KEYS=1"}));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("Y");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 89 0 COUNT 1")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    ASSERT_TRUE(p.wait_for([&] { return p.output().find("CHILD LAST LINE ") != std::string::npos; },
                           10000));
    std::string out;
    ASSERT_TRUE(p.wait_for(
        [&] {
            out = read_cast(file).all('o');
            return out.find("CHILD LAST LINE ") != std::string::npos;
        },
        10000))
        << "the child's last line is not in the recording";
    const auto late = out.find("CHILD LATE LINE\n");
    ASSERT_NE(late, std::string::npos);
    EXPECT_GT(late, out.rfind("\x1b[?1049l")) << "after the terminal was given back";
    EXPECT_EQ(read_cast(file).bad_lines, 0);
}

// A program's own call: an existing file only when it asks to replace one
// (never a link), and typed input only when it asks for that too.
struct ProgramCall {
    const char* name;
    std::vector<std::string> env;
    bool existing, link;
    const char* row;  // what the program says of its call
    bool recorded, input;
};

void PrintTo(const ProgramCall& c, std::ostream* os) { *os << c.name; }

class RecordingCall : public ::testing::TestWithParam<ProgramCall> {};

TEST_P(RecordingCall, RecordsWhatTheProgramAskedFor) {
    const ProgramCall& c = GetParam();
    TempDir dir("cellkit-record-test");
    const std::string file = dir.file("call.cast"), target = dir.file("target");
    if (c.existing) write_file(c.link ? target : file, "old text\n", 0644);
    if (c.link) {
        ASSERT_EQ(symlink(target.c_str(), file.c_str()), 0);
    }
    std::vector<std::string> env = c.env;
    env.push_back("CELLKIT_E2E_RECORD=" + file);
    PtyProgram p(console_program, with_env(env));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    ASSERT_TRUE(p.wait_for_text(10, c.row)) << p.screen_text();
    p.send("k7");
    ASSERT_TRUE(p.wait_for_text(11, "55/0")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));

    const Cast cast = read_cast(file);
    if (!c.recorded) {
        EXPECT_EQ(contents(c.link ? target : file), c.existing ? "old text\n" : "");
        return;
    }
    EXPECT_EQ(mode_of(file), 0600u);
    EXPECT_EQ(cast.header.rfind("{\"version\": 2, ", 0), 0u) << cast.header;
    EXPECT_EQ(cast.bad_lines, 0);
    EXPECT_EQ(cast.all('o'), p.output());
    if (c.input)
        EXPECT_NE(cast.all('i').find("k7"), std::string::npos);
    else
        EXPECT_EQ(cast.all('i'), "");
}

const ProgramCall calls[] = {
    {"new_file", {}, false, false, "RECORDING 1", true, false},
    {"new_file_with_input",
     {"CELLKIT_E2E_RECORD_INPUT=1"},
     false,
     false,
     "RECORDING 1",
     true,
     true},
    {"existing_file", {}, true, false, "RECORDING 0 File exists", false, false},
    {"existing_file_replaced",
     {"CELLKIT_E2E_RECORD_REPLACE=1"},
     true,
     false,
     "RECORDING 1",
     true,
     false},
    {"link_replaced",
     {"CELLKIT_E2E_RECORD_REPLACE=1"},
     true,
     true,
     "RECORDING 0 Too many levels of symbolic links",
     false,
     false},
    // The program's call comes first: the variable is left alone.
    {"variable_too",
     {"CELLKIT_RECORD=/nonexistent/folder/x.cast"},
     false,
     false,
     "RECORDING 1",
     true,
     false},
};
INSTANTIATE_TEST_SUITE_P(Calls, RecordingCall, ::testing::ValuesIn(calls),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Standard error kept while the program ran goes out through the recording
// too, bytes that are no UTF-8 among them, and asciinema cat, told to give
// such bytes back as they came, prints exactly what the terminal got.
TEST(Recording, BytesThatAreNoUtf8ComeBackExactly) {
    TempDir dir("cellkit-record-test");
    const std::string file = dir.file("stderr.cast");
    // No newline in it: the terminal's settings are the user's again when
    // it goes out, and would turn one into two bytes.
    const std::string bad = "NOT UTF-8: \xff\xc3( \xed\xa0\x80 \xe2\x94 END";
    PtyProgram p(console_program, with_env({"CELLKIT_RECORD=" + file, "CELLKIT_E2E_SUSPEND_KEYS=1",
                                            "CELLKIT_E2E_STDERR_TEXT=" + bad}));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("V");
    ASSERT_TRUE(p.wait_for_text(11, "86/0")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    ASSERT_NE(p.output().find(bad), std::string::npos);
    const std::string text = contents(file);
    EXPECT_NE(text.find("NOT UTF-8: \\udcff\\udcc3( \\udced\\udca0\\udc80 \\udce2\\udc94 END"),
              std::string::npos);
    const Cast cast = read_cast(file);
    EXPECT_EQ(cast.bad_lines, 0);
    EXPECT_EQ(cast.all('o'), p.output());

    if (access(asciinema, X_OK) != 0) GTEST_SKIP() << "asciinema is not installed";
    EXPECT_EQ(asciinema_cat(file, {"PYTHONIOENCODING=utf-8:surrogateescape"}), p.output());
}

}  // namespace
