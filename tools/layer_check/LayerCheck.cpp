/*
 * Reads the layer table from the notes, then holds the quoted includes of each source file against
 * the row that file belongs to. Rows stand bottom first, and a row's index is its height, so "may
 * only use what is below" becomes a comparison of two numbers. Paths are handled relative to the
 * root with forward slashes, which lets plain prefix tests decide folder membership. Problems are
 * collected as findings and do not stop the run, except when no table can be loaded. The table
 * must be in place before any file is checked, because the checks pass around pointers into _rows.
 */
#include "tools/layer_check/LayerCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace zk {
namespace fs = std::filesystem;

namespace {

constexpr const char* SECTION = "## Layers";
constexpr const char* SOURCE_EXTENSIONS[] = {".h", ".hpp", ".cpp", ".cc"};

bool read_text(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool is_source(const fs::path& path) {
    const std::string ext = path.extension().string();
    return std::any_of(std::begin(SOURCE_EXTENSIONS), std::end(SOURCE_EXTENSIONS),
                       [&](const char* e) { return ext == e; });
}

// The slash test keeps a folder from matching a longer name: "src/ui" holds "src/ui/A.h" but not
// "src/uix/A.h". An equal path matches too, which is how a row can name a single file.
bool starts_with_folder(const std::string& path, const std::string& folder) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

std::string lowered(std::string s) {
    // std::tolower is undefined for negative values, so the character goes through unsigned char;
    // bytes of UTF-8 text may be negative as plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The backticked words of one table cell.
std::vector<std::string> ticked(const std::string& cell) {
    std::vector<std::string> out;
    static const std::regex word("`([^`]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), word); it != std::sregex_iterator(); ++it) {
        out.push_back((*it)[1].str());
    }
    return out;
}

// Starts at 1 to skip the leading bar and stores a cell only at a closing bar, so text after the
// last bar is dropped. "| `a` | x | `b` |" gives three cells, with their spaces kept.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string cell;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '|') {
            out.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return out;
}

}  // namespace

LayerCheck::LayerCheck(std::string root, std::string product) : _root(std::move(root)), _product(std::move(product)) {}

std::vector<LayerCheck::Row> LayerCheck::parse_rows(const std::string& notes) {
    std::vector<Row> rows;
    std::istringstream in(notes);
    std::string line;
    bool inside = false;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Any second-level heading opens or closes the section, and only an exact match opens it.
        // A "### " heading does not start with "## " and leaves the state as it is.
        if (line.rfind("## ", 0) == 0) inside = line == SECTION;
        // Demanding a backtick right after the bar skips the table's header and separator lines.
        if (!inside || line.rfind("| `", 0) != 0) continue;
        const std::vector<std::string> c = cells(line);
        if (c.size() < 3) continue;
        const std::vector<std::string> path = ticked(c.front());
        if (path.size() != 1) continue;
        // Only the first and last cells count; the columns between are free text. A last cell
        // without backticked words gives a row that uses nothing.
        rows.push_back(Row{path.front(), ticked(c.back()), number});
    }
    return rows;
}

bool LayerCheck::run() {
    // Findings start empty for each run, since the result is simply whether any were added.
    _findings.clear();
    if (!_load_table()) return false;
    _check_table();
    for (const char* top : ROOTS) {
        const fs::path dir = fs::path(_root) / top;
        if (!fs::is_directory(dir)) continue;
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file() && is_source(entry.path())) {
                files.push_back(fs::relative(entry.path(), _root).generic_string());
            }
        }
        // Directory iteration has no fixed order; sorting keeps the report the same from one
        // machine to the next.
        std::sort(files.begin(), files.end());
        for (const std::string& rel : files) _check_file(rel);
    }
    return _findings.empty();
}

std::string LayerCheck::report() const {
    std::string out;
    for (const Finding& f : _findings) {
        out += f.file + ":" + std::to_string(f.line) + ": " + f.message + "\n";
    }
    return out;
}

bool LayerCheck::_load_table() {
    std::string notes;
    if (!read_text(fs::path(_root) / NOTES, notes)) {
        _add(NOTES, 0, "cannot be read");
        return false;
    }
    _rows = parse_rows(notes);
    if (_rows.empty()) {
        _add(NOTES, 0, std::string("has no layer table under \"") + SECTION + "\"");
        return false;
    }
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        // emplace leaves an existing entry alone, so of two rows with the same path the first one
        // sets the place, and the second is reported at its own line.
        if (!_order.emplace(_rows[i].path, static_cast<int>(i)).second) {
            _add(NOTES, _rows[i].line, "`" + _rows[i].path + "` has two rows");
        }
    }
    return true;
}

void LayerCheck::_check_table() {
    for (const Row& row : _rows) {
        const int place = _order.at(row.path);
        for (const std::string& use : row.uses) {
            // The word `engine` stands for all engine rows at once, so it is settled here and
            // never looked up as a row or compared by height.
            if (use == ENGINE) {
                if (_is_engine(row.path)) _add(NOTES, row.line, "`" + row.path + "` is engine and cannot use the game's `engine`");
                continue;
            }
            const auto it = _order.find(use);
            if (it == _order.end()) {
                _add(NOTES, row.line, "`" + row.path + "` uses `" + use + "`, which has no row");
            } else if (it->second >= place) {
                _add(NOTES, row.line, "`" + row.path + "` uses `" + use + "`, which stands above it");
            } else if (_is_engine(row.path) && !_is_engine(use)) {
                _add(NOTES, row.line, "engine folder `" + row.path + "` uses game folder `" + use + "`");
            }
        }
    }
}

void LayerCheck::_check_file(const std::string& rel) {
    std::string text;
    if (!read_text(fs::path(_root) / rel, text)) {
        _add(rel, 0, "cannot be read");
        return;
    }
    // Runs before the layer lookup, so an engine file that has no row is still searched for the
    // product's name.
    if (_is_engine(rel)) _check_product(rel, text);
    const Row* layer = _layer_of(rel);
    if (layer == nullptr) {
        // A helper header of the tests has no layer of its own: it is checked through every
        // test that includes it, against that test's layer.
        if (!_is_mirror(rel)) _add(rel, 0, "lies in no folder of the layer table");
        return;
    }
    // The set belongs to this one starting file: a helper reached from two tests is walked again
    // for each, because their layers may allow different things.
    std::set<std::string> followed{rel};
    _check_includes(rel, Permit{layer, _extra_for(rel, *layer)}, Origin{}, followed);
}

// A helper header without a layer is followed into, and what it includes is held against the
// layer of the file that started the chain; the finding names that file and line.
void LayerCheck::_check_includes(const std::string& rel, const Permit& permit, const Origin& origin,
                                 std::set<std::string>& followed) {
    const Row& layer = *permit.layer;
    std::string text;
    if (!read_text(fs::path(_root) / rel, text)) return;
    for (const Include& inc : _includes_of(text)) {
        const std::string target = _resolve(rel, inc.text);
        if (target.empty()) continue;  // a system or third-party header
        // An empty origin marks the starting file. Deeper in a chain, file and line stay those of
        // the first include, and the helper's own position goes into the "through" note.
        const bool chained = !origin.file.empty();
        const std::string file = chained ? origin.file : rel;
        const int line = chained ? origin.line : inc.line;
        const std::string through = chained ? " (through " + rel + ":" + std::to_string(inc.line) + ")" : "";
        if (_is_mirror(target) && _layer_of(target) == nullptr) {
            // insert reports false for a helper already visited, which ends include cycles and
            // avoids repeating its findings.
            if (followed.insert(target).second) _check_includes(target, permit, Origin{file, line}, followed);
            continue;
        }
        const Row* to = _layer_of(target);
        if (to == nullptr) {
            _add(file, line, "includes \"" + inc.text + "\", which lies in no folder of the layer table" + through);
        } else if (!_may_use(layer, *to) && (permit.extra == nullptr || !_may_use(*permit.extra, *to))) {
            _add(file, line,
                 "includes \"" + inc.text + "\" (" + to->path + "), which `" + layer.path + "` does not use" + through);
        }
    }
}

void LayerCheck::_check_product(const std::string& rel, const std::string& text) {
    // An empty name would be found in every line, so it turns this check off.
    if (_product.empty()) return;
    const std::string needle = lowered(_product);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (lowered(line).find(needle) != std::string::npos) {
            _add(rel, number, "names the product (" + _product + "); the engine knows nothing of the game");
        }
    }
}

const LayerCheck::Row* LayerCheck::_row_of(const std::string& path) const {
    const Row* best = nullptr;
    for (const Row& row : _rows) {
        // The longest matching row wins: with rows "src/ui" and "src/ui/look", the file
        // "src/ui/look/A.h" belongs to the second.
        if (starts_with_folder(path, row.path) && (best == nullptr || row.path.size() > best->path.size())) best = &row;
    }
    return best;
}

// Tests and benchmarks mirror the folders they test: tests/race/X is in src/race, tests/engine/X
// in engine/X, tests/tools/X in tools.
const LayerCheck::Row* LayerCheck::_layer_of(const std::string& rel) const {
    for (const char* mirror : MIRRORS) {
        if (!starts_with_folder(rel, mirror)) continue;
        const std::string inner = rel.substr(std::string(mirror).size() + 1);
        // The engine and the tools lie at the root, other mirrored folders under src. A helper
        // directly in tests, such as tests/Help.h, becomes src/Help.h and usually matches no row.
        const bool own_root = _is_engine(inner) || starts_with_folder(inner, "tools");
        return _row_of(own_root ? inner : "src/" + inner);
    }
    return _row_of(rel);
}

// Game tests may also use what the row of their mirror folder ("tests", "bench") names; engine
// tests never reach the game.
const LayerCheck::Row* LayerCheck::_extra_for(const std::string& rel, const Row& layer) const {
    if (_is_engine(layer.path)) return nullptr;
    for (const char* mirror : MIRRORS) {
        if (!starts_with_folder(rel, mirror)) continue;
        const auto it = _order.find(mirror);
        return it == _order.end() ? nullptr : &_rows[static_cast<std::size_t>(it->second)];
    }
    return nullptr;
}

bool LayerCheck::_may_use(const Row& from, const Row& to) const {
    // Files of one row may include each other without the table saying so.
    if (&from == &to) return true;
    return std::any_of(from.uses.begin(), from.uses.end(), [&](const std::string& use) {
        // Permission is by exact row and is not inherited: naming "src/ui" does not open
        // "src/ui/look" if that has its own row, nor what "src/ui" itself uses.
        return use == to.path || (use == ENGINE && _is_engine(to.path));
    });
}

// Where the compiler would find a quoted include: beside the file, then the tests' folder for
// tests, then src/, then the root.
std::string LayerCheck::_resolve(const std::string& from_rel, const std::string& include) const {
    std::vector<fs::path> candidates{fs::path(from_rel).parent_path() / include};
    if (_is_mirror(from_rel)) candidates.push_back(fs::path("tests") / include);
    candidates.push_back(fs::path("src") / include);
    candidates.push_back(fs::path(include));
    for (const fs::path& c : candidates) {
        // Removing ".." steps matters for the prefix tests: "../ui/B.h" from src/race/A.cpp must
        // come out as src/ui/B.h. The first existing candidate wins, and an empty result means the
        // tree has no such file.
        const fs::path normal = c.lexically_normal();
        if (fs::is_regular_file(fs::path(_root) / normal)) return normal.generic_string();
    }
    return {};
}

bool LayerCheck::_is_mirror(const std::string& rel) const {
    return std::any_of(std::begin(MIRRORS), std::end(MIRRORS),
                       [&](const char* mirror) { return starts_with_folder(rel, mirror); });
}

void LayerCheck::_add(const std::string& file, int line, std::string message) {
    _findings.push_back(Finding{file, line, std::move(message)});
}

// Works on text alone, without evaluating conditions, so includes in both branches of an #if are
// listed. Angle-bracket includes never match.
std::vector<LayerCheck::Include> LayerCheck::_includes_of(const std::string& text) {
    std::vector<Include> out;
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::smatch m;
    while (std::getline(in, line)) {
        ++number;
        if (std::regex_search(line, m, quoted)) out.push_back(Include{number, m[1].str()});
    }
    return out;
}

bool LayerCheck::_is_engine(const std::string& path) { return starts_with_folder(path, ENGINE); }

}  // namespace zk
