// The sunken pictures of the structure-solution wizard's pages, each drawn once on a white ground
// in a frame as large as the page's right column shows it: the cell and its axes, a molecule
// turned as a whole, the atoms of a cell, a pair potential, the search of a cost function's
// lowest valley, and a powder pattern leading to its structure.
#include "resources/wizardpictures.h"

#include "resources/pixelart.h"
#include "resources/resourceareas.h"

#include "platform/gdi/memdc.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/static.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace resources {

namespace {

// The column's 77 x 186 dialog units in the dialogs' font.
constexpr int PictureWidth = 135;
constexpr int PictureHeight = 325;
constexpr COLORREF Face = RGB(212, 208, 200);
constexpr COLORREF Ink = RGB(0, 0, 0);

COLORREF Scaled(COLORREF c, double f)
{
    const auto channel = [f](int v) { return BYTE(std::clamp(int(std::lround(v * f)), 0, 255)); };
    return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

COLORREF Lightened(COLORREF c)
{
    return RGB((GetRValue(c) + 255 * 2) / 3, (GetGValue(c) + 255 * 2) / 3, (GetBValue(c) + 255 * 2) / 3);
}

void Line(CDC& dc, POINT from, POINT to, COLORREF colour, int width, int style = PS_SOLID)
{
    CPen pen(style, width, colour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
    dc.SelectObject(old);
}

void Shape(CDC& dc, const std::vector<POINT>& corners, COLORREF fill, COLORREF rim)
{
    CPen pen(PS_SOLID, 1, rim);
    CBrush brush(fill);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Polygon(corners.data(), int(corners.size()));
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void Disc(CDC& dc, int x, int y, int r, COLORREF fill, COLORREF rim)
{
    CPen pen(PS_SOLID, 1, rim);
    CBrush brush(fill);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Ellipse(x - r, y - r, x + r + 1, y + r + 1);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// An atom: a disc with a darker rim and a light spot towards the upper left.
void Ball(CDC& dc, int x, int y, int r, COLORREF colour)
{
    Disc(dc, x, y, r, colour, Scaled(colour, 0.55));
    const int spot = std::max(1, r / 3);
    Disc(dc, x - r / 3, y - r / 3, spot, Lightened(colour), Lightened(colour));
}

void Text(CDC& dc, int x, int y, const char* text, COLORREF colour = Ink)
{
    CFont font;
    CreateDialogFont(font, 12);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    dc.TextOut(x, y, text, int(std::strlen(text)));
    dc.SelectObject(old);
}

// An arrow's head at `tip`, pointing away from `from`.
void Head(CDC& dc, POINT from, POINT tip, COLORREF colour, double size)
{
    const double dx = tip.x - from.x, dy = tip.y - from.y, length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    const POINT left{LONG(std::lround(tip.x - size * ux - size * 0.5 * uy)),
                     LONG(std::lround(tip.y - size * uy + size * 0.5 * ux))};
    const POINT right{LONG(std::lround(tip.x - size * ux + size * 0.5 * uy)),
                      LONG(std::lround(tip.y - size * uy - size * 0.5 * ux))};
    Shape(dc, {tip, left, right}, colour, colour);
}

// A point of the cell from fractional coordinates along the drawn axes.
POINT Along(POINT origin, POINT a, POINT b, POINT c, double x, double y, double z)
{
    return {LONG(std::lround(origin.x + x * a.x + y * b.x + z * c.x)),
            LONG(std::lround(origin.y + x * a.y + y * b.y + z * c.y))};
}

// A monoclinic cell seen obliquely: its front edges, the hidden ones dashed, the axes a, b and c
// from the origin in colour, a lattice point at each corner and two atoms an inversion centre
// relates.
void DrawCell(CDC& dc)
{
    const POINT o{20, 236}, a{60, 14}, b{28, -28}, c{8, -120};
    const auto at = [&](double x, double y, double z) { return Along(o, a, b, c, x, y, z); };
    const COLORREF edge = RGB(40, 40, 40), hidden = RGB(150, 150, 150);
    for (const auto& [from, to] : {std::pair{at(0, 1, 0), at(1, 1, 0)}, std::pair{at(0, 1, 0), at(0, 1, 1)}})
        Line(dc, from, to, hidden, 1, PS_DASH);
    const std::pair<POINT, POINT> front[] = {
        {at(1, 0, 0), at(1, 1, 0)}, {at(1, 0, 0), at(1, 0, 1)}, {at(0, 0, 1), at(1, 0, 1)}, {at(0, 0, 1), at(0, 1, 1)},
        {at(1, 1, 0), at(1, 1, 1)}, {at(1, 0, 1), at(1, 1, 1)}, {at(0, 1, 1), at(1, 1, 1)},
    };
    for (const auto& [from, to] : front)
        Line(dc, from, to, edge, 1);
    const struct {
        POINT end;
        COLORREF colour;
        const char* name;
        POINT label;
    } axes[] = {
        {at(1, 0, 0), RGB(210, 30, 30), "a", {-4, 4}},
        {at(0, 1, 0), RGB(20, 150, 40), "b", {-12, -12}},
        {at(0, 0, 1), RGB(30, 60, 210), "c", {-14, -10}},
    };
    for (const auto& axis : axes) {
        Line(dc, o, axis.end, axis.colour, 2);
        Text(dc, axis.end.x + axis.label.x, axis.end.y + axis.label.y, axis.name, axis.colour);
    }
    for (int corner = 0; corner < 8; ++corner) {
        const POINT p = at(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1);
        Ball(dc, p.x, p.y, 3, RGB(90, 90, 90));
    }
    const POINT first = at(0.7, 0.7, 0.3), second = at(0.3, 0.3, 0.7);
    Ball(dc, first.x, first.y, 8, RGB(240, 150, 30));
    Ball(dc, second.x, second.y, 8, RGB(240, 150, 30));
    const POINT centre = at(0.5, 0.5, 0.5);
    Disc(dc, centre.x, centre.y, 2, Ink, Ink);
}

// A ring molecule with an oxygen and an amino group, drawn as balls and sticks, and the arrows of
// its turn as a rigid body.
void DrawMolecule(CDC& dc)
{
    const double cx = 67, cy = 162, ring = 22;
    const auto around = [&](int k, double r) {
        const double angle = std::numbers::pi / 2 + k * std::numbers::pi / 3;
        return POINT{LONG(std::lround(cx + r * std::cos(angle))), LONG(std::lround(cy - r * std::sin(angle)))};
    };
    const COLORREF stick = RGB(110, 110, 110);
    for (int k = 0; k < 6; ++k) {
        Line(dc, around(k, ring), around(k + 1, ring), stick, 3);
        if (k % 2 == 0)
            Line(dc, around(k, ring * 0.72), around(k + 1, ring * 0.72), stick, 2);
    }
    const POINT oxygen = around(0, ring + 20), nitrogen = around(3, ring + 20);
    Line(dc, around(0, ring), oxygen, stick, 3);
    Line(dc, around(3, ring), nitrogen, stick, 3);
    const POINT amino[] = {{nitrogen.x - 13, nitrogen.y + 8}, {nitrogen.x + 13, nitrogen.y + 8}};
    for (const POINT h : amino)
        Line(dc, nitrogen, h, stick, 2);
    for (int k : {1, 2, 4, 5})
        Line(dc, around(k, ring), around(k, ring + 15), stick, 2);
    for (int k = 0; k < 6; ++k) {
        const POINT p = around(k, ring);
        Ball(dc, p.x, p.y, 8, RGB(140, 140, 140));
    }
    for (int k : {1, 2, 4, 5}) {
        const POINT p = around(k, ring + 15);
        Ball(dc, p.x, p.y, 5, RGB(245, 245, 245));
    }
    for (const POINT h : amino)
        Ball(dc, h.x, h.y, 5, RGB(245, 245, 245));
    Ball(dc, oxygen.x, oxygen.y, 9, RGB(220, 40, 40));
    Ball(dc, nitrogen.x, nitrogen.y, 9, RGB(50, 80, 220));
    // The turn: two arcs around the molecule, counter-clockwise, each with its head at its end.
    const COLORREF turn = RGB(0, 120, 160);
    const int r = 62;
    const auto onCircle = [&](double degrees) {
        const double t = degrees * std::numbers::pi / 180;
        return POINT{LONG(std::lround(cx + r * std::cos(t))), LONG(std::lround(cy - r * std::sin(t)))};
    };
    CPen pen(PS_SOLID, 2, turn);
    CPen* old = dc.SelectObject(&pen);
    for (const auto& [from, to] : {std::pair{25.0, 115.0}, std::pair{205.0, 295.0}}) {
        const POINT start = onCircle(from), end = onCircle(to);
        dc.Arc(LONG(cx - r), LONG(cy - r), LONG(cx + r), LONG(cy + r), start.x, start.y, end.x, end.y);
    }
    dc.SelectObject(old);
    for (const double to : {115.0, 295.0}) {
        const double t = to * std::numbers::pi / 180;
        const POINT tip = onCircle(to);
        Head(dc, {tip.x + LONG(std::lround(12 * std::sin(t))), tip.y + LONG(std::lround(12 * std::cos(t)))}, tip, turn,
             9);
    }
}

// The atoms of one face of a rock-salt cell, large anions and small cations, and the two kinds
// named below it.
void DrawAtoms(CDC& dc)
{
    const int left = 22, top = 56, side = 90;
    const COLORREF anion = RGB(70, 180, 70), cation = RGB(150, 80, 200);
    CPen pen(PS_SOLID, 1, RGB(40, 40, 40));
    CPen* old = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(left, top, left + side + 1, top + side + 1);
    dc.SelectObject(old);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const bool large = (i + j) % 2 == 0;
                if (large != (pass == 0))
                    continue;
                Ball(dc, left + i * side / 2, top + j * side / 2, large ? 14 : 8, large ? anion : cation);
            }
    Ball(dc, 40, 204, 8, cation);
    Text(dc, 58, 197, "Na");
    Ball(dc, 40, 240, 14, anion);
    Text(dc, 58, 233, "Cl");
}

// A pair potential over the distance: its steep wall entering at the top and its well below the
// distance axis.
void DrawPotential(CDC& dc)
{
    const int w = PictureWidth, h = PictureHeight;
    const int left = 14, zero = h / 2 + 10, right = w - 8, top = 10;
    Line(dc, {left, h - 12}, {left, top}, Ink, 1);
    Line(dc, {left, zero}, {right, zero}, Ink, 1);
    // V(r) = 4 (s^12 / r^12 - s^6 / r^6), its well one fifth of the picture's height deep. The
    // wall enters at the top, where the last column above the picture would meet it.
    std::vector<POINT> curve;
    for (int x = left + 12; x <= right; ++x) {
        const double r = 0.75 + 1.6 * double(x - left - 12) / double(right - left - 12);
        const double v = 4.0 * (std::pow(r, -12.0) - std::pow(r, -6.0));
        const int y = zero - int(std::lround(v * h / 5.0));
        if (y < top)
            curve.assign(1, POINT{x, top});
        else
            curve.push_back({x, y});
    }
    CPen potential(PS_SOLID, 2, RGB(200, 0, 0));
    CPen* old = dc.SelectObject(&potential);
    dc.Polyline(curve.data(), int(curve.size()));
    dc.SelectObject(old);
    Text(dc, left + 4, top - 2, "V");
    Text(dc, right - 6, zero + 2, "r");
}

// A cost function with three valleys over the parameters, the hops of the search from high up to
// the lowest valley, where the ball lies, and the thermometer of the cooling above.
void DrawOptimisation(CDC& dc)
{
    const auto cost = [](double t) {
        return -0.25 * std::cos(5 * std::numbers::pi * (t - 0.8)) + 1.2 * (t - 0.8) * (t - 0.8);
    };
    const int left = 8, right = PictureWidth - 8, high = 170, low = 290;
    double lowest = cost(0.0), highest = lowest;
    for (int i = 1; i <= 60; ++i) {
        lowest = std::min(lowest, cost(i / 60.0));
        highest = std::max(highest, cost(i / 60.0));
    }
    const auto x = [&](double t) { return LONG(std::lround(left + t * (right - left))); };
    const auto y = [&](double t) {
        return LONG(std::lround(high + (highest - cost(t)) / (highest - lowest) * (low - high)));
    };
    std::vector<POINT> ground;
    for (int i = 0; i <= 60; ++i)
        ground.push_back({x(i / 60.0), y(i / 60.0)});
    std::vector<POINT> filled = ground;
    filled.push_back({right, PictureHeight - 8});
    filled.push_back({left, PictureHeight - 8});
    Shape(dc, filled, RGB(200, 220, 240), RGB(200, 220, 240));
    CPen line(PS_SOLID, 2, RGB(20, 60, 150));
    CPen* old = dc.SelectObject(&line);
    dc.Polyline(ground.data(), int(ground.size()));
    dc.SelectObject(old);
    // Two hops, each a parabola above the ground, ending with a head.
    const double hops[][2] = {{0.02, 0.4}, {0.4, 0.8}};
    for (const auto& hop : hops) {
        std::vector<POINT> path;
        for (int i = 0; i <= 20; ++i) {
            const double s = i / 20.0, t = hop[0] + s * (hop[1] - hop[0]);
            const double lift = 70 * 4 * s * (1 - s);
            path.push_back({x(t), LONG(std::lround((1 - s) * y(hop[0]) + s * y(hop[1]) - 10 - lift))});
        }
        CPen dashed(PS_DOT, 1, RGB(60, 60, 60));
        old = dc.SelectObject(&dashed);
        dc.Polyline(path.data(), int(path.size()) - 1);
        dc.SelectObject(old);
        Head(dc, path[path.size() - 3], path.back(), RGB(60, 60, 60), 7);
    }
    Disc(dc, x(0.02), y(0.02) - 8, 7, RGB(255, 255, 255), RGB(120, 120, 120));
    Ball(dc, x(0.8), y(0.8) - 8, 8, RGB(220, 40, 40));
    // The thermometer: its tube with the column and the bulb, and marks of falling degrees.
    const int tx = 67;
    Disc(dc, tx, 40, 5, RGB(255, 255, 255), RGB(80, 80, 80));
    dc.FillSolidRect(tx - 5, 40, 11, 70, RGB(80, 80, 80));
    dc.FillSolidRect(tx - 4, 40, 9, 70, RGB(255, 255, 255));
    dc.FillSolidRect(tx - 2, 78, 5, 34, RGB(220, 40, 40));
    Ball(dc, tx, 118, 11, RGB(220, 40, 40));
    for (int mark = 0; mark < 6; ++mark)
        Line(dc, {tx + 7, 46 + mark * 12}, {tx + 13, 46 + mark * 12}, RGB(80, 80, 80), 1);
    Line(dc, {tx + 24, 50}, {tx + 24, 96}, RGB(20, 60, 150), 2);
    Head(dc, {tx + 24, 90}, {tx + 24, 104}, RGB(20, 60, 150), 8);
}

// A powder pattern, its peaks over the diffraction angle, and the arrow up to the crystal
// structure solved from it: a body-centred cell of balls and sticks.
void DrawSolution(CDC& dc)
{
    const int base = 296, left = 10, right = PictureWidth - 10;
    Line(dc, {left, base}, {right, base}, Ink, 1);
    const double peaks[][2] = {{24, 62}, {36, 24}, {50, 46}, {66, 14}, {80, 34}, {97, 10}, {112, 20}};
    std::vector<POINT> profile;
    for (int px = left; px <= right; ++px) {
        double height = 2;
        for (const auto& peak : peaks)
            height += peak[1] * std::exp(-(px - peak[0]) * (px - peak[0]) / (2 * 1.6 * 1.6));
        profile.push_back({px, LONG(std::lround(base - 1 - height))});
    }
    CPen pattern(PS_SOLID, 1, RGB(20, 60, 150));
    CPen* old = dc.SelectObject(&pattern);
    dc.Polyline(profile.data(), int(profile.size()));
    dc.SelectObject(old);
    // The arrow, broad and short, from the pattern up to the structure.
    const COLORREF arrow = RGB(235, 145, 25);
    dc.FillSolidRect(61, 186, 13, 34, arrow);
    Shape(dc, {{67, 166}, {50, 188}, {84, 188}}, arrow, arrow);
    // The cell: sticks along its edges, then the balls from the back to the front.
    const POINT o{30, 146}, a{62, 0}, b{24, -24}, c{0, -62};
    const auto at = [&](double x, double y, double z) { return Along(o, a, b, c, x, y, z); };
    const COLORREF stick = RGB(120, 120, 120);
    for (int corner = 0; corner < 8; ++corner)
        for (int axis = 0; axis < 3; ++axis)
            if (!(corner & (1 << axis))) {
                const int next = corner | (1 << axis);
                Line(dc, at(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1),
                     at(next & 1, (next >> 1) & 1, (next >> 2) & 1), stick, 3);
            }
    const COLORREF corners = RGB(50, 110, 220), centre = RGB(230, 60, 60);
    for (int depth : {1, 0})
        for (int corner = 0; corner < 8; ++corner)
            if (((corner >> 1) & 1) == depth) {
                const POINT p = at(corner & 1, depth, (corner >> 2) & 1);
                Ball(dc, p.x, p.y, 9, corners);
            }
    const POINT middle = at(0.5, 0.5, 0.5);
    Ball(dc, middle.x, middle.y, 12, centre);
}

// The picture on its white ground in a sunken frame, dark above and left, light below and
// right; its corner is the ground the page leaves unpainted.
std::vector<COLORREF> Framed(void (*draw)(CDC&))
{
    const int w = PictureWidth, h = PictureHeight;
    auto image = std::make_shared<BitmapData>(w, h, 32, true, w * 4);
    CBitmapDC dc(image);
    dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    draw(dc);
    dc.FillSolidRect(0, 0, w, 1, RGB(128, 128, 128));
    dc.FillSolidRect(0, 0, 1, h, RGB(128, 128, 128));
    dc.FillSolidRect(0, h - 1, w, 1, RGB(223, 223, 223));
    dc.FillSolidRect(w - 1, 0, 1, h, RGB(223, 223, 223));
    dc.SetPixel(0, 0, Face);
    return PixelsOf(dc, w, h);
}

}  // namespace

DialogItem WizardPagePicture()
{
    return {"STATIC", 1581, "", WS_VISIBLE, 320, 22, 77, 186};
}

void InstallWizardPictures()
{
    // Drawn once for the program's run: the bitmap table points at the pixels.
    static const struct {
        UINT id;
        std::vector<COLORREF> pixels;
    } pictures[] = {
        {IDB_CELL_PAGE, Framed(DrawCell)},
        {IDB_MOLECULES_PAGE, Framed(DrawMolecule)},
        {IDB_ATOMS_PAGE, Framed(DrawAtoms)},
        {IDB_POTENTIAL_PAGE, Framed(DrawPotential)},
        {IDB_OPTIMISATION_PAGE, Framed(DrawOptimisation)},
        {IDB_WIZARD_PAGE, Framed(DrawSolution)},
    };
    for (const auto& picture : pictures)
        InstallBitmap({picture.id, PictureWidth, PictureHeight, picture.pixels.data()});
}

}  // namespace resources
