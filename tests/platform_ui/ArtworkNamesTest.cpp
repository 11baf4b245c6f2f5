#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Artwork.h"
#include "platform/ui/Image.h"

// Every picture the app's source asks for by name must have artwork (or a bundle file), or a person sees an
// empty space where it belongs. The names are read from the source itself, so a new name fails here until it
// gets a line in the artwork table.
namespace {

namespace fs = std::filesystem;

struct ArtworkLiteral {
    std::string text;
    bool composed = false;  // the start of a name the code completes ("record_animate_" + number)
};

std::vector<ArtworkLiteral> artworkLiterals(const std::string& line, std::size_t from = 0) {
    std::vector<ArtworkLiteral> literals;
    for (std::size_t open = line.find('"', from); open != std::string::npos;
         open = line.find('"', open + 1)) {
        const std::size_t close = line.find('"', open + 1);
        if (close == std::string::npos) {
            break;
        }
        ArtworkLiteral literal{line.substr(open + 1, close - open - 1)};
        const std::size_t next = line.find_first_not_of(' ', close + 1);
        literal.composed = next != std::string::npos && line[next] == '+';
        for (std::size_t at = literal.text.find("{}"); at != std::string::npos;
             at = literal.text.find("{}")) {
            literal.text.replace(at, 2, "1");
        }
        if (literal.composed) {
            literal.text += "1";
        }
        literals.push_back(std::move(literal));
        open = close;
    }
    return literals;
}

bool artworkLooksLikeImageFile(const std::string& text) {
    if (text.find_first_of(" /:%") != std::string::npos) {
        return false;
    }
    for (const char* suffix : {".png", ".jpg", ".jpeg", "@2x", "@3x"}) {
        if (text.ends_with(suffix) && text.size() > std::string_view(suffix).size()) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> artworkIdentifiers(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool starts = text[at] == 'k' && at + 1 < text.size() && std::isupper(text[at + 1]) &&
                            (at == 0 || !(std::isalnum(text[at - 1]) || text[at - 1] == '_'));
        if (starts) {
            std::size_t end = at;
            while (end < text.size() && (std::isalnum(text[end]) || text[end] == '_')) {
                ++end;
            }
            names.push_back(text.substr(at, end - at));
            at = end;
        }
    }
    return names;
}

// The text between the call's parentheses, or the rest of the line when the call goes on below.
std::string artworkCallArgument(const std::string& line, std::size_t start) {
    int depth = 1;
    bool quoted = false;
    for (std::size_t at = start; at < line.size(); ++at) {
        if (line[at] == '"' && (at == 0 || line[at - 1] != '\\')) {
            quoted = !quoted;
        } else if (!quoted && line[at] == '(') {
            ++depth;
        } else if (!quoted && line[at] == ')' && --depth == 0) {
            return line.substr(start, at - start);
        }
    }
    return line.substr(start);
}

// Image name (without scale or extension) -> the first file that asks for it.
using ArtworkNames = std::map<std::string, std::string>;

struct ArtworkSourceFile {
    std::string shownAs;
    std::vector<std::string> lines;  // without comments
    // Plain names the calls below pass, such as `name` in `for (const char* name : {"a", "b"})`.
    std::set<std::string> variables;
};

ArtworkSourceFile artworkRead(const fs::path& file, std::string shownAs) {
    ArtworkSourceFile source{std::move(shownAs), {}, {}};
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (const auto comment = line.find("//"); comment != std::string::npos && line.find('"') > comment) {
            line.erase(comment);
        }
        source.lines.push_back(std::move(line));
    }
    return source;
}

void artworkTake(const std::string& text, const std::string& shownAs, ArtworkNames& names) {
    // Not a name: an extension or a path the code joins to one.
    if (!text.empty() && !text.starts_with('.') && text.find('/') == std::string::npos) {
        names.emplace(ui::Image::canonicalName(text), shownAs);
    }
}

// Every literal from the `=` or `:` at `from` on line `first` to the end of the statement or list.
void artworkTakeList(const ArtworkSourceFile& source, std::size_t first, std::size_t from, char end,
                     ArtworkNames& names) {
    for (std::size_t j = first; j < source.lines.size(); ++j) {
        for (const auto& literal : artworkLiterals(source.lines[j], j == first ? from : 0)) {
            artworkTake(literal.text, source.shownAs, names);
        }
        if (source.lines[j].find(end, j == first ? from : 0) != std::string::npos) {
            break;
        }
    }
}

// The names in the calls' text and the files' image-like literals; the constants the calls pass go to
// `constants`, for any file that defines them (a header often does).
void artworkScanCalls(ArtworkSourceFile& source, ArtworkNames& names, std::set<std::string>& constants) {
    for (const std::string& line : source.lines) {
        for (const char* call : {"Image::named(", "newImageFromResource("}) {
            if (const auto at = line.find(call); at != std::string::npos) {
                const std::string argument = artworkCallArgument(line, at + std::string_view(call).size());
                for (const auto& literal : artworkLiterals(argument)) {
                    artworkTake(literal.text, source.shownAs, names);
                }
                for (auto& name : artworkIdentifiers(argument)) {
                    constants.insert(std::move(name));
                }
                if (!argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
                        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                    })) {
                    source.variables.insert(argument);
                }
            }
        }
        for (const auto& literal : artworkLiterals(line)) {
            if (artworkLooksLikeImageFile(literal.text)) {
                artworkTake(literal.text, source.shownAs, names);
            }
        }
    }
}

// Constants that hold image names the calls pass: `constexpr const char* kIcon = "...";`, or a list of them
// over several lines; and the lists a loop hands the calls one name at a time.
void artworkScanDefinitions(const ArtworkSourceFile& source, const std::set<std::string>& constants,
                            ArtworkNames& names) {
    for (std::size_t i = 0; i < source.lines.size(); ++i) {
        const std::string& line = source.lines[i];
        if (line.find("const") != std::string::npos && line.find('=') != std::string::npos) {
            const auto declared = artworkIdentifiers(line.substr(0, line.find('=')));
            if (!declared.empty() && constants.contains(declared.back())) {
                artworkTakeList(source, i, line.find('='), ';', names);
            }
        }
        for (const std::string& variable : source.variables) {
            const auto loop = line.find("for (");
            const auto over = line.find(" " + variable + " : {");
            if (loop != std::string::npos && over != std::string::npos && over > loop) {
                artworkTakeList(source, i, over, '}', names);
            }
        }
    }
}

ArtworkNames artworkNamesAskedFor(const fs::path& sourceDir) {
    std::vector<ArtworkSourceFile> sources;
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            sources.push_back(artworkRead(entry.path(), fs::relative(entry.path(), sourceDir).string()));
        }
    }
    ArtworkNames names;
    std::set<std::string> constants;
    for (ArtworkSourceFile& source : sources) {
        artworkScanCalls(source, names, constants);
    }
    for (const ArtworkSourceFile& source : sources) {
        artworkScanDefinitions(source, constants, names);
    }
    return names;
}

bool artworkBundled(const fs::path& resources, const std::string& name) {
    return fs::exists(resources / (name + ".png")) || fs::exists(resources / (name + ".jpg"));
}

TEST(ArtworkNamesTest, EveryImageTheSourceNamesHasArtwork) {
    const fs::path sourceDir = LUMESCA_SOURCE_DIR;
    const fs::path resources = sourceDir.parent_path() / "resources";
    const ArtworkNames names = artworkNamesAskedFor(sourceDir);

    // The scan itself must keep finding names of each kind it reads: a call's text, a constant, a list of
    // rows, a name with a scale suffix, a composed name, a constant of a header, a loop's list.
    for (const char* expected :
         {"loginGreenBtn", "selected_status", "defaultHeadImage", "my_bag", "tab_1_un_new", "welcome_1_1",
          "record_animate_1", "send_detail_1", "parent_head_boundry", "Add_Send_Voice_Image"}) {
        EXPECT_TRUE(names.contains(expected)) << "the scan no longer finds " << expected;
    }

    std::string missing;
    for (const auto& [name, file] : names) {
        if (ui::findArtwork(name) == nullptr && !artworkBundled(resources, name)) {
            missing += "\n  \"" + name + "\" (asked for in " + file + ")";
        }
    }
    EXPECT_TRUE(missing.empty()) << "images without artwork; add them to src/platform/ui/ArtworkTable.cpp:"
                                 << missing;
}

}  // namespace
