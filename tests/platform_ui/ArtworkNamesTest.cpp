#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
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

// `word` at a word's start in `line`, from `from` on.
std::size_t artworkFindWord(const std::string& line, const std::string& word, std::size_t from = 0) {
    for (auto at = line.find(word, from); at != std::string::npos; at = line.find(word, at + 1)) {
        if (at == 0 || !(std::isalnum(static_cast<unsigned char>(line[at - 1])) || line[at - 1] == '_')) {
            return at;
        }
    }
    return std::string::npos;
}

// A call's arguments, split at the commas outside brackets and quotes.
std::vector<std::string> artworkSplitArguments(const std::string& text) {
    std::vector<std::string> arguments(1);
    int depth = 0;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' && (at == 0 || text[at - 1] != '\\')) {
            quoted = !quoted;
        } else if (!quoted && (c == '(' || c == '{' || c == '[')) {
            ++depth;
        } else if (!quoted && (c == ')' || c == '}' || c == ']')) {
            --depth;
        } else if (!quoted && c == ',' && depth == 0) {
            arguments.emplace_back();
            continue;
        }
        arguments.back() += c;
    }
    return arguments;
}

// A member or function whose name says it holds or gives a picture's name (others give other texts too).
bool artworkNamesAPicture(const std::string& word) {
    std::string lower;
    for (char c : word) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* part : {"image", "icon", "picture", "badge"}) {
        if (lower.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Picture names are words of letters and digits joined by '_', '-' or '.': not a title or a message (spaces,
// punctuation, Chinese), nor a defaults key in capitals.
bool artworkHasAPictureNamesForm(const std::string& text) {
    bool lower = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || !(std::isalnum(byte) || c == '_' || c == '-' || c == '.' || c == '@')) {
            return false;
        }
        lower = lower || std::islower(byte);
    }
    return lower && text.size() <= 64;
}

// Texts of picture-name form that the tracer reaches through variables that also carry other texts: what
// the screen printer writes, a font, a date format, a locale, a host, the program's name and a wire field.
const std::set<std::string> kArtworkTracedNonNames{"dark",    "light",          "shown",
                                                   "hidden",  "Helvetica-Bold", "yyyy-MM-dd",
                                                   "yyyyMM",  "zh_CN",          "api.map.baidu.com",
                                                   "lumesca", "userpwd"};

// The text with what lies between a call's parentheses left out (the parentheses stay).
std::string artworkOutsideCalls(const std::string& text) {
    std::string outside;
    int depth = 0;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' && (at == 0 || text[at - 1] != '\\')) {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            outside += depth++ == 0 ? "(" : "";
            continue;
        } else if (!quoted && c == ')') {
            depth = std::max(0, depth - 1);
            outside += depth == 0 ? ")" : "";
            continue;
        }
        if (depth == 0) {
            outside += c;
        }
    }
    return outside;
}

// Whether an expression is one name alone (spaces, '*' and '&' aside).
bool artworkIsOneWord(const std::string& text) {
    bool seen = false;
    bool ended = false;
    for (const char c : text) {
        const bool word = std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        if (word && ended) {
            return false;
        }
        if (word) {
            seen = true;
        } else if (seen && c != ' ') {
            return false;
        } else if (seen) {
            ended = true;
        } else if (c != ' ' && c != '*' && c != '&') {
            return false;
        }
    }
    return seen;
}

// Words in the calls' text that are the language's or the library's, not carriers of a name.
const std::set<std::string> kArtworkNotNames{
    "std",       "string", "string_view",  "static_cast", "size_t",   "ui",           "Image",
    "named",     "format", "fmt",          "nullptr",     "true",     "false",        "const",
    "auto",      "char",   "int",          "double",      "bool",     "value_or",     "c_str",
    "data",      "substr", "empty",        "size",        "at",       "stringForKey", "UserDefaults",
    "standard",  "os",     "ControlState", "Normal",      "Selected", "Highlighted",  "Disabled",
    "to_string", "return", "this",         "self",        "if",       "else",         "for",
    "while",     "switch", "case",         "nullopt",     "optional", "make_shared",  "move",
    "get",       "value"};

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

// Names that reach the calls by way of the code rather than written in them: a helper's parameter
// (`addBarButton("kxshopping", ...)`), a function's result (`badgeImageName(model)`), a variable or a member
// given a name elsewhere (`.image = kOrderImage`). The tracer follows these from the calls back to the
// literals and constants that start them, over the text of the whole source.
class ArtworkTracer {
  public:
    ArtworkTracer(const std::vector<ArtworkSourceFile>& sources, ArtworkNames& names,
                  std::set<std::string>& constants)
        : sources_(sources), names_(names), constants_(constants) {
        for (std::size_t file = 0; file < sources_.size(); ++file) {
            const auto& lines = sources_[file].lines;
            for (std::size_t line = 0; line < lines.size(); ++line) {
                const std::string& text = lines[line];
                for (std::size_t at = 0; at < text.size();) {
                    if (!isWord(text[at])) {
                        ++at;
                        continue;
                    }
                    std::size_t end = at;
                    while (end < text.size() && isWord(text[end])) {
                        ++end;
                    }
                    auto& places = wordPlaces_[text.substr(at, end - at)];
                    if (places.empty() || places.back() != std::pair{file, line}) {
                        places.emplace_back(file, line);
                    }
                    at = end;
                }
            }
        }
    }

    void run() {
        for (std::size_t file = 0; file < sources_.size(); ++file) {
            const auto& lines = sources_[file].lines;
            for (std::size_t line = 0; line < lines.size(); ++line) {
                for (const char* call : {"Image::named(", "newImageFromResource("}) {
                    for (auto at = lines[line].find(call); at != std::string::npos;
                         at = lines[line].find(call, at + 1)) {
                        expression(file, line,
                                   artworkCallArgument(lines[line], at + std::string_view(call).size()), 0);
                    }
                }
            }
        }
        while (!pending_.empty()) {
            const Carrier carrier = pending_.back();
            pending_.pop_back();
            if (carrier.kind == Kind::Variable) {
                followVariable(carrier);
            } else if (carrier.kind == Kind::Member) {
                followMember(carrier);
            } else {
                followFunction(carrier);
            }
        }
    }

  private:
    enum class Kind { Variable, Member, Function };
    struct Carrier {
        Kind kind;
        std::string name;
        std::size_t file = 0;  // where a variable is used: its declaration is looked for above it
        std::size_t line = 0;
        int hops = 0;  // from the call the name reaches
    };
    // Names are followed this many steps back from the calls: far enough for a helper's parameter given a
    // function's result, not so far that every text of the program comes back as a picture's name.
    static constexpr int kMostHops = 4;

    static bool isWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    void add(Carrier carrier) {
        const std::string key = std::to_string(static_cast<int>(carrier.kind)) + " " + carrier.name + " " +
                                (carrier.kind == Kind::Variable ? std::to_string(carrier.file) : "");
        if (carrier.hops <= kMostHops && seen_.insert(key).second) {
            pending_.push_back(std::move(carrier));
        }
    }

    // The lines that hold `word`, as (file, line).
    const std::vector<std::pair<std::size_t, std::size_t>>& placesOf(const std::string& word) const {
        static const std::vector<std::pair<std::size_t, std::size_t>> kNowhere;
        const auto found = wordPlaces_.find(word);
        return found == wordPlaces_.end() ? kNowhere : found->second;
    }

    // What an expression that gives a name is made of: literals are names, constants are looked up with
    // the others, and calls, members and variables are followed further.
    void expression(std::size_t file, std::size_t line, const std::string& text, int hops) {
        // Away from the calls, a literal inside another call's parentheses is that call's (a key, a format),
        // not the name handed on.
        const std::string handedOn = hops == 0 ? text : artworkOutsideCalls(text);
        for (const auto& literal : artworkLiterals(handedOn)) {
            artworkTake(literal.text, sources_[file].shownAs, names_);
        }
        for (auto& name : artworkIdentifiers(handedOn)) {
            constants_.insert(std::move(name));
        }
        bool quoted = false;
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] == '"' && (at == 0 || text[at - 1] != '\\')) {
                quoted = !quoted;
            }
            if (quoted || !isWord(text[at]) || (at > 0 && isWord(text[at - 1])) ||
                std::isdigit(static_cast<unsigned char>(text[at]))) {
                continue;
            }
            std::size_t end = at;
            while (end < text.size() && isWord(text[end])) {
                ++end;
            }
            const std::string word = text.substr(at, end - at);
            const bool member =
                (at >= 1 && text[at - 1] == '.') || (at >= 2 && text.compare(at - 2, 2, "->") == 0);
            const bool scoped = at >= 2 && text.compare(at - 2, 2, "::") == 0;
            const std::size_t next = text.find_first_not_of(' ', end);
            const bool called = next != std::string::npos && text[next] == '(';
            // Only functions and members whose names say they give a picture are followed, and variables
            // only where the expression hands one on whole (`named(image)`, `= image`): others carry titles.
            if (called && artworkNamesAPicture(word)) {
                add({Kind::Function, word, 0, 0, hops + 1});
            } else if (member && artworkNamesAPicture(word)) {
                add({Kind::Member, word, 0, 0, hops + 1});
            } else if (!member && !scoped && !called && !word.starts_with('k') &&
                       !kArtworkNotNames.contains(word) && (next == std::string::npos || text[next] != ':') &&
                       (hops == 0 || artworkIsOneWord(text))) {
                add({Kind::Variable, word, file, line, hops + 1});
            }
            at = end;
        }
    }

    // The rest of the statement from `from` on line `line`, over as many lines as it takes.
    std::string statement(std::size_t file, std::size_t line, std::size_t from) const {
        const auto& lines = sources_[file].lines;
        std::string text;
        for (std::size_t j = line; j < lines.size() && j < line + 6; ++j) {
            text += (j == line ? lines[j].substr(std::min(from, lines[j].size())) : lines[j]) + " ";
            if (text.find(';') != std::string::npos) {
                return text.substr(0, text.find(';'));
            }
        }
        return text;
    }

    // A variable: given a value where it is declared or assigned in its file, or a parameter whose callers
    // pass the name.
    void followVariable(const Carrier& carrier) {
        const auto& lines = sources_[carrier.file].lines;
        for (const auto& [file, j] : placesOf(carrier.name)) {
            if (file != carrier.file) {
                continue;
            }
            // A declaration may break its line after the '='.
            const std::string padded = lines[j] + " ";
            for (const std::string& form : {carrier.name + " = ", carrier.name + "{", carrier.name + "("}) {
                const auto at = artworkFindWord(padded, form);
                if (at != std::string::npos && lines[j].find("==") == std::string::npos) {
                    expression(carrier.file, j, statement(carrier.file, j, at + form.size()), carrier.hops);
                }
            }
        }
        for (std::size_t j = carrier.line + 1; j-- > 0 && j + 80 > carrier.line;) {
            if (const auto parameter = parameterOf(lines[j], carrier.name)) {
                followCalls(parameter->first, parameter->second, carrier.hops);
                return;
            }
        }
    }

    // Where `name` is declared as a parameter on `line`: the function's (or lambda's) name and the
    // parameter's place.
    static std::optional<std::pair<std::string, std::size_t>> parameterOf(const std::string& line,
                                                                          const std::string& name) {
        for (auto at = artworkFindWord(line, name); at != std::string::npos;
             at = artworkFindWord(line, name, at + 1)) {
            const std::size_t after = line.find_first_not_of(' ', at + name.size());
            const bool declared = at > 0 &&
                                  (line[at - 1] == ' ' || line[at - 1] == '&' || line[at - 1] == '*') &&
                                  (after == std::string::npos || line[after] == ',' || line[after] == ')');
            if (!declared) {
                continue;
            }
            int depth = 0;
            std::size_t index = 0;
            for (std::size_t k = at; k-- > 0;) {
                if (line[k] == ')') {
                    ++depth;
                } else if (line[k] == '(' && depth > 0) {
                    --depth;
                } else if (line[k] == ',' && depth == 0) {
                    ++index;
                } else if (line[k] == '(') {
                    std::size_t end = k;
                    if (end > 0 && line[end - 1] == ']') {
                        end = line.rfind('[', end);
                        end = end == std::string::npos ? 0 : line.find_last_not_of(" =", end - 1) + 1;
                    }
                    std::size_t start = end;
                    while (start > 0 && isWord(line[start - 1])) {
                        --start;
                    }
                    if (start == end) {
                        return std::nullopt;
                    }
                    return std::pair{line.substr(start, end - start), index};
                }
            }
        }
        return std::nullopt;
    }

    // Every call of `function` in the source: its argument at `index`.
    void followCalls(const std::string& function, std::size_t index, int hops) {
        for (const auto& [file, j] : placesOf(function)) {
            const auto& lines = sources_[file].lines;
            {
                for (auto at = artworkFindWord(lines[j], function + "("); at != std::string::npos;
                     at = artworkFindWord(lines[j], function + "(", at + 1)) {
                    std::string rest = lines[j].substr(at + function.size() + 1);
                    for (std::size_t k = j + 1; k < lines.size() && k < j + 4; ++k) {
                        rest += " " + lines[k];
                    }
                    const auto arguments = artworkSplitArguments(artworkCallArgument(rest, 0));
                    if (index < arguments.size()) {
                        expression(file, j, arguments[index], hops);
                    }
                }
            }
        }
    }

    // A member: whatever any file gives it (`.image = ...`, `model->imageName = ...`, `imageName_ = ...`).
    void followMember(const Carrier& carrier) {
        const std::string& name = carrier.name;
        for (const auto& [file, j] : placesOf(name)) {
            const auto& lines = sources_[file].lines;
            {
                for (const std::string& form : {"." + name + " = ", "->" + name + " = ", name + " = "}) {
                    const auto at = lines[j].find(form);
                    const bool whole = at != std::string::npos &&
                                       (form[0] != name[0] || at == 0 || !isWord(lines[j][at - 1]));
                    if (whole && lines[j].find("==") == std::string::npos) {
                        expression(file, j, statement(file, j, at + form.size()), carrier.hops);
                    }
                }
            }
        }
    }

    // A function: what its definitions return.
    void followFunction(const Carrier& carrier) {
        const std::string& name = carrier.name;
        for (const auto& [file, j] : placesOf(name)) {
            const auto& lines = sources_[file].lines;
            {
                const auto at = artworkFindWord(lines[j], name + "(");
                const bool defined = at != std::string::npos && !lines[j].starts_with(' ') &&
                                     lines[j].find(';') == std::string::npos;
                if (!defined) {
                    continue;
                }
                int depth = 0;
                bool opened = false;
                for (std::size_t k = j; k < lines.size(); ++k) {
                    if (const auto ret = artworkFindWord(lines[k], "return ");
                        ret != std::string::npos && opened) {
                        expression(file, k, statement(file, k, ret + 7), carrier.hops);
                    }
                    for (char c : lines[k]) {
                        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
                        opened = opened || c == '{';
                    }
                    if (opened && depth <= 0) {
                        break;
                    }
                }
            }
        }
    }

    const std::vector<ArtworkSourceFile>& sources_;
    ArtworkNames& names_;
    std::set<std::string>& constants_;
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> wordPlaces_;
    std::set<std::string> seen_;
    std::vector<Carrier> pending_;
};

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
    // What the tracer finds away from the calls is kept only where it has a picture name's form: the same
    // variables and helpers carry titles and messages too.
    ArtworkNames traced;
    std::set<std::string> tracedConstants;
    ArtworkTracer(sources, traced, tracedConstants).run();
    for (const ArtworkSourceFile& source : sources) {
        artworkScanDefinitions(source, tracedConstants, traced);
    }
    for (auto& [name, file] : traced) {
        if (artworkHasAPictureNamesForm(name) && !kArtworkTracedNonNames.contains(name)) {
            names.emplace(name, file);
        }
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
    // ... and the names that reach the calls by way of the code: a helper's parameter, a lambda's, a
    // function's result (a constant, a literal), a member given a constant through a helper.
    for (const char* expected :
         {"kxshopping", "introduce_active", "arrow_previous_image", "appvc_ordered", "appvc_overdue",
          "attendance_normal_parent_image", "ordernow", "freetryon"}) {
        EXPECT_TRUE(names.contains(expected)) << "the scan no longer follows the code to " << expected;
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
