// The folders of src/ include only the layers they may use (docs/architecture.md), so a new
// subsystem cannot quietly reach up into the shell or pull the app into the runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The folders each layer may include; a folder not listed here may include anything but the
// shell (the subsystems between book and shell: anim, menus, games, colouring).
const std::set<std::string>& allowedFor(const std::string& folder) {
    static const std::set<std::string> platform{"platform"};
    static const std::set<std::string> core{"platform", "core"};
    static const std::set<std::string> band{"platform", "core", "kit", "sound", "asData"};
    static const std::set<std::string> none;
    if (folder == "platform") return platform;
    if (folder == "core") return core;
    if (folder == "kit" || folder == "sound" || folder == "asData") return band;
    return none;
}

TEST(LayersTest, EveryFolderIncludesOnlyTheLayersBelowIt) {
    const fs::path src = fs::path(PB_SOURCE_DATA_DIR).parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src / "core")) << src;
    const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)");
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string folder = fs::relative(entry.path(), src).begin()->string();
        const auto& allowed = allowedFor(folder);
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            const bool ok = folder == "shell" ? true
                            : allowed.empty() ? target != "shell"
                                              : allowed.count(target) > 0;
            EXPECT_TRUE(ok) << fs::relative(entry.path(), src).string() << ":" << n << " includes " << target
                            << "/, a layer " << folder << "/ may not use";
            ++checked;
        }
    }
    EXPECT_GT(checked, 100) << "the include scan found too few includes to be reading the sources";
}
// A header that includes itself through others cannot be read on its own and ties its folders
// together; every header must compile after what it includes.
TEST(LayersTest, NoHeaderIncludesItselfThroughOthers) {
    const fs::path src = fs::path(PB_SOURCE_DATA_DIR).parent_path() / "src";
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+\.h)\")");
    std::map<std::string, std::vector<std::string>> edges;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        auto& out = edges[fs::relative(entry.path(), src).string()];
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include) && fs::exists(src / m[1].str())) out.push_back(m[1]);
    }
    ASSERT_GT(edges.size(), 50u);
    std::map<std::string, int> state;  // 1 on the current path, 2 done
    std::vector<std::string> path;
    std::string circle;
    std::function<void(const std::string&)> visit = [&](const std::string& h) {
        if (!circle.empty() || state[h] == 2) return;
        if (state[h] == 1) {
            for (auto it = std::find(path.begin(), path.end(), h); it != path.end(); ++it) circle += *it + " -> ";
            circle += h;
            return;
        }
        state[h] = 1;
        path.push_back(h);
        for (const auto& next : edges[h]) visit(next);
        path.pop_back();
        state[h] = 2;
    };
    for (const auto& [h, _] : edges) visit(h);
    EXPECT_EQ(circle, "");
}
}  // namespace
