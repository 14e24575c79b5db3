// A data sheet of 1 MiB of RTF, as a large structure's atomic coordinates make it: streamed into
// the rich-edit control, and paginated to A4 pages of a 600-dpi printer as printing lays them out.

#include "platform/gdi/printerdc.h"
#include "platform/ui/richedit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Rows are added until the text reaches 1 MiB, so the size, not the row count, is fixed; the last
// row and the closing lines take it slightly over.
std::string DataSheet()
{
    std::string rtf =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
        "{\\f2\\fswiss Arial;}{\\f3\\fswiss Arial;}{\\f4\\froman\\fprq2\\fcharset2 Symbol;}}"
        "{\\colortbl\\red0\\green0\\blue0;}\\deflang1033\\pard\\plain\\lang1031\\f2\\fs18 "
        "\\par \\b \\ul Atomic coordinates and isotropic displacement parameters (in \\'C5 {\\super 2})\\ul0 \\b0 "
        "\\par \n";
    const char* const prefix = "\\par\\pard\\tx1000\\tx2000\\tx3000\\tx4000\\tx5000\\tx6000\\tx7000\\tx8000";
    char row[256];
    for (int i = 1; rtf.size() < (1u << 20); ++i) {
        // The numbers come from the row index alone, and the remainders keep them within their
        // digits: row 1 reads 0.00007(2), 0.00013(2), 0.00017(2), 0.0003(2).
        std::snprintf(row, sizeof row,
                      "%s O%d\\tab 4e\\tab 0.%05d(%d)\\tab 0.%05d(%d)\\tab 0.%05d(%d)\\tab 0.%04d(%d)\n", prefix, i,
                      i * 7 % 100000, i % 9 + 1, i * 13 % 100000, i % 7 + 1, i * 17 % 100000, i % 5 + 1, i * 3 % 10000,
                      i % 3 + 1);
        rtf += row;
    }
    rtf += "\n\\par }";
    return rtf;
}

struct Source {
    const std::string* text;
    size_t pos;
};

DWORD Read(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb)
{
    auto& s = *reinterpret_cast<Source*>(cookie);
    // pos never passes the end, so the difference cannot wrap. At the end n is 0, which tells the
    // control that the stream is finished, while the return value 0 means no error.
    const size_t n = std::min(size_t(cb), s.text->size() - s.pos);
    std::memcpy(buffer, s.text->data() + s.pos, n);
    s.pos += n;
    *pcb = LONG(n);
    return 0;
}

void Load(CRichEditCtrl& edit, const std::string& rtf)
{
    Source source{&rtf, 0};
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = Read;
    // Raised before streaming, because a rich-edit control's small default limit would cut the
    // text short.
    edit.LimitText(0x100000);
    edit.StreamIn(SF_RTF, stream);
}

void StreamInDataSheet(benchmark::State& state)
{
    const std::string rtf = DataSheet();
    CRichEditCtrl edit;
    for (auto _ : state)
        Load(edit, rtf);
    state.SetBytesProcessed(state.iterations() * int64_t(rtf.size()));
    state.counters["characters"] = double(edit.GetTextLength());
}
BENCHMARK(StreamInDataSheet)->Unit(benchmark::kMillisecond);

void PaginateDataSheetToA4(benchmark::State& state)
{
    CRichEditCtrl edit;
    Load(edit, DataSheet());
    CPrinterDC printer(PrintSetup{}, "unused.pdf");
    // Converts device dots to 1/1440 inch, the unit FORMATRANGE uses: 4,800 dots at 600 per inch
    // give 11,520.
    const auto twips = [&](int dots, int perInch) { return int(std::lround(double(dots) / perInch * 1440)); };
    const int width = twips(printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(LOGPIXELSX));
    const int height = twips(printer.GetDeviceCaps(VERTRES), printer.GetDeviceCaps(LOGPIXELSY));
    FORMATRANGE range;
    range.hdc = &printer;
    range.rc = {720, 1440, width - 720, height - 720};
    range.rcPage = {0, 0, width, height};
    int pages = 0;
    for (auto _ : state) {
        // A null range drops the layout kept from the previous pass, so each pass paginates from
        // the beginning.
        edit.FormatRange(nullptr);
        pages = 0;
        // FormatRange returns the first character that did not fit, which begins the next page; -1
        // means to the end of the text, and FALSE measures without drawing.
        for (LONG start = 0; start < edit.GetTextLength(); ++pages) {
            range.chrg = {start, -1};
            start = edit.FormatRange(&range, FALSE);
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(PaginateDataSheetToA4)->Unit(benchmark::kMillisecond);

}  // namespace
