/*
 * Draws a small sample of an atom, bond or polyhedron design into a window or another device
 * context. Draw is the common route: it lays down the background, asks the subclass whether a text
 * replaces the picture, and otherwise calls DrawPainted or, with an OpenGL context made current
 * around it, DrawRendered. OnCreate obtains the device context and OpenGL context that OnPaint
 * passes to Draw, and OnDestroy gives them back. The design and the flags are plain members, so a
 * caller changes them first and then calls Refresh.
 */
#include "designpreviews.h"

#include "picture/draw/picturepainter.h"
#include "picture/pictureoptions.h"

#include "platform/gdi/gdiobjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNAMIC(CDesignPreviewWnd, CWnd)
IMPLEMENT_DYNAMIC(CAtomPreviewWnd, CDesignPreviewWnd)
IMPLEMENT_DYNAMIC(CBondPreviewWnd, CDesignPreviewWnd)
IMPLEMENT_DYNAMIC(CPolyhedronPreviewWnd, CDesignPreviewWnd)

BEGIN_MESSAGE_MAP(CDesignPreviewWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The pixel format of a window's double-buffered context, or of one on a memory bitmap.
bool ChooseFormat(CDC* dc, bool window)
{
    // The bitmap format asks for GDI support and no double buffer, because the two flags exclude
    // each other. Windows lets a window's pixel format be set only once, which is why OnCreate
    // does it for the window rather than each drawing.
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = window ? PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER
                         : PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd) != FALSE;
}

// The mixed markers make a design incomplete, whatever the field.
bool HasMixedField(const CAtomDesign& d)
{
    // The two radii are compared besides IsComplete, so a design in which only a radius is mixed
    // counts as mixed too.
    return !d.IsComplete() || d.ballRadius == MixedValue || d.spaceFillingRadius == MixedValue;
}

}  // namespace

BOOL CDesignPreviewWnd::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("Preview", "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

// The device context is kept for the window's whole life, as the OpenGL context draws through it.
// A subclass that cannot render leaves the pixel format alone, and 0 is returned even without an
// OpenGL context, so the window is still created.
int CDesignPreviewWnd::OnCreate(LPCREATESTRUCT)
{
    m_windowDC = GetDC();
    if (m_windowDC && CanRender() && ChooseFormat(m_windowDC, true))
        m_context = wglCreateContext(m_windowDC);
    return 0;
}

// The OpenGL context goes before the device context it was made for. Both members become null,
// which turns a later OnPaint into a no-op.
void CDesignPreviewWnd::OnDestroy()
{
    if (m_context)
        wglDeleteContext(m_context);
    m_context = nullptr;
    if (m_windowDC)
        ReleaseDC(m_windowDC);
    m_windowDC = nullptr;
}

void CDesignPreviewWnd::OnPaint()
{
    if (!m_windowDC)
        return;
    CRect client;
    GetClientRect(&client);
    Draw(m_windowDC, client, m_context);
}

// Calls OnPaint directly instead of invalidating, so the new state has been drawn when this
// returns. Before the window exists it does nothing.
void CDesignPreviewWnd::Refresh()
{
    if (GetSafeHwnd())
        OnPaint();
}

void CDesignPreviewWnd::PixelsPerCm(CDC* dc, float* scale)
{
    // At 96 dots per inch this gives 96 / 2.54 = 37.8 pixels per centimetre.
    scale[0] = float(dc->GetDeviceCaps(LOGPIXELSX) / 2.54);
    scale[1] = float(dc->GetDeviceCaps(LOGPIXELSY) / 2.54);
    if (scale[0] < 1 || scale[1] < 1)
        scale[0] = scale[1] = 1;
}

COLORREF CDesignPreviewWnd::Resolve(LONG colour) const
{
    // The test must precede the mask, which would turn -1 into white. The mask clears the top
    // byte, which GDI would read as a palette flag: 0x020000FF becomes plain red.
    if (colour == -1)
        return m_blackOnWhite ? RGB(0, 0, 0) : RGB(255, 255, 255);
    return COLORREF(colour) & 0xFFFFFF;
}

void CDesignPreviewWnd::Draw(CDC* dc, const CRect& client, HGLRC context)
{
    dc->FillSolidRect(&client, Background());
    // The text is decided before the drawing mode, so a mixed or invisible design reads the same
    // whether rendered or painted.
    if (const UINT text = TextInstead()) {
        DrawText(dc, client, text);
        return;
    }
    float scale[2];
    PixelsPerCm(dc, scale);
    if (!m_rendered || !CanRender()) {
        DrawPainted(dc, client, scale);
        return;
    }
    // Remembers a context made here, which is also deleted here; one passed in stays the caller's.
    // When no context can be made current, the filled background is all that shows.
    HGLRC own = nullptr;
    if (!context && ChooseFormat(dc, false))
        context = own = wglCreateContext(dc);
    if (context && wglMakeCurrent(dc, context)) {
        DrawRendered(client, scale);
        glFlush();
        // A context passed in keeps its state between drawings; BeginScene switches blending on
        // again.
        glDisable(GL_BLEND);
        // Only the window format has a back buffer to show; the bitmap format draws straight into
        // the bitmap.
        if (!own)
            SwapBuffers(dc);
        // The context is released from the thread before it is deleted.
        wglMakeCurrent(nullptr, nullptr);
    }
    if (own)
        wglDeleteContext(own);
}

void CDesignPreviewWnd::DrawText(CDC* dc, const CRect& client, UINT id) const
{
    CString text;
    text.LoadString(id);
    LOGFONTA logFont{};
    // Ten points in device pixels: at 96 dots per inch 10 * 96 / 72 = 13.3, rounded to 13. The
    // minus sign makes it the character height without the internal leading.
    logFont.lfHeight = -std::lround(10.0 * dc->GetDeviceCaps(LOGPIXELSY) / 72.0);
    logFont.lfWeight = FW_NORMAL;
    std::strcpy(logFont.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc->SelectObject(&font);
    const UINT oldAlign = dc->SetTextAlign(TA_CENTER | TA_BASELINE);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(m_blackOnWhite ? RGB(0, 0, 0) : RGB(255, 255, 255));
    dc->TextOut(client.left + client.Width() / 2, client.top + client.Height() / 2, text);
    // The window's device context lives on between paintings, so each setting is put back, and the
    // font is deselected before its destructor deletes it.
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SetTextAlign(oldAlign);
    dc->SelectObject(oldFont);
}

void CDesignPreviewWnd::BeginScene(const CRect& client, LONG colour, float opacity, const float* specular,
                                   const float* emissive, BYTE shininess) const
{
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The tracked properties are chosen before tracking is enabled, since enabling copies the
    // current colour into the material at once. Emission and specular are not tracked and are set
    // separately below.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    const COLORREF c = Resolve(colour);
    // Opacity becomes the alpha value that the blending uses: 0.5 gives 127, and values outside 0
    // to 1 are clamped.
    glColor4ub(GetRValue(c), GetGValue(c), GetBValue(c), GLubyte(std::clamp(opacity, 0.0f, 1.0f) * 255));
    const GLfloat emission[4] = {emissive[0], emissive[1], emissive[2], 1};
    const GLfloat reflection[4] = {specular[0], specular[1], specular[2], 1};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT, GL_SPECULAR, reflection);
    // OpenGL accepts a shininess of at most 128, while a BYTE reaches 255.
    glMaterialf(GL_FRONT, GL_SHININESS, std::min<float>(shininess, 128));
    const COLORREF b = Background();
    glClearColor(GetRValue(b) / 255.0f, GetGValue(b) / 255.0f, GetBValue(b) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int w = client.Width();
    const int h = client.Height();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with the origin in the centre: a client 80 wide spans -40 to 40.
    // Anything more than 100 units in front of or behind the centre is cut off.
    glOrtho(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

UINT CAtomPreviewWnd::TextInstead() const
{
    // The mixed test comes first, so a mixed design never reads as invisible.
    if (HasMixedField(m_design))
        return IDS_PREVIEW_NOT_UNIQUE;
    return m_design.style == 0 ? IDS_PREVIEW_INVISIBLE : 0;
}

void CAtomPreviewWnd::DrawRendered(const CRect& client, const float*)
{
    BeginScene(client, m_design.interiorColour, m_design.opacity, m_design.specular, m_design.emissive,
               m_design.shininess);
    GLUquadric* quadric = gluNewQuadric();
    // The sphere fills the width less one pixel on each side, 39 for a client 80 wide; the
    // design's radii play no part.
    gluSphere(quadric, client.Width() / 2.0 - 1, 20, 20);
    gluDeleteQuadric(quadric);
}

void CAtomPreviewWnd::DrawPainted(CDC* dc, const CRect& client, const float* scale)
{
    PictureOptions options;
    InitPictureOptions(&options);
    CPicturePainter painter(nullptr, dc, client, scale, m_blackOnWhite, options);
    painter.backgroundColour = Background();
    // The mean of both axes, from centimetres to millimetres: 37.8 pixels per centimetre give
    // 3.78. The widths below are truncated, so 0.5 mm becomes 1 pixel.
    const float perMm = (scale[0] + scale[1]) / 2 * 0.1f;
    const COLORREF colours[3] = {Resolve(m_design.interiorColour), Resolve(m_design.edgeColour),
                                 Resolve(m_design.patternColour)};
    const int widths[2] = {int(m_design.edgeThickness * perMm), int(m_design.patternThickness * perMm)};
    const int w = client.Width();
    const int h = client.Height();
    painter.DrawAtomShape(dc, colours, widths, m_design.style, m_design.pen, m_design.brush, client.left + w / 2,
                          client.top + h / 2, w / 2, h / 2);
}

UINT CBondPreviewWnd::TextInstead() const
{
    if (!m_design.IsComplete())
        return IDS_PREVIEW_NOT_UNIQUE;
    return m_design.style == 0 ? IDS_PREVIEW_INVISIBLE : 0;
}

void CBondPreviewWnd::DrawRendered(const CRect& client, const float* scale)
{
    BeginScene(client, m_design.interiorColour, m_design.opacity, m_design.specular, m_design.emissive,
               m_design.shininess);
    const float perMm = (scale[0] + scale[1]) / 2 * 0.1f;
    // One Angstrom of a thick bond's radius shows as one centimetre.
    const double radius = m_design.style == 2 ? m_design.radius * perMm * 10 : m_design.edgeThickness * perMm;
    const int w = client.Width();
    // The count is odd, so the bond starts and ends with a drawn piece. Fragmentation 2 in a
    // client 80 wide gives five pieces of 16, drawn from x = -40, -8 and 24.
    const int pieces = 2 * m_design.fragmentation + 1;
    const double length = double(w) / pieces;
    GLUquadric* quadric = gluNewQuadric();
    for (int i = 0; i < pieces; i += 2) {
        glPushMatrix();
        glTranslated(i * length - w / 2.0, 0, 0);
        // gluCylinder builds along z from the origin; the turn lays it along x, so that it runs
        // right from the translated point.
        glRotated(90, 0, 1, 0);
        gluCylinder(quadric, radius, radius, length, 20, 20);
        glPopMatrix();
    }
    gluDeleteQuadric(quadric);
}

void CBondPreviewWnd::DrawPainted(CDC* dc, const CRect& client, const float* scale)
{
    const float perMm = (scale[0] + scale[1]) / 2 * 0.1f;
    const int w = client.Width();
    const int h = client.Height();
    const int pieces = 2 * m_design.fragmentation + 1;
    const bool thick = m_design.style == 2;
    const COLORREF background = Background();
    // A thin bond is a bare line without filling, so its pen takes the interior colour.
    const COLORREF edge = Resolve(thick ? m_design.edgeColour : m_design.interiorColour);
    const COLORREF fill = Resolve(m_design.interiorColour);
    const int width = int(std::floor(m_design.edgeThickness * perMm + 0.5f));
    CPen pen;
    // Dots and dashes get width 1, because GDI draws wider pens of these styles solid. Pen 2 draws
    // at full width in the background colour, and codes not listed draw no outline.
    switch (m_design.pen) {
    case 1:
        pen.CreatePen(PS_SOLID, width, edge);
        break;
    case 4:
        pen.CreatePen(PS_DOT, 1, edge);
        break;
    case 3:
        pen.CreatePen(PS_DASH, 1, edge);
        break;
    case 2:
        pen.CreatePen(PS_SOLID, width, background);
        break;
    default:
        pen.CreatePen(PS_NULL, 1, background);
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CPen* oldPen = dc->SelectObject(&pen);
    if (thick) {
        CBrush brush;
        // In opaque mode GDI fills the gaps of a hatch brush with this colour, so the hatch lines
        // lie on the interior colour.
        dc->SetBkColor(fill);
        if (m_design.brush == 1)
            brush.CreateSolidBrush(fill);
        else if (m_design.brush >= 3 && m_design.brush <= 8) {
            // Brushes 3 to 8 map to the GDI hatch styles 0 to 5; brush 5, for example, becomes
            // style 2, HS_FDIAGONAL.
            brush.CreateHatchBrush(m_design.brush - 3, edge);
            dc->SetBkMode(OPAQUE);
        } else if (m_design.brush != 0)
            brush.CreateSolidBrush(background);
        // Brush 0 created nothing above and leaves the pieces unfilled.
        CBrush* oldBrush =
            brush.GetSafeHandle() ? dc->SelectObject(&brush) : static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
        // The factor 20 is twice the radius times ten millimetres per Angstrom, the scale of the
        // rendered bond: radius 0.5 at 3.78 pixels per millimetre gives 38 pixels.
        const int height = int(std::floor(m_design.radius * perMm * 20 + 0.5f));
        // The bond is laid out 4 pixels wider than the client and shifted 2 to the left, which
        // puts its end edges outside. An unbroken bond in a width of 80 runs from -2 to 82.
        const double piece = (w + 4) / double(pieces);
        for (int i = 0; i < pieces; i += 2)
            dc->Rectangle(client.left + int(std::floor(i * piece + 0.5)) - 2, client.top + (h - height) / 2,
                          client.left + int(std::floor((i + 1) * piece + 0.5)) - 2, client.top + (h + height) / 2 + 1);
        dc->SelectObject(oldBrush);
    } else {
        const double piece = double(w) / pieces;
        for (int i = 0; i < pieces; i += 2) {
            dc->MoveTo(client.left + int(std::floor(i * piece + 0.5)), client.top + h / 2);
            dc->LineTo(client.left + int(std::floor((i + 1) * piece + 0.5)), client.top + h / 2);
        }
    }
    dc->SelectObject(oldPen);
    dc->SetBkMode(oldMode);
}

UINT CPolyhedronPreviewWnd::TextInstead() const
{
    return m_polyhedron.IsDesignDefined() ? 0 : IDS_PREVIEW_NOT_UNIQUE;
}

void CPolyhedronPreviewWnd::DrawPainted(CDC* dc, const CRect& client, const float* scale)
{
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    // The fallback of 0.1 equals the one pixel per centimetre that PixelsPerCm falls back to.
    const float perMm = dpiX > 0 && dpiY > 0 ? (dpiX + dpiY) / 2.0f / 25.4f : 0.1f;
    PictureOptions options;
    InitPictureOptions(&options);
    CPicturePainter painter(nullptr, dc, client, scale, m_blackOnWhite, options);
    painter.backgroundColour = Background();
    PolyhedronDrawStyle style;
    m_polyhedron.GetDrawStyle(style);
    // CanRender is false here, so the rendered mode also arrives in this method. The changes are
    // made to the local style and leave the polyhedron untouched.
    if (m_rendered)
        style.Edge = 0;
    style.Style = 1;
    const int w = client.Width();
    const int h = client.Height();
    const int edgeWidth = int(m_polyhedron.EdgeThick * perMm);
    // The triangles share the horizontal middle line and form a diamond, kept 4 pixels inside the
    // client.
    const POINT upper[3] = {{client.left + 4, client.top + h / 2},
                            {client.left + w / 2, client.top + 4},
                            {client.right - 4, client.top + h / 2}};
    const POINT lower[3] = {{client.left + 4, client.top + h / 2},
                            {client.left + w / 2, client.bottom - 4},
                            {client.right - 4, client.top + h / 2}};
    painter.DrawPolygon(dc, upper, 3, style, edgeWidth);
    painter.DrawPolygon(dc, lower, 3, style, edgeWidth);
    if (m_polyhedron.HatchWhat == 0 || m_rendered)
        return;
    const int penStyle = m_polyhedron.HatchPen == 3 ? PS_DASH : m_polyhedron.HatchPen == 4 ? PS_DOT : PS_SOLID;
    CPen pen(penStyle, int(m_polyhedron.HatchThick * perMm), Resolve(m_polyhedron.HatchColor));
    CPen* oldPen = dc->SelectObject(&pen);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int step = int(std::floor(h / 6.0 + 0.5));
    // HatchLambda is the fraction of the face's width a hatch line keeps; a negative one counts as
    // 0.
    const float shortening = 1 - std::max(0.0f, m_polyhedron.HatchLambda);
    for (int k = 1; k <= 2; ++k) {
        const int half = w / 2 - k * step - 4;
        const int cut = int(std::floor(half * shortening + 0.5f));
        for (const int y : {h / 2 - k * step, h / 2 + k * step}) {
            dc->MoveTo(client.left + k * step + 4 + cut, client.top + y);
            dc->LineTo(client.left + w - k * step - 4 - cut, client.top + y);
        }
    }
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldPen);
}
