// The installed programs: `cmake --install` into a scratch DESTDIR, then
// what was installed there is run, never the build tree's programs. Covers
// the installed files, the command line, the per-user directory, snapshots
// and the Debian package.
#include <fcntl.h>
#include <grp.h>
#include <png.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

// POSIX leaves this declaration to the program. spawn() starts from these variables when it builds
// a child's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The build sets these three. The tests compare the installation with the data in the source tree
// and install from the build tree, so both must belong to the same build.
const fs::path sourceDir = TELLURA_SOURCE_DIR;
const fs::path buildDir = TELLURA_BUILD_DIR;
const std::string version = TELLURA_VERSION;

// ---------------------------------------------------------------------------
// Files and folders.

std::string readFile(const fs::path& path) {
    // A file that cannot be opened reads as an empty string. A check that expects empty text
    // therefore does not prove that the file exists; the tests ask for that separately where it
    // matters.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeFile(const fs::path& path, const std::string& content) {
    // An existing file is replaced. The stream is a temporary, so the content is flushed and the
    // file closed before the function returns, and a program started next reads it whole.
    std::ofstream(path, std::ios::binary) << content;
}

// A fresh folder, removed with everything in it at the end.
class Scratch {
public:
    Scratch() {
        // mkdtemp writes the final name over the six X's, so it needs a string it can change; the
        // name is copied to path_ only after it has succeeded.
        std::string pattern = (fs::temp_directory_path() / "tellura-install-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        // mkdtemp makes the folder for its owner only, which is why the permissions are widened
        // next.
        path_ = pattern;
        // Open to every user: one test runs a program as another one.
        fs::permissions(path_, fs::perms(0755));
    }
    // Some tests leave folders without write permission, and a normal user cannot delete entries
    // from those. Each folder therefore gets 0755 back before the iterator goes into it, and only
    // then is the tree removed. Errors are ignored since a destructor must not throw.
    ~Scratch() {
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored))
            if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms(0755), ignored);
        fs::remove_all(path_, ignored);
    }
    // A copy would own the same folder, and the first of the two to go would delete it under the
    // other.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// name -> content of every entry of a folder (folders as "<dir>").
std::map<std::string, std::string> contents(const fs::path& dir) {
    // The map sorts by name, so two folders compare equal whatever order the file system lists
    // them in. A folder that does not exist gives an empty map, because the error goes to e
    // instead of being thrown. Subfolders are marked but not entered.
    std::map<std::string, std::string> all;
    std::error_code e;
    for (const auto& entry : fs::directory_iterator(dir, e))
        all[entry.path().filename().string()] = entry.is_directory() ? "<dir>" : readFile(entry.path());
    return all;
}

// Compared before and after a run, the times also show a file that was rewritten with the same
// bytes, which contents() cannot. A missing folder throws here.
std::map<std::string, fs::file_time_type> modificationTimes(const fs::path& dir) {
    std::map<std::string, fs::file_time_type> all;
    for (const auto& entry : fs::directory_iterator(dir)) all[entry.path().filename().string()] = entry.last_write_time();
    return all;
}

std::vector<std::string> names(const std::map<std::string, std::string>& all) {
    std::vector<std::string> out;
    for (const auto& [name, content] : all) out.push_back(name);
    return out;
}

// ---------------------------------------------------------------------------
// Running a command.

struct Result {
    // -1 stands for a program that did not exit by itself, such as one ended by a signal.
    int status = -1;
    std::string out, err;
};

using Environment = std::map<std::string, std::optional<std::string>>;   // nullopt: unset

// Describes one program start. The constructor is not explicit, so run() can be given plain braces
// with the arguments and, if needed, the environment. The setters return the object, which lets a
// call chain them: run(Command(...).in(dir).feed(text)). What is left alone keeps the test's own
// working directory, user and file size limit, and gives an empty standard input.
struct Command {
    Command(std::vector<std::string> a, Environment e = {}) : args(std::move(a)), env(std::move(e)) {}
    Command& in(const fs::path& dir) { cwd = dir; return *this; }
    Command& filesUpTo(long bytes) { fileSizeLimit = bytes; return *this; }
    Command& asAnotherUser() { asNobody = true; return *this; }
    Command& feed(const std::string& text) { input = text; return *this; }

    std::vector<std::string> args;
    Environment env;
    fs::path cwd;
    long fileSizeLimit = -1;   // bytes a file may grow to
    bool asNobody = false;     // drop to user and group 65534 when root
    std::string input;
};

// Starts the command with its standard streams in the given files.
pid_t spawn(const Command& c, const fs::path& in, const fs::path& out, const fs::path& err) {
    // Standard input is a file, so a program that reads past the given text meets the end of the
    // file instead of waiting at a terminal.
    writeFile(in, c.input);
    // The child's environment is built in three layers: what the test process has, less the
    // display variables, then the command's own entries. The last layer wins, so a test that names
    // DISPLAY does get a display.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // The first equals sign divides name from value: A=b=c gives A the value b=c. An entry
        // without one is left out.
        const auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // Never a window unless a test asks for one: the programs under test
    // must not need a display.
    env.erase("DISPLAY");
    env.erase("WAYLAND_DISPLAY");
    for (const auto& [name, value] : c.env) {
        // An entry with a value sets the variable, even to an empty text; one without a value
        // removes an inherited variable.
        if (value) env[name] = *value;
        else env.erase(name);
    }
    // argv and envp hold bare pointers into c.args and envText. Both lists must be complete before
    // the pointers are taken and must not change until execve, as a growing vector may move its
    // strings. All of it is done before the fork, so that the child has little more than system
    // calls left to make.
    std::vector<std::string> envText;
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // The parent returns at once with the child's number, so a caller can work with a running
    // program. It must then collect the child with waitFor() or waitAtMost().
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The files are opened before the change of folder and of user. A relative name still
        // means the test's folder then, and the other user could not create files in a scratch
        // folder that belongs to root.
        const int i = ::open(in.c_str(), O_RDONLY), o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                  r = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(i, 0);
        ::dup2(o, 1);
        ::dup2(r, 2);
        // A child that cannot be set up ends with a status of its own: 126 for the working folder,
        // 125 for the change of user and 127 when the program cannot be started.
        if (!c.cwd.empty() && ::chdir(c.cwd.c_str()) != 0) ::_exit(126);
        if (c.fileSizeLimit >= 0) {
            // A write past the limit then fails with EFBIG instead of killing.
            ::signal(SIGXFSZ, SIG_IGN);
            // Both the soft and the hard limit are set. They last through execve, as does the
            // ignored signal, so the program under test meets a plain write error.
            const rlimit limit{rlim_t(c.fileSizeLimit), rlim_t(c.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The groups go first and the user last, because a process that has given up root may no
        // longer change its groups. When the tests do not run as root, the command simply runs as
        // the current user.
        if (c.asNobody && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Waits without a time limit and collects the child. An exit status comes back as it is; death by
// a signal gives -1, which no exit status can equal.
int waitFor(pid_t pid) {
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The status, or -2 when it had to be killed after `seconds`.
int waitAtMost(pid_t pid, int seconds) {
    // Twenty looks a second, 50 ms apart: a limit of 20 seconds is 400 tries.
    for (int tries = 0; tries < seconds * 20; ++tries) {
        int raw = 0;
        // With WNOHANG, waitpid gives 0 while the child still runs, so only the child's own number
        // means that it has ended and been collected.
        if (::waitpid(pid, &raw, WNOHANG) == pid) return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        ::usleep(50000);
    }
    ::kill(pid, SIGKILL);
    // The killed child must still be collected, or it would stay behind as a zombie. Its status is
    // dropped, since -2 already tells the caller that the limit was reached.
    waitFor(pid);
    return -2;
}

Result run(const Command& c) {
    // The folder for the three streams lives until both outputs have been read, and goes when the
    // function returns. Nothing here limits the time, so commands that may wait for ever are
    // started through timeout, or with spawn() and waitAtMost().
    Scratch io;
    Result result;
    result.status = waitFor(spawn(c, io / "in", io / "out", io / "err"));
    result.out = readFile(io / "out");
    result.err = readFile(io / "err");
    return result;
}

std::string describe(const Result& r) { return "status " + std::to_string(r.status) + ", stderr: " + r.err; }

// ---------------------------------------------------------------------------
// PNG pictures.

struct Picture {
    int width = 0, height = 0;
    bool alpha = false;
    std::vector<std::uint8_t> rgb;   // 3 bytes a pixel, alpha dropped
    // Returns the pixel as 0xRRGGBB. In a picture 320 wide, pixel (5, 2) starts at byte (2 * 320 +
    // 5) * 3 = 1935. x and y must lie inside the picture, as nothing checks them.
    std::uint32_t at(int x, int y) const {
        const std::size_t i = (std::size_t(y) * width + x) * 3;
        return std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

std::optional<Picture> readPng(const fs::path& path) {
    // The structure must be zeroed and carry the version before libpng's simplified interface
    // accepts it. The first call reads the header, the second the pixels; a file that is missing
    // or is no readable PNG ends in nullopt at one of them.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    Picture p;
    p.width = int(image.width);
    p.height = int(image.height);
    // The flag must be read before the next line asks for plain RGB, which overwrites the format
    // found in the file.
    p.alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
    image.format = PNG_FORMAT_RGB;
    // The size follows from the format just chosen: 640 x 480 in RGB takes 640 * 480 * 3 = 921600
    // bytes.
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return std::nullopt;
    return p;
}

// ---------------------------------------------------------------------------
// The installation, made once for all tests.

class Installed : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. DESTDIR goes in front of the prefix, so the
    // tree stands under root_/usr and the system's own /usr stays as it is. The tests share this
    // tree and must leave it unchanged; one that needs another installation makes a copy.
    static void SetUpTestSuite() {
        root_ = new Scratch;
        const Result r = run({{"/usr/bin/env", "cmake", "--install", buildDir.string(), "--prefix", "/usr"},
                              {{"DESTDIR", root_->path().string()}}});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
    static void TearDownTestSuite() {
        // Deleting the Scratch object also removes the installed tree from the disk.
        delete root_;
        root_ = nullptr;
    }

    // These paths exist only between the suite's set-up and its end, as they go through root_.
    static fs::path usr() { return root_->path() / "usr"; }
    static fs::path data() { return usr() / "share" / "tellura"; }
    static std::string program(const std::string& name) { return (usr() / "bin" / name).string(); }

    // A program of the installation with the per-user directory under the
    // test's own scratch folder.
    Result start(std::vector<std::string> args, Environment env = {}) {
        // A default is added only when the test has no entry of that name. An entry without a
        // value counts as present, so a test can really unset XDG_DATA_HOME and this line does not
        // put it back.
        if (!env.count("XDG_DATA_HOME")) env["XDG_DATA_HOME"] = xdg().string();
        // A computer on universal time keeps the shipped settings at a
        // first start, whatever zone the test machine runs on.
        if (!env.count("TZ")) env["TZ"] = "UTC";
        // The command is built here, so the setters for folder, user, input and size limit are out
        // of reach; tests that need them call run() and pass XDG_DATA_HOME themselves.
        return run(Command(std::move(args), std::move(env)));
    }
    // The folder is not created in advance. That it exists after a run therefore shows that a
    // program made it, which several tests rely on.
    fs::path xdg() const { return scratch / "xdg"; }
    fs::path userDir() const { return xdg() / "tellura"; }

    static Scratch* root_;
    // The framework makes a new fixture object for each test, so each one begins with an empty
    // folder.
    Scratch scratch;
};

Scratch* Installed::root_ = nullptr;

// The installation data as the source tree has it (data/ less its README).
std::map<std::string, std::string> shippedData() {
    // The expected content comes from the source tree and not from the installed copy, so that a
    // file the install rules forget is noticed. The README is no program data and is taken out.
    auto all = contents(sourceDir / "data");
    all.erase("README");
    return all;
}

// A working directory of its own: a copy of the installed data, TLV35.DAT
// edited when `edit` is given.
void makeWorkingDirectory(const fs::path& dir, const fs::path& data, std::string (*edit)(const std::string&));

// The four programs that share the common options. tellura and tellura-script have command lines
// of their own and are tested by name.
const char* const programs[] = {"tlv35", "tlc35", "tintcard", "leafview"};
// A fixed time for --at, so that pictures taken for it can be compared with each other.
const std::string noon = "2024-06-21T12:00:00";

// ---------------------------------------------------------------------------

TEST_F(Installed, EveryFileInItsPlace) {
    for (const char* name : {"tlv35", "tlc35", "tintcard", "leafview", "tellura", "tellura-script"}) {
        const fs::path p = usr() / "bin" / name;
        ASSERT_TRUE(fs::is_regular_file(p)) << p;
        // The execute bit for other users is what lets an ordinary user start a program that root
        // has installed.
        EXPECT_NE(fs::status(p).permissions() & fs::perms::others_exec, fs::perms::none) << p;
        EXPECT_TRUE(fs::is_regular_file(usr() / "share/man/man1" / (std::string(name) + ".1.gz"))) << name;
    }
    // Comparing the two maps finds a missing file, an extra one and a changed byte alike.
    EXPECT_EQ(contents(data()), shippedData());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const auto icon = readPng(usr() / "share/icons/hicolor" / dir / "apps/org.tellura.tellura.png");
        // This must stop the test, because the next lines look into the picture.
        ASSERT_TRUE(icon) << dir;
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        EXPECT_TRUE(icon->alpha) << "the globe stands on a transparent ground";
    }
    EXPECT_TRUE(fs::is_regular_file(usr() / "share/bash-completion/completions/tellura"));
    EXPECT_TRUE(fs::is_regular_file(usr() / "share/zsh/vendor-completions/_tellura"));
    const std::string svg = readFile(usr() / "share/icons/hicolor/scalable/apps/org.tellura.tellura.svg");
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(usr() / "share/metainfo/org.tellura.tellura.metainfo.xml"));
    // The licences: the code's and each data source's, in the machine-readable form.
    const std::string copyright = readFile(usr() / "share/doc/tellura/copyright");
    // rfind with position 0 looks at the start of the text only, so 0 as the result means "begins
    // with". The other tests use the same form.
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", 0), 0u);
    for (const char* licence : {"License: Expat", "License: CC-BY-4.0", "License: ISC", "License: public-domain",
                                "Contains data from\n GeoNames (www.geonames.org)"})
        EXPECT_NE(copyright.find(licence), std::string::npos) << licence;
    EXPECT_NE(readFile(usr() / "share/doc/tellura/README.data").find("CC BY 4.0"), std::string::npos);
}

TEST_F(Installed, DesktopEntriesAndMetainfoValidate) {
    for (const char* entry : {"org.tellura.TLV35.desktop", "org.tellura.TLC35.desktop"}) {
        const fs::path path = usr() / "share/applications" / entry;
        const Result r = run({{"/usr/bin/desktop-file-validate", path.string()}});
        EXPECT_EQ(r.status, 0) << entry << ": " << r.out << r.err;
        EXPECT_EQ(r.out, "") << "no error, warning or hint: " << r.out;
        // What it starts and shows is installed.
        const std::string text = readFile(path);
        // The newline in front makes sure that a key at the start of a line is found, and not the
        // same letters inside another entry.
        const auto exec = text.find("\nExec="), icon = text.find("\nIcon=");
        ASSERT_NE(exec, std::string::npos);
        ASSERT_NE(icon, std::string::npos);
        // The search result points at the newline, and "\nExec=" is six characters long. With
        // "\nExec=tlv35\n" at position 0, the next newline is at 11, so 11 - 0 - 6 = 5 characters
        // are taken: tlv35. The entry must be a bare program name, since it is looked up as a file
        // below.
        const std::string command = text.substr(exec + 6, text.find('\n', exec + 1) - exec - 6);
        const std::string iconName = text.substr(icon + 6, text.find('\n', icon + 1) - icon - 6);
        EXPECT_TRUE(fs::is_regular_file(usr() / "bin" / command)) << command;
        EXPECT_TRUE(fs::is_regular_file(usr() / "share/icons/hicolor/48x48/apps" / (iconName + ".png"))) << iconName;
        // The class every window has, so that docks group it with its entry.
        EXPECT_NE(text.find("\nStartupWMClass=tellura\n"), std::string::npos) << entry;
    }
    const fs::path metainfo = usr() / "share/metainfo/org.tellura.tellura.metainfo.xml";
    // --no-net keeps the result independent of a network connection.
    const Result r = run({{"/usr/bin/appstreamcli", "validate", "--pedantic", "--no-net", metainfo.string()}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // A note may stand on the first line of the output or on a later one. The search with a
    // newline in front covers the later lines, and the search at position 0 further down covers
    // the first.
    EXPECT_EQ(r.out.find("\nP: "), std::string::npos) << "not even a pedantic note: " << r.out;
    EXPECT_EQ(r.out.find("\nI: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.rfind("P: ", 0), std::string::npos) << r.out;
    EXPECT_EQ(r.out.rfind("I: ", 0), std::string::npos) << r.out;
    // The metainfo must name the version being built, so a new version needs its entry there
    // before this passes.
    EXPECT_NE(readFile(metainfo).find("version=\"" + version + "\""), std::string::npos);
}

TEST_F(Installed, ManualPagesRead) {
    // The editions' pages name every field of their settings file.
    for (const char* name : {"tlv35", "tlc35"}) {
        // -l reads the page from the given file instead of looking for an installed one. The fixed
        // width, locale and plain output keep line breaks the same on any machine and keep a pager
        // from waiting for keys.
        const Result r = run({{"/usr/bin/man", "-l", (usr() / "share/man/man1" / (std::string(name) + ".1.gz")).string()},
                              {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}, {"LC_ALL", "C.UTF-8"}}});
        // TLV35's settings line has 16 fields, and TLC35's has nine.
        const int fields = std::string(name) == "tlv35" ? 16 : 9;
        for (int f = 1; f <= fields; ++f) {
            char label[8];
            std::snprintf(label, sizeof label, "(%d)", f);
            EXPECT_NE(r.out.find(label), std::string::npos) << name << " field " << f;
        }
        EXPECT_NE(r.out.find("THE CLOCK AND THE ZONE"), std::string::npos) << name;
    }
    for (const char* name : {"tlv35", "tlc35", "tintcard", "leafview", "tellura", "tellura-script", "tellura-map"}) {
        const fs::path page = usr() / "share/man/man1" / (std::string(name) + ".1.gz");
        const Result r = run({{"/usr/bin/man", "--warnings", "-l", page.string()},
                              {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}, {"LC_ALL", "C.UTF-8"}}});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        // With --warnings the formatter reports faults of the page on standard error, and these
        // need not change the exit status. The empty text is therefore checked as well.
        EXPECT_EQ(r.err, "") << name;
        // A newline on both sides means that the heading stands alone and starts in the first
        // column, so the same word in running text does not count.
        for (const char* section : {"NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
            EXPECT_NE(r.out.find(std::string("\n") + section + "\n"), std::string::npos) << name << ": " << section;
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
        EXPECT_NE(r.out.find("TELLURA " + version), std::string::npos) << name;
        // What a user of a window program asks: the keys, the environment, the files.
        const std::string command = name;
        // a terminal command, and tellura map, whose window takes none of
        // the editions' options
        if (command == "tellura" || command == "tellura-map") continue;
        // Two kinds of page are left: the window programs, which must explain keys, environment
        // and files, and the script runner, which must explain its language.
        if (command != "tellura-script") {
            for (const char* section : {"KEYS", "ENVIRONMENT", "FILES"})
                EXPECT_NE(r.out.find(std::string("\n") + section + "\n"), std::string::npos) << name << ": " << section;
            for (const char* variable : {"XDG_DATA_HOME", "XDG_PICTURES_DIR", "DISPLAY", "SDL_VIDEODRIVER", "TZ"})
                EXPECT_NE(r.out.find(variable), std::string::npos) << name << ": " << variable;
            EXPECT_NE(r.out.find("--print-dir"), std::string::npos) << name;
            EXPECT_NE(r.out.find("--scale-mode"), std::string::npos) << name;
        } else {
            EXPECT_NE(r.out.find("\nSCRIPT LANGUAGE\n"), std::string::npos);
            for (const char* word : {"type TEXT", "line TEXT", "key NAME", "wait SECONDS", "mouse X Y", "screen",
                                     "expect ROW COL TEXT", "expect-pixel X Y A"})
                EXPECT_NE(r.out.find(word), std::string::npos) << word;
        }
    }
}

// ---------------------------------------------------------------------------

TEST_F(Installed, HelpAndVersion) {
    for (const char* name : programs) {
        for (const char* help : {"--help", "-h"}) {
            const Result r = start({program(name), help});
            EXPECT_EQ(r.status, 0) << name << " " << help;
            EXPECT_EQ(r.err, "");
            EXPECT_NE(r.out.find("usage: " + std::string(name) + " [--dir DIR]"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("Exit status: 0"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("2 a usage error"), std::string::npos) << r.out;
        }
        const Result r = start({program(name), "--version"});
        EXPECT_EQ(r.status, 0);
        // The version, then the licences in one line.
        const std::string first = std::string(name) + " (TELLURA) " + version + "\n";
        // substr takes no more than there is, so an output that is too short fails the comparison
        // instead of throwing.
        EXPECT_EQ(r.out.substr(0, first.size()), first);
        // Two newlines are two full lines: the version, and the licences.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
        EXPECT_NE(r.out.find("MIT licence"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("contains data from GeoNames (www.geonames.org), licensed under CC BY 4.0"),
                  std::string::npos)
            << r.out;
    }
    // The version the screens show.
    EXPECT_EQ(version.substr(0, 4), "3.5.");
    const std::string runner = start({program("tellura-script"), "--version"}).out;
    // Takes the first line with its newline. If there were none, npos + 1 would be 0 and the empty
    // result would fail the comparison.
    EXPECT_EQ(runner.substr(0, runner.find('\n') + 1), "tellura-script (TELLURA) " + version + "\n");
    EXPECT_NE(runner.find("licensed under CC BY 4.0"), std::string::npos) << runner;
    const std::string tellura = start({program("tellura"), "--version"}).out;
    EXPECT_EQ(tellura.substr(0, tellura.find('\n') + 1), "tellura (TELLURA) " + version + "\n");
    EXPECT_NE(tellura.find("licensed under CC BY 4.0"), std::string::npos) << tellura;
    EXPECT_NE(start({program("tellura"), "--help"}).out.find("usage: tellura SUBCOMMAND"), std::string::npos);
    // Only the two editions take pictures, only TLV35 has maps to choose.
    EXPECT_NE(start({program("tlv35"), "--help"}).out.find("--map 1|2|3"), std::string::npos);
    EXPECT_NE(start({program("tlc35"), "--help"}).out.find("--snapshot"), std::string::npos);
    // Here the option must be missing from the help, as the program does not accept it.
    EXPECT_EQ(start({program("tlc35"), "--help"}).out.find("--map"), std::string::npos);
    EXPECT_EQ(start({program("leafview"), "--help"}).out.find("--snapshot"), std::string::npos);
    // Help needs no working directory and makes none.
    EXPECT_FALSE(fs::exists(xdg()));
}

TEST_F(Installed, UsageErrorsAreOneLineAndStatusTwo) {
    // Arguments far longer than a message may be. Their length comes back in some of the answers
    // as "(10000 bytes)".
    const std::string longText(10000, 'x'), longDigits(10000, '7');
    // 1 + 9995 + 4 bytes make 10000 again. The name ends in .png as it should, so the length is
    // all that can be refused.
    const std::string longPath = "/" + std::string(9995, 'd') + ".png";
    // One command line for each row. says is a part of the expected message, chosen so that it
    // tells which rule refused the line; what holds for all messages is checked in the loop below.
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        // no such option, arguments, repeats
        {"tlv35", {"--frobnicate"}, "unknown option '--frobnicate'"},
        {"tlv35", {"-x"}, "unknown option '-x'"},
        // Control bytes reach the terminal only as escapes; a cut never
        // splits a character.
        {"tlv35", {"--frob\x1b[2J\r\nx"}, "unknown option '--frob\\x1B[2J\\x0D\\x0Ax'"},
        {"tlc35", {"--snapshot", "a.png", "--scale", "\x07" + std::string(10, 'e') + "\xc3\xa9\xc3\xa9"},
         "not '\\x07eeeeeeeeee\xc3\xa9\xc3\xa9'"},
        {"tlv35", {"--snapshot", "a.png", "--map", "m" + std::string(100, '\xe9')}, "(101 bytes)"},
        {"tlv35", {"--snapshot", "a.png", "--map", std::string(39, 'm') + "\xc3\xa9\xc3\xa9"},
         "not '" + std::string(39, 'm') + "\xc3\xa9...' (43 bytes)"},
        {"tlv35", {"--" + longText}, "unknown option '--xxxxx"},
        {"tlc35", {"now"}, "unexpected argument 'now'"},
        {"tlv35", {"--dir", "a", "--dir", "b"}, "--dir is given twice"},
        {"tlv35", {"--snapshot", "a.png", "--scale", "2", "--scale", "3"}, "--scale is given twice"},
        {"tlv35", {"--version=1"}, "--version takes no value, not '1'"},
        {"tlc35", {"--help=x"}, "--help takes no value, not 'x'"},
        {"tlv35", {"--print-dir=yes"}, "--print-dir takes no value"},
        // read whole before acting: an error anywhere wins over help and version
        {"tlv35", {"--version", "--bogus"}, "unknown option '--bogus'"},
        {"tlv35", {"--bogus", "--version"}, "unknown option '--bogus'"},
        {"leafview", {"--help", "--dir"}, "--dir needs a directory"},
        {"tintcard", {"now", "-h"}, "unexpected argument 'now'"},
        {"tlv35", {"--version", "--version"}, "--version is given twice"},
        // tasks that exclude each other
        {"tlv35", {"--print-dir", "--snapshot", "a.png"}, "--snapshot and --print-dir cannot go together"},
        {"tlc35", {"--reset", "TLC35.DAT", "--print-dir"}, "--print-dir and --reset cannot go together"},
        // --reset
        {"tlv35", {"--reset"}, "--reset needs the name of one of its files"},
        {"tlv35", {"--reset", "TLC35.DAT"}, "--reset needs one of the program's own files (TLV35.DAT"},
        {"tlc35", {"--reset", "../TLC35.DAT"}, "not '../TLC35.DAT'"},
        {"leafview", {"--reset=HELPC35.DAT"}, "(HELPV35.DAT), not 'HELPC35.DAT'"},
        {"tintcard", {"--reset", "TLV35.DAT"}, "unknown option '--reset'"},
        // --scale-mode
        {"tlv35", {"--scale-mode"}, "--scale-mode needs integer or fill"},
        {"tlc35", {"--scale-mode", "smooth"}, "not 'smooth'"},
        {"tlv35", {"--scale-mode=fill", "--snapshot", "a.png"}, "--scale-mode is for the window, not for --snapshot"},
        // --dir
        {"tlv35", {"--dir"}, "--dir needs a directory"},
        {"leafview", {"--dir", ""}, "--dir needs a directory, not an empty text"},
        {"tintcard", {"--dir="}, "--dir needs a directory, not an empty text"},
        {"tlv35", {"--dir", "--snapshot", "a.png"}, "--dir needs a directory"},
        {"tlc35", {"--dir", longText}, "longer than a path may be"},
        // --snapshot
        {"tlv35", {"--snapshot"}, "--snapshot needs a file name ending in .png"},
        {"tlv35", {"--snapshot", "map.jpg"}, "ending in .png, not 'map.jpg'"},
        {"tlc35", {"--snapshot", ".png"}, "ending in .png"},
        {"tlc35", {"--snapshot", "pictures/.png"}, "ending in .png"},
        {"tlv35", {"--snapshot", ""}, "not an empty text"},
        {"tlv35", {"--snapshot", longPath}, "longer than a path may be"},
        {"tintcard", {"--snapshot", "a.png"}, "unknown option '--snapshot'"},
        {"leafview", {"--snapshot", "a.png"}, "unknown option '--snapshot'"},
        // --at
        {"tlv35", {"--snapshot", "a.png", "--at"}, "--at needs a time"},
        {"tlv35", {"--snapshot", "a.png", "--at", "noon"}, "not 'noon'"},
        {"tlv35", {"--snapshot", "a.png", "--at", "2024-02-31T12:00:00"}, "not '2024-02-31T12:00:00'"},
        {"tlv35", {"--snapshot", "a.png", "--at", "2023-02-29T12:00:00"}, "not '2023-02-29T12:00:00'"},
        {"tlc35", {"--snapshot", "a.png", "--at", "3001-01-01T00:00:00"}, "not '3001-01-01T00:00:00'"},
        {"tlv35", {"--snapshot", "a.png", "--at", "2024-06-21T24:00:00"}, "not '2024-06-21T24:00:00'"},
        {"tlv35", {"--snapshot", "a.png", "--at", "2024-06-21T12:60:00"}, "not '2024-06-21T12:60:00'"},
        {"tlv35", {"--snapshot", "a.png", "--at", "2024-13-01T12:00:00"}, "not '2024-13-01T12:00:00'"},
        {"tlv35", {"--snapshot", "a.png", "--at", "2024-6-21T12:00:00"}, "not '2024-6-21T12:00:00'"},
        {"tlv35", {"--snapshot", "a.png", "--at", "-024-06-21T12:00:00"}, "not '-024-06-21T12:00:00'"},
        {"tlv35", {"--snapshot", "a.png", "--at", "2024-06-21 12:00:00"}, "not '2024-06-21 12:00:00'"},
        {"tlv35", {"--snapshot", "a.png", "--at", "2024-06-21T12:00:00+01:00"}, "not '2024-06-21T12:00:00+01:00'"},
        {"tlv35", {"--snapshot", "a.png", "--at", longText}, "(10000 bytes)"},
        {"tlv35", {"--at", noon}, "--at goes with --snapshot"},
        {"tintcard", {"--at", noon}, "unknown option '--at'"},
        // --scale
        {"tlv35", {"--snapshot", "a.png", "--scale"}, "--scale needs a whole number 1 to 8"},
        {"tlv35", {"--snapshot", "a.png", "--scale", "0"}, "not '0'"},
        {"tlv35", {"--snapshot", "a.png", "--scale", "9"}, "not '9'"},
        {"tlc35", {"--snapshot", "a.png", "--scale", "-1"}, "--scale needs a whole number"},
        {"tlv35", {"--snapshot", "a.png", "--scale", "2.5"}, "not '2.5'"},
        {"tlv35", {"--snapshot", "a.png", "--scale", "two"}, "not 'two'"},
        {"tlv35", {"--snapshot", "a.png", "--scale", " 2"}, "not ' 2'"},
        {"tlv35", {"--snapshot", "a.png", "--scale", "100"}, "not '100'"},
        {"tlv35", {"--snapshot", "a.png", "--scale", longDigits}, "(10000 bytes)"},
        {"tlc35", {"--scale", "2"}, "--scale goes with --snapshot"},
        // --map
        {"tlv35", {"--snapshot", "a.png", "--map"}, "--map needs 1, 2 or 3"},
        {"tlv35", {"--snapshot", "a.png", "--map", "0"}, "not '0'"},
        {"tlv35", {"--snapshot", "a.png", "--map", "4"}, "not '4'"},
        {"tlv35", {"--snapshot", "a.png", "--map", "natural"}, "not 'natural'"},
        {"tlv35", {"--snapshot", "a.png", "--map", "02"}, "not '02'"},
        {"tlv35", {"--snapshot", "a.png", "--map=", "1"}, "not an empty text"},
        {"tlv35", {"--snapshot", "a.png", "--map", longText}, "(10000 bytes)"},
        {"tlv35", {"--map", "2"}, "--map goes with --snapshot"},
        {"tlc35", {"--snapshot", "a.png", "--map", "1"}, "unknown option '--map'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{program(c.program)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = start(args);
        std::string what = c.program;
        // Each argument adds at most 30 bytes to the label, so a failure with one of the long
        // arguments stays readable.
        for (const auto& a : c.args) what.append(" ").append(a, 0, 30);
        EXPECT_EQ(r.status, 2) << what << ": " << r.err;
        EXPECT_EQ(r.out, "") << what;
        // The message begins with the name of the program that was started, so a user can tell in
        // a longer command which one complained.
        EXPECT_EQ(r.err.rfind(std::string(c.program) + ": ", 0), 0u) << what << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
        // The limit holds for the arguments of 10000 bytes as well, so they have to be shortened
        // in the message.
        EXPECT_LT(r.err.size(), 300u) << what << ": a long argument is not repeated whole";
        EXPECT_NE(r.err.find(c.says), std::string::npos) << what << ": " << r.err;
    }
    // Nothing was made or written by any of them.
    EXPECT_FALSE(fs::exists(xdg()));
    // No working folder is given to these commands, so a picture named a.png would land in the
    // test's own.
    EXPECT_FALSE(fs::exists("a.png"));
}

// ---------------------------------------------------------------------------

TEST_F(Installed, FirstStartSeedsThePerUserDirectory) {
    // Parents that do not exist yet are made too.
    const fs::path deeper = scratch / "new/data/home";
    // The task is a snapshot, which lets the program run to its end without a window. None of the
    // folders new, data and home exists yet.
    const Result r = start({program("tlv35"), "--snapshot", (scratch / "a.png").string(), "--at", noon},
                           {{"XDG_DATA_HOME", deeper.string()}});
    ASSERT_EQ(r.status, 0) << describe(r);
    // The maps are compared whole, so a file left half copied or a temporary one left behind would
    // fail here.
    EXPECT_EQ(contents(deeper / "tellura"), shippedData()) << "every installed file, whole, and nothing else";
    EXPECT_TRUE(fs::is_regular_file(scratch / "a.png"));
}

// tellura finds the gazetteer and the settings in the per-user directory it
// seeds like the programs do.
TEST_F(Installed, TelluraReadsThePerUserDirectory) {
    // A place given by name must be looked up in the gazetteer. Nothing has run in this test's
    // folder before, so tellura itself has to fill it first.
    const Result named = start({program("tellura"), "sun", "Tokyo", "--tz", "Asia/Tokyo", "--format", "csv"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("\"Tokyo, Japan\",35.6833,139.7000,Asia/Tokyo,"), std::string::npos) << named.out;
    EXPECT_TRUE(fs::is_regular_file(userDir() / "GAZ35.DAT"));
    // Without a place the observer's position from the settings is used.
    const Result observer = start({program("tellura"), "sun", "--format", "json"});
    EXPECT_EQ(observer.status, 0) << observer.err;
    EXPECT_NE(observer.out.find("\"latitudeDegrees\": 41.5000"), std::string::npos) << observer.out;
    // The settings count western longitudes as positive, and this output counts eastern ones so:
    // 81.7 in the file becomes -81.7 here.
    EXPECT_NE(observer.out.find("\"longitudeDegrees\": -81.7000"), std::string::npos) << observer.out;
}

TEST_F(Installed, FirstStartTakesTheComputersZoneAndPlace) {
    // The first field counts hours west of Greenwich from 0 to 23, so Tokyo, nine hours east, is
    // 24 - 9 = 15 and Los Angeles is 8. The position follows twice, as decimal degrees with south
    // and east negative, then as whole degrees and minutes: 35.65 is 35 and 0.65 * 60 = 39. A
    // question mark stands for the daylight flag, which depends on the day of the test.
    struct Case {
        const char* zone;   // TZ
        const char* vga;    // the first settings made
        bool kept;          // the shipped ones, said on standard output
    } cases[] = {
        {"Asia/Tokyo", "15,35.65,-139.75,35,39,-139,45,0,0,8,1,0,1,1,0,\"NONE\"", false},
        {":Europe/Berlin", "23,52.5,-13.36667,52,30,-13,22,?,0,8,1,0,1,1,0,\"NONE\"", false},
        {"/usr/share/zoneinfo/America/Los_Angeles", "8,34.05,118.25,34,3,118,15,?,0,8,1,0,1,1,0,\"NONE\"", false},
        {"Australia/Sydney", "14,-33.86666,-151.2167,-33,52,-151,13,?,0,8,1,0,1,1,0,\"NONE\"", false},
        {"Europe/London", "0,51.51667,.1333333,51,31,0,8,?,0,8,1,0,1,1,0,\"NONE\"", false},
        {"UTC", nullptr, true},
        {"Mars/Olympus_Mons", nullptr, true},
        {"", nullptr, true},
    };
    // Zones that give no place must leave exactly this file.
    const std::string shipped = readFile(data() / "TLV35.DAT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Without this only the first zone would meet a first start, since settings that exist are
        // kept.
        fs::remove_all(xdg());
        const Result r = start({program("tlv35"), "--snapshot", (scratch / "a.png").string()}, {{"TZ", c.zone}});
        ASSERT_EQ(r.status, 0) << describe(r);
        std::string made = readFile(userDir() / "TLV35.DAT");
        // UTC, a zone that does not exist and an empty TZ name no place; the program then keeps
        // the shipped settings and says so.
        if (c.kept) {
            EXPECT_EQ(made, shipped);
            EXPECT_NE(r.out.find("so the settings start as shipped: zone 5 on standard time at 41 deg 30 min N, "
                                 "81 deg 42 min W"),
                      std::string::npos)
                << r.out;
            continue;
        }
        EXPECT_EQ(r.out, "");
        // The daylight flag is whatever the zone has today.
        const std::string expected = std::string(c.vga) + "\r\n";
        // The loop below walks both texts with one index, so their lengths must agree first.
        ASSERT_EQ(made.size(), expected.size()) << made;
        // Where the expected text has a question mark, the same byte of the file is overwritten
        // with one. The rest is still compared byte by byte, and the flag may be 0 or 1.
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (expected[i] == '?') made[i] = '?';
        EXPECT_EQ(made, expected);
        // TLC35's file holds the same first nine fields.
        const std::string vga = readFile(userDir() / "TLV35.DAT");
        // After nine turns at stands just behind the ninth comma, and at - 1 cuts that comma off.
        // For Tokyo this leaves 15,35.65,-139.75,35,39,-139,45,0,0. The file is read again because
        // the flag in made may have been masked.
        std::size_t at = 0;
        for (int field = 0; field < 9; ++field) at = vga.find(',', at) + 1;
        EXPECT_EQ(readFile(userDir() / "TLC35.DAT"), vga.substr(0, at - 1) + "\r\n");
    }

    // A directory that has its settings is never touched by another zone.
    const auto before = contents(userDir());
    // The last zone of the table left a filled directory. Tokyo, which would have changed the
    // settings at a first start, must not change them now.
    const Result again = start({program("tlc35"), "--snapshot", (scratch / "c.png").string()},
                               {{"TZ", "Asia/Tokyo"}});
    ASSERT_EQ(again.status, 0) << describe(again);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(contents(userDir()), before);
}

TEST_F(Installed, PerUserDirectoryFromTheEnvironment) {
    const std::string home = (scratch / "home").string();
    const std::string xdgDir = (scratch / "xdgdata").string();
    // An empty value, an unset variable and a relative path all have to lead to the folder under
    // HOME. optional keeps the empty value apart from the unset variable.
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    } cases[] = {
        {xdgDir, xdgDir + "/tellura"},
        {"", home + "/.local/share/tellura"},
        {std::nullopt, home + "/.local/share/tellura"},
        {"relative/data", home + "/.local/share/tellura"},   // relative values do not count
    };
    for (const Case& c : cases) {
        // Both possible places are cleared, so a file found afterwards was made by this case and
        // not by an earlier one.
        fs::remove_all(scratch / "home");
        fs::remove_all(xdgDir);
        fs::create_directories(home);
        // start() finds XDG_DATA_HOME among the entries even when it has no value, and so leaves
        // it unset as the case asks.
        const Result r = start({program("tlc35"), "--snapshot", (scratch / "c.png").string()},
                               {{"XDG_DATA_HOME", c.xdg}, {"HOME", home}});
        EXPECT_EQ(r.status, 0) << c.expected << ": " << describe(r);
        EXPECT_TRUE(fs::is_regular_file(fs::path(c.expected) / "TLC35.DAT")) << c.expected;
    }
    // A relative value taken at its word would have made this folder in the test's working
    // directory.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(Installed, NoHomeIsAClearStop) {
    // With both variables unset there is no place to fall back to, so the program must stop with a
    // message that names the ways out.
    const Result r = start({program("tlv35"), "--snapshot", (scratch / "a.png").string()},
                           {{"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tlv35: no per-user directory"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("XDG_DATA_HOME nor HOME"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--dir DIR"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(scratch / "a.png"));
}

// The settings line with its map number (the 14th field) set.
std::string withMap(const std::string& record, char map) {
    // Thirteen commas lie before the 14th field, so after the loop at points at its first
    // character. In 5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,"NONE" that is the last 1 before the
    // 0. One character is replaced, so the field must be one digit wide, and the line must have at
    // least thirteen commas.
    std::string out = record;
    std::size_t at = 0;
    for (int field = 0; field < 13; ++field) at = out.find(',', at) + 1;
    out[at] = map;
    return out;
}

TEST_F(Installed, PrintDirNamesTheDirectoryInUseAndMakesNothing) {
    const std::string home = (scratch / "home").string();
    // The third row names a path with a step back in it whose folders do not exist. The answer
    // must be the shortened path all the same.
    struct Case {
        std::vector<std::string> args;
        Environment env;
        std::string says;
    } cases[] = {
        {{"--print-dir"}, {}, userDir().string()},
        {{"--print-dir"}, {{"XDG_DATA_HOME", std::nullopt}, {"HOME", home}}, home + "/.local/share/tellura"},
        {{"--dir", (scratch / "a/../work").string(), "--print-dir"}, {}, (scratch / "work").string()},
    };
    for (const Case& c : cases) {
        for (const char* name : programs) {
            std::vector<std::string> args{program(name)};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const Result r = start(args, c.env);
            EXPECT_EQ(r.status, 0) << name << ": " << describe(r);
            // Standard output holds the path and one newline, so a shell can use it as it is.
            EXPECT_EQ(r.out, c.says + "\n") << name;
        }
    }
    // Asking for the name must not create the folder, neither in the scratch folder nor under the
    // home of the second row.
    EXPECT_FALSE(fs::exists(xdg()));
    EXPECT_FALSE(fs::exists(home));
}

TEST_F(Installed, ADamagedFileSaysWhereItIsAndHowToResetIt) {
    // First start: the per-user directory is filled; then a settings file
    // is damaged there.
    ASSERT_EQ(start({program("tlv35"), "--snapshot", (scratch / "a.png").string(), "--at", noon}).status, 0);
    // This is the shipped line with 99 in the first field in place of 5; the other fields are in
    // order.
    const std::string damaged = "99,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,\"NONE\"\r\n";
    writeFile(userDir() / "TLV35.DAT", damaged);
    Result r = start({program("tlv35"), "--snapshot", (scratch / "b.png").string(), "--at", noon});
    EXPECT_EQ(r.status, 1);
    const std::string path = (userDir() / "TLV35.DAT").string();
    // The message has to start with the program and the full path, so that the user can find the
    // file.
    EXPECT_EQ(r.err.rfind("tlv35: " + path + ": the file is damaged", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Run \"tlv35 --reset TLV35.DAT\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("kept as TLV35.DAT.bak"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    // The reset it names: the installation's file back, the old one kept,
    // the name in any case.
    r = start({program("tlv35"), "--reset", "tlv35.dat"});
    EXPECT_EQ(r.status, 0) << describe(r);
    // The name was given in small letters, but the answer uses the file's real name.
    EXPECT_EQ(r.out, "tlv35: " + path + " is the installation's again; the old one is kept as " + path + ".bak\n");
    EXPECT_EQ(readFile(userDir() / "TLV35.DAT"), readFile(data() / "TLV35.DAT"));
    // The old file is kept byte for byte, damage included, so a user can still get settings out of
    // it.
    EXPECT_EQ(readFile(userDir() / "TLV35.DAT.bak"), damaged);
    // The same command that failed above now works, so the reset has really cured the directory.
    EXPECT_EQ(start({program("tlv35"), "--snapshot", (scratch / "c.png").string(), "--at", noon}).status, 0);

    // A missing file: put back, nothing to keep.
    fs::remove(userDir() / "MAPC35.DAT");
    r = start({program("tlc35"), "--reset", "MAPC35.DAT"});
    EXPECT_EQ(r.status, 0) << describe(r);
    // No old file existed, so the message must not speak of one that was kept.
    EXPECT_EQ(r.out, "tlc35: " + (userDir() / "MAPC35.DAT").string() + " is the installation's again\n");
    EXPECT_EQ(readFile(userDir() / "MAPC35.DAT"), readFile(data() / "MAPC35.DAT"));

    // With --dir the advice is that directory, not the per-user one.
    const fs::path work = scratch / "work";
    makeWorkingDirectory(work, data(), nullptr);
    // The file is taken from a directory that --dir names. The program must not fill that by
    // itself as it does the per-user one, so it stops here.
    fs::remove(work / "MSLOOKUP.DAT");
    r = start({program("tlv35"), "--dir", work.string(), "--snapshot", (scratch / "d.png").string(), "--at", noon});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("tlv35: " + (work / "MSLOOKUP.DAT").string() + ": ", 0), 0u) << r.err;
    // --reset would work on the per-user directory, which is not the one in use. The advice is
    // therefore a copy into the folder that was named.
    EXPECT_NE(r.err.find("Copy the installation's file (" + (data() / "MSLOOKUP.DAT").string() + ") into " +
                         work.string()),
              std::string::npos)
        << r.err;
}

TEST_F(Installed, SettingsSurviveLaterStarts) {
    // The first start fills the directory, so the runner below finds settings it can change.
    ASSERT_EQ(start({program("tlv35"), "--snapshot", (scratch / "first.png").string(), "--at", noon}).status, 0);
    // The user changes the map through the installed runner; TLV35 saves
    // its settings as it ends.
    const Result changed = run(Command({program("tellura-script"), "--dir", userDir().string(), "--clock", noon,
                                        "--timeout", "60", "TLV35"})
                                   .feed("key 2\n"));
    ASSERT_EQ(changed.status, 0) << describe(changed);
    const std::string settings = readFile(userDir() / "TLV35.DAT");
    // The whole line is compared, so the test also shows that saving has changed nothing but the
    // map number.
    ASSERT_EQ(settings, withMap(readFile(data() / "TLV35.DAT"), '2'));

    // Later starts neither replace the settings nor, for pictures, save any.
    const auto before = contents(userDir());
    // The contents alone would not show a file that was written again with the same bytes.
    const auto times = modificationTimes(userDir());
    // Three pictures of the same moment, which differ only in how the map is chosen: from the
    // settings, as 3 and as 2.
    const fs::path own = scratch / "own.png", map3 = scratch / "map3.png", map2 = scratch / "map2.png";
    ASSERT_EQ(start({program("tlv35"), "--snapshot", own.string(), "--at", noon}).status, 0);
    ASSERT_EQ(start({program("tlv35"), "--snapshot", map3.string(), "--at", noon, "--map", "3"}).status, 0);
    ASSERT_EQ(start({program("tlv35"), "--snapshot", map2.string(), "--at", noon, "--map", "2"}).status, 0);
    EXPECT_EQ(contents(userDir()), before);
    EXPECT_EQ(modificationTimes(userDir()), times);
    // The picture without --map shows the user's map 2.
    const auto a = readPng(own), b = readPng(map2), c = readPng(map3);
    ASSERT_TRUE(a && b && c);
    // The first comparison shows that the saved map was used. It means something only because the
    // second shows that another map gives another picture.
    EXPECT_EQ(a->rgb, b->rgb);
    EXPECT_NE(a->rgb, c->rgb);
}

TEST_F(Installed, OnlyNewOrMissingDataIsCopied) {
    // An installation of its own, to add a file to.
    Scratch other;
    // The program finds its data by its own place, so the copied binary uses the copied data. The
    // shared installation is not touched by the changes made below.
    fs::copy(root_->path(), other.path(), fs::copy_options::recursive);
    fs::permissions(other.path(), fs::perms(0755));
    const std::string tlv35 = (other / "usr/bin/tlv35").string();
    const fs::path picture = scratch / "a.png";
    ASSERT_EQ(start({tlv35, "--snapshot", picture.string(), "--at", noon}).status, 0);

    // Map 3 makes the user's settings differ both from the shipped ones and from the line a later
    // version brings.
    const std::string mine = withMap(readFile(userDir() / "TLV35.DAT"), '3');
    writeFile(userDir() / "TLV35.DAT", mine);
    writeFile(userDir() / "HLITEV35.DAT", "0\r\n");
    fs::remove(userDir() / "HELPV35.DAT");
    // The times are taken after the test's own edits, so a later difference is the program's
    // doing.
    const auto times = modificationTimes(userDir());
    // A later version ships a new file and changes a shipped one.
    writeFile(other / "usr/share/tellura/NEWTABLE.DAT", "new table\r\n");
    writeFile(other / "usr/share/tellura/TLV35.DAT", "changed defaults\r\n");

    const Result r = start({tlv35, "--snapshot", picture.string(), "--at", noon});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(readFile(userDir() / "NEWTABLE.DAT"), "new table\r\n");
    EXPECT_EQ(readFile(userDir() / "HELPV35.DAT"), readFile(data() / "HELPV35.DAT")) << "a missing file comes back";
    EXPECT_EQ(readFile(userDir() / "TLV35.DAT"), mine) << "the user's settings stay";
    EXPECT_EQ(readFile(userDir() / "HLITEV35.DAT"), "0\r\n");
    auto after = modificationTimes(userDir());
    // These two files had to be written. HELPV35.DAT had been removed before times was taken and
    // so is not in it either.
    after.erase("NEWTABLE.DAT");
    after.erase("HELPV35.DAT");
    auto untouched = times;
    EXPECT_EQ(after, untouched) << "no other file was written";
    // The shipped files plus the new table. One entry more would be a leftover of the copying.
    EXPECT_EQ(names(contents(userDir())).size(), shippedData().size() + 1) << "no temporary file left";
}

TEST_F(Installed, PerUserDirectoryThatCannotBeMadeOrFilled) {
    const fs::path picture = scratch / "a.png";
    // Something else in its place.
    fs::create_directories(xdg());
    // A plain file now stands where the directory should be. The program has to refuse it and
    // leave it as it was.
    writeFile(userDir(), "not a folder");
    Result r = start({program("tlv35"), "--snapshot", picture.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot use " + userDir().string() + " as the per-user directory"), std::string::npos)
        << r.err;
    EXPECT_EQ(readFile(userDir()), "not a folder");
    fs::remove(userDir());

    // A parent the user may not write into (as root the test runs the
    // program as another user, for whom the bits count).
    fs::permissions(xdg(), fs::perms(0555));
    // start() gives no access to the change of user, so run() is called and gets XDG_DATA_HOME by
    // hand. Root may write anywhere whatever the bits say, which would make the check pointless.
    r = run(Command({program("tlv35"), "--snapshot", picture.string()}, {{"XDG_DATA_HOME", xdg().string()}})
                .asAnotherUser());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tlv35: cannot make the per-user directory " + userDir().string() + ": "),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(userDir()));

    // A per-user directory that cannot take the files it lacks.
    fs::permissions(xdg(), fs::perms(0755));
    fs::create_directories(userDir());
    // The directory can be read and entered but takes no new file, so the start fails at the first
    // copy and not at the making of the folder.
    fs::permissions(userDir(), fs::perms(0555));
    r = run(Command({program("tlc35"), "--snapshot", picture.string()}, {{"XDG_DATA_HOME", xdg().string()}})
                .asAnotherUser());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tlc35: cannot copy "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" from the installed data into " + userDir().string()), std::string::npos) << r.err;
    // Neither a copied file nor a temporary one may be left.
    EXPECT_TRUE(fs::is_empty(userDir()));
    EXPECT_FALSE(fs::exists(picture));
}

TEST_F(Installed, InstalledDataMissing) {
    // The program alone, without the share/tellura beside it.
    fs::create_directories(scratch / "bare/bin");
    // The program looks for its data in ../share/tellura as seen from its own folder, here
    // bare/share/tellura, which does not exist.
    fs::copy_file(program("tlv35"), scratch / "bare/bin/tlv35");
    const Result r = start({(scratch / "bare/bin/tlv35").string(), "--snapshot", (scratch / "a.png").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tlv35: the installed data is missing: " + (scratch / "bare/share/tellura").string()),
              std::string::npos)
        << r.err;
    // The check for the data comes before the per-user directory is made; otherwise an empty
    // folder would be left behind.
    EXPECT_FALSE(fs::exists(userDir()));
}

TEST_F(Installed, ACopyCutShortLeavesNoPartialFile) {
    // Files may grow to 30000 bytes: the gazetteer (26350 bytes) and the
    // small files copy, the first map plane (38407 bytes) fails halfway.
    const fs::path picture = scratch / "a.png";
    Result r =
        run(Command({program("tlv35"), "--snapshot", picture.string()}, {{"XDG_DATA_HOME", xdg().string()}})
                .filesUpTo(30000));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tlv35: cannot copy "), std::string::npos) << r.err;
    // This is the system's text for EFBIG, the error of a write past the size limit.
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    const auto shipped = shippedData();
    const auto got = contents(userDir());
    // Some files but not all of them must be there. That shows the copying had begun and was
    // stopped on the way, which is the case meant here.
    EXPECT_FALSE(got.empty());
    EXPECT_LT(got.size(), shipped.size());
    // A file under its final name must be complete, since a later start copies only what is
    // missing and would never repair a short one.
    for (const auto& [name, content] : got) {
        ASSERT_TRUE(shipped.count(name)) << name << " is no installed file";
        EXPECT_EQ(content, shipped.at(name)) << name << " is not whole";
    }
    // The next start finishes the job.
    r = start({program("tlv35"), "--snapshot", picture.string()});
    EXPECT_EQ(r.status, 0) << describe(r);
    // The same directory is used again without the limit, and the files that were lacking are
    // added.
    EXPECT_EQ(contents(userDir()), shipped);
}

// ---------------------------------------------------------------------------

// A working directory holding the installed data, with the settings line
// of TLV35 changed by `edit`.
void makeWorkingDirectory(const fs::path& dir, const fs::path& data, std::string (*edit)(const std::string&)) {
    // dir should be new or empty: copy_file throws when the target exists. The data folder holds
    // plain files only, so one level is enough.
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(data)) fs::copy_file(entry.path(), dir / entry.path().filename());
    // A null edit leaves the shipped settings. Otherwise the function gets the whole line and
    // returns its replacement.
    if (edit) writeFile(dir / "TLV35.DAT", edit(readFile(dir / "TLV35.DAT")));
}

std::string map2(const std::string& s) { return withMap(s, '2'); }
// Both words take six characters with their quotes. "NONE" must occur in the line, or replace()
// throws.
std::string map2ResumingMenu(const std::string& s) {
    std::string out = withMap(s, '2');
    out.replace(out.find("\"NONE\""), 6, "\"MAIN\"");
    return out;
}

TEST_F(Installed, SnapshotIsTheRunnersPictureOfThatMoment) {
    // Each row has two working directories, one for the snapshot and one for the script runner,
    // whose picture is the reference. The third row gives the snapshot a menu to resume but not
    // the runner, so equal pictures prove that the menu is ignored. The fourth leaves the
    // snapshot's settings on map 1, so only --map 2 can make it match.
    struct Case {
        const char* program;
        const char* at;
        std::vector<std::string> options;
        std::string (*snapshotSettings)(const std::string&);   // the working directory's
        std::string (*runnerSettings)(const std::string&);     // what the runner is shown
        int width, height;
    } cases[] = {
        {"tlv35", "2024-06-21T12:00:00", {}, nullptr, nullptr, 640, 480},
        {"tlv35", "2024-12-21T23:59:59", {"--scale", "3"}, nullptr, nullptr, 1920, 1440},
        // --map in place of the settings' map; a menu to resume is ignored.
        {"tlv35", "2000-01-01T00:00:01", {"--map", "2", "--scale", "2"}, map2ResumingMenu, map2, 1280, 960},
        {"tlv35", "0800-03-20T06:30:00", {"--map", "2"}, nullptr, map2, 640, 480},
        {"tlc35", "2024-06-21T12:00:00", {}, nullptr, nullptr, 320, 200},
        {"tlc35", "3000-12-31T23:59:59", {"--scale", "8"}, nullptr, nullptr, 2560, 1600},
    };
    // The number goes into the names, so each row gets folders and pictures of its own.
    int n = 0;
    for (const Case& c : cases) {
        const std::string what = std::string(c.program) + " at " + c.at;
        const fs::path work = scratch / ("work" + std::to_string(n)), shown = scratch / ("shown" + std::to_string(n));
        const fs::path picture = scratch / ("snapshot" + std::to_string(n) + ".png");
        const fs::path reference = scratch / ("runner" + std::to_string(n) + ".png");
        ++n;
        makeWorkingDirectory(work, data(), c.snapshotSettings);
        makeWorkingDirectory(shown, data(), c.runnerSettings);
        const auto before = contents(work);

        // The options of the row come last, after the ones shared by all rows.
        std::vector<std::string> args{program(c.program), "--dir", work.string(), "--snapshot", picture.string(),
                                      "--at", c.at};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result r = start(args);
        ASSERT_EQ(r.status, 0) << what << ": " << describe(r);
        EXPECT_EQ(contents(work), before) << what << ": nothing is saved";
        EXPECT_FALSE(fs::exists(xdg())) << "with --dir the per-user directory is not used";

        // The runner takes the programs' names in capitals.
        std::string upper = c.program;
        for (char& ch : upper) ch = char(std::toupper(ch));
        const Result runner = run(Command({program("tellura-script"), "--dir", shown.string(), "--clock", c.at,
                                           "--no-mouse", "--timeout", "60", upper})
                                      .feed("screen png " + reference.string() + "\n"));
        ASSERT_EQ(runner.status, 0) << what << ": " << describe(runner);

        const auto got = readPng(picture), want = readPng(reference);
        ASSERT_TRUE(got && want) << what;
        ASSERT_EQ(got->width, c.width) << what;
        ASSERT_EQ(got->height, c.height) << what;
        // The runner's picture is not enlarged, so the scale is the ratio of the widths: 1920 /
        // 640 = 3. The next check makes sure that the height has the same ratio, 480 * 3 = 1440.
        const int scale = c.width / want->width;
        ASSERT_EQ(want->height * scale, c.height) << what;
        // The wrong pixels are counted and reported once, as a check for each of up to four
        // million would flood the output.
        int wrong = 0;
        // A pixel of the snapshot belongs to the reference pixel at x / scale, y / scale. At scale
        // 3 the columns 0, 1 and 2 all compare with column 0, so each pixel must be enlarged to an
        // even block without smoothing.
        for (int y = 0; y < got->height; ++y)
            for (int x = 0; x < got->width; ++x) wrong += got->at(x, y) != want->at(x / scale, y / scale);
        EXPECT_EQ(wrong, 0) << what << ": pixels differ from the runner's picture";
    }
}

TEST_F(Installed, SnapshotFailures) {
    const fs::path work = scratch / "work";
    makeWorkingDirectory(work, data(), nullptr);
    // The first path has no folder to write into. In the second a folder already bears the
    // picture's name.
    struct Case {
        std::string file;
        const char* says;
    } cases[] = {
        {(scratch / "no/such/folder/a.png").string(), "cannot write the picture"},
        {(scratch / "folder.png").string(), "cannot write the picture"},   // a folder of that name
    };
    fs::create_directories(scratch / "folder.png");
    for (const Case& c : cases) {
        const Result r = start({program("tlv35"), "--dir", work.string(), "--snapshot", c.file});
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_NE(r.err.find(std::string("tlv35: ") + c.says + " " + c.file + ": "), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_directory(scratch / "folder.png"));
    // The map is sorted, so the order of the names is fixed. No xdg folder appears either, because
    // --dir is given.
    EXPECT_EQ(names(contents(scratch.path())), (std::vector<std::string>{"folder.png", "work"})) << "no partial picture";

    // A disk that fills up while the picture is written: the program's one
    // line, not libpng's own before it.
    const fs::path full = scratch / "full.png";
    // The limit of 2000 bytes is smaller than the picture, so writing fails after it has begun.
    Result cut = run(Command({program("tlv35"), "--dir", work.string(), "--snapshot", full.string()},
                             {{"XDG_DATA_HOME", xdg().string()}})
                         .filesUpTo(2000));
    EXPECT_EQ(cut.status, 1) << describe(cut);
    // The whole of standard error is compared, so even one extra line printed by libpng would fail
    // here.
    EXPECT_EQ(cut.err, "tlv35: cannot write the picture " + full.string() + ": " + std::strerror(EFBIG) + "\n");
    EXPECT_FALSE(fs::exists(full));

    // A working directory without the settings: the program's own stop.
    fs::create_directories(scratch / "empty");
    // A folder named with --dir is not filled by the program, so the missing settings end the
    // start.
    Result r = start({program("tlc35"), "--dir", (scratch / "empty").string(), "--snapshot",
                      (scratch / "c.png").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("TLC35.DAT"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(scratch / "c.png"));
    // A working directory that is not there.
    r = start({program("tlv35"), "--dir", (scratch / "gone").string(), "--snapshot", (scratch / "v.png").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tlv35: cannot work in " + (scratch / "gone").string()), std::string::npos) << r.err;
    // The bytes of names the user gave reach the terminal as escapes.
    r = start({program("tlv35"), "--dir", (scratch / "gone\x1b[2J\r").string(), "--snapshot",
               (scratch / "v.png").string()});
    EXPECT_EQ(r.status, 1);
    // The escape byte becomes the text \x1B and the carriage return \x0D, while the printable [2J
    // stays. The terminal shows the name and does not act on it.
    EXPECT_NE(r.err.find("tlv35: cannot work in " + (scratch / "gone").string() + "\\x1B[2J\\x0D: "), std::string::npos)
        << r.err;
    r = start({program("tlv35"), "--dir", work.string(), "--snapshot", (scratch / "no\x1b]0;x\x07/a.png").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tlv35: cannot write the picture " + (scratch / "no").string() + "\\x1B]0;x\\x07/a.png: "),
              std::string::npos)
        << r.err;
}

TEST_F(Installed, SnapshotOverASymbolicLinkReplacesWhatItLeadsTo) {
    makeWorkingDirectory(scratch / "work", data(), nullptr);
    fs::create_directories(scratch / "pictures");
    writeFile(scratch / "pictures/map.png", "old");
    // The link holds a relative path, which counts from the folder the link is in.
    fs::create_symlink("pictures/map.png", scratch / "link.png");
    const Result r = start({program("tlv35"), "--dir", (scratch / "work").string(), "--snapshot",
                            (scratch / "link.png").string(), "--at", noon});
    ASSERT_EQ(r.status, 0) << describe(r);
    // Putting a new file in the place of the name that was given would have turned the link into a
    // plain file. The program has to follow the link and replace its target.
    EXPECT_TRUE(fs::is_symlink(scratch / "link.png"));
    EXPECT_EQ(fs::read_symlink(scratch / "link.png"), "pictures/map.png");
    const auto picture = readPng(scratch / "pictures/map.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    // A temporary file would be made beside the target, so this folder is the one to look at.
    EXPECT_EQ(names(contents(scratch / "pictures")), std::vector<std::string>{"map.png"}) << "no partial file left";
}

TEST_F(Installed, SnapshotNameIsTheCallersAndDirIsTheProgramsRelativeToIt) {
    makeWorkingDirectory(scratch / "work", data(), nullptr);
    fs::create_directories(scratch / "here");
    // Both paths are relative and count from the caller's folder, here. --dir ../work leads to the
    // data, and pic.png must stay in here although the program works in the other folder. start()
    // cannot set a working folder, hence run().
    const Result r = run(Command({program("tlc35"), "--dir", "../work", "--snapshot", "pic.png"},
                                 {{"XDG_DATA_HOME", xdg().string()}})
                             .in(scratch / "here"));
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_TRUE(fs::is_regular_file(scratch / "here/pic.png"));
    EXPECT_FALSE(fs::exists(scratch / "work/pic.png"));
}

// ---------------------------------------------------------------------------

// An X server of its own in memory, on a display number it picks itself.
class VirtualDisplay {
public:
    // Xvfb picks a free display number and writes it to the pipe once it is ready, so the read
    // below also waits for the server to come up. If it cannot start, the child ends, the pipe
    // closes and the read gives nothing; name() then stays empty, and the tests check that first.
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // The server's own messages would only mix with the test's output.
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            // The pipe's end stays open through the start of the program, so its number can be
            // handed over as text.
            const std::string fd = std::to_string(fds[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                    "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The buffer is zeroed and one byte is never filled, so the text always ends in a NUL.
        char buffer[32] = {};
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer - 1);
        ::close(fds[0]);
        // The server writes its number and a newline: "99\n" becomes ":99", the form that DISPLAY
        // takes.
        if (got > 0) name_ = ":" + std::string(buffer, std::size_t(got)).substr(0, std::string(buffer).find('\n'));
    }
    ~VirtualDisplay() {
        // pid_ is -1 when there is no child, and kill() with -1 would signal every process the
        // user may reach.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            // Waiting collects the server, so none is left over when the next test starts its own.
            waitFor(pid_);
        }
    }
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

std::vector<fs::path> picturesIn(const fs::path& dir) {
    // The stamps in the names have a fixed width, so sorting by name puts pictures of different
    // seconds in order of time. Within one second a name with a suffix comes before the plain one,
    // as '-' sorts before the dot. A folder that does not exist throws.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Whole pictures only: one being written has another name.
        if (name.rfind("TELLURA-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".png")
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string localStamp(std::time_t t) {
    // The stamp is in local time, as in the pictures' names. The tests that use it leave TZ alone,
    // so the program and the test share one zone.
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // The result has 15 characters from the largest unit to the smallest, such as 20240621-120000,
    // so comparing two stamps as strings compares their times.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

TEST_F(Installed, F12InTheWindowSavesTheScreen) {
    // TINTCARD: a screen that never changes by itself, and that any key
    // the program is given would end.
    const fs::path work = scratch / "work";
    makeWorkingDirectory(work, data(), nullptr);
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // The dummy sound driver lets the program start on a machine without a sound device.
    const Environment env{{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}};

    // Taken before the start, this is the lower limit for the stamps; after is the upper one.
    const std::time_t before = std::time(nullptr);
    // spawn() and not run(), because the program has to stay open while keys are sent to it.
    const pid_t pid = spawn(Command({program("tintcard"), "--dir", work.string()}, env), scratch / "in",
                            scratch / "out", scratch / "err");
    // --sync makes xdotool wait until a window of this process exists. run() has no time limit of
    // its own, so timeout ends the wait after 20 seconds with a failing status.
    const Result window = run(Command({"/usr/bin/timeout", "20", "/usr/bin/xdotool", "search", "--sync", "--pid",
                                       std::to_string(pid)},
                                      env));
    ASSERT_EQ(window.status, 0) << "no window: " << readFile(scratch / "err");
    // There may be several window numbers, one on each line; the first is used.
    const std::string id = window.out.substr(0, window.out.find('\n'));

    // Waits until the n-th picture is there and whole (renamed into place).
    auto pressF12 = [&](std::size_t n) {
        run(Command({"/usr/bin/xdotool", "key", "--window", id, "F12"}, env));
        // Looks every tenth of a second, for ten seconds at most. The caller gets what is there
        // and checks the number itself.
        for (int tries = 0; tries < 100 && picturesIn(work).size() < n; ++tries) ::usleep(100000);
        return picturesIn(work);
    };
    auto first = pressF12(1);
    ASSERT_EQ(first.size(), 1u) << readFile(scratch / "err");
    // A second later the screen is still the chart: F12 never reached it.
    ::sleep(1);
    // The second of sleep gives this picture another stamp than the first. Both then have plain
    // names, which the check of their length further down depends on.
    const auto both = pressF12(2);
    // Two pictures within one second: the second must not replace the first.
    run(Command({"/usr/bin/xdotool", "key", "--window", id, "F12", "F12"}, env));
    std::vector<fs::path> four;
    // four is filled anew inside the condition, so after the loop it holds the last list that was
    // read, even when fewer than four came.
    for (int tries = 0; tries < 100 && (four = picturesIn(work)).size() < 4; ++tries) ::usleep(100000);
    const std::time_t after = std::time(nullptr);
    ::kill(pid, SIGTERM);
    // This ends the wait in any case: a program that ignores the signal is killed after 20
    // seconds.
    waitAtMost(pid, 20);
    // The list was read before the two quick pictures were taken, so it holds the first two only.
    ASSERT_EQ(both.size(), 2u) << readFile(scratch / "err");
    EXPECT_EQ(four.size(), 4u) << readFile(scratch / "err");
    for (const fs::path& path : four) {
        const std::string name = path.filename().string();
        const std::size_t plain = std::string("TELLURA-YYYYMMDD-HHMMSS.png").size();
        // The plain name has 27 characters. A picture that shares its second with another gets two
        // more in front of .png, so its character 23 is a '-' where the plain name has the dot.
        EXPECT_TRUE(name.size() == plain || (name.size() == plain + 2 && name[plain - 4] == '-')) << name;
    }

    for (const fs::path& path : both) {
        const std::string name = path.filename().string();
        ASSERT_EQ(name.size(), std::string("TELLURA-YYYYMMDD-HHMMSS.png").size()) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".png");
        // The stamp follows the eight characters of "TELLURA-" and is 15 long.
        const std::string stamp = name.substr(8, 15);
        EXPECT_GE(stamp, localStamp(before)) << name;
        EXPECT_LE(stamp, localStamp(after)) << name;
    }
    // Standard output names the whole path.
    EXPECT_NE(readFile(scratch / "out").find("tintcard: saved " + first[0].string() + "\n"), std::string::npos)
        << readFile(scratch / "out");

    // The picture is the screen as the runner sees it.
    const fs::path reference = scratch / "runner.png";
    const Result runner = run(Command({program("tellura-script"), "--dir", work.string(), "--no-mouse", "--timeout",
                                       "60", "TINTCARD"})
                                  .feed("screen png " + reference.string() + "\n"));
    // The runner draws the same chart without a window, which gives a reference that does not
    // depend on the display.
    ASSERT_EQ(runner.status, 0) << describe(runner);
    const auto want = readPng(reference), one = readPng(both[0]), two = readPng(both[1]);
    ASSERT_TRUE(want && one && two);
    EXPECT_EQ(one->width, 640);
    EXPECT_EQ(one->height, 480);
    EXPECT_EQ(one->rgb, want->rgb);
    // The second picture equals the reference too, so the first F12 has not changed what the
    // program shows.
    EXPECT_EQ(two->rgb, want->rgb);
}

// Without a display every window program stops at once: no fallback to a
// window drawn where nobody looks, waiting for keys that cannot come.
TEST_F(Installed, NoDisplayStopsAtOnce) {
    const fs::path work = scratch / "work";
    makeWorkingDirectory(work, data(), nullptr);
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--dir", work.string()}, "no display: set DISPLAY or WAYLAND_DISPLAY, or use --snapshot"},
        {{}, "no display: set DISPLAY or WAYLAND_DISPLAY, or use --snapshot"},
        // An error before the window is said without one.
        {{"--dir", (scratch / "gone").string()}, "cannot work in"},
    };
    for (const auto& c : cases) {
        for (const char* name : programs) {
            std::vector<std::string> args{program(name)};
            args.insert(args.end(), c.args.begin(), c.args.end());
            // A video driver named in the test's own environment could give the program a window
            // without a display, so it is unset. The two display variables are already left out by
            // spawn().
            Environment env{{"XDG_DATA_HOME", xdg().string()}, {"SDL_VIDEODRIVER", std::nullopt}};
            Scratch io;
            // run() would block if a program did wait for a key, so the start and the limited wait
            // are separate here.
            const pid_t pid = spawn(Command(args, env), io / "in", io / "out", io / "err");
            // A hang check: twenty seconds is far more than any stop needs.
            EXPECT_EQ(waitAtMost(pid, 20), 1) << name << " " << (c.args.empty() ? "" : c.args[0]);
            // The text is read only after the program has ended, so it is complete.
            const std::string err = readFile(io / "err");
            EXPECT_EQ(err.rfind(std::string(name) + ": ", 0), 0u) << err;
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        }
    }
}

// Without --dir, F12 puts the picture where the desktop keeps pictures.
TEST_F(Installed, F12FindsThePicturesDirectory) {
    const fs::path home = scratch / "home";
    fs::create_directories(home / ".config");
    fs::create_directories(home / "Pictures");
    fs::create_directories(home / "Photos");
    fs::create_directories(scratch / "pictures");
    // The entry points to Photos while a folder Pictures exists too, so the test can tell this
    // file from the plain fallback.
    writeFile(home / ".config/user-dirs.dirs", "# a comment\nXDG_PICTURES_DIR=\"$HOME/Photos\"\n");
    fs::create_directories(scratch / "bare");
    // The rows go through the places in order of precedence, and each takes away the source the
    // one before it used. The third points XDG_CONFIG_HOME at an empty folder, which hides
    // user-dirs.dirs; the fourth has a home with neither the file nor a Pictures folder.
    const struct {
        const char* what;
        Environment env;
        fs::path expected;
    } cases[] = {
        {"XDG_PICTURES_DIR", {{"HOME", home.string()}, {"XDG_PICTURES_DIR", (scratch / "pictures").string()}},
         scratch / "pictures"},
        {"user-dirs.dirs", {{"HOME", home.string()}}, home / "Photos"},
        {"~/Pictures", {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (scratch / "bare").string()}},
         home / "Pictures"},
        {"none: the per-user directory", {{"HOME", (scratch / "bare").string()}}, userDir()},
    };
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Environment env = c.env;
        env["DISPLAY"] = display.name();
        env["SDL_AUDIODRIVER"] = "dummy";
        env["XDG_DATA_HOME"] = xdg().string();
        // The two variables are unset unless the row names them; a value inherited from the
        // desktop that runs the tests would decide the result.
        if (!env.count("XDG_PICTURES_DIR")) env["XDG_PICTURES_DIR"] = std::nullopt;
        if (!env.count("XDG_CONFIG_HOME")) env["XDG_CONFIG_HOME"] = std::nullopt;
        const pid_t pid = spawn(Command({program("tintcard")}, env), scratch / "in", scratch / "out", scratch / "err");
        const Result window = run(Command({"/usr/bin/timeout", "20", "/usr/bin/xdotool", "search", "--sync", "--pid",
                                           std::to_string(pid)},
                                          env));
        ASSERT_EQ(window.status, 0) << "no window: " << readFile(scratch / "err");
        const std::string id = window.out.substr(0, window.out.find('\n'));
        // The folder must exist by now, as picturesIn() throws on a missing one. Counting first
        // means that only a picture added after the key is taken for a success.
        const std::size_t before = picturesIn(c.expected).size();
        run(Command({"/usr/bin/xdotool", "key", "--window", id, "F12"}, env));
        for (int tries = 0; tries < 100 && picturesIn(c.expected).size() == before; ++tries) ::usleep(100000);
        ::kill(pid, SIGTERM);
        waitAtMost(pid, 20);
        // Checked after the program has ended, so its output is complete and no process is left
        // when a check fails.
        EXPECT_EQ(picturesIn(c.expected).size(), before + 1) << readFile(scratch / "err");
        EXPECT_NE(readFile(scratch / "out").find("tintcard: saved " + c.expected.string() + "/TELLURA-"),
                  std::string::npos)
            << readFile(scratch / "out");
    }
}

// Both buttons at once move the observer; the middle button, or Ctrl with
// the left, stand for them where a trackpad cannot press two.
TEST_F(Installed, CtrlClickAndTheMiddleButtonRelocate) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const Environment env{{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}};
    // xdotool carries out several commands from one argument list. The release lets go in reverse
    // order, the mouse button before Ctrl.
    const struct {
        const char* what;
        std::vector<std::string> press, release;
    } cases[] = {
        {"Ctrl + left", {"keydown", "ctrl", "mousedown", "1"}, {"mouseup", "1", "keyup", "ctrl"}},
        {"middle", {"mousedown", "2"}, {"mouseup", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is named after the case, blanks and all; the arguments never pass through a
        // shell, so this needs no quoting.
        const fs::path work = scratch / c.what;
        makeWorkingDirectory(work, data(), nullptr);
        // The comparison at the end needs the settings as they were before the program could save
        // any.
        const std::string shipped = readFile(work / "TLV35.DAT");
        const pid_t pid = spawn(Command({program("tlv35"), "--dir", work.string()}, env), scratch / "in",
                                scratch / "out", scratch / "err");
        const Result window = run(Command({"/usr/bin/timeout", "20", "/usr/bin/xdotool", "search", "--sync", "--pid",
                                           std::to_string(pid)},
                                          env));
        ASSERT_EQ(window.status, 0) << "no window: " << readFile(scratch / "err");
        const std::string id = window.out.substr(0, window.out.find('\n'));
        ::usleep(500000);   // the map is up
        // The pointer is placed before the buttons, so that the click falls inside the map at half
        // its width and two fifths of its height.
        run(Command({"/usr/bin/xdotool", "mousemove", "--window", id, "50%", "40%"}, env));
        std::vector<std::string> press{"/usr/bin/xdotool"}, release{"/usr/bin/xdotool"};
        press.insert(press.end(), c.press.begin(), c.press.end());
        release.insert(release.end(), c.release.begin(), c.release.end());
        // Press and release are separate calls with a pause between them, so the buttons are held
        // for at least 0.3 seconds.
        run(Command(press, env));
        ::usleep(300000);
        run(Command(release, env));
        ::usleep(500000);
        run(Command({"/usr/bin/xdotool", "key", "--window", id, "y"}, env));
        std::string now = shipped;
        // The settings are read again every tenth of a second until they differ, for ten seconds
        // at most. If nothing is saved, now still equals shipped and the check below fails.
        for (int tries = 0; tries < 100 && (now = readFile(work / "TLV35.DAT")) == shipped; ++tries) ::usleep(100000);
        ::kill(pid, SIGTERM);
        waitAtMost(pid, 20);
        EXPECT_NE(now, shipped) << "the observer moved and the settings were saved: " << readFile(scratch / "err");
    }
}

TEST_F(Installed, AStartFailureOpensNoWindow) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // There is a working display, so the program could open a window to show its error. Without
    // HOME and XDG_DATA_HOME it has no directory to work in.
    const Environment env{{"DISPLAY", display.name()},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"HOME", std::nullopt},
                          {"XDG_DATA_HOME", std::nullopt}};
    const pid_t pid = spawn(Command({program("tlv35")}, env), scratch / "in", scratch / "out", scratch / "err");
    // A window waiting for a key would last until the limit and give -2 instead of 1.
    EXPECT_EQ(waitAtMost(pid, 20), 1) << "it stops without waiting for a key in a window";
    EXPECT_NE(readFile(scratch / "err").find("tlv35: no per-user directory"), std::string::npos)
        << readFile(scratch / "err");
}

// The window's class (the desktop entries' StartupWMClass), its icon and
// its title, as the window manager reads them.
TEST_F(Installed, TheWindowSaysWhoItIs) {
    const fs::path work = scratch / "work";
    makeWorkingDirectory(work, data(), nullptr);
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const Environment env{{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}};
    // One of the editions and one program without snapshots, in the same working directory.
    for (const char* name : {"tlv35", "tintcard"}) {
        const pid_t pid = spawn(Command({program(name), "--dir", work.string()}, env), scratch / "in",
                                scratch / "out", scratch / "err");
        const Result window = run(Command({"/usr/bin/timeout", "20", "/usr/bin/xdotool", "search", "--sync", "--pid",
                                           std::to_string(pid)},
                                          env));
        ASSERT_EQ(window.status, 0) << "no window: " << readFile(scratch / "err");
        const std::string id = window.out.substr(0, window.out.find('\n'));
        // The title shows the program's name in capitals, so the loop below looks for that form.
        std::string upper = name;
        for (char& ch : upper) ch = char(std::toupper(ch));
        // The title is set as the program starts: wait for it.
        Result props;
        for (int tries = 0; tries < 100; ++tries) {
            // The class, title and icon are read in one call, so the checks below look at one
            // state of the window.
            props = run(Command({"/usr/bin/xprop", "-id", id, "WM_CLASS", "_NET_WM_NAME", "_NET_WM_ICON"}, env));
            if (props.out.find(upper) != std::string::npos) break;
            ::usleep(100000);
        }
        // A picture is told of in the title for a few seconds, then the
        // title names the program alone again.
        run(Command({"/usr/bin/xdotool", "key", "--window", id, "F12"}, env));
        // Asks for the title afresh at each call; the two loops below use it to watch the title
        // change and change back.
        auto title = [&] {
            const Result r = run(Command({"/usr/bin/xprop", "-id", id, "_NET_WM_NAME"}, env));
            return r.out;
        };
        std::string saved, later;
        for (int tries = 0; tries < 100 && saved.find("saved") == std::string::npos; ++tries) {
            saved = title();
            ::usleep(100000);
        }
        // Waits up to 30 seconds for the notice to go. If it never came, this loop ends at once,
        // but the check of saved fails then.
        for (int tries = 0; tries < 300 && (later = title()).find("saved") != std::string::npos; ++tries) ::usleep(100000);
        ::kill(pid, SIGTERM);
        waitAtMost(pid, 20);
        EXPECT_NE(saved.find("saved " + work.string() + "/TELLURA-"), std::string::npos) << saved;
        EXPECT_EQ(later.find("saved"), std::string::npos) << later;
        // Both parts of the class are tellura, the value that the desktop entries give as
        // StartupWMClass.
        EXPECT_NE(props.out.find("WM_CLASS(STRING) = \"tellura\", \"tellura\""), std::string::npos) << props.out;
        EXPECT_NE(props.out.find("_NET_WM_NAME(UTF8_STRING) = \"TELLURA \u2014 " + upper + "\""), std::string::npos)
            << props.out;
        EXPECT_NE(props.out.find("Icon (64 x 64)"), std::string::npos) << props.out.substr(0, 300);
    }
}

// ---------------------------------------------------------------------------

// make install records what it put where, and make uninstall takes it all
// away again: the files, then the folders the install made, but none that
// were there before or that still hold something else.
TEST_F(Installed, MakeUninstallRemovesWhatMakeInstallMade) {
    Scratch stage;
    // This folder and its file are there before the install, so they and the folders above them
    // must outlast the uninstall.
    fs::create_directories(stage / "usr/share/other");
    writeFile(stage / "usr/share/other/keep", "not ours");
    const fs::path lists = scratch / "record";
    // Run as make runs its own rules, not inside the make that runs the tests.
    const Environment env{{"MAKEFLAGS", std::nullopt}, {"MFLAGS", std::nullopt}, {"MAKELEVEL", std::nullopt}};
    // INSTALLED is the start of the names under which the install keeps its record. It points into
    // the scratch folder, so a record of a real installation is not touched.
    const Result installed = run({{"/usr/bin/make", "-s", "-C", sourceDir.string(), "install-files",
                                   "BUILD=" + buildDir.string(), "DESTDIR=" + stage.path().string(), "PREFIX=/usr",
                                   "INSTALLED=" + lists.string()},
                                  env});
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    // Without these checks an install that did nothing would pass, as there would be nothing to
    // take away.
    ASSERT_TRUE(fs::is_regular_file(stage / "usr/bin/tlv35"));
    ASSERT_TRUE(fs::is_regular_file(stage / "usr/share/icons/hicolor/16x16/apps/org.tellura.tellura.png"));

    // Neither DESTDIR nor PREFIX is given here, so what to remove has to come from the record.
    const Result removed = run({{"/usr/bin/make", "-s", "-C", sourceDir.string(), "uninstall",
                                 "BUILD=" + buildDir.string(), "INSTALLED=" + lists.string()},
                                env});
    ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(stage.path()))
        left.push_back(fs::relative(entry.path(), stage.path()).string());
    // The iterator gives entries in no fixed order, so they are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"usr", "usr/share", "usr/share/other", "usr/share/other/keep"}));
    // The record has served its purpose and must go too.
    EXPECT_FALSE(fs::exists(lists.string() + "-files.txt"));
}

TEST_F(Installed, DebianPackage) {
    Scratch out;
    // -B sends the package into a folder of its own, so the build tree does not collect old
    // packages.
    const Result built = run({{"/usr/bin/env", "cpack", "-G", "DEB", "--config",
                               (buildDir / "CPackConfig.cmake").string(), "-B", out.path().string()}});
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    // The name carries the version and the amd64 architecture, so this test is for builds on that
    // kind of machine.
    const fs::path deb = out / ("tellura_" + version + "_amd64.deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << built.out;

    // No error or warning, and none of the hardening notes either.
    const Result lint = run({{"/usr/bin/lintian", "--no-tag-display-limit", "--display-info", deb.string()}});
    // The output is searched as well as the status, because warnings and notes need not make
    // lintian fail.
    EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
    EXPECT_EQ(lint.out.find("E: "), std::string::npos) << lint.out;
    EXPECT_EQ(lint.out.find("W: "), std::string::npos) << lint.out;
    for (const char* tag : {"hardening-no-fortify-functions", "hardening-no-bindnow", "hardening-no-relro"})
        EXPECT_EQ(lint.out.find(tag), std::string::npos) << lint.out;

    // Returns one control field without the newline at its end. When there is no output, npos + 1
    // is 0 and the result is empty.
    auto field = [&](const char* name) {
        const Result r = run({{"/usr/bin/dpkg-deb", "--field", deb.string(), name}});
        return r.out.substr(0, r.out.find_last_not_of('\n') + 1);
    };
    EXPECT_EQ(field("Package"), "tellura");
    EXPECT_EQ(field("Version"), version);
    // The dependencies come from the binaries' libraries.
    const std::string depends = field("Depends");
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libpng16-16", "libstdc++6", "libfreetype6"})
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    // and the labels' font, which no binary links to.
    EXPECT_NE(depends.find("fonts-dejavu-core"), std::string::npos) << depends;

    const Result listing = run({{"/usr/bin/dpkg-deb", "--contents", deb.string()}});
    ASSERT_EQ(listing.status, 0);
    std::istringstream lines(listing.out);
    std::string line;
    std::vector<std::string> paths;
    while (std::getline(lines, line)) {
        // Each line shows permissions, owner, size and time before the path, and paths in a
        // package begin with "./". A line without one would throw here.
        const std::string path = line.substr(line.find("./"));
        // Apart from the root entry itself, the package may put things under /usr only.
        EXPECT_TRUE(path == "./" || path.rfind("./usr/", 0) == 0) << path;
        paths.push_back(path);
    }
    // A sample with one file from each part of the package: programs, data, desktop entries,
    // icons, manual pages, the map program and its service.
    for (const char* expected : {"./usr/bin/tlv35", "./usr/bin/tellura-script", "./usr/share/tellura/MAP1.BLU",
                                 "./usr/share/applications/org.tellura.TLV35.desktop",
                                 "./usr/share/icons/hicolor/256x256/apps/org.tellura.tellura.png",
                                 "./usr/share/icons/hicolor/scalable/apps/org.tellura.tellura.svg",
                                 "./usr/share/metainfo/org.tellura.tellura.metainfo.xml",
                                 "./usr/share/man/man1/tlv35.1.gz", "./usr/share/doc/tellura/copyright",
                                 "./usr/share/man/man1/tellura-map.1.gz", "./usr/libexec/tellura/tellura-map",
                                 "./usr/lib/systemd/user/tellura-map-wallpaper.service"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), expected), paths.end()) << expected;

    // No maintainer scripts: removing the package touches only its own
    // files, never the users' per-user directories.
    const Result control = run({{"/usr/bin/dpkg-deb", "--info", deb.string()}});
    // The listing names the scripts a package contains, so it is enough to look for their names.
    for (const char* script : {"preinst", "postinst", "prerm", "postrm"})
        EXPECT_EQ(control.out.find(script), std::string::npos) << control.out;
}

}  // namespace

// ---------------------------------------------------------------------------
// tellura map

TEST_F(Installed, MapReadsTheInstalledSettingsAndWritesOnlyThePicture) {
    // The command is compared as a whole line, so an added or changed option is noticed. %C is
    // filled in by systemd with the cache directory.
    const std::string unit = readFile(usr() / "lib/systemd/user/tellura-map-wallpaper.service");
    EXPECT_NE(unit.find("\nExecStart=tellura map --every 5 --output %C/tellura/earth.png\n"), std::string::npos) << unit;

    // TLV35 has not run: the installed settings are read and no per-user
    // directory is made. Without a display or --size: 1920 x 1080.
    const fs::path out = scratch / "earth.png";
    // The same picture file is used twice. The empty size stands for a call without --size, which
    // must give the default.
    for (const auto& [size, width, height] : {std::tuple{"640x400", 640, 400}, std::tuple{"", 1920, 1080}}) {
        std::vector<std::string> args = {program("tellura"), "map", "--output", out.string(), "--at",
                                         "2026-03-20T14:46:00Z"};
        // size is a C string, so this is true when it is not empty.
        if (*size) args.insert(args.end(), {"--size", size});
        const Result r = start(args);
        ASSERT_EQ(r.status, 0) << describe(r);
        EXPECT_EQ(r.err, "");
        const auto picture = readPng(out);
        ASSERT_TRUE(picture) << size;
        EXPECT_EQ(picture->width, width);
        EXPECT_EQ(picture->height, height);
    }
    // An ordinary program start would have made and filled this directory; the map only reads the
    // installed settings.
    EXPECT_FALSE(fs::exists(userDir()));

    // 300 is below the smallest width, while 200 is just allowed as a height, so the width alone
    // is at fault.
    const Result usage = start({program("tellura"), "map", "--output", out.string(), "--size", "300x200"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err,
              "tellura map: --size 300x200 is out of range: the width goes from 320 to 7680, the height from 200 "
              "to 4320 (see tellura map --help)\n");
}

// The almanac's subcommands start without the map's libraries: the map is
// a program of its own in libexec, which tellura runs in its place.
TEST_F(Installed, MapIsAProgramOfItsOwnAndTelluraLoadsNoneOfItsLibraries) {
    const fs::path mapProgram = usr() / "libexec/tellura/tellura-map";
    ASSERT_TRUE(fs::is_regular_file(mapProgram));
    EXPECT_NE(fs::status(mapProgram).permissions() & fs::perms::others_exec, fs::perms::none);
    // Lists the libraries a program names itself, not the ones that those libraries load in turn.
    // The name stands in brackets: a line with [libm.so.6] gives libm.so.6.
    auto needed = [&](const fs::path& binary) {
        const Result r = run({{"/usr/bin/env", "readelf", "--dynamic", binary.string()}});
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> libraries;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (line.find("(NEEDED)") != std::string::npos)
                libraries.push_back(line.substr(line.find('[') + 1, line.find(']') - line.find('[') - 1));
        return libraries;
    };
    const std::vector<std::string> tellura = needed(program("tellura")), map = needed(mapProgram);
    // The dot in "libz." keeps the search from matching other libraries whose names begin with
    // libz.
    for (const char* library : {"libSDL2", "libfreetype", "libjpeg", "libpng", "libz.", "libX11"})
        for (const std::string& l : tellura) EXPECT_EQ(l.find(library), std::string::npos) << l;
    // The counterpart of the check above: the map program does need SDL, so an empty list from
    // readelf cannot pass unseen.
    bool sdl = false;
    for (const std::string& l : map) sdl = sdl || l.rfind("libSDL2", 0) == 0;
    EXPECT_TRUE(sdl) << "the window is the map program's";

    // The map program missing: one line, status 1.
    const fs::path bin = scratch / "bin";
    fs::create_directories(bin);
    // The copied program looks for the map in ../libexec as seen from its own folder, which is
    // empty here.
    fs::copy_file(program("tellura"), bin / "tellura");
    // Even --help is passed on to the map program, so it fails too when that is missing.
    const Result missing = start({(bin / "tellura").string(), "map", "--help"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "tellura map: cannot run " + (scratch / "libexec/tellura/tellura-map").string() +
                               ": No such file or directory (reinstall TELLURA)\n");
    // The others do not need it.
    EXPECT_EQ(start({(bin / "tellura").string(), "sun", "--lat", "1", "--lon", "1"}).status, 0);
}

TEST_F(Installed, MapWallpaperRunsTheCommandAfterEachPictureAndStopsOnSigterm) {
    // Blanks and a quote in the names: the command is run without a shell.
    const fs::path out = scratch / "wall paper's.png";
    const fs::path copy = scratch / "copy of it.png";
    // {} stands for the picture's path. The second name has blanks and therefore stands in double
    // quotes, which the program must understand itself when it splits the command.
    const pid_t pid = spawn(Command({program("tellura"), "map", "--every", "1", "--size", "320x200", "--output",
                                     out.string(), "--then", "cp {} \"" + copy.string() + "\""},
                                    {{"XDG_DATA_HOME", xdg().string()}}),
                            scratch / "in", scratch / "out", scratch / "err");
    // The copy can only come from the command, so it also shows that the first picture was
    // finished. The wait lasts ten seconds at most.
    for (int tries = 0; tries < 200 && !fs::exists(copy); ++tries) ::usleep(50000);
    ASSERT_TRUE(fs::exists(copy)) << readFile(scratch / "err");
    ::kill(pid, SIGTERM);
    // A program that simply died of the signal would give -1. The 0 shows that it took the signal
    // and ended by itself.
    EXPECT_EQ(waitAtMost(pid, 20), 0) << readFile(scratch / "err");
    const auto picture = readPng(copy);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 320);
    // The command ran on the finished picture, so both files hold the same bytes.
    EXPECT_EQ(readFile(copy), readFile(out));
    EXPECT_EQ(readFile(scratch / "err"), "");
    // Nothing half-written is left beside the picture.
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(Installed, MapWindowSavesAPictureOnF12AndQuitsOnEscape) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const fs::path work = scratch / "work";
    // picturesIn() needs the folder from the start, as it throws when there is none.
    fs::create_directories(work);
    // F12's pictures go to the desktop's pictures directory, as TLV35's do.
    const Environment env{
        {"DISPLAY", display.name()}, {"XDG_DATA_HOME", xdg().string()}, {"XDG_PICTURES_DIR", work.string()}};
    // The working folder is the scratch folder, so a picture saved there by mistake would not be
    // found in work.
    const pid_t pid = spawn(Command({program("tellura"), "map", "--window", "--size", "640x400"}, env).in(scratch.path()),
                            scratch / "in", scratch / "out", scratch / "err");
    const Result window = run(Command({"/usr/bin/timeout", "20", "/usr/bin/xdotool", "search", "--sync", "--pid",
                                       std::to_string(pid)},
                                      env));
    ASSERT_EQ(window.status, 0) << "no window: " << readFile(scratch / "err");
    const std::string id = window.out.substr(0, window.out.find('\n'));
    run(Command({"/usr/bin/xdotool", "key", "--window", id, "F12"}, env));
    std::vector<fs::path> pictures;
    // Escape is sent only after the picture is there, so that quitting cannot cut the saving
    // short.
    for (int tries = 0; tries < 100 && (pictures = picturesIn(work)).empty(); ++tries) ::usleep(100000);
    run(Command({"/usr/bin/xdotool", "key", "--window", id, "Escape"}, env));
    // No signal is sent here: the 0 shows that the key alone has ended the program, and -2 would
    // mean it had to be killed.
    EXPECT_EQ(waitAtMost(pid, 20), 0) << readFile(scratch / "err");
    ASSERT_EQ(pictures.size(), 1u) << readFile(scratch / "err");
    // The output must be this one line and nothing else.
    EXPECT_EQ(readFile(scratch / "out"), "tellura: saved " + pictures[0].string() + "\n");
    const auto picture = readPng(pictures[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    // The picture has the size asked for with --size, so it is the window's full content.
    EXPECT_EQ(picture->height, 400);
    // The window, like the picture on the command line, must do without a per-user directory.
    EXPECT_FALSE(fs::exists(userDir()));
}
