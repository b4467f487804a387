#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs longshot-sim on a script given as text and gathers what it printed.
struct SimResult {
    int status = -1;
    std::string out;
    std::string err;
};

// `scriptArgument`, when given, is passed in place of the script's file.
inline SimResult runSim(const std::string& script, const std::string& flags = "",
                        const std::string& scriptArgument = "") {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("longshot-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir);
    auto scriptFile = dir / "script.scn";
    std::ofstream(scriptFile) << script;
    auto errFile = dir / "stderr.txt";
    std::string cmd = std::string(LONGSHOT_SIM_PATH) + " " + flags + " " +
                      (scriptArgument.empty() ? scriptFile.string() : scriptArgument) + " 2>" +
                      errFile.string();
    SimResult r;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf{};
        std::size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
            r.out.append(buf.data(), n);
        int st = ::pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    std::filesystem::remove_all(dir);
    return r;
}
