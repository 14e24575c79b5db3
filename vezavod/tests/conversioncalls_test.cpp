// The exported functions' bodies on the program's side: the progress window with its Cancel,
// the boxes, the threads they appear on, and the counts.
#include "vezavod/convert.h"
#include "vezavod/convertstrings.h"
#include "vezavod/entrypoints.h"
#include "vezavod/vezavodapp.h"

#include "convertfiles.h"

#include "platform/core/exceptions.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/thread.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using namespace convertfiles;

namespace {

// Expects an open dialog that contains the item.
std::string ItemTextOf(const CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItem(id)->GetWindowText(text);
    return std::string(text);
}

// The prompt's messages and the progress dialog outlive a single test. Messages are cleared first,
// and the step handler is removed last, because it refers to local variables of the test that set
// it.
class ConversionCalls : public ::testing::Test {
protected:
    void SetUp() override { HeadlessPrompt().Clear(); }
    void TearDown() override { TheVezavodApp().m_dlgProgress.m_onStep = nullptr; }
    TempFolder m_temp;
};

TEST_F(ConversionCalls, CancelInTheProgressWindowStopsAfterTheStructure)
{
    WriteZStructureFile("ten.z", 10);
    WriteFile("out.vsf", "");
    CVezavodProgressDlg& dialog = TheVezavodApp().m_dlgProgress;
    std::vector<std::string> shown;
    // Runs at each progress step, inside the call to VezavodFile below. A failed ASSERT in here
    // leaves just this handler, not the test.
    dialog.m_onStep = [&](int i) {
        ASSERT_TRUE(dialog.GetSafeHwnd());
        EXPECT_TRUE(dialog.IsWindowVisible());
        shown.push_back(ItemTextOf(dialog, IDC_VEZAVOD_COUNT) + "/" + ItemTextOf(dialog, IDC_VEZAVOD_NUMBER));
        CProgressCtrl* bar = dialog.GetBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetPos(), i);
        int lower = -1;
        int upper = -1;
        bar->GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 10);
        EXPECT_EQ(ItemTextOf(dialog, IDC_VEZAVOD_FILE), "Reading data from file:\nten.z");
        // Cancel is pressed while structure 5 is converted.
        if (i == 3)
            dialog.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(dialog.GetDlgItem(IDCANCEL)));
    };
    // PostMessage merely queues the click, so the conversion sees it when it next handles messages
    // and finishes the structure under way. That is why the counter stops at 4 while five
    // structures are in the file.
    EXPECT_EQ(convertentry::VezavodFile(FormatZStructure, FormatContainer, "ten.z", "out.vsf"), ConvertUserBreak);
    EXPECT_EQ(shown, (std::vector<std::string>{"10/1", "10/2", "10/3", "10/4"}));
    // A cancelled conversion, too, takes its window down before it returns.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    // Stops here if no box came up, since the next line reads the first message.
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_EQ(std::string(HeadlessPrompt().Messages()[0].text), "Cannot convert ten.z.\rUser break!");
    // Ten promised, five written.
    EXPECT_EQ(convertentry::GetStructureCount("out.vsf"), 10);
    WriteZStructureFile("five.z", 5);
    WriteFile("five.vsf", "");
    // The handler above expects ten.z and a range of 10, so it must not run for this file.
    dialog.m_onStep = nullptr;
    EXPECT_EQ(convertentry::VezavodFile(FormatZStructure, FormatContainer, "five.z", "five.vsf"), 5);
    // The count is already in the head when the break comes, but the table is written after the
    // records. Five entries of 4 bytes are the 20 bytes the broken-off file lacks.
    EXPECT_EQ(ReadFile("out.vsf").size(), ReadFile("five.vsf").size() - 20);  // no table of five
    // Neither the cancelled nor the finished conversion may leave a temporary file behind.
    EXPECT_TRUE(m_temp.IsEmpty());
}

TEST_F(ConversionCalls, AConversionAskedForDuringOneIsRefused)
{
    WriteZStructureFile("two.z", 2);
    WriteFile("out.vsf", "");
    WriteFile("inner.vsf", "");
    std::vector<int> inner;
    // The handler runs while the outer conversion is under way, so this call comes in on the same
    // thread before the first has returned.
    TheVezavodApp().m_dlgProgress.m_onStep = [&](int) {
        inner.push_back(convertentry::VezavodFile(FormatZStructure, FormatContainer, "two.z", "inner.vsf"));
    };
    EXPECT_EQ(convertentry::VezavodFile(FormatZStructure, FormatContainer, "two.z", "out.vsf"), 2);
    // Two structures give two steps and so two refusals. A refusal leaves its target empty and
    // shows no box, and the outer conversion still returns 2.
    EXPECT_EQ(inner, (std::vector<int>{ConvertUnknown, ConvertUnknown}));
    EXPECT_EQ(ReadFile("inner.vsf"), "");
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    // Once it has ended, the next conversion runs.
    TheVezavodApp().m_dlgProgress.m_onStep = nullptr;
    EXPECT_EQ(convertentry::VezavodFile(FormatZStructure, FormatContainer, "two.z", "inner.vsf"), 2);
}

TEST_F(ConversionCalls, TheProgramsQuitMessageOutlivesTheConversion)
{
    WriteZStructureFile("two.z", 2);
    WriteFile("out.vsf", "");
    // The message is waiting before the conversion starts. Handling messages for the progress
    // window can take WM_QUIT off the queue, so it must be there again afterwards, with its exit
    // code, for the program's own loop. It must not count as Cancel either.
    PostQuitMessage(7);
    EXPECT_EQ(convertentry::VezavodFile(FormatZStructure, FormatContainer, "two.z", "out.vsf"), 2);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ConversionCalls, AWorkerConvertsWithoutWindowOrBox)
{
    // Both members start with values the checks below reject, so a thread that never ran fails the
    // test.
    struct Run {
        int result = 0;
        bool onInterfaceThread = true;
    } run;
    // The lambda captures nothing, since the thread takes a plain function pointer; run goes in as
    // its parameter. Started suspended, the thread cannot end before m_bAutoDelete is cleared.
    CWinThread* worker = AfxBeginThread(
        [](LPVOID param) -> UINT {
            auto& r = *static_cast<Run*>(param);
            r.onInterfaceThread = convertentry::OnUserInterfaceThread();
            r.result = convertentry::VezavodFile(FormatXyz, FormatContainer, "missing.xyz", "out.vsf");
            return 0;
        },
        &run, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    // Otherwise the object would delete itself when the thread ends, and the wait and the delete
    // below would use a dead pointer.
    worker->m_bAutoDelete = FALSE;
    worker->ResumeThread();
    // run lives on this stack and is read after the wait, when the worker can no longer write to
    // it.
    EXPECT_EQ(worker->WaitForExit(INFINITE), WAIT_OBJECT_0);
    delete worker;
    EXPECT_FALSE(run.onInterfaceThread);
    EXPECT_EQ(run.result, ConvertCannotOpen);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_TRUE(convertentry::OnUserInterfaceThread());
}

TEST_F(ConversionCalls, CountsWithoutConverting)
{
    // Each $$$$ line closes a structure, which makes three.
    WriteFile("three.sd", "a\n$$$$\nb\n$$$$\nc\n$$$$\n");
    CWnd counter;
    // The count is also shown as the text of the window handed in, here a plain static control.
    ASSERT_TRUE(counter.Create("STATIC", "", 0, CRect(0, 0, 10, 10), nullptr, 1));
    EXPECT_EQ(convertentry::GetStructureCountEx("three.sd", FormatMdlMol, &counter), 3);
    CString text;
    counter.GetWindowText(text);
    EXPECT_EQ(std::string(text), "3");
    // A format of one structure is not read through: any file of it holds one, an empty file none.
    WriteFile("empty", "");
    for (int format : {FormatShelx, FormatXyz, FormatSybylMol, FormatSybylMol2, FormatCssr, FormatKPlot,
                       FormatStructureRecord, FormatEngineMolecule, FormatEngineConfiguration, FormatZPicture}) {
        // The content of three.sd plays no part here: it counts as 1 because it is not empty.
        EXPECT_EQ(convertentry::GetStructureCountEx("three.sd", format, nullptr), 1) << format;
        EXPECT_EQ(convertentry::GetStructureCountEx("empty", format, nullptr), 0) << format;
        EXPECT_EQ(convertentry::GetStructureCountEx("missing", format, nullptr), ConvertCannotOpen) << format;
    }
    EXPECT_EQ(convertentry::GetStructureCountEx("missing", FormatCif, nullptr), ConvertCannotOpen);
    // Seven bytes are too few for the head that holds the count.
    WriteFile("short.vsf", "Vistrel");
    EXPECT_EQ(convertentry::GetStructureCountEx("short.vsf", FormatContainer, nullptr), ConvertReadError);
    // These two formats have no count, so even a readable file gives ConvertUnknown.
    EXPECT_EQ(convertentry::GetStructureCountEx("three.sd", FormatZText, nullptr), ConvertUnknown);
    EXPECT_EQ(convertentry::GetStructureCountEx("three.sd", FormatSchakal, nullptr), ConvertUnknown);
}

// A macromolecular CIF lists its atoms under names the reader does not take: it is refused with
// its reason, in one box, instead of opening as a structure without atoms. A core CIF with such a
// name beside its own sites is read.
TEST_F(ConversionCalls, AMacromolecularCifIsRefusedWithItsReason)
{
    WriteFile("entry.cif", FixtureText("macromolecular.cif"));
    WriteFile("core.cif",
              "data_core\n_atom_site.note 'mixed'\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
              "_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 0 0\n");
    WriteFile("out.vsf", "");
    EXPECT_EQ(convertentry::VezavodFile(FormatCif, FormatContainer, "entry.cif", "out.vsf"), ConvertInputNotSupported);
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text,
                 "Cannot convert entry.cif.\rIt is a macromolecular CIF (mmCIF), a format that is not read!");
    EXPECT_EQ(convertentry::VezavodFile(FormatCif, FormatContainer, "core.cif", "out.vsf"), 1);
    // The list still holds the box of the refused file; the second conversion added none.
    EXPECT_EQ(HeadlessPrompt().Messages().size(), 1u);
}

TEST(ConvertStrings, EveryResultHasItsMessage)
{
    // The results are spelled as numbers, which pins the values callers receive. -3 and -1 have no
    // text of their own and share the general one; %1 gives way to the file name.
    const struct {
        int result;
        const char* text;
    } cases[] = {
        {-16, "Cannot open source file %1 for conversion!"},
        {-17, "Cannot convert %1.\rInput format not supported!"},
        {-18, "Cannot convert %1.\rOutput format not supported!"},
        {-20, "Cannot convert %1.\rRead error!"},
        {-21, "Cannot convert %1.\rWrite error!"},
        {-22, "Cannot convert %1.\rSyntax error!"},
        {-23, "Cannot convert %1.\rNo structure data found (probably caused by syntax errors)!"},
        {-32, "Cannot convert %1.\rUser break!"},
        {-3, "Cannot convert %1.\rGeneral error!"},
        {-1, "Cannot convert %1.\rGeneral error!"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ConvertString(ConvertMessageId(c.result)), c.text) << c.result;
    // An id without a string yields an empty text, not a null pointer.
    EXPECT_STREQ(ConvertString(4), "");
}

// A conversion that an exception ends says whether memory ran out or the library failed itself.
TEST(ConvertStrings, AnExceptionSaysWhichFailureEndedTheConversion)
{
    const std::bad_alloc heap;
    const CMemoryException memory;
    const std::logic_error reader("index beyond the sites");
    const CInvalidArgException argument;
    const struct {
        // A reference keeps the exception's real type, on which the choice of message depends; a
        // copy of the base would lose it.
        const std::exception& failure;
        const char* text;
    } cases[] = {
        {heap, "Cannot convert %1.\rNot enough memory!"},
        {memory, "Cannot convert %1.\rNot enough memory!"},
        {reader, "Cannot convert %1.\rInternal error of the conversion library!"},
        {argument, "Cannot convert %1.\rInternal error of the conversion library!"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ConvertString(ConvertExceptionMessageId(c.failure)), c.text) << c.failure.what();
}

}  // namespace
