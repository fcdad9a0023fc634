/*
 * Finds fonts through fontconfig, opens them with FreeType, and measures and places text. Each
 * face is opened once by FaceLibrary and shared by raw pointer among the Font objects that use it.
 * For every code point _glyph() picks face, index and advance, _kerning() adjusts the gap, and
 * layout() also fetches a picture from _bitmap(), which rasterises into the shared atlas on first
 * use. A shared FT_Face has one current size and one glyph slot, so each use sets the size first
 * and copies its results out. Even the const methods change that state and fill caches without a
 * lock, so calls must not overlap across threads.
 */
#include "engine/text/Font.h"

#include "engine/os/Utf8.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace zk {

// An opened face, owned by FaceLibrary for the whole run. The id tells faces apart in the bitmap
// cache key.
struct Font::Face {
    FT_Face ft = nullptr;
    std::uint32_t id = 0;
    std::string family;
    std::string path;
    bool bold = false;
    bool italic = false;
};

namespace {

constexpr double FT_UNIT = 1.0 / 64.0;  // FreeType's 26.6 fixed point
constexpr int SEMIBOLD = 600;           // from here on a face that is not bold is emboldened
constexpr int MAX_OUTLINE = 255;

// FreeType and fontconfig are opened once and kept for the run, with every face they gave.
class FaceLibrary {
public:
    static FaceLibrary& get() {
        static FaceLibrary library;
        return library;
    }

    ~FaceLibrary() {
        // Faces go first: FT_Done_FreeType would destroy those still open and leave these pointers
        // dangling.
        for (auto& [key, face] : _faces) FT_Done_Face(face->ft);
        if (_ft != nullptr) FT_Done_FreeType(_ft);
    }
    FaceLibrary(const FaceLibrary&) = delete;
    FaceLibrary& operator=(const FaceLibrary&) = delete;

    // Null when the file is not a font FreeType can read.
    const Font::Face* open(const std::string& path, int index, std::string* error) {
        if (_ft == nullptr) {
            if (error != nullptr) *error = "FreeType did not start";
            return nullptr;
        }
        // The index is part of the key because one collection file can hold several faces. Failed
        // files are not remembered and are tried again on the next call.
        const std::string key = path + "#" + std::to_string(index);
        if (auto it = _faces.find(key); it != _faces.end()) return it->second.get();
        FT_Face ft = nullptr;
        if (FT_New_Face(_ft, path.c_str(), index, &ft) != 0) {
            if (error != nullptr) *error = "not a font file FreeType can read: " + path;
            return nullptr;
        }
        auto face = std::make_unique<Font::Face>();
        face->ft = ft;
        // Faces are never removed, so the growing count gives ids that do not repeat, starting at
        // 1.
        face->id = static_cast<std::uint32_t>(_faces.size() + 1);
        face->family = ft->family_name != nullptr ? ft->family_name : "";
        face->path = path;
        face->bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        face->italic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        const Font::Face* raw = face.get();
        _faces.emplace(key, std::move(face));
        return raw;
    }

    bool has_fontconfig() const { return _fc_ok; }
    FT_Stroker stroker() const { return _stroker; }

private:
    FaceLibrary() {
        if (FT_Init_FreeType(&_ft) != 0) _ft = nullptr;
        if (_ft != nullptr) FT_Stroker_New(_ft, &_stroker);
        _fc_ok = FcInit() == FcTrue;
    }

    FT_Library _ft = nullptr;
    FT_Stroker _stroker = nullptr;
    bool _fc_ok = false;
    std::map<std::string, std::unique_ptr<Font::Face>> _faces;
};

std::string lower(std::string_view s) {
    std::string out(s);
    // The parameter is unsigned char because tolower is undefined for the negative values that a
    // plain char can give for UTF-8 bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// For these names any font that fontconfig picks is acceptable; match_family() skips its name
// check for them.
bool is_generic(std::string_view family) {
    const std::string f = lower(family);
    return f == "sans-serif" || f == "serif" || f == "monospace" || f == "sans-serif-condensed";
}

struct FcMatchResult {
    std::string file;
    int index = 0;
};

// Asks fontconfig for the family; a named family must really be installed, not substituted.
bool match_family(std::string_view family, int weight, bool italic, FcMatchResult& out) {
    const std::string lowered = lower(family);
    // The condensed name is this code's own way to ask for sans-serif with a condensed width.
    const bool condensed = lowered == "sans-serif-condensed";
    const std::string asked = condensed ? "sans-serif" : std::string(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(asked.c_str()));
    // Fontconfig has its own weight scale: OpenType 400 becomes 80 and 700 becomes 200.
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (condensed) FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_CONDENSED);
    // Both substitutions must run before FcFontMatch: the first applies the user's configuration,
    // the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    // FcFontMatch returns the nearest font even when the family is missing, so a named family is
    // accepted only if the match carries that name, ignoring case. A font can list several family
    // names, hence the loop.
    bool accepted = is_generic(family);
    FcChar8* name = nullptr;
    for (int n = 0; !accepted && FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        accepted = lower(reinterpret_cast<const char*>(name)) == lowered;
    }
    FcChar8* file = nullptr;
    if (accepted && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // The string belongs to the match pattern, so it is copied before the pattern is
        // destroyed.
        out.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
    } else {
        accepted = false;
    }
    FcPatternDestroy(match);
    return accepted;
}

// A system font that has the code point, near the given weight and slant.
bool match_code_point(char32_t cp, int weight, bool italic, FcMatchResult& out) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(set);
    if (match == nullptr) return false;
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    // The character set only steers the match, so the font returned may still lack the code point;
    // it is checked here, while the pattern that owns the set is alive.
    const bool ok = FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, cp) &&
                    FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        out.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
    }
    FcPatternDestroy(match);
    return ok;
}

// Applied before any cache lookup, so that out-of-range sizes share the entry of the nearest valid
// one: size 0 uses that of size 1.
int clamp_size(int size) { return std::clamp(size, 1, Font::MAX_SIZE); }

// A width of 0 tells FreeType to use the height for both. The size stays on the shared face until
// the next call, whichever Font makes it.
bool set_size(const Font::Face* face, int size) { return FT_Set_Pixel_Sizes(face->ft, 0, static_cast<FT_UInt>(size)) == 0; }

}  // namespace

// Keeps the weight and slant that were asked for, not the face's own, because _fallback_for()
// searches with them.
Font::Font(const Face* face, bool synth_bold, bool synth_italic, int weight, bool italic)
    : _face(face),
      _family(face->family),
      _path(face->path),
      _synth_bold(synth_bold),
      _synth_italic(synth_italic),
      _weight(weight),
      _italic(italic) {}

Font::~Font() = default;

// Missing styles are imitated: weight 700 on a face that is not bold is emboldened, while weight
// 500 or a bold face is left alone. Slant works the same way.
std::shared_ptr<Font> Font::_from_face(const Face* face, int weight, bool italic) {
    const bool bold = weight >= SEMIBOLD && !face->bold;
    const bool slant = italic && !face->italic;
    return std::shared_ptr<Font>(new Font(face, bold, slant, weight, italic));
}

std::shared_ptr<Font> Font::find(std::initializer_list<std::string_view> families, int weight, bool italic) {
    return find(std::span<const std::string_view>(families.begin(), families.size()), weight, italic);
}

// Takes the first family in the list that is installed and can be opened. A file that matches but
// does not open is reported and the next family is tried; null comes back when none is left or
// fontconfig did not start.
std::shared_ptr<Font> Font::find(std::span<const std::string_view> families, int weight, bool italic) {
    FaceLibrary& library = FaceLibrary::get();
    weight = std::clamp(weight, 100, 900);
    if (library.has_fontconfig()) {
        for (std::string_view family : families) {
            FcMatchResult match;
            if (!match_family(family, weight, italic, match)) continue;
            std::string error;
            if (const Face* face = library.open(match.file, match.index, &error)) return _from_face(face, weight, italic);
            std::fprintf(stderr, "Font: %s\n", error.c_str());
        }
    }
    std::string list;
    for (std::string_view family : families) list += (list.empty() ? "" : ", ") + std::string(family);
    std::fprintf(stderr, "Font: none of these fonts is installed: %s\n", list.c_str());
    return nullptr;
}

std::shared_ptr<Font> Font::load(const std::string& path, std::string* error) {
    const Face* face = FaceLibrary::get().open(path, 0, error);
    if (face == nullptr) return nullptr;
    // The italic flag is the face's own, so a loaded file is never slanted artificially.
    return _from_face(face, face->bold ? BOLD : REGULAR, face->italic);
}

const Font::SizeMetrics& Font::_metrics(int size) const {
    size = clamp_size(size);
    auto it = _sizes.find(size);
    if (it != _sizes.end()) return it->second;
    // If the size cannot be set, the default metrics are cached and returned, and the attempt is
    // not repeated.
    SizeMetrics m;
    if (set_size(_face, size)) {
        const FT_Size_Metrics& sm = _face->ft->size->metrics;
        m.ascent = sm.ascender * FT_UNIT;
        // FreeType gives the descender as negative below the baseline; it is turned positive here.
        // At -192 units the descent is 192 / 64 = 3 px.
        m.descent = -sm.descender * FT_UNIT;
        m.height = sm.height * FT_UNIT;
    }
    return _sizes.emplace(size, m).first->second;
}

double Font::ascent(int size) const { return _metrics(size).ascent; }
double Font::descent(int size) const { return _metrics(size).descent; }
double Font::line_height(int size) const { return _metrics(size).height; }

const Font::Face* Font::_fallback_for(char32_t cp) const {
    auto it = _fallbacks.find(cp);
    if (it != _fallbacks.end()) return it->second;
    const Face* face = nullptr;
    FcMatchResult match;
    if (FaceLibrary::get().has_fontconfig() && match_code_point(cp, _weight, _italic, match)) {
        face = FaceLibrary::get().open(match.file, match.index, nullptr);
    }
    // A failed search is stored as null too, so a code point that no font has costs one fontconfig
    // query per Font, not one per use.
    _fallbacks.emplace(cp, face);
    return face;
}

const Font::Glyph& Font::_glyph(char32_t cp, int size) const {
    size = clamp_size(size);
    // The size fills the upper 32 bits and the code point the lower, so the pairs cannot collide.
    const std::uint64_t key = (static_cast<std::uint64_t>(size) << 32U) | cp;
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    Glyph g;
    g.face = _face;
    g.index = FT_Get_Char_Index(_face->ft, cp);
    // Index 0 is the font's missing-glyph picture. If no fallback has the code point either, it
    // stays in use with this font's own face, so the text still shows and measures something.
    if (g.index == 0) {
        if (const Face* other = _fallback_for(cp)) {
            const FT_UInt index = FT_Get_Char_Index(other->ft, cp);
            if (index != 0) {
                g.face = other;
                g.index = index;
            }
        }
    }
    if (set_size(g.face, size) && FT_Load_Glyph(g.face->ft, g.index, FT_LOAD_TARGET_LIGHT) == 0) {
        // Emboldening widens the advance, so it must come before the advance is read. Slanting
        // leaves the advance alone and is done only in _bitmap(). The load flags match those
        // there, which keeps measure and picture in step.
        if (_synth_bold) FT_GlyphSlot_Embolden(g.face->ft->glyph);
        g.advance = g.face->ft->glyph->advance.x * FT_UNIT;
    }
    return _glyphs.emplace(key, g).first->second;
}

const AtlasGlyph& Font::_bitmap(const Glyph& glyph, int size, int outline) const {
    // Packs face id from bit 48, glyph index in 24 bits, size in 16 and outline in 8. Face 1,
    // index 36, size 16, outline 2 gives 1<<48 | 36<<24 | 16<<8 | 2. The outline fits because
    // layout() clamps it to 255; a size of 65536 or more would run into the index.
    const std::uint64_t key = (static_cast<std::uint64_t>(glyph.face->id) << 48U) |
                              (static_cast<std::uint64_t>(glyph.index & 0xFFFFFFU) << 24U) |
                              (static_cast<std::uint64_t>(size) << 8U) | static_cast<std::uint64_t>(outline);
    auto it = _bitmaps.find(key);
    if (it != _bitmaps.end()) return it->second;
    AtlasGlyph result;
    FT_Face ft = glyph.face->ft;
    if (set_size(glyph.face, size) && FT_Load_Glyph(ft, glyph.index, FT_LOAD_TARGET_LIGHT) == 0) {
        if (_synth_bold) FT_GlyphSlot_Embolden(ft->glyph);
        if (_synth_italic) FT_GlyphSlot_Oblique(ft->glyph);
        FT_Glyph image = nullptr;
        // Takes a separate copy of the slot, which the next load would overwrite. The copy must be
        // released with FT_Done_Glyph.
        if (FT_Get_Glyph(ft->glyph, &image) == 0) {
            bool ok = true;
            // Glyphs stored as bitmaps have no outline to stroke and come out plain.
            if (outline > 0 && image->format == FT_GLYPH_FORMAT_OUTLINE) {
                // The radius is in 1/64 px: outline 4 gives 4 * 32 = 128 units, or 2 px.
                FT_Stroker stroker = FaceLibrary::get().stroker();
                // The stroke is outline px wide across the edge, so it reaches half of it outside.
                FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outline * 32), FT_STROKER_LINECAP_ROUND,
                               FT_STROKER_LINEJOIN_ROUND, 0);
                // Keeps the outer border only, which when filled is the whole glyph grown
                // outwards, not a hollow ring. The last argument frees the old image as it is
                // replaced.
                ok = FT_Glyph_StrokeBorder(&image, stroker, 0, 1) == 0;
            }
            if (ok && FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
                const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(image);
                const FT_Bitmap& b = bitmap->bitmap;
                // FreeType counts top upwards from the baseline while y grows downwards here, so a
                // top of 12 becomes an offset of -12.
                result = GlyphAtlas::shared().add(b.buffer, static_cast<int>(b.width), static_cast<int>(b.rows), b.pitch,
                                                  Vec2(bitmap->left, -bitmap->top));
            }
            FT_Done_Glyph(image);
        }
    }
    // Failures are cached as well, as an entry without a page, which layout() skips.
    return _bitmaps.emplace(key, result).first->second;
}

double Font::_kerning(const Glyph* previous, const Glyph& glyph, int size) const {
    // Glyph indices mean something only within their own face, so a pair that straddles a fallback
    // gets no kerning.
    if (previous == nullptr || previous->face != glyph.face || !FT_HAS_KERNING(glyph.face->ft)) return 0.0;
    FT_Vector kern{};
    // FT_KERNING_DEFAULT scales to the face's current size, which another call may have changed.
    if (!set_size(glyph.face, size) ||
        FT_Get_Kerning(glyph.face->ft, previous->index, glyph.index, FT_KERNING_DEFAULT, &kern) != 0) {
        return 0.0;
    }
    return kern.x * FT_UNIT;
}

double Font::string_width(std::string_view text, int size) const {
    size = clamp_size(size);
    double width = 0.0;
    const Glyph* previous = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The previous glyph is kept by address while _glyph() may insert new ones, so the glyph
        // cache must not move its entries. The loop ends because next_code_point() moves pos
        // forward.
        const Glyph& g = _glyph(next_code_point(text, pos), size);
        width += _kerning(previous, g, size) + g.advance;
        previous = &g;
    }
    return width;
}

// Positions are relative to a pen starting at (0, 0) on the baseline. The span views _placed,
// which the next layout() on this font clears and refills, so use or copy it before then. Its
// entries point into the bitmap cache, whose elements must stay in place too.
std::span<const PlacedGlyph> Font::layout(std::string_view text, int size, int outline) const {
    size = clamp_size(size);
    outline = std::clamp(outline, 0, MAX_OUTLINE);
    _placed.clear();
    double pen = 0.0;
    const Glyph* previous = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Glyph& g = _glyph(next_code_point(text, pos), size);
        pen += _kerning(previous, g, size);
        const AtlasGlyph& bitmap = _bitmap(g, size, outline);
        // A glyph without a picture adds no entry, but the pen still moves on, so the spacing
        // agrees with string_width().
        if (bitmap.page) _placed.push_back({&bitmap, Vec2(pen, 0.0) + bitmap.offset});
        pen += g.advance;
        previous = &g;
    }
    return _placed;
}

}  // namespace zk
