// Checks that the source tree's includes run one way: every file includes only the folders its
// row of the layer table allows, the table itself never lets a folder use one above it, and the
// engine never names the product. The table is read from the architecture notes, so the notes
// and the check cannot drift apart.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zk {

class LayerCheck {
public:
    // One line of the report: where, and what is wrong there.
    struct Finding {
        std::string file;  // relative to the tree's root
        int line = 0;
        std::string message;
    };

    // A folder (or a single file) of the table, with what it may include.
    struct Row {
        std::string path;               // from the tree's root, e.g. "src/ui/look"
        std::vector<std::string> uses;  // rows' paths, or ENGINE for every engine row
        int line = 0;                   // in the notes
    };

    static constexpr const char* NOTES = "docs/architecture.md";
    static constexpr const char* ENGINE = "engine";
    // Folders whose files take the layer of the folder they mirror.
    static constexpr const char* MIRRORS[] = {"tests", "bench", "fuzz"};
    // Folders read for includes.
    static constexpr const char* ROOTS[] = {"engine", "src", "tools", "tests", "bench", "fuzz"};

    LayerCheck(std::string root, std::string product);

    // Reads the notes and every source file; false when anything is wrong (see findings()).
    bool run();
    const std::vector<Finding>& findings() const { return _findings; }
    // "file:line: message" lines, one per finding.
    std::string report() const;

    // The table rows of the notes' "Layers" section, bottom first.
    static std::vector<Row> parse_rows(const std::string& notes);

private:
    struct Include {
        int line = 0;
        std::string text;  // as written between the quotes
    };
    // What one file may include: its layer's row and, for a test, its mirror folder's row.
    struct Permit {
        const Row* layer = nullptr;
        const Row* extra = nullptr;
    };
    // The file and line that started a chain through helper headers; empty for a direct include.
    struct Origin {
        std::string file;
        int line = 0;
    };

    bool _load_table();
    void _check_table();
    void _check_file(const std::string& rel);
    void _check_includes(const std::string& rel, const Permit& permit, const Origin& origin,
                         std::set<std::string>& followed);
    void _check_product(const std::string& rel, const std::string& text);

    const Row* _row_of(const std::string& rel) const;
    const Row* _layer_of(const std::string& rel) const;
    bool _may_use(const Row& from, const Row& to) const;
    const Row* _extra_for(const std::string& rel, const Row& layer) const;
    std::string _resolve(const std::string& from_rel, const std::string& include) const;
    bool _is_mirror(const std::string& rel) const;
    void _add(const std::string& file, int line, std::string message);

    static std::vector<Include> _includes_of(const std::string& text);
    static bool _is_engine(const std::string& path);

    std::string _root;
    std::string _product;
    std::vector<Row> _rows;
    std::map<std::string, int> _order;  // row path -> place in the table
    std::vector<Finding> _findings;
};

}  // namespace zk
