// The examples of the README and of the manual pages, run as written: each
// command line by bash, in the order the document gives them, in a fresh
// home, with tq2280vxctl on the simulated mouse. The documents are read
// when the test runs, so an example edited later is checked as it then
// reads. An example must end with status 0, and what it prints (standard
// output and error together) must be the lines the document shows, where a
// line "..." stands for any number of lines.
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tq {
namespace {

constexpr const char* kTool = "tq2280vxctl";

struct Example {
    int line = 0; // in the document, for the failure message
    std::string command;
    std::vector<std::string> shown;
};

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool IsToolCommand(const std::string& command) {
    return command.rfind(std::string(kTool) + " ", 0) == 0 || command == kTool;
}

// Markdown: "    $ tq2280vxctl ..." in an indented block, followed by the
// lines it prints, up to the next "$ " line or the end of the block.
std::vector<Example> ReadmeExamples(const std::vector<std::string>& lines) {
    std::vector<Example> examples;
    bool inExample = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("    ", 0) != 0) {
            inExample = false;
            continue;
        }
        const std::string text = line.substr(4);
        if (text.rfind("$ ", 0) == 0) {
            inExample = IsToolCommand(text.substr(2));
            if (inExample)
                examples.push_back({static_cast<int>(i + 1), text.substr(2), {}});
        } else if (inExample) {
            examples.back().shown.push_back(text);
        }
    }
    return examples;
}

// The text of a line of roff, without its escapes for dashes and quotes.
std::string Unroff(const std::string& line) {
    std::string text;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            text += line[i];
        } else if (line.compare(i, 4, "\\(aq") == 0) {
            text += '\'';
            i += 3;
        } else if (line[i + 1] == '-' || line[i + 1] == 'e' || line[i + 1] == '&') {
            text += line[i + 1] == '-' ? "-" : line[i + 1] == 'e' ? "\\" : "";
            ++i;
        } else {
            text += line[i];
        }
    }
    return text;
}

// roff: the lines of the EXAMPLES section that start with the tool's name
// are commands; any other text line is what the command before it prints.
std::vector<Example> ManualExamples(const std::vector<std::string>& lines) {
    std::vector<Example> examples;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind(".SH", 0) == 0) {
            inSection = line.find("EXAMPLES") != std::string::npos;
            continue;
        }
        if (!inSection || line.empty() || line[0] == '.')
            continue;
        std::string text = Unroff(line);
        if (text.rfind("$ ", 0) == 0)
            text = text.substr(2);
        if (IsToolCommand(text))
            examples.push_back({static_cast<int>(i + 1), text, {}});
        else if (!examples.empty())
            examples.back().shown.push_back(text);
    }
    return examples;
}

bool IsElision(const std::string& line) {
    const size_t start = line.find_first_not_of(' ');
    return start != std::string::npos && (line.substr(start) == "..." || line.substr(start) == "…");
}

// Whether the printed lines are the shown ones, an elision matching any
// number of lines.
bool Matches(const std::vector<std::string>& shown, size_t s,
             const std::vector<std::string>& printed, size_t p) {
    if (s == shown.size())
        return p == printed.size();
    if (IsElision(shown[s])) {
        for (size_t skip = p; skip <= printed.size(); ++skip)
            if (Matches(shown, s + 1, printed, skip))
                return true;
        return false;
    }
    return p < printed.size() && shown[s] == printed[p] && Matches(shown, s + 1, printed, p + 1);
}

struct Document {
    std::string name; // under the source folder
    bool manual = false;
};

std::vector<Document> Documents() {
    std::vector<Document> documents{{"README.md", false}};
    for (const auto& entry : std::filesystem::directory_iterator(TQ_SOURCE_DIR "/docs/man"))
        if (entry.path().extension() == ".1")
            documents.push_back({"docs/man/" + entry.path().filename().string(), true});
    return documents;
}

void PrintTo(const Document& document, std::ostream* out) {
    *out << document.name;
}

class DocumentedExamples : public test::TempHome, public ::testing::WithParamInterface<Document> {
protected:
    void SetUp() override {
        TempHome::SetUp();
        // tq2280vxctl as the examples call it, on the simulated mouse unless
        // the example names a kind of its own.
        const std::string bin = root_ + "/bin";
        WriteFile(bin + "/" + kTool,
                  "#!/bin/sh\n"
                  "for a in \"$@\"; do case $a in --simulate*) exec " TQ_PROGRAM_DIR
                  "/tq2280vxctl \"$@\";; esac; done\n"
                  "exec " TQ_PROGRAM_DIR "/tq2280vxctl --simulate \"$@\"\n");
        std::filesystem::permissions(bin + "/" + kTool, std::filesystem::perms::owner_all);
        Set("PATH", bin + ":/usr/bin:/bin");
        Set("LC_ALL", "C.UTF-8");
        Set("XDG_DATA_HOME", root_ + "/.local/share");
    }

    // The command line run by bash in the home folder: what it printed, and
    // its exit status (-1 when it did not end by itself).
    int Run(const std::string& command, std::vector<std::string>& printed) {
        const std::string script = root_ + "/example.sh";
        WriteFile(script, command + "\n");
        FILE* pipe = ::popen(("cd \"$HOME\" && bash " + script + " 2>&1").c_str(), "r");
        if (pipe == nullptr)
            return -1;
        std::string out;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        const int status = ::pclose(pipe);
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            printed.push_back(line);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "  | " + line + "\n";
    return text;
}

TEST_P(DocumentedExamples, RunAsWritten) {
    const Document& document = GetParam();
    const std::vector<std::string> lines = Lines(TQ_SOURCE_DIR "/" + document.name);
    ASSERT_FALSE(lines.empty()) << document.name;
    const std::vector<Example> examples =
        document.manual ? ManualExamples(lines) : ReadmeExamples(lines);
    // The README's command-line section is made of them.
    if (!document.manual) {
        ASSERT_GE(examples.size(), 3u);
    }
    for (const Example& example : examples) {
        SCOPED_TRACE(document.name + ":" + std::to_string(example.line) + ": " + example.command);
        std::vector<std::string> printed;
        EXPECT_EQ(Run(example.command, printed), 0) << Joined(printed);
        EXPECT_TRUE(example.shown.empty() || Matches(example.shown, 0, printed, 0))
            << "shown:\n"
            << Joined(example.shown) << "printed:\n"
            << Joined(printed);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentedExamples, ::testing::ValuesIn(Documents()),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
} // namespace tq
