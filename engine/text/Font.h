// A typeface, found by a list of family names (through fontconfig) or loaded from a font file,
// drawn at any pixel size. Glyphs the face lacks come from a system font that has them.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/text/GlyphAtlas.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zk {

struct PlacedGlyph {
    const AtlasGlyph* glyph = nullptr;
    Vec2 top_left;  // from the line's start on the baseline, y down
};

class Font {
public:
    static constexpr int REGULAR = 400;
    static constexpr int BOLD = 700;
    static constexpr int MAX_SIZE = 512;  // px; larger sizes are drawn at this one

    // The first family of the list that is installed, at the nearest weight (100..900) and
    // slant; a weight or slant the face lacks is synthesised. The generic names "sans-serif",
    // "serif", "monospace" and "sans-serif-condensed" always match something. Null (and a
    // line on stderr) when no family matches or fontconfig has no font at all.
    static std::shared_ptr<Font> find(std::span<const std::string_view> families, int weight = REGULAR,
                                      bool italic = false);
    static std::shared_ptr<Font> find(std::initializer_list<std::string_view> families, int weight = REGULAR,
                                      bool italic = false);
    // Null on failure, with the reason in error when given.
    static std::shared_ptr<Font> load(const std::string& path, std::string* error = nullptr);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& family() const { return _family; }
    const std::string& path() const { return _path; }

    // Metrics at a pixel size: ascent above and descent below the baseline, both positive.
    double ascent(int size) const;
    double descent(int size) const;
    double line_height(int size) const;
    // Advance width of one line of UTF-8 text.
    double string_width(std::string_view text, int size) const;

    // The glyphs of one line at a size; with outline > 0 their outline (a stroke that wide,
    // centred on the glyph's edge) instead. Valid until the next layout call.
    std::span<const PlacedGlyph> layout(std::string_view text, int size, int outline = 0) const;

    // A FreeType face kept for the run; opaque outside the font code.
    struct Face;

private:
    struct Glyph {
        const Face* face = nullptr;
        std::uint32_t index = 0;
        double advance = 0.0;
    };
    struct SizeMetrics {
        double ascent = 0.0;
        double descent = 0.0;
        double height = 0.0;
    };

    Font(const Face* face, bool synth_bold, bool synth_italic, int weight, bool italic);
    static std::shared_ptr<Font> _from_face(const Face* face, int weight, bool italic);

    const Glyph& _glyph(char32_t cp, int size) const;
    const AtlasGlyph& _bitmap(const Glyph& glyph, int size, int outline) const;
    const SizeMetrics& _metrics(int size) const;
    double _kerning(const Glyph* previous, const Glyph& glyph, int size) const;
    const Face* _fallback_for(char32_t cp) const;

    const Face* _face;
    std::string _family;
    std::string _path;
    bool _synth_bold;
    bool _synth_italic;
    int _weight;
    bool _italic;
    mutable std::unordered_map<std::uint64_t, Glyph> _glyphs;         // by size and code point
    mutable std::unordered_map<std::uint64_t, AtlasGlyph> _bitmaps;   // by face, glyph, size, outline
    mutable std::unordered_map<int, SizeMetrics> _sizes;
    mutable std::unordered_map<char32_t, const Face*> _fallbacks;
    mutable std::vector<PlacedGlyph> _placed;
};

}  // namespace zk
