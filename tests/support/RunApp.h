// Runs the built app binary (beside the test binary) with app storage in a given folder.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

/// Runs the app with `args` and app storage in `storage`; returns its exit status and fills
/// `output` with what it wrote to stdout and stderr.
inline int runApp(const std::filesystem::path& storage, const std::vector<std::string>& args, std::string& output) {
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "picturebook";
    std::string cmd = "PB_STORAGE_DIR='" + storage.string() + "' '" + exe.string() + "'";
    for (auto& a : args) cmd += " '" + a + "'";
    cmd += " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
