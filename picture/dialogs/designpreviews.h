// The previews beside the design sheets' pages: one atom, one horizontal bond or two polyhedron
// faces drawn with the design as it stands, rendered with OpenGL (a lit sphere, lit cylinders)
// or painted like the two-dimensional picture. A design with a mixed field reads "Not unique"
// instead, an invisible one "Invisible". Draw paints on any device context, so that a preview
// may also be drawn into a bitmap; the window paints itself with it, rendering through an OpenGL
// context of its own.
#pragma once

#include "editing/polyhedra.h"
#include "model/designs.h"

#include "platform/gl/wgl.h"
#include "platform/ui/wnd.h"

constexpr UINT IDS_PREVIEW_INVISIBLE = 135;
constexpr UINT IDS_PREVIEW_NOT_UNIQUE = 136;

class CDesignPreviewWnd : public CWnd {
    DECLARE_DYNAMIC(CDesignPreviewWnd)
public:
    // A visible child.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);
    // Draws the preview over client; context null draws a rendered preview through a context
    // made for the device context (a memory context with its bitmap selected).
    void Draw(CDC* dc, const CRect& client, HGLRC context = nullptr);
    // Paints the window at once.
    void Refresh();
    // Device pixels per centimetre, x and y (1 each when the device reports less).
    static void PixelsPerCm(CDC* dc, float* scale);

    COLORREF m_background = RGB(0, 0, 0);
    BOOL m_blackOnWhite = FALSE;
    BOOL m_rendered = FALSE;

protected:
    // What the text in place of the design is, 0 for none.
    virtual UINT TextInstead() const = 0;
    virtual bool CanRender() const { return true; }
    virtual void DrawRendered(const CRect& client, const float* scale) = 0;
    virtual void DrawPainted(CDC* dc, const CRect& client, const float* scale) = 0;
    COLORREF Background() const { return m_blackOnWhite ? RGB(255, 255, 255) : m_background; }
    // A design colour; -1 is the contrast colour.
    COLORREF Resolve(LONG colour) const;
    // Lit, blended, colour material, cleared to the background, orthographic over the client.
    void BeginScene(const CRect& client, LONG colour, float opacity, const float* specular, const float* emissive,
                    BYTE shininess) const;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DrawText(CDC* dc, const CRect& client, UINT id) const;

    CDC* m_windowDC = nullptr;
    HGLRC m_context = nullptr;
};

class CAtomPreviewWnd : public CDesignPreviewWnd {
    DECLARE_DYNAMIC(CAtomPreviewWnd)
public:
    CAtomDesign m_design;

protected:
    UINT TextInstead() const override;
    void DrawRendered(const CRect& client, const float* scale) override;
    void DrawPainted(CDC* dc, const CRect& client, const float* scale) override;
};

// The fragmentation n cuts the bond into 2n + 1 pieces of which every other one is drawn.
class CBondPreviewWnd : public CDesignPreviewWnd {
    DECLARE_DYNAMIC(CBondPreviewWnd)
public:
    CBondDesign m_design;

protected:
    UINT TextInstead() const override;
    void DrawRendered(const CRect& client, const float* scale) override;
    void DrawPainted(CDC* dc, const CRect& client, const float* scale) override;
};

// Two triangles filled and edged by the design, with four hatch lines when the design hatches;
// rendered, without edges and hatch lines. Always painted.
class CPolyhedronPreviewWnd : public CDesignPreviewWnd {
    DECLARE_DYNAMIC(CPolyhedronPreviewWnd)
public:
    CPolyhedron m_polyhedron;

protected:
    UINT TextInstead() const override;
    bool CanRender() const override { return false; }
    void DrawRendered(const CRect&, const float*) override {}
    void DrawPainted(CDC* dc, const CRect& client, const float* scale) override;
};
