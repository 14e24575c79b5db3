/*
 * Checks a rich edit control from reading RTF to printing and scrolling it. Text goes in and out
 * through stream callbacks that work on strings, with input cut into small blocks so that control
 * words are split between calls. Content tests look at characters, formats and paragraphs directly
 * and need no window. Rendering tests pass a range in twips to FormatRange and inspect recorded
 * drawing calls, page breaks or the text of a PDF. The window tests at the end send paint, key,
 * mouse and wheel messages and compare pixels or scroll positions.
 */
#include "platform/ui/richedit.h"

#include "platform/gdi/printerdc.h"
#include "platform/gdi/recordingdc.h"
#include "platform/gdi/tests/programoutput.h"
#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A report as the program writes it: its head, a bold underlined heading, decimal and plain tab
// stops, a subscript, a Greek letter from the symbol font and characters given in hex.
const char* const report =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}{\\f3\\fswiss Arial;}{\\f4\\froman\\fprq2\\fcharset2 Symbol;}}"
    "{\\colortbl\\red0\\green0\\blue0;}\\deflang1033\\pard\\plain\\lang1031\\f2\\fs18 "
    "\\b \\ul Crystal data\\ul0 \\b0 \n"
    "\\par\\pard\\tqdec\\tx2880 Formula weight\\tab 123.45\n"
    "\\par\\pard\\tx2880 R{\\sub All}\\tab 0.052\n"
    "\\par\\pard\\tx2880\\tab {\\f4 a} = 90.00 \\'B0\n"
    "\\par\\pard\\tx2880 Cell volume\\tab 160.10(3) \\'C5{\\super 3}\n"
    "\n\\par }";

// The five paragraphs as plain text. Line feeds in the RTF source count for nothing; the ends come
// from \par. The last literal is split because the 3 would otherwise be read as part of the hex
// escape.
const char* const reportText =
    "Crystal data\r\n"
    "Formula weight\t123.45\r\n"
    "RAll\t0.052\r\n"
    "\ta = 90.00 \xB0\r\n"
    "Cell volume\t160.10(3) \xC5"
    "3\r\n";

// Hands out a text in blocks of at most `block` bytes, so that control words are cut.
struct Source {
    // A copy of the text, so the caller's string may be a temporary.
    std::string text;
    size_t pos = 0;
    // Seven bytes cut the opening "{\rtf1\ansi" in the middle of its second word.
    LONG block = 7;
    DWORD failAfter = 0;  // blocks before an error, 0 for none
    DWORD calls = 0;
};

DWORD ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb)
{
    auto& s = *reinterpret_cast<Source*>(cookie);
    // Calls are counted only when a failure is wanted. With failAfter at 2, the first two calls
    // deliver text and the third returns error 5.
    if (s.failAfter && ++s.calls > s.failAfter)
        return 5;
    // The smallest of the room offered, the block size and what is left. At the end this is 0,
    // which tells the control that the stream is over.
    const size_t n = std::min({size_t(cb), size_t(s.block), s.text.size() - s.pos});
    std::memcpy(buffer, s.text.data() + s.pos, n);
    s.pos += n;
    *pcb = LONG(n);
    return 0;
}

DWORD WriteSink(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb)
{
    // The length is passed along because the buffer need not end in a zero.
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), size_t(cb));
    *pcb = cb;
    return 0;
}

long StreamIn(CRichEditCtrl& edit, const std::string& text, int format = SF_RTF)
{
    // The callback reads from this local through the cookie, which holds because the control
    // finishes reading before StreamIn returns.
    Source source{text};
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = ReadSource;
    return edit.StreamIn(format, stream);
}

std::string StreamOut(CRichEditCtrl& edit, int format)
{
    std::string out;
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&out);
    stream.pfnCallback = WriteSink;
    edit.StreamOut(format, stream);
    return out;
}

LONG IndexOf(const CRichEditCtrl& edit, const char* text)
{
    // Gives the first match, counted as the control counts, with one \r for a paragraph end. A
    // text that is not there comes out as -1.
    return LONG(edit.Content().Text().find(text));
}

TEST(RichEdit, StreamsAReportInAndItsPlainTextOut)
{
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_READONLY, CRect(0, 0, 100, 100), nullptr, 1));
    const long length = StreamIn(edit, report);
    const std::string plain = StreamOut(edit, SF_TEXT);
    EXPECT_EQ(reportText, plain);
    // Paragraph ends count once inside the control.
    EXPECT_EQ(long(plain.size()) - 5, length);
    // The five paragraph ends take two characters each in the plain text and one here, which
    // accounts for the difference above.
    EXPECT_EQ(length, edit.GetTextLength());

    const RichText& content = edit.Content();
    const RichCharFormat& heading = content.FormatAt(IndexOf(edit, "Crystal"));
    EXPECT_TRUE(heading.bold);
    EXPECT_TRUE(heading.underline);
    // \fs18 counts half points, so this is a 9-point heading.
    EXPECT_EQ(18, heading.halfPoints);
    EXPECT_EQ("Arial", content.Fonts()[size_t(heading.font)].face);
    EXPECT_FALSE(content.FormatAt(IndexOf(edit, "Formula")).bold);
    // The offset is -1 for a subscript, 1 for a superscript and 0 on the line. Closing the group
    // ends the subscript, as the tab after it shows.
    EXPECT_EQ(-1, content.FormatAt(IndexOf(edit, "All")).offset);
    EXPECT_EQ(0, content.FormatAt(IndexOf(edit, "\t0.052")).offset);
    // Finding "3\r" picks the superscript, the only 3 that stands directly before a paragraph end.
    EXPECT_EQ(1, content.FormatAt(IndexOf(edit, "3\r")).offset);
    const RichFont& greek = content.Fonts()[size_t(content.FormatAt(IndexOf(edit, "a =")).font)];
    EXPECT_EQ("Symbol", greek.face);
    EXPECT_EQ(SYMBOL_CHARSET, greek.charSet);
    // The symbol font was chosen inside a group, so the text after the closing brace is back in
    // Arial.
    EXPECT_EQ("Arial", content.Fonts()[size_t(content.FormatAt(IndexOf(edit, " = 90")).font)].face);

    const auto tabs = [&](const char* text) { return content.ParagraphAt(IndexOf(edit, text)).tabs; };
    // The flag marks a decimal stop. \tqdec affects the one stop that follows it, and \pard clears
    // the stops of the paragraph before, so the next paragraph has a plain stop at the same place.
    EXPECT_EQ((std::vector<RichTabStop>{{2880, true}}), tabs("Formula"));
    EXPECT_EQ((std::vector<RichTabStop>{{2880, false}}), tabs("RAll"));
    EXPECT_TRUE(tabs("Crystal").empty());

    // Colours come from the colour table; a number outside it is the automatic colour.
    StreamIn(edit, "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red\\cf0 black\\cf9 none}");
    // The table begins with an empty entry, the automatic colour, which makes red number 1.
    EXPECT_EQ(RGB(255, 0, 0), edit.Content().FormatAt(IndexOf(edit, "red")).color);
    EXPECT_EQ(RGB(0, 0, 0), edit.Content().FormatAt(IndexOf(edit, "black")).color);
    EXPECT_EQ(RGB(0, 0, 0), edit.Content().FormatAt(IndexOf(edit, "none")).color);
}

TEST(RichEdit, ItsRtfReadsBackAsTheSameContent)
{
    // Neither control is created as a window; reading and writing work on the content alone.
    CRichEditCtrl edit, copy;
    StreamIn(edit, report);
    StreamIn(copy, StreamOut(edit, SF_RTF));
    const RichText& a = edit.Content();
    const RichText& b = copy.Content();
    ASSERT_EQ(a.Text(), b.Text());
    EXPECT_EQ(a.Fonts(), b.Fonts());
    // Compared character by character, so the result does not depend on how either side divides
    // its text into runs.
    for (LONG i = 0; i < a.Length(); ++i) {
        EXPECT_EQ(a.FormatAt(i), b.FormatAt(i)) << "at " << i;
        EXPECT_EQ(a.ParagraphAt(i).tabs, b.ParagraphAt(i).tabs) << "at " << i;
    }
    // Braces, backslashes and high bytes survive as escapes, in the text and in font names.
    StreamIn(edit, "a {b} \\ \xE9\tc\r\nd", SF_TEXT);
    StreamIn(copy, StreamOut(edit, SF_RTF));
    EXPECT_EQ("a {b} \\ \xE9\tc\r\nd", StreamOut(copy, SF_TEXT));
    StreamIn(edit, "{\\rtf1{\\fonttbl{\\f0 Odd \\{f\\'e9ce\\};}}\\f0 x}");
    // An assertion that stops the test, because the first font is used below.
    ASSERT_EQ(1u, edit.Content().Fonts().size());
    // Split so that the letters "ce" do not run into the hex escape.
    EXPECT_EQ(
        "Odd {f\xE9"
        "ce}",
        edit.Content().Fonts()[0].face);
    StreamIn(copy, StreamOut(edit, SF_RTF));
    EXPECT_EQ(edit.Content().Fonts(), copy.Content().Fonts());
}

struct DamagedCase {
    // Becomes part of the test's name, so it must be unique and consist of letters and digits.
    const char* name;
    const char* rtf;
    // The expected plain text, with CR LF at paragraph ends.
    const char* text;
};

class RtfReading : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(RtfReading, TakesWhatMakesSenseAndSkipsTheRest)
{
    CRichEditCtrl edit;
    // The damaged text also arrives in blocks of seven bytes, so the reader has to cope with both
    // at once.
    StreamIn(edit, GetParam().rtf);
    EXPECT_EQ(GetParam().text, StreamOut(edit, SF_TEXT));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfReading,
    ::testing::Values(DamagedCase{"Unclosed", "{\\rtf1 abc", "abc"},
                      DamagedCase{"OptionalDestination", "{\\rtf1 {\\*\\unknown skipped}shown}", "shown"},
                      DamagedCase{"KnownDestinations",
                                  "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}x{\\pict 0a0b}y}", "xy"},
                      DamagedCase{"UnknownWordsKeepTheirText", "{\\rtf1 \\foo12 a\\bar b}", "ab"},
                      DamagedCase{"CutHexCharacter", "{\\rtf1 a\\'4", "a4"},
                      DamagedCase{"BadHexCharacter", "{\\rtf1 a\\'zzb}", "azzb"},
                      DamagedCase{"HugeParameter", "{\\rtf1 \\fs99999999999999 x\\cf-99999999999 y}", "xy"},
                      DamagedCase{"UnicodeFallback", "{\\rtf1 t\\u8364?}", "t?"},
                      DamagedCase{"EscapedSymbols", "{\\rtf1 \\{\\}\\\\\\~\\_\\-}", "{}\\\xA0-"},
                      DamagedCase{"AfterTheDocument", "{\\rtf1 x}trailing", "x"},
                      DamagedCase{"ExtraClosingBrace", "{\\rtf1 x}}y", "x"},
                      DamagedCase{"FontTableWithoutGroups", "{\\rtf1{\\fonttbl\\f0 Arial;\\f1 Symbol;}\\f1 z}", "z"},
                      DamagedCase{"NotRtf", "line one\r\nline two\nthree\r", "line one\r\nline two\r\nthree\r\n"},
                      DamagedCase{"EmptyStream", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichEdit, TheTextLimitBoundsWhatStreamsIn)
{
    CRichEditCtrl edit;
    EXPECT_EQ(32767, edit.GetLimitText());
    edit.LimitText(0);
    // A limit of 0 does not mean an empty or endless text but 65536 characters.
    EXPECT_EQ(65536, edit.GetLimitText());
    edit.LimitText(10);
    // The limit counts characters of text, not bytes of RTF: "Crystal", a space and "da" make 10,
    // although far more was read to get there.
    EXPECT_EQ(10, StreamIn(edit, report));
    EXPECT_EQ("Crystal da", StreamOut(edit, SF_TEXT));
    EXPECT_EQ(10, StreamIn(edit, std::string(100, 'x'), SF_TEXT));
}

TEST(RichEdit, AFailingCallbackStopsTheStreamWithItsError)
{
    CRichEditCtrl edit;
    Source source{"0123456789abcdef"};
    source.failAfter = 2;
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = ReadSource;
    // Two blocks of seven characters arrived before the third call failed. They are kept and
    // counted.
    EXPECT_EQ(14, edit.StreamIn(SF_TEXT, stream));
    // The callback's own error value is handed back in the stream structure.
    EXPECT_EQ(5u, stream.dwError);
}

TEST(RichEdit, SelectsAndCopiesWithParagraphEndsAsCrLf)
{
    CRichEditCtrl edit;
    edit.SetReadOnly();
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    StreamIn(edit, report);
    std::vector<CString> copied;
    // The hook receives what would be copied. It refers to a local vector and stays set beyond
    // this test, so the previous one is put back at the end.
    const RichEditCopyHook previous = SetRichEditCopyHook([&](const CString& text) { copied.push_back(text); });

    edit.Copy();  // nothing selected
    EXPECT_TRUE(copied.empty());
    const LONG start = IndexOf(edit, "data");
    // Twelve characters: "data" is 4, the paragraph end 1 and "Formula" 7.
    edit.SetSel(start, start + 12);
    CHARRANGE range;
    edit.GetSel(range);
    EXPECT_EQ(start, range.cpMin);
    EXPECT_EQ(start + 12, range.cpMax);
    EXPECT_EQ(CString("data\rFormula"), edit.GetSelText());
    // The selection as the control holds it has a bare \r, while streaming and copying turn it
    // into CR LF.
    EXPECT_EQ("data\r\nFormula", StreamOut(edit, SF_TEXT | SFF_SELECTION));
    edit.Copy();
    ASSERT_EQ(1u, copied.size());
    EXPECT_EQ(CString("data\r\nFormula"), copied[0]);

    // An end of -1 selects up to the end of the text.
    edit.SetSel(0, -1);
    long a, b;
    edit.GetSel(a, b);
    EXPECT_EQ(0, a);
    EXPECT_EQ(edit.GetTextLength(), b);
    // A start of -1 leaves nothing selected.
    edit.SetSel(-1, 0);
    edit.GetSel(a, b);
    EXPECT_EQ(a, b);
    // An end beyond the text is brought back to its length.
    edit.SetSel(5, 100000);
    edit.GetSel(a, b);
    EXPECT_EQ(edit.GetTextLength(), b);
    SetRichEditCopyHook(previous);
}

// Describes what to render and where. The rectangle is in twips, 1440 to the inch, and an end of
// -1 means the rest of the text. The range keeps a pointer to the device context, which must
// outlive it.
FORMATRANGE Range(CDC& dc, const RECT& rect, LONG from, LONG to = -1)
{
    FORMATRANGE range;
    range.hdc = &dc;
    range.rc = rect;
    range.rcPage = rect;
    range.chrg = {from, to};
    return range;
}

DCCall TextCall(const CRecordingDC& dc, const char* text)
{
    for (const DCCall& call : dc.CallsNamed("TextOut"))
        if (call.text.rfind(text, 0) == 0)
            return call;
    // Records the failure without ending the test, and an empty call is returned for the caller to
    // go on with.
    ADD_FAILURE() << "no text " << text;
    return {};
}

TEST(RichEdit, RendersRunsWithTheirFontsAndTheDecimalPointAtItsStop)
{
    CRichEditCtrl edit;
    StreamIn(edit, report);
    // At 96 pixels per inch a 9-point character is 7 pixels wide and the stop at 2880 twips
    // lies at pixel 192.
    CRecordingDC dc(800, 1100, 96);
    // At 96 pixels per inch a pixel is 15 twips, so this page is about 733 by 1000 pixels and
    // holds the whole report.
    FORMATRANGE range = Range(dc, CRect(0, 0, 11000, 15000), 0);
    // The result is the index of the first character not rendered; here that is the end of the
    // text.
    EXPECT_EQ(edit.GetTextLength(), edit.FormatRange(&range));

    const DCCall weight = TextCall(dc, "123.45");
    // At a decimal stop the text begins early enough for its point to fall on the stop: three
    // digits of 7 pixels put the start at 171. At the plain stops below, the text itself begins at
    // 192.
    EXPECT_EQ(192, weight.args[0] + 3 * 7);  // "123" before the point
    EXPECT_EQ(192, TextCall(dc, "0.052").args[0]);
    EXPECT_EQ(192, TextCall(dc, "a").args[0]);

    const DCCall heading = TextCall(dc, "Crystal data");
    EXPECT_EQ(FW_BOLD, heading.state.logFont.lfWeight);
    EXPECT_TRUE(heading.state.logFont.lfUnderline);
    // 9 points at 96 pixels per inch are 9 * 96 / 72 = 12 pixels; the minus sign asks for
    // character height.
    EXPECT_EQ(-12, heading.state.logFont.lfHeight);
    // Text is placed by its baseline, so the vertical positions compared below are baselines
    // whatever the size of the font.
    EXPECT_EQ(UINT(TA_LEFT | TA_BASELINE), heading.state.textAlign);
    EXPECT_EQ(FW_NORMAL, TextCall(dc, "Formula").state.logFont.lfWeight);

    const DCCall greek = TextCall(dc, "a");
    EXPECT_EQ(SYMBOL_CHARSET, greek.state.logFont.lfCharSet);
    EXPECT_STREQ("Symbol", greek.state.logFont.lfFaceName);

    // The subscript is smaller and sits below the line's baseline, the superscript above.
    const DCCall r = TextCall(dc, "R");
    const DCCall sub = TextCall(dc, "All");
    EXPECT_EQ(-8, sub.state.logFont.lfHeight);
    EXPECT_GT(sub.args[1], r.args[1]);
    // The subscript follows directly after the R, one character of 7 pixels further on.
    EXPECT_EQ(r.args[0] + 7, sub.args[0]);
    const DCCall cube = TextCall(dc, "3");
    EXPECT_LT(cube.args[1], TextCall(dc, "160.10(3)").args[1]);

    // Each line lies below the one before.
    EXPECT_LT(heading.args[1], weight.args[1]);
    EXPECT_LT(weight.args[1], r.args[1]);
}

TEST(RichEdit, WrapsAtSpacesAndMeasuresWithoutDrawing)
{
    CRichEditCtrl edit;
    StreamIn(edit, "{\\rtf1\\fs24 aaa bbb ccc\\par dddddddddddddddddddd}");
    // 12 points at 96 pixels per inch: characters of 10 pixels, 150 twips; lines 16 pixels high.
    CRecordingDC dc(800, 1100, 96);
    // Room for "aaa bbb" (1050 twips) but not for "ccc" too, and for one line only.
    FORMATRANGE range = Range(dc, CRect(0, 0, 1200, 300), 0);
    // The width of 1200 twips is 80 pixels or 8 characters, and the height of 300 twips is 20
    // pixels, enough for one line of 16. The space after "bbb" stays on this line, so the next one
    // starts at index 8.
    EXPECT_EQ(8, edit.FormatRange(&range, FALSE));
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
    EXPECT_EQ(8, edit.FormatRange(&range));
    ASSERT_EQ(1u, dc.CallsNamed("TextOut").size());
    EXPECT_EQ("aaa bbb ", dc.CallsNamed("TextOut")[0].text);

    // A word wider than the line is cut; a line always goes out, however low the rectangle.
    range.chrg.cpMin = 12;
    // Index 12 is the first d, after 11 characters and a paragraph end. Eight of them fit the
    // width, which gives 20, though the rectangle is less than a pixel high.
    range.rc = CRect(0, 0, 1200, 10);
    EXPECT_EQ(20, edit.FormatRange(&range));
    // The range's end ends the rendering.
    range.rc = CRect(0, 0, 1200, 3000);
    range.chrg = {0, 5};
    EXPECT_EQ(5, edit.FormatRange(&range));
    // A null range draws nothing; it clears what the control remembers from earlier layout.
    EXPECT_EQ(0, edit.FormatRange(nullptr));
}

TEST(RichEdit, PaginatesALongReportOverA4Pages)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain\\f0\\fs18 ";
    for (int i = 1; i <= 400; ++i)
        rtf += "\\par\\pard\\tqdec\\tx2880 Row " + std::to_string(i) + "\\tab " + std::to_string(i * 7) +
               ".125 and some words that make the line long enough to wrap once it reaches the margin";
    rtf += "\n\\par }";
    CRichEditCtrl edit;
    // A row has at least 93 characters, so 400 rows exceed the default limit of 32767 and would be
    // cut.
    edit.LimitText(0x100000);
    StreamIn(edit, rtf);

    // Serves for measuring only: no document is started on it.
    CPrinterDC printer(PrintSetup{}, "unused.pdf");
    // Turns device pixels into twips, pixels / dpi * 1440, and adds a half before rounding down to
    // get the nearest whole number.
    const int width =
        int(std::floor(float(printer.GetDeviceCaps(HORZRES)) / printer.GetDeviceCaps(LOGPIXELSX) * 1440 + 0.5f));
    const int height =
        int(std::floor(float(printer.GetDeviceCaps(VERTRES)) / printer.GetDeviceCaps(LOGPIXELSY) * 1440 + 0.5f));
    // Leaves an inch free at the top and half an inch on the other sides.
    FORMATRANGE range = Range(printer, CRect(720, 1440, width - 720, height - 720), 0);
    std::vector<LONG> starts{0};
    // Each page starts where the one before ended. The bound of 100 and the check that the
    // position moves on keep a faulty layout from looping for ever.
    while (starts.back() < edit.GetTextLength() && starts.size() < 100) {
        range.chrg.cpMin = starts.back();
        const LONG next = edit.FormatRange(&range, FALSE);
        ASSERT_GT(next, starts.back());
        starts.push_back(next);
    }
    EXPECT_EQ(edit.GetTextLength(), starts.back());
    // The list also holds the end of the text, so more than four entries mean at least four pages.
    EXPECT_GT(starts.size(), 4u);
    // Laid out again after the cache is cleared, the pages break at the same places.
    edit.FormatRange(nullptr);
    range.chrg.cpMin = starts[1];
    EXPECT_EQ(starts[2], edit.FormatRange(&range, FALSE));
    // Pages start at the beginning of a line.
    for (LONG start : starts) {
        // The first start has no character before it, and the last entry is the end of the text
        // rather than a page.
        if (start > 0 && start < edit.GetTextLength()) {
            const char before = edit.Content().Text()[size_t(start - 1)];
            EXPECT_TRUE(before == '\r' || before == ' ') << "page start " << start;
        }
    }
}

TEST(RichEdit, PrintsTheReportIntoAPdfWithItsGreekLetter)
{
    CRichEditCtrl edit;
    StreamIn(edit, report);
    TempFolder folder;
    const std::string pdf = (folder.Path() / "report.pdf").string();
    CPrinterDC printer(PrintSetup{}, pdf.c_str());
    // The calls have to come in this order: document, page, drawing, end of page, end of document.
    // The file is read only after the last of them.
    ASSERT_GT(printer.StartDoc("Report"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    FORMATRANGE range = Range(printer, CRect(720, 1440, 11000, 15000), 0);
    EXPECT_EQ(edit.GetTextLength(), edit.FormatRange(&range));
    ASSERT_GT(printer.EndPage(), 0);
    ASSERT_GT(printer.EndDoc(), 0);

    // Needs the pdftotext program on the machine; the final "-" sends its text to standard output.
    const std::string text = ProgramOutput({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(std::string::npos, text.find("Formula weight")) << text;
    EXPECT_NE(std::string::npos, text.find("123.45")) << text;
    EXPECT_NE(std::string::npos, text.find("\xCE\xB1 = 90.00 \xC2\xB0")) << text;  // alpha, degree sign
}

}  // namespace

namespace {

// The dark pixels of the window's image.
int DarkPixels(CWnd& window)
{
    CDC* dc = window.GetDC();
    CRect client;
    window.GetClientRect(&client);
    int dark = 0;
    // The red channel is enough to tell black text from a white page; each comparison adds 0 or 1.
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            dark += GetRValue(dc->GetPixel(x, y)) < 128;
    window.ReleaseDC(dc);
    return dark;
}

}  // namespace

TEST(RichEdit, PaintsItsTextOnAWhitePage)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create("", "Pane", WS_VISIBLE, CRect(0, 0, 240, 80), nullptr, 0));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 80), &parent, 1));
    CDC* dc = edit.GetDC();
    // The window is blackened first, so a count of zero proves that painting covers the whole of
    // it and not just the text.
    dc->FillSolidRect(0, 0, 240, 80, RGB(0, 0, 0));
    edit.ReleaseDC(dc);
    edit.SendMessage(WM_PAINT);
    EXPECT_EQ(0, DarkPixels(edit)) << "an empty control is a white page";
    StreamIn(edit, "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Crystal data\\par Z}");
    edit.SendMessage(WM_PAINT);
    // A low bound instead of an exact count, so the test does not depend on the precise shape of
    // the letters.
    EXPECT_GT(DarkPixels(edit), 40) << "the text is drawn";
}

namespace {

// A table of atomic coordinates as a data sheet writes it: rows of a label and four numbers at
// tab stops an inch apart, about five inches wide.
std::string CoordinateTable(int rows)
{
    // A fixed-width font keeps the rows nearly equal in width. Each row ends in its own \par, so
    // unwrapped rows and lines are equal in number.
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs20 ";
    for (int i = 1; i <= rows; ++i)
        rtf += "\\pard\\tx1440\\tx2880\\tx4320\\tx5760 C" + std::to_string(i) +
               "\\tab 0.12345(6)\\tab 0.23456(7)\\tab 0.34567(8)\\tab 0.0123(4)\\par ";
    return rtf + "}";
}

// A control of 200 x 100 pixels with both scroll bars, and its pane.
struct ScrollingEdit {
    // Declared before the control, so the pane is created first and destroyed last.
    CWnd parent;
    CRichEditCtrl edit;
    ScrollingEdit()
    {
        // These do not stop the test on failure, since the assertions that do cannot be used in a
        // constructor.
        EXPECT_TRUE(parent.Create("", "Pane", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
        EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                                CRect(0, 0, 200, 100), &parent, 1));
    }
};

}  // namespace

TEST(RichEdit, WrapsAtTheWindowOrKeepsEachParagraphOnOneLine)
{
    struct Case {
        // Given to SetTargetDevice without a device: 0 wraps at the window, 1 keeps each paragraph
        // on one line.
        long lineWidth;
        bool oneLinePerRow;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.lineWidth);
        ScrollingEdit window;
        CRichEditCtrl& edit = window.edit;
        edit.SetTargetDevice(nullptr, c.lineWidth);
        StreamIn(edit, CoordinateTable(12));
        // One comparison serves both cases: the count must be 12 when rows are kept whole and must
        // differ from it when they wrap.
        EXPECT_EQ(c.oneLinePerRow, edit.GetLineCount() == 12) << edit.GetLineCount();
        EXPECT_LE(12, edit.GetLineCount());
        // Twelve rows are more than the window shows; only unwrapped rows are wider than it.
        EXPECT_GT(edit.GetScrollLimit(SB_VERT), 0);
        EXPECT_EQ(c.oneLinePerRow, edit.GetScrollLimit(SB_HORZ) > 100) << edit.GetScrollLimit(SB_HORZ);
    }
}

TEST(RichEdit, ScrollsByItsBarsTheKeysAndTheWheel)
{
    ScrollingEdit window;
    CRichEditCtrl& edit = window.edit;
    // Without wrapping the rows are wider than the window, which gives the horizontal bar
    // something to scroll.
    edit.SetTargetDevice(nullptr, 1);
    StreamIn(edit, CoordinateTable(40));
    const int across = edit.GetScrollLimit(SB_HORZ), down = edit.GetScrollLimit(SB_VERT);
    ASSERT_GT(across, 100);
    // Leaves enough room below that the single line and page steps do not run into the end.
    ASSERT_GT(down, 200);
    // The bars are 17 pixels thick: the view is 183 x 83, its arrows 17 long.
    const CPoint downArrow(191, 75), rightArrow(175, 91), belowThumb(191, 60), thumbAcross(22, 91);
    // An action and the positions expected after it. The steps build on each other, so a new one
    // must count from where the step before it left the view.
    struct Step {
        const char* what;
        std::function<void()> act;
        int horizontal, vertical;
    };
    // The key is copied into the returned function, which runs later, when this call's argument is
    // gone.
    const auto key = [&](WPARAM k) { return [&edit, k] { edit.SendMessage(WM_KEYDOWN, k); }; };
    const auto press = [&](CPoint p) {
        return [&edit, p] {
            SendMouseMessage(&edit, WM_LBUTTONDOWN, MK_LBUTTON, p);
            SendMouseMessage(&edit, WM_LBUTTONUP, 0, p);
        };
    };
    // A line is 16 pixels and a page is the view less one line, 83 - 16 = 67, so a line stays in
    // sight. From 16, a press on the track thus leads to 16 + 67 = 83.
    const std::vector<Step> steps = {
        {"down arrow key", key(VK_DOWN), 0, 16},
        {"right arrow key", key(VK_RIGHT), 16, 16},
        {"End", key(VK_END), 16, down},
        {"a line beyond the end", key(VK_DOWN), 16, down},
        {"Home", key(VK_HOME), 16, 0},
        {"Page Down", key(VK_NEXT), 16, 83 - 16},
        {"left arrow key", key(VK_LEFT), 0, 83 - 16},
        {"the wheel towards the user",
         [&] { edit.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA))), 0); }, 0,
         83 - 16 + WHEEL_SCROLL_LINES * 16},
        {"Home again", key(VK_HOME), 0, 0},
        {"the bar's down arrow", press(downArrow), 0, 16},
        {"the track below the thumb", press(belowThumb), 0, 16 + 83 - 16},
        {"the right arrow", press(rightArrow), 16, 83},
        {"the left arrow", press(CPoint(8, 91)), 0, 83},
        {"the thumb dragged to the right end",
         [&] {
             SendMouseMessage(&edit, WM_LBUTTONDOWN, MK_LBUTTON, thumbAcross);
             // The bar ends at 183 with an arrow of 17, so this point lies beyond the thumb's
             // track and the position stops at its limit.
             SendMouseMessage(&edit, WM_MOUSEMOVE, MK_LBUTTON, CPoint(183, 91));
             SendMouseMessage(&edit, WM_LBUTTONUP, 0, CPoint(183, 91));
             // A move after the button is released must not drag the thumb back.
             SendMouseMessage(&edit, WM_MOUSEMOVE, 0, thumbAcross);
         },
         across, 83},
        {"a press on the text", press(CPoint(50, 40)), across, 83},
    };
    for (const Step& step : steps) {
        step.act();
        // Both directions are checked after every step, so a vertical step that disturbs the
        // horizontal position shows up as well.
        EXPECT_EQ(step.horizontal, edit.GetScrollPos(SB_HORZ)) << step.what;
        EXPECT_EQ(step.vertical, edit.GetScrollPos(SB_VERT)) << step.what;
    }
}

TEST(RichEdit, PaintsTheRowsInSightAndItsBars)
{
    ScrollingEdit window;
    CRichEditCtrl& edit = window.edit;
    edit.SetTargetDevice(nullptr, 1);
    StreamIn(edit, CoordinateTable(40));
    // Paints the control and copies its 200 x 100 pixels row by row, so that the pixel at x, y
    // lies at index y * 200 + x.
    const auto paint = [&] {
        edit.SendMessage(WM_PAINT);
        CDC* dc = edit.GetDC();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                pixels.push_back(dc->GetPixel(x, y));
        edit.ReleaseDC(dc);
        return pixels;
    };
    const std::vector<COLORREF> top = paint();
    const auto at = [](const std::vector<COLORREF>& pixels, int x, int y) { return pixels[size_t(y * 200 + x)]; };
    // Both bars and the corner between them are drawn, not left white.
    for (const CPoint p : {CPoint(191, 40), CPoint(100, 91), CPoint(191, 91)})
        EXPECT_NE(RGB(255, 255, 255), at(top, p.x, p.y)) << p.x << "," << p.y;
    // Goes to the last rows and then to the last columns, the corner farthest from the first
    // picture.
    edit.SendMessage(WM_KEYDOWN, VK_END);
    edit.SendMessage(WM_HSCROLL, SB_RIGHT);
    const std::vector<COLORREF> corner = paint();
    EXPECT_NE(top, corner) << "the far rows and columns are drawn in place of the first";
    int dark = 0;
    // Counts inside the view of 183 x 83 only, so the dark parts of the bars cannot pass for text.
    for (int y = 0; y < 83; ++y)
        for (int x = 0; x < 183; ++x)
            dark += GetRValue(at(corner, x, y)) < 128;
    EXPECT_GT(dark, 40) << "the last column of the last rows is in sight";
}
