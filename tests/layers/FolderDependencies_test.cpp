// Reads every #include "..." under src/ and checks that the folders form layers: no folder
// depends on one that depends back on it, the core names neither program, and neither program
// names the other. A move that adds an arrow back up a layer fails here, with the includes that
// make the cycle, before it spreads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// One `#include "..."` of a file below src/, both paths relative to src/.
struct Include {
  std::string file;
  std::string target;
};

std::string FolderOf(const std::string& path) {
  return fs::path(path).parent_path().string();
}

std::string UnitOf(const std::string& path) {
  return fs::path(path).replace_extension().string();
}

std::vector<Include> ReadIncludes(const fs::path& sourceRoot) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<Include> includes;
  for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
      continue;
    }
    const std::string file = fs::relative(entry.path(), sourceRoot).generic_string();
    std::ifstream stream(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(stream, line)) {
      // Only includes that name a file of ours count; generated and system headers do not.
      if (std::regex_search(line, match, kInclude) && fs::exists(sourceRoot / match[1].str())) {
        includes.push_back({file, match[1].str()});
      }
    }
  }
  return includes;
}

/// A directed graph of names, with the include that first made each edge, for the message.
class Graph {
 public:
  void Add(const std::string& from, const std::string& to, const Include& because) {
    if (from == to) {
      return;
    }
    m_edges[from].insert(to);
    m_edges[to];
    m_because.emplace(std::make_pair(from, to), because.file + " includes " + because.target);
  }

  /// Every strongly connected component of more than one node, each as a readable report.
  std::vector<std::string> Cycles() const {
    Tarjan tarjan(*this);
    for (const auto& [node, targets] : m_edges) {
      if (!tarjan.index.contains(node)) {
        tarjan.Visit(node);
      }
    }
    std::vector<std::string> reports;
    for (const auto& component : tarjan.components) {
      std::string report = "cycle among";
      for (const auto& node : component) {
        report += " " + node;
      }
      for (const auto& from : component) {
        for (const auto& to : component) {
          if (const auto found = m_because.find({from, to}); found != m_because.end()) {
            report += "\n  " + found->second;
          }
        }
      }
      reports.push_back(report);
    }
    return reports;
  }

  const std::map<std::string, std::set<std::string>>& Edges() const { return m_edges; }

 private:
  struct Tarjan {
    explicit Tarjan(const Graph& of) : graph(of) {}

    const Graph& graph;
    std::map<std::string, int> index;
    std::map<std::string, int> low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::set<std::string>> components;

    void Visit(const std::string& node) {
      const int number = static_cast<int>(index.size());
      index[node] = low[node] = number;
      stack.push_back(node);
      onStack.insert(node);
      for (const auto& next : graph.m_edges.at(node)) {
        if (!index.contains(next)) {
          Visit(next);
          low[node] = std::min(low[node], low[next]);
        } else if (onStack.contains(next)) {
          low[node] = std::min(low[node], index[next]);
        }
      }
      if (low[node] != index[node]) {
        return;
      }
      std::set<std::string> component;
      std::string member;
      do {
        member = stack.back();
        stack.pop_back();
        onStack.erase(member);
        component.insert(member);
      } while (member != node);
      if (component.size() > 1) {
        components.push_back(component);
      }
    }
  };

  std::map<std::string, std::set<std::string>> m_edges;
  std::map<std::pair<std::string, std::string>, std::string> m_because;
};

class FolderDependenciesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_includes = ReadIncludes(fs::path(ORVANE_SOURCE_DIR) / "src"); }

  static std::vector<Include> s_includes;
};

std::vector<Include> FolderDependenciesTest::s_includes;

TEST_F(FolderDependenciesTest, ReadsTheSourceTree) {
  // A wrong source folder would make every other case pass on nothing.
  EXPECT_GT(s_includes.size(), 500u);
}

TEST_F(FolderDependenciesTest, NoFolderDependsOnOneThatDependsBackOnIt) {
  Graph folders;
  for (const auto& include : s_includes) {
    folders.Add(FolderOf(include.file), FolderOf(include.target), include);
  }
  for (const auto& report : folders.Cycles()) {
    ADD_FAILURE() << report;
  }
}

TEST_F(FolderDependenciesTest, NoClientUnitIncludesOneThatIncludesItBack) {
  // The client's windows and session are kept acyclic unit by unit as well (a unit is a .h/.cpp
  // pair), so that each window can be read and tested with only what is below it.
  Graph units;
  for (const auto& include : s_includes) {
    if (include.file.starts_with("client/")) {
      units.Add(UnitOf(include.file), UnitOf(include.target), include);
    }
  }
  for (const auto& report : units.Cycles()) {
    ADD_FAILURE() << report;
  }
}

TEST_F(FolderDependenciesTest, TheCoreNamesNeitherProgramAndNeitherProgramTheOther) {
  const std::vector<std::pair<std::string, std::string>> forbidden = {
      {"core/", "client/"}, {"core/", "server/"}, {"client/", "server/"}, {"server/", "client/"}};
  for (const auto& include : s_includes) {
    for (const auto& [from, to] : forbidden) {
      EXPECT_FALSE(include.file.starts_with(from) && include.target.starts_with(to))
          << include.file << " includes " << include.target;
    }
  }
}

}  // namespace
