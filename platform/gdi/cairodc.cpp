#include "cairodc.h"

#include "fontmap.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Design metrics of one installed face, in font units.
struct FaceInfo {
    cairo_font_face_t* face = nullptr;
    double unitsPerEm = 2048;
    double winAscent = 0, winDescent = 0;
    double lineAscent = 0, lineDescent = 0, lineGap = 0;
    double averageWidth = 0, maxWidth = 0;
    double underlinePosition = 0, underlineThickness = 0;
    double strikeoutPosition = 0, strikeoutThickness = 0;
    bool fixedPitch = false;
    BYTE family = FF_DONTCARE;  // from the face's own classification
};

// A face at one size, with the metrics the program sees.
struct Font {
    const FaceInfo* info;
    double em;
    cairo_scaled_font_t* scaled;
    TEXTMETRICA tm;
};

const cairo_font_options_t* FontOptions()
{
    // Unhinted outlines with whole-pixel advances: widths add up exactly, on every machine with
    // the same fonts, whatever the desktop's font settings.
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
        return o;
    }();
    return options;
}

cairo_font_face_t* MatchFace(const std::string& family, bool bold, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);

    // Only the file and the synthetic styles are taken over: the desktop's rendering settings
    // in the match would make metrics differ between machines.
    FcPattern* chosen = FcPatternCreate();
    FcChar8* file = nullptr;
    int index = 0;
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternAddString(chosen, FC_FILE, file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternAddInteger(chosen, FC_INDEX, index);
        if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
            FcPatternAddBool(chosen, FC_EMBOLDEN, embolden);
        if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch)
            FcPatternAddMatrix(chosen, FC_MATRIX, matrix);
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(chosen);
    FcPatternDestroy(chosen);
    if (match)
        FcPatternDestroy(match);
    return face;
}

// The average character width as the classic face tables define it: the widths of the small
// letters and the space weighted by how often they occur in English text. It reproduces the
// average width of the faces ours stand in for, where the newer all-glyph average of the
// stand-ins differs. A face without those letters keeps the width it declares.
double WeightedAverageWidth(FT_Face ft, double declared)
{
    static constexpr int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                        56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    double sum = 0;
    for (int i = 0; i < 27; ++i) {
        const FT_ULong c = i < 26 ? FT_ULong('a' + i) : FT_ULong(' ');
        if (FT_Get_Char_Index(ft, c) == 0 || FT_Load_Char(ft, c, FT_LOAD_NO_SCALE) != 0)
            return declared;
        sum += weights[i] * double(ft->glyph->advance.x);
    }
    return sum / 1000;
}

void ReadDesignMetrics(FaceInfo& info)
{
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 16, 16);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(info.face, &size, &identity, FontOptions());
    FT_Face ft = cairo_ft_scaled_font_lock_face(scaled);
    if (ft) {
        info.unitsPerEm = ft->units_per_EM ? ft->units_per_EM : 2048;
        info.fixedPitch = FT_IS_FIXED_WIDTH(ft);
        info.maxWidth = ft->bbox.xMax - ft->bbox.xMin;
        info.underlinePosition = ft->underline_position;
        info.underlineThickness = ft->underline_thickness;
        info.lineAscent = ft->ascender;
        info.lineDescent = -ft->descender;
        info.lineGap = ft->height - ft->ascender + ft->descender;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFF) {
            // The IBM family class: 1 to 7 serif kinds, 8 sans serif, 10 script, 12 symbolic.
            const int familyClass = os2->sFamilyClass >> 8;
            info.family = info.fixedPitch                        ? FF_MODERN
                          : familyClass >= 1 && familyClass <= 7 ? FF_ROMAN
                          : familyClass == 8                     ? FF_SWISS
                          : familyClass == 10                    ? FF_SCRIPT
                          : familyClass == 12                    ? FF_DECORATIVE
                                                                 : FF_DONTCARE;
            info.winAscent = os2->usWinAscent;
            info.winDescent = os2->usWinDescent;
            info.averageWidth = os2->xAvgCharWidth;
            info.strikeoutPosition = os2->yStrikeoutPosition;
            info.strikeoutThickness = os2->yStrikeoutSize;
        } else {
            info.winAscent = info.lineAscent;
            info.winDescent = info.lineDescent;
            info.averageWidth = info.unitsPerEm / 2;
            info.strikeoutPosition = info.unitsPerEm / 4;
            info.strikeoutThickness = info.underlineThickness;
        }
        info.averageWidth = WeightedAverageWidth(ft, info.averageWidth);
        cairo_ft_scaled_font_unlock_face(scaled);
    }
    cairo_scaled_font_destroy(scaled);
}

long Round(double v)
{
    return std::lround(v);
}

// The character height (em) a LOGFONT asks for: lfHeight below zero is the character height,
// above zero the cell height (ascent plus descent); zero means a cell of 12 pixels.
double EmSize(const LOGFONTA& lf, const FaceInfo& info)
{
    if (lf.lfHeight < 0)
        return -double(lf.lfHeight);
    const double cell = lf.lfHeight > 0 ? lf.lfHeight : 12;
    return cell * info.unitsPerEm / (info.winAscent + info.winDescent);
}

TEXTMETRICA Metrics(const LOGFONTA& lf, const FaceInfo& info, double em)
{
    const double scale = em / info.unitsPerEm;
    TEXTMETRICA tm = DescribedTextMetrics(lf);
    tm.tmAscent = Round(info.winAscent * scale);
    tm.tmDescent = Round(info.winDescent * scale);
    if (lf.lfHeight > 0)
        tm.tmDescent = lf.lfHeight - tm.tmAscent;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0L, long(tm.tmHeight) - Round(em));
    // Line spacing the face asks for beyond its cell.
    const double gap = info.lineGap - ((info.winAscent + info.winDescent) - (info.lineAscent + info.lineDescent));
    tm.tmExternalLeading = std::max(0L, Round(gap * scale));
    tm.tmAveCharWidth = Round(info.averageWidth * scale);
    tm.tmMaxCharWidth = Round(info.maxWidth * scale);
    tm.tmPitchAndFamily = BYTE(TMPF_VECTOR | TMPF_TRUETYPE | (info.fixedPitch ? 0 : TMPF_FIXED_PITCH) | info.family);
    return tm;
}

// Faces and sized fonts are made once per process and kept: a picture asks for the same few
// again and again.
class FontCache {
public:
    const Font& Get(const LOGFONTA& lf)
    {
        // The escapement turns the text when it is drawn; it does not change the font.
        LOGFONTA key{};
        key.lfHeight = lf.lfHeight;
        key.lfWeight = lf.lfWeight;
        key.lfItalic = lf.lfItalic != 0;
        key.lfUnderline = lf.lfUnderline != 0;
        key.lfStrikeOut = lf.lfStrikeOut != 0;
        key.lfCharSet = lf.lfCharSet;
        std::memcpy(key.lfFaceName, lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE - 1));
        const std::string k(reinterpret_cast<const char*>(&key), sizeof key);

        std::lock_guard lock(m_mutex);
        auto it = m_fonts.find(k);
        if (it != m_fonts.end())
            return *it->second;
        const FaceInfo& info =
            Face(InstalledFontFamily(key.lfFaceName, key.lfCharSet), key.lfWeight >= FW_SEMIBOLD, key.lfItalic);
        auto font = std::make_unique<Font>();
        font->info = &info;
        font->em = EmSize(key, info);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, font->em, font->em);
        cairo_matrix_init_identity(&identity);
        font->scaled = cairo_scaled_font_create(info.face, &size, &identity, FontOptions());
        font->tm = Metrics(key, info, font->em);
        return *m_fonts.emplace(k, std::move(font)).first->second;
    }

private:
    const FaceInfo& Face(const std::string& family, bool bold, bool italic)
    {
        const std::string k = family + '\n' + (bold ? 'b' : '-') + (italic ? 'i' : '-');
        auto it = m_faces.find(k);
        if (it != m_faces.end())
            return it->second;
        FaceInfo info;
        info.face = MatchFace(family, bold, italic);
        ReadDesignMetrics(info);
        return m_faces.emplace(k, info).first->second;
    }

    std::mutex m_mutex;
    std::map<std::string, FaceInfo> m_faces;
    std::map<std::string, std::unique_ptr<Font>> m_fonts;
};

const Font& FontFor(const LOGFONTA& lf)
{
    static FontCache cache;
    return cache.Get(lf);
}

// Glyphs of a text laid out from the origin, and the width they take.
struct GlyphRun {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    double advance = 0;

    GlyphRun(const Font& font, std::string_view text)
    {
        const std::string utf8 = TextToUtf8(text.data(), int(text.size()), font.tm.tmCharSet);
        if (utf8.empty())
            return;
        if (cairo_scaled_font_text_to_glyphs(font.scaled, 0, 0, utf8.data(), int(utf8.size()), &glyphs, &count, nullptr,
                                             nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
            glyphs = nullptr;
            count = 0;
            return;
        }
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font.scaled, glyphs, count, &extents);
        advance = extents.x_advance;
    }
    ~GlyphRun() { cairo_glyph_free(glyphs); }
    GlyphRun(const GlyphRun&) = delete;
    GlyphRun& operator=(const GlyphRun&) = delete;
};

std::uint32_t ImagePixel(COLORREF c)
{
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

void SetSource(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

std::vector<int> DashPattern(UINT style)
{
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

namespace {

// Whether the pixel lies on a line of the hatch pattern.
bool InHatch(UINT_PTR style, int x, int y)
{
    const bool horizontal = (y & 7) == 0, vertical = (x & 7) == 0;
    const bool forward = ((x - y) & 7) == 0, backward = ((x + y) & 7) == 7;
    switch (style) {
    case HS_HORIZONTAL:
        return horizontal;
    case HS_VERTICAL:
        return vertical;
    case HS_FDIAGONAL:
        return forward;
    case HS_BDIAGONAL:
        return backward;
    case HS_CROSS:
        return horizontal || vertical;
    default:
        return forward || backward;
    }
}

}  // namespace

// Which pixels a pen or brush operation touches and how: a pen pixel takes the pen colour, a gap
// of a dashed pen the background colour (when opaque), any other covered pixel the brush colour.
// Each pixel is combined with the raster operation once, however many parts cover it. The parts
// are kept as runs of pixels along the rows of the area, as drawings cover little of it.
struct CCairoDC::Mask {
    enum Part { Fill, Gap, Pen, Parts };

    // A run of pixels: its first pixel's place in the area, row by row, and its length.
    struct Run {
        std::uint32_t first;
        std::uint32_t length;
    };

    CRect area;
    std::vector<Run> runs[Parts];

    void Reset(const CRect& a)
    {
        area = a;
        for (std::vector<Run>& r : runs)
            r.clear();
    }

    void Set(int x, int y, Part part)
    {
        if (!area.PtInRect(CPoint(x, y)))
            return;
        const auto place = std::uint32_t((y - area.top) * area.Width() + (x - area.left));
        std::vector<Run>& r = runs[part];
        if (!r.empty() && r.back().first + r.back().length == place && x > area.left)
            ++r.back().length;
        else
            r.push_back({place, 1});
    }

    // Marks the pixels whose centres a Cairo drawing covers; the drawing is made in the
    // context's device units and must be what the shape store's key says.
    void Rasterize(Part part, ShapeCache& shapes, const std::function<void(cairo_t*)>& draw);
};

// The pixels Cairo covers for one drawing made relative to a mask's corner, by what was drawn:
// the same drawing on a mask of the same size covers the same pixels, and a picture draws the same
// few shapes (an atom's disc, a bond seen along one direction) thousands of times. The key holds
// every number the drawing uses; the store is emptied when it grows large.
class CCairoDC::ShapeCache {
public:
    // Starts the key of a drawing on the mask: its kind and the mask's size, then what the
    // caller adds.
    ShapeCache& Key(long kind, const Mask& mask)
    {
        m_key.clear();
        return *this << kind << mask.area.Width() << mask.area.Height();
    }
    ShapeCache& operator<<(long v)
    {
        m_key.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }

    // The runs the drawing of the key covers on a width x height mask, row by row.
    const std::vector<Mask::Run>& Covered(int width, int height, const std::function<void(cairo_t*)>& draw)
    {
        auto it = m_shapes.find(m_key);
        if (it != m_shapes.end())
            return it->second;
        if (m_bytes > MaxBytes) {
            m_shapes.clear();
            m_bytes = 0;
        }
        Mask drawn;
        drawn.Reset(CRect(0, 0, width, height));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (data[y * stride + x] >= 128)
                    drawn.Set(x, y, Mask::Fill);
        cairo_surface_destroy(surface);
        std::vector<Mask::Run>& runs = drawn.runs[Mask::Fill];
        runs.shrink_to_fit();
        m_bytes += runs.size() * sizeof(Mask::Run) + m_key.size();
        return m_shapes.emplace(m_key, std::move(runs)).first->second;
    }

private:
    static constexpr size_t MaxBytes = size_t(32) << 20;

    std::string m_key;
    std::unordered_map<std::string, std::vector<Mask::Run>> m_shapes;
    size_t m_bytes = 0;
};

void CCairoDC::Mask::Rasterize(Part part, ShapeCache& shapes, const std::function<void(cairo_t*)>& draw)
{
    if (area.IsRectEmpty())
        return;
    const std::vector<Run>& covered = shapes.Covered(area.Width(), area.Height(), [&](cairo_t* cr) {
        cairo_translate(cr, -area.left, -area.top);
        draw(cr);
    });
    runs[part].insert(runs[part].end(), covered.begin(), covered.end());
}

CCairoDC::CCairoDC(int width, int height, int pixelsPerInch)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width, m_height)), m_cr(cairo_create(m_surface)),
      m_mask(std::make_unique<Mask>()), m_shapes(std::make_unique<ShapeCache>())
{
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
}

CCairoDC::~CCairoDC()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

COLORREF CCairoDC::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    cairo_surface_flush(m_surface);
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
}

CCairoDC::Mask& CCairoDC::MaskFor(const POINT* points, int count)
{
    CRect bounds(points[0].x, points[0].y, points[0].x + 1, points[0].y + 1);
    for (int i = 1; i < count; ++i)
        bounds.UnionRect(bounds, CRect(points[i].x, points[i].y, points[i].x + 1, points[i].y + 1));
    const int reach = int(DevicePen().lopnWidth.x) / 2 + 2;
    bounds.InflateRect(reach, reach);
    CRect area;
    area.IntersectRect(bounds, CRect(0, 0, m_width, m_height));
    m_mask->Reset(area);
    return *m_mask;
}

void CCairoDC::AddLines(Mask& mask, const POINT* points, int count, bool closed)
{
    const LOGPEN pen = DevicePen();
    if (pen.lopnStyle == PS_NULL || count < 2)
        return;
    if (pen.lopnWidth.x > 1) {
        // Wide pens are solid and centred on the pixels they pass through.
        m_shapes->Key(closed ? 1 : 2, mask) << pen.lopnWidth.x;
        for (int i = 0; i < count; ++i)
            *m_shapes << points[i].x - mask.area.left << points[i].y - mask.area.top;
        mask.Rasterize(Mask::Pen, *m_shapes, [&](cairo_t* cr) {
            for (int i = 0; i < count; ++i)
                cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
            if (closed)
                cairo_close_path(cr);
            cairo_set_line_width(cr, pen.lopnWidth.x);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        });
        return;
    }
    // Thin lines step from pixel to pixel, leaving out each segment's end point; a dash pattern
    // runs on across the segments.
    const std::vector<int> dashes = DashPattern(pen.lopnStyle);
    size_t dash = 0;
    int left = dashes.empty() ? 0 : dashes[0];
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const POINT a = points[i], b = points[(i + 1) % count];
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int err = dx + dy, x = a.x, y = a.y;
        while (x != b.x || y != b.y) {
            mask.Set(x, y, dash % 2 == 0 ? Mask::Pen : Mask::Gap);
            if (!dashes.empty() && --left == 0) {
                dash = (dash + 1) % dashes.size();
                left = dashes[dash];
            }
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
}

void CCairoDC::Paint(const Mask& mask)
{
    const DCState& s = State();
    const std::uint32_t pen = ImagePixel(s.logPen.lopnColor);
    const std::uint32_t brush = ImagePixel(s.logBrush.lbColor);
    const std::uint32_t background = ImagePixel(s.bkColor);
    const bool opaque = s.bkMode == OPAQUE, hatched = s.logBrush.lbStyle == BS_HATCHED;
    const UINT_PTR hatch = s.logBrush.lbHatch;
    const int rop = s.rop2;
    cairo_surface_flush(m_surface);
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const int width = mask.area.Width();
    const auto pixel = [&](std::uint32_t place) -> std::uint32_t& {
        const int x = mask.area.left + int(place % std::uint32_t(width));
        const int y = mask.area.top + int(place / std::uint32_t(width));
        return reinterpret_cast<std::uint32_t*>(data + y * stride)[x];
    };
    // The colour a pixel of a part takes: none, or a colour.
    constexpr std::uint32_t Nothing = 0xFFFFFFFFu;
    const auto source = [&](Mask::Part part, std::uint32_t place) {
        if (part == Mask::Pen)
            return pen;
        if (part == Mask::Gap)
            return opaque ? background : Nothing;
        if (hatched && InHatch(hatch, mask.area.left + int(place % std::uint32_t(width)),
                               mask.area.top + int(place / std::uint32_t(width))))
            return brush;
        return !hatched ? brush : opaque ? background : Nothing;
    };
    if (rop == R2_COPYPEN) {
        // Copying needs no combining: each part paints over the one it wins against.
        for (const Mask::Part part : {Mask::Fill, Mask::Gap, Mask::Pen})
            for (const Mask::Run& run : mask.runs[part])
                for (std::uint32_t place = run.first; place < run.first + run.length; ++place)
                    if (const std::uint32_t c = source(part, place); c != Nothing)
                        pixel(place) = 0xFF000000u | c;
    } else {
        // The strongest part at each pixel, combined once with the raster operation.
        std::vector<std::int8_t> strongest(size_t(width) * size_t(mask.area.Height()), -1);
        for (const Mask::Part part : {Mask::Fill, Mask::Gap, Mask::Pen})
            for (const Mask::Run& run : mask.runs[part])
                for (std::uint32_t place = run.first; place < run.first + run.length; ++place)
                    if (part != Mask::Gap || opaque)
                        strongest[place] = std::int8_t(part);
        for (std::uint32_t place = 0; place < strongest.size(); ++place)
            if (strongest[place] >= 0)
                if (const std::uint32_t c = source(Mask::Part(strongest[place]), place); c != Nothing)
                    pixel(place) = 0xFF000000u | (ApplyRop2(rop, c, pixel(place)) & 0x00FFFFFFu);
    }
    cairo_surface_mark_dirty_rectangle(m_surface, mask.area.left, mask.area.top, mask.area.Width(), mask.area.Height());
}

void CCairoDC::DrawPolyline(const POINT* points, int count)
{
    Mask& mask = MaskFor(points, count);
    AddLines(mask, points, count, false);
    Paint(mask);
}

void CCairoDC::DrawPolygon(const POINT* points, int count)
{
    Mask& mask = MaskFor(points, count);
    if (State().logBrush.lbStyle != BS_NULL) {
        m_shapes->Key(3, mask);
        for (int i = 0; i < count; ++i)
            *m_shapes << points[i].x - mask.area.left << points[i].y - mask.area.top;
        mask.Rasterize(Mask::Fill, *m_shapes, [&](cairo_t* cr) {
            for (int i = 0; i < count; ++i)
                cairo_line_to(cr, points[i].x, points[i].y);
            cairo_close_path(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        });
    }
    AddLines(mask, points, count, true);
    Paint(mask);
}

void CCairoDC::DrawRectangle(const RECT& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const POINT corners[4] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    Mask& mask = MaskFor(corners, 4);
    if (State().logBrush.lbStyle != BS_NULL)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                mask.Set(x, y, Mask::Fill);
    AddLines(mask, corners, 4, true);
    Paint(mask);
}

void CCairoDC::DrawEllipse(const RECT& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const POINT corners[2] = {{r.left, r.top}, {r.right - 1, r.bottom - 1}};
    Mask& mask = MaskFor(corners, 2);
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    const auto path = [&](cairo_t* cr, double inset) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, std::max(rx - inset, 0.01), std::max(ry - inset, 0.01));
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr);
    };
    // The ellipse's centre and size relative to the mask, in half pixels, say where it lies.
    const auto key = [&](long kind) -> ShapeCache& {
        return m_shapes->Key(kind, mask) << r.left + r.right - 2 * mask.area.left
                                         << r.top + r.bottom - 2 * mask.area.top << r.right - r.left
                                         << r.bottom - r.top;
    };
    if (State().logBrush.lbStyle != BS_NULL) {
        key(4);
        mask.Rasterize(Mask::Fill, *m_shapes, [&](cairo_t* cr) {
            path(cr, 0);
            cairo_fill(cr);
        });
    }
    const LOGPEN pen = DevicePen();
    if (pen.lopnStyle != PS_NULL) {
        const int width = std::max(1, int(pen.lopnWidth.x));
        key(5) << width;
        mask.Rasterize(Mask::Pen, *m_shapes, [&](cairo_t* cr) {
            path(cr, width / 2.0);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        });
    }
    Paint(mask);
}

void CCairoDC::DrawSolidRect(const RECT& r, COLORREF color)
{
    cairo_save(m_cr);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    SetSource(m_cr, color);
    cairo_rectangle(m_cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void CCairoDC::DrawTextAt(int x, int y, std::string_view text)
{
    DrawCairoText(m_cr, State(), DeviceFont(), x, y, text);
}

void DrawCairoText(cairo_t* cr, const DCState& s, const LOGFONTA& deviceFont, int x, int y, std::string_view text)
{
    const Font& font = FontFor(deviceFont);
    const TEXTMETRICA& tm = font.tm;
    GlyphRun run(font, text);
    const double width = std::round(run.advance);

    double left = 0, baseline = tm.tmAscent;
    if ((s.textAlign & TA_CENTER) == TA_CENTER)
        left = -std::floor(width / 2);
    else if (s.textAlign & TA_RIGHT)
        left = -width;
    if ((s.textAlign & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (s.textAlign & TA_BOTTOM)
        baseline = -tm.tmDescent;

    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -deviceFont.lfEscapement * std::numbers::pi / 1800);
    if (s.bkMode == OPAQUE) {
        SetSource(cr, s.bkColor);
        cairo_rectangle(cr, left, baseline - tm.tmAscent, width, tm.tmHeight);
        cairo_fill(cr);
    }
    SetSource(cr, s.textColor);
    if (run.count > 0) {
        for (int i = 0; i < run.count; ++i) {
            run.glyphs[i].x += left;
            run.glyphs[i].y += baseline;
        }
        cairo_set_font_face(cr, font.info->face);
        cairo_set_font_size(cr, font.em);
        cairo_set_font_options(cr, FontOptions());
        cairo_show_glyphs(cr, run.glyphs, run.count);
    }
    // Underline and strike-out are bars across the whole text at the face's own positions.
    const double scale = font.em / font.info->unitsPerEm;
    const auto bar = [&](double position, double thickness) {
        const double t = std::max(1.0, std::round(thickness * scale));
        cairo_rectangle(cr, left, baseline - std::round(position * scale), width, t);
        cairo_fill(cr);
    };
    if (deviceFont.lfUnderline)
        bar(font.info->underlinePosition, font.info->underlineThickness);
    if (deviceFont.lfStrikeOut)
        bar(font.info->strikeoutPosition, font.info->strikeoutThickness);
    cairo_restore(cr);
}

CSize CairoTextExtent(const LOGFONTA& deviceFont, std::string_view text)
{
    const Font& font = FontFor(deviceFont);
    const GlyphRun run(font, text);
    return CSize(int(std::lround(run.advance)), font.tm.tmHeight);
}

TEXTMETRICA CairoTextMetrics(const LOGFONTA& deviceFont)
{
    return FontFor(deviceFont).tm;
}

CSize CCairoDC::MeasureText(std::string_view text) const
{
    return CairoTextExtent(DeviceFont(), text);
}

TEXTMETRICA CCairoDC::MeasureFont() const
{
    TEXTMETRICA tm = CairoTextMetrics(DeviceFont());
    tm.tmDigitizedAspectX = m_pixelsPerInch;
    tm.tmDigitizedAspectY = m_pixelsPerInch;
    return tm;
}

int CCairoDC::DeviceCaps(int index) const
{
    return RasterDeviceCaps(index, m_width, m_height, m_pixelsPerInch);
}

std::uint32_t* CCairoDC::Pixels(const RECT&, CSize& size, int& stride) const
{
    cairo_surface_flush(m_surface);
    size = CSize(m_width, m_height);
    stride = cairo_image_surface_get_stride(m_surface) / 4;
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_surface));
}

void CCairoDC::PixelsChanged(const RECT& area)
{
    cairo_surface_mark_dirty_rectangle(m_surface, area.left, area.top, area.right - area.left, area.bottom - area.top);
}

void CCairoDC::SetSurface(cairo_surface_t* surface)
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
    m_surface = cairo_surface_reference(surface);
    m_width = cairo_image_surface_get_width(surface);
    m_height = cairo_image_surface_get_height(surface);
    m_cr = cairo_create(surface);
}
