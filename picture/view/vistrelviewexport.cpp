/*
 * Takes the structure and its picture out of the view, into files or onto the clipboard. The save
 * commands ask for a path, remember the chosen type in theConf and pass a format code to the
 * document's export methods. SaveBitmap and SaveMetafile draw the picture anew at a scale in units
 * per centimetre, from the printer page in page view or else from the client area, while SaveVrml
 * writes a scene through the renderer. OnEditCopy combines a copy of the screen with a metafile,
 * for which SaveMetafile needs the clipboard already open.
 */
#include "vistrelview.h"

#include "picture/view/bitmapfile.h"
#include "picture/view/savebitmapdlg.h"

#include "picture/draw/picturepainter.h"
#include "picture/draw/picturerenderer.h"

#include "document/files/savedialogs.h"
#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/structure.h"
#include "vezavod/convert.h"

#include "platform/gdi/memdc.h"
#include "platform/gdi/metafiledc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/frame.h"
#include "platform/ui/progress.h"

#include <algorithm>
#include <cmath>

namespace {

// The three codes must stay consecutive and in the order wrl, wmf, bmp, because OnFileSaveGraphics
// calculates them from the dialog's type number.
constexpr int FormatVrml = 40;
constexpr int FormatMetafile = 41;
constexpr int FormatBitmap = 42;

// The save dialog's types: the default extension and the conversion format code of each.
struct ExportType {
    const char* extension;
    int code;
};

// The position is the type number, counted from 1, that the dialog returns and theConf remembers:
// 4 means pdb. Inserting or moving an entry changes the meaning of a remembered number.
constexpr ExportType StructureTypes[] = {
    {"cif", FormatCif},   {"cry", FormatCrystin}, {"csd", FormatFdat},  {"pdb", FormatPdb},
    {"ins", FormatShelx}, {"dat", FormatSchakal}, {"xyz", FormatXyz},   {"cfg", FormatEngineConfiguration},
    {"kpl", FormatKPlot}, {"mol", FormatMdlMol},  {"cssr", FormatCssr},
};
// The same format has another number here than above (mol is 2, not 10), so each list has its own
// remembered type.
constexpr ExportType MoleculeTypes[] = {
    {"pmo", FormatEngineMolecule}, {"mol", FormatMdlMol}, {"cssr", FormatCssr}, {"xyz", FormatXyz}};

// The document's title with its extension replaced, the initial name of a save dialog.
CString TitleWithExtension(const CDocument* doc, const char* extension)
{
    CString name = doc->GetTitle();
    // Only the last extension is cut off: "a.b.cif" becomes "a.b.pdb". A title without a dot just
    // gets the extension added.
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    return name + "." + extension;
}

// The document's title with the extension of the remembered type ("dat" for a type outside the
// list), the save dialog, and the document's export in the chosen type; 0 when cancelled.
template <size_t N>
int ExportStructureAs(CPelorinDoc* doc, const SaveDialogUse& use, const ExportType (&types)[N], int& rememberedType,
                      BOOL selectedOnly)
{
    const auto inList = [](int type) { return type >= 1 && type <= int(N); };
    CFileSaveStructureDlg dialog(
        use, TitleWithExtension(doc, inList(rememberedType) ? types[rememberedType - 1].extension : "dat"));
    CString path;
    // The dialog works on a copy, so a cancel leaves the remembered type as it was.
    int type = rememberedType;
    if (!AskSavePath(dialog, type, path))
        return 0;
    rememberedType = type;
    // A type outside the list is still passed on, with the code -1, and the document's result is
    // returned.
    return doc->ExportStructure(inList(type) ? types[type - 1].code : -1, path, selectedOnly);
}

}  // namespace

int CVistrelView::SaveStructureAs()
{
    return ExportStructureAs(GetDocument(), StructureExportSave, StructureTypes, theConf.Files.SaveStructureFormat,
                             FALSE);
}

int CVistrelView::SaveMoleculesAs()
{
    // The selection is changed before the dialog opens and stays changed after a cancel. The TRUE
    // below then limits the export to the selected objects.
    SelectWholeMolecules();
    return ExportStructureAs(GetDocument(), MoleculeExportSave, MoleculeTypes, theConf.Files.SaveMolFormat, TRUE);
}

void CVistrelView::OnFileSaveStructure()
{
    SaveStructureAs();
}

void CVistrelView::OnFileSaveMolecules()
{
    SaveMoleculesAs();
}

void CVistrelView::OnUpdateAtomOrBondSelected(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    pCmdUI->Enable(s && (s->IsTypeSelected(ObjectAtom) || s->IsTypeSelected(ObjectBond)));
}

void CVistrelView::ShowStatus(const CString& text)
{
    // The cast gives null both without a main window and for one that is no frame; the text is
    // then dropped.
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        frame->SetMessageText(text);
}

// Gives the screen's pixels per centimetre for x and y: 96 dpi is about 37.8. If either value is
// below 1 both become 1, so callers can divide by them.
void CVistrelView::ScreenScale(float* scale)
{
    CDC* dc = GetDC();
    scale[0] = dc->GetDeviceCaps(LOGPIXELSX) / 2.54f;
    scale[1] = dc->GetDeviceCaps(LOGPIXELSY) / 2.54f;
    if (scale[0] < 1 || scale[1] < 1)
        scale[0] = scale[1] = 1.0f;
    ReleaseDC(dc);
}

int CVistrelView::SaveBitmap(int, const CString& path)
{
    CStructure* s = Structure();
    if (!s)
        return 0;
    CDisplayData& display = s->displayData;
    float screen[2];
    ScreenScale(screen);
    // The mean of both directions, turned back from pixels per centimetre into dots per inch.
    const float screenDpi = (screen[0] + screen[1]) * 0.5f * 2.54f;
    CDC* clientDC = GetDC();
    const int screenBits = clientDC->GetDeviceCaps(PLANES) * clientDC->GetDeviceCaps(BITSPIXEL);
    ReleaseDC(clientDC);

    int w = 0, h = 0, white = display.blackOnWhite;
    int pageWidth = 0, pageHeight = 0;
    // If no page size can be obtained, page view falls back on the client area as well.
    if (m_pageView && GetPrinterPageSize(pageWidth, pageHeight)) {
        // The page size counts hundredths of a centimetre. A width of 2100 at 96 dpi is 21 cm
        // times 37.8, rounded to 794 pixels.
        w = int(std::floor(float(pageWidth) * screen[0] * 0.01f + 0.5f));
        h = int(std::floor(float(pageHeight) * screen[1] * 0.01f + 0.5f));
        white = display.blackOnWhite || theConf.Display.PrinterBlackOnWhite;
    } else {
        CRect client;
        GetClientRect(&client);
        w = client.Width();
        h = client.Height();
    }

    CSaveBitmapDlg dialog;
    CString format;
    format.LoadString(IDS_BITMAP_DESCRIPTION);
    dialog.Description.Format(format, "Device-independent bitmap", path.GetString());
    dialog.ScreenEntry.Format("%3.1f (Screen)", screenDpi);
    dialog.Resolution = theConf.Files.BitmapDpi != 0 ? theConf.Files.BitmapDpi : screenDpi * 2.54f;
    dialog.ColorDepthIndex = screenBits > 16 ? 1 : 0;
    // Pixels per centimetre times 2.54 are pixels per inch, so 794 pixels at 96 dpi are shown as
    // 8.27 inches.
    dialog.WidthInches = float(w) / (screen[0] * 2.54f);
    dialog.HeightInches = float(h) / (screen[1] * 2.54f);
    if (dialog.DoModal() != IDOK)
        return 0;

    // The limited value is the one remembered, even if writing the file fails later.
    const float dpi = std::clamp(dialog.Resolution, MinBitmapDpi, MaxBitmapDpi);
    theConf.Files.BitmapDpi = dpi;
    const BitmapExportSize size = ScaleBitmapSize(w, h, dpi, screenDpi);
    const int bits = dialog.ColorDepthIndex != 0 ? 24 : 16;
    // Checked before the sizes are narrowed to int and before any memory is requested, so an
    // excessive resolution ends here with a message.
    if (size.width < 1 || size.height < 1 || size.width * size.height > MaxBitmapPixels) {
        ShowStatus("An error occurred while writing structure picture to Bitmap file.");
        return 0;
    }
    const int width = int(size.width), height = int(size.height);
    // From here on each way out has to call EndProgress, as the early return below does.
    CurrentProgress().BeginProgress(-1);
    ShowStatus("Writing structure picture to bitmap file...");

    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = WORD(bits);
    info.bmiHeader.biSizeImage = DWORD(height) * DWORD(DibRowBytes(width, bits));
    void* pixels = nullptr;
    CBitmap dib;
    dib.Attach(CreateDIBSection(&memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    // The pixel pointer stays null when the bitmap could not be created, so it serves as the test
    // for failure.
    if (!pixels) {
        CurrentProgress().EndProgress(0, 0, -1);
        ShowStatus("An error occurred while writing structure picture to Bitmap file.");
        return 0;
    }
    CBitmap* old = memory.SelectObject(&dib);
    // One scale for both directions gives square pixels: 300 dpi are 118.11 pixels per centimetre.
    const float scale[2] = {dpi / 2.54f, dpi / 2.54f};
    const int adjust = m_adjustOnce || theConf.Display.AutoAdjust;
    const CRect target(0, 0, width + 1, height + 1);
    int fitResult = 1;
    int result = 1;
    if (display.rendered) {
        // RenderIntoBitmap is not told about adjusting, so a painter fits the picture beforehand;
        // PaintGdi receives the flag and does it within its own call.
        if (adjust) {
            CPicturePainter painter(s, &memory, target, scale, white, m_options);
            fitResult = painter.FitToWindow(target, theConf.Display.AdjustBorder);
        }
        result = RenderIntoBitmap(&memory, bits, width, height, scale, white, 0, false);
    } else {
        result = PaintGdi(&memory, target, scale, white, adjust, fitResult, nullptr);
    }
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back before the locals are destroyed.
    memory.SelectObject(old);
    CurrentProgress().EndProgress(0, 0, -1);
    // The picture replaces the file only when it is complete.
    const BOOL written = result && WriteBitmapFile(path, info.bmiHeader, pixels);
    ShowStatus(written ? "Success." : "An error occurred while writing structure picture to Bitmap file.");
    return written ? result : 0;
}

// A path writes a placeable metafile; an empty path puts the metafile on the clipboard, which the
// caller must have opened and emptied.
int CVistrelView::SaveMetafile(const CString& path)
{
    CStructure* s = Structure();
    if (!s)
        return 0;
    // Equals 300 / 2.54, so the metafile is recorded in steps of 1/300 inch whatever the screen's
    // resolution.
    constexpr float unitsPerCm = 118.11024f;
    const float scale[2] = {unitsPerCm, unitsPerCm};
    CDC* clientDC = GetDC();
    CRect picture;
    LONG sizeX = 0, sizeY = 0;
    int pageWidth = 0, pageHeight = 0;
    if (m_pageView && GetPrinterPageSize(pageWidth, pageHeight)) {
        picture = CRect(0, 0, int(float(pageWidth) * 0.01f * unitsPerCm), int(float(pageHeight) * 0.01f * unitsPerCm));
        // The sizes for the header count hundredths of a millimetre: a page width of 2100 becomes
        // 21000, that is 210 mm.
        sizeX = pageWidth * 10;
        sizeY = pageHeight * 10;
    } else {
        CRect client;
        GetClientRect(&client);
        float screen[2];
        ScreenScale(screen);
        picture = CRect(0, 0, int(float(client.right) * unitsPerCm / screen[0]),
                        int(float(client.bottom) * unitsPerCm / screen[1]));
        // An inch has 2540 hundredths of a millimetre, so 960 pixels at 96 dpi give 25400. The
        // lower limit of 1 prevents a division by zero.
        sizeX = LONG(client.Width()) * 2540 / std::max(1, clientDC->GetDeviceCaps(LOGPIXELSX));
        sizeY = LONG(client.Height()) * 2540 / std::max(1, clientDC->GetDeviceCaps(LOGPIXELSY));
    }
    CMetaFileDC metafile(clientDC);
    metafile.RecordWindow(0, 0, picture.Width(), picture.Height());
    metafile.SelectStockObject(BLACK_PEN);
    metafile.SelectStockObject(HOLLOW_BRUSH);
    metafile.SetBkColor(RGB(0, 0, 0));
    metafile.SetBkMode(OPAQUE);
    const int adjust = m_adjustOnce || theConf.Display.AutoAdjust;
    int fitResult = 1;
    int result = PaintGdi(&metafile, picture, scale, s->displayData.blackOnWhite, adjust, fitResult, nullptr);
    // The client context served as the metafile's reference, so it is released only after the
    // picture has been drawn.
    ReleaseDC(clientDC);
    const std::vector<BYTE> bytes = metafile.Close();
    if (!path.IsEmpty())
        return WritePlaceableMetafile(path, sizeX, sizeY, bytes) && result ? 1 : 0;

    // The clipboard requires movable global memory. Two blocks are needed: the metafile's bytes,
    // and the METAFILEPICT that refers to them and carries the size.
    HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    if (!bits || !block) {
        GlobalFree(bits);
        GlobalFree(block);
        return 0;
    }
    std::copy(bytes.begin(), bytes.end(), static_cast<BYTE*>(GlobalLock(bits)));
    GlobalUnlock(bits);
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(block));
    *pict = METAFILEPICT{MM_ANISOTROPIC, sizeX, sizeY, bits};
    GlobalUnlock(block);
    // On success the system owns both blocks and they must not be freed here; after a failure they
    // still belong to this method.
    if (!SetClipboardData(CF_METAFILEPICT, block)) {
        GlobalFree(bits);
        GlobalFree(block);
        return 0;
    }
    return result ? 1 : 0;
}

// Copies what the window shows at this moment, so it also works for a rendered picture. The caller
// owns the bitmap returned; null means that it could not be created.
HBITMAP CVistrelView::SnapshotClientArea()
{
    CRect client;
    GetClientRect(&client);
    CDC* clientDC = GetDC();
    CDC memory;
    memory.CreateCompatibleDC(clientDC);
    CBitmap bitmap;
    // The bitmap is made to match the client context, because a fresh memory context holds a
    // monochrome bitmap and would yield a monochrome copy.
    if (!bitmap.CreateCompatibleBitmap(clientDC, client.Width(), client.Height())) {
        ReleaseDC(clientDC);
        return nullptr;
    }
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.BitBlt(0, 0, client.Width(), client.Height(), clientDC, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    ReleaseDC(clientDC);
    // Detaching keeps the destructor of the local object from deleting the bitmap handed out.
    return bitmap.Detach();
}

void CVistrelView::OnEditCopy()
{
    if (!OpenClipboard()) {
        AfxMessageBox(
            "Cannot copy contents of the structure window,\rbecause the Windows Clipboard is still in use "
            "by another application.\rTry again later...");
        return;
    }
    EmptyClipboard();
    CurrentProgress().BeginProgress(-1);
    ShowStatus("Copying structure picture to clipboard...");
    HBITMAP snapshot = SnapshotClientArea();
    BOOL done = snapshot && SetClipboardData(CF_BITMAP, snapshot) != nullptr;
    // The clipboard takes over the bitmap only if it accepted it; otherwise it is deleted here.
    if (snapshot && !done)
        DeleteObject(snapshot);
    CStructure* s = Structure();
    // SaveMetafile stands before done, so the metafile is offered even when the bitmap failed;
    // success is reported only if both worked.
    if (s && !s->displayData.rendered)
        done = SaveMetafile(CString()) && done;
    CurrentProgress().EndProgress(0, 0, -1);
    ShowStatus(done ? "Structure picture successfully copied to clipboard."
                    : "An error occured while copying structure picture to clipboard. (Probably user break.)");
    CloseClipboard();
    Redraw();
}

int CVistrelView::SaveVrml(const CString& path)
{
    CStructure* s = Structure();
    if (!s)
        return 0;
    CDisplayData& display = s->displayData;
    AfxGetApp()->BeginWaitCursor();
    ShowStatus("Writing structure picture to VRML file...");
    float scale[2];
    ScreenScale(scale);
    CRect client;
    GetClientRect(&client);
    CDC* clientDC = GetDC();
    const int white = display.blackOnWhite;
    const bool adjust = m_adjustOnce || theConf.Display.AutoAdjust;
    // Adjusting moves the rotation centre to the centre of gravity for the export; the kept copy
    // is put back once the scene is written.
    float keptCentre[3] = {display.rotationCentre[0], display.rotationCentre[1], display.rotationCentre[2]};
    if (adjust) {
        CPicturePainter painter(s, clientDC, client, scale, white, m_options);
        painter.FitToWindow(client, theConf.Display.AdjustBorder);
        s->GetCenterOfGravity(display.rotationCentre, theConf.Build.RotCenterWithCell);
    }
    CPictureRenderer renderer(s, clientDC, client.Width(), client.Height(), scale, white, &m_options, 0);
    const int result = renderer.WriteVrmlScene(path);
    if (adjust)
        std::copy(keptCentre, keptCentre + 3, display.rotationCentre);
    ReleaseDC(clientDC);
    ShowStatus(result ? "Success." : "An error occurred while writing structure picture to VRML file.");
    AfxGetApp()->EndWaitCursor();
    return result;
}

// Codes other than the three do nothing, which covers the -1 for a type outside the dialog's list.
void CVistrelView::SaveGraphics(int code, const CString& path)
{
    CPelorinDoc* doc = GetDocument();
    if (code == FormatVrml)
        doc->ExportVrml(path);
    else if (code == FormatMetafile)
        doc->ExportMetafile(path);
    else if (code == FormatBitmap)
        doc->ExportBitmap(FormatBitmap, path);
}

void CVistrelView::OnFileSaveGraphics()
{
    static const char* const extensions[] = {"wrl", "wmf", "bmp"};
    const int index = theConf.Files.SaveGraphicsFormat;
    CFileSaveGraphicsDlg dialog(
        PictureExportSave, TitleWithExtension(GetDocument(), index >= 1 && index <= 3 ? extensions[index - 1] : "???"));
    CString path;
    int type = index;
    if (!AskSavePath(dialog, type, path))
        return;
    theConf.Files.SaveGraphicsFormat = type;
    // Type 2 gives 40 + 2 - 1 = 41, the metafile.
    const int code = type >= 1 && type <= 3 ? FormatVrml + type - 1 : -1;
    SaveGraphics(code, path);
}
