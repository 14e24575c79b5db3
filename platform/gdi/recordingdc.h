// CRecordingDC: a device context for tests. It draws nothing; it keeps every call with its
// arguments and the attributes in force, and measures text with simple exact rules instead of a
// font, so that layout can be checked to the pixel on any machine:
//   cell height H = |lfHeight| (12 when lfHeight is 0), ascent round(0.8 H), descent the rest,
//   no leading, every character round(0.6 H) wide, whatever its weight or style.
#pragma once

#include "dc.h"

#include <string>
#include <vector>

struct DCCall {
    std::string call;
    std::vector<LONG> args;
    std::string text;
    DCState state;  // as it was when the call came
};

class CRecordingDC : public CDC {
public:
    explicit CRecordingDC(int width = 1024, int height = 768, int pixelsPerInch = 96);

    const std::vector<DCCall>& Calls() const { return m_calls; }
    // The calls of one name, in order.
    std::vector<DCCall> CallsNamed(const char* call) const;
    void ClearCalls() { m_calls.clear(); }
    // What GetDeviceCaps(TECHNOLOGY) answers; a display unless set.
    void SetTechnology(int technology) { m_technology = technology; }

protected:
    void NoteCall(const char* call, const LONG* args, int count, std::string_view text) const override;
    void DrawPolyline(const POINT*, int) override {}
    void DrawPolygon(const POINT*, int) override {}
    void DrawRectangle(const RECT&) override {}
    void DrawEllipse(const RECT&) override {}
    void DrawSolidRect(const RECT&, COLORREF) override {}
    void DrawTextAt(int, int, std::string_view) override {}
    CSize MeasureText(std::string_view text) const override;
    TEXTMETRICA MeasureFont() const override;
    int DeviceCaps(int index) const override;

private:
    int m_width;
    int m_height;
    int m_pixelsPerInch;
    int m_technology = DT_RASDISPLAY;
    mutable std::vector<DCCall> m_calls;
};
