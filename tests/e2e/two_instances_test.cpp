// Two instances of one program saving into one directory at the same time
// (two windows, or a window and a script).
#include "e2e.h"

#include <fcntl.h>
#include <spawn.h>

#include "core/settings.h"
#include "core/stop.h"

// Runs two script runner processes at once in one installed directory and checks that the two
// files they leave belong together. savingScript builds each process's keys, start launches it
// without waiting, and finished collects its exit code. Each instance has its own place comment
// and its own two zones, so what is on disk afterwards can be traced to one of them. The contest
// is repeated for twenty rounds, each beginning with install().
extern char** environ;

namespace tellura::e2e {
namespace {

class TwoInstances : public Installation {
protected:
    // TLC35 adding its own place, then saving many times over with zones
    // of its own: every save writes both files.
    static std::string savingScript(const std::string& comment, const std::string& zone1, const std::string& zone2) {
        std::string script = "wait 1\nkey esc\ntype c\ntype i\ntype a\ntype n\nline 10,0\nline 20,0\ntype c\nline " +
                             comment + "\ntype r\n";
        // Both zones are entered in each pass, so the zone keeps changing while the other process
        // runs.
        for (int i = 0; i < 20; ++i)
            script += "type z\nline " + zone1 + "\ntype i\ntype r\ntype z\nline " + zone2 + "\n";
        return script + "expect 1 31 C H A N G E    M E N U\n";
    }

    // Returns the child's pid at once, or -1 if the spawn failed. A valid pid has to go to
    // finished, which reaps the child.
    pid_t start(const std::filesystem::path& script, const std::filesystem::path& messages) const {
        const std::string runner = TELLURA_SCRIPT, dirText = dir().string(), scriptText = script.string();
        std::vector<std::string> args = {runner, "--dir", dirText, "--clock", "2000-01-01T12:00:00", "--timeout", "60",
                                         "TLC35", scriptText};
        // These pointers lead into the strings of args, so args must stay alive and unchanged
        // until the spawn. The null entry marks the end of the list.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        if (posix_spawn(&pid, runner.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Blocks until the child ends. A child killed by a signal gives -1, so it cannot pass for exit
    // code 0.
    static int finished(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(TwoInstances, SavingInTurnLeavesAPairFromOneInstance) {
    const std::filesystem::path scratch = dir().parent_path() / (dir().filename().string() + "-runs");
    std::filesystem::create_directories(scratch);
    const struct {
        const char* comment;
        const char* zones[2];
    } instances[] = {{"AAAA", {"1", "2"}}, {"BBBB", {"13", "14"}}};
    for (int i = 0; i < 2; ++i)
        testing::writeFile(scratch / ("script" + std::to_string(i)),
                           savingScript(instances[i].comment, instances[i].zones[0], instances[i].zones[1]));

    for (int round = 1; round <= 20; ++round) {
        install();
        pid_t pids[2];
        // Both are started before either is waited for; waiting inside this loop would run them
        // one after the other.
        for (int i = 0; i < 2; ++i)
            pids[i] = start(scratch / ("script" + std::to_string(i)), scratch / ("messages" + std::to_string(i)));
        ASSERT_GT(pids[0], 0);
        ASSERT_GT(pids[1], 0);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(finished(pids[i]), 0) << "round " << round << ", instance " << instances[i].comment << ": "
                                            << testing::readFile(scratch / ("messages" + std::to_string(i)));

        // The pair loads, and its zone and its last place are one instance's.
        const std::filesystem::path previous = std::filesystem::current_path();
        // The loader is given no directory, so the current one is switched. A FatalStop is held as
        // text so that the old directory is restored before an ASSERT can leave the test.
        std::filesystem::current_path(dir());
        PresentSettings settings;
        HighlightedLocations places;
        std::string stop;
        try {
            loadPresentSettings(Edition::CGA, settings, places);
        } catch (const FatalStop& s) {
            stop = s.what();
        }
        std::filesystem::current_path(previous);
        ASSERT_EQ(stop, "") << "round " << round;
        ASSERT_GE(places.count, 1) << "round " << round;
        const std::string last = places.entries[std::size_t(places.count - 1)].comment;
        const auto& owner = last == "AAAA" ? instances[0] : instances[1];
        EXPECT_EQ(last, owner.comment) << "round " << round;
        const std::string zone = fields("TLC35.DAT").at(Zone);
        // The zone pairs share no value: a last place of AAAA with zone 13 means the files came
        // from different instances.
        EXPECT_TRUE(zone == owner.zones[0] || zone == owner.zones[1])
            << "round " << round << ": zone " << zone << " with the places of " << last;
        // Nothing half-written is left beside them.
        for (const auto& entry : std::filesystem::directory_iterator(dir()))
            EXPECT_EQ(entry.path().filename().string().find(".NEW"), std::string::npos) << entry.path();
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace tellura::e2e
