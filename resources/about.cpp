// Presenting the program: the splash window with its pictures, the About box, the program's
// version resource and the messages of the online update.
#include "resources/resourceareas.h"

#include "platform/ui/bitmaptable.h"
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"
#include "platform/ui/versionresource.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace resources {

namespace {

// Two kinds of placeholder are mixed here. Texts 613, 947 and 948 use printf's %s, while the
// update messages use numbered inserts in the style of FormatMessage, where %1!d! takes a number.
// The numbering differs between messages: in 1131 and 1132 the version comes first and the product
// is %4, but in 1133 the product is %1 and the version starts at %2. Parts 1, 8 and "a" read as
// "1.8a".
const StringResource Strings[] = {
    {613, "Created   %s  ---  %s"},
    {947, "Kernel Version %s, Build %s"},
    {948, "Created   %s %s %s  ---  %s"},
    {975, "Unable to start online update!\n(File \"%1\" cannot be located.)"},
    {1125, "Unable to read version info file on Ostrand web server!"},
    {1126, "Cannot start online update for %1!\nNo access to version info on Ostrand web server. Reason:\n%2"},
    {1127, "Checking Ostrand web server for an available update..."},
    {1128, "Online update failed: %1"},
    {1129, "%1 is up-to-date."},
    {1130,
     "Cannot read the version info from the Ostrand web server\n\"https://pelorin.example.org/\".\n(No internet "
     "connection?)"},
    {1131, "A newer version %1!d!.%2!d!%3 of %4 is available."},
    {1132,
     "A newer version %1!d!.%2!d!%3 of %4 is available with the following changes:\n\n%5\nDo you want to "
     "download and install this version?"},
    {1133,
     "A new major release of %1 (version %2!d!.%3!d!%4) is available!\nUnlike a minor update or patch, an update "
     "to this version is usually not available free-of-charge.\n\nDo you want to read information about the new "
     "version on the Ostrand web site?\n(This requires an Internet connection.)"},
};

const VersionString VersionStrings[] = {
    {"CompanyName", "Ostrand"},
    {"FileDescription", "Pelorin"},
    {"ProductName", "Pelorin"},
    {"ProductVersion", "1.8a"},
    {"LegalCopyright", "Copyright (C) 2018 Ostrand"},
};
// US English, Windows-1252.
const VersionResource Version{0x0409, 0x04e4, VersionStrings};

// DS_SETFONT goes with the font size and face that a template gives after its width and height.
constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// Positions and sizes are in dialog units, which scale with the font. In the About box the
// controls 1339, 1619 and 1620 start with empty text.
const DialogTemplate Dialogs[] = {
    {245, "", WS_POPUP, 0, 0, 218, 218, 8, "MS Shell Dlg", {}},
    {294,
     "About Pelorin",
     dialogStyle,
     0,
     0,
     246,
     92,
     8,
     "MS Shell Dlg",
     {
         {"STATIC", 1467, "Pelorin Version 1.8a", WS_VISIBLE | SS_LEFT, 40, 10, 196, 10},
         {"STATIC", 1339, "", WS_VISIBLE | SS_LEFT, 40, 22, 196, 10},
         {"STATIC", 1619, "", WS_VISIBLE | SS_LEFT, 40, 40, 196, 10},
         {"STATIC", 1620, "", WS_VISIBLE | SS_LEFT, 40, 52, 196, 10},
         {"STATIC", IDC_STATIC, "Copyright (C) 2018 Ostrand", WS_VISIBLE | SS_LEFT, 40, 70, 130, 10},
         {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 189, 68, 50, 14},
     }},
};

// The splash pictures: a crystal lattice of shaded atoms and bonds over a dark blue gradient,
// drawn once into the pixels the bitmap table points at.
struct SplashPicture {
    // Number under which the picture is installed as a bitmap.
    UINT id;
    int width;
    int height;
    // Row by row from the top, pixel (x, y) at index y * width + x. The buffer must not be resized
    // once its address has been installed.
    std::vector<COLORREF> pixels;
};

// Mixes each colour channel separately: t = 0 gives a and t = 1 gives b. Halfway between RGB(12,
// 28, 72) and RGB(4, 90, 120) lies RGB(8, 59, 96).
COLORREF Blend(COLORREF a, COLORREF b, double t)
{
    // The clamp keeps the result between x and y, so it fits a BYTE. DrawSplash relies on it, as
    // its shading passes values above 1.
    const auto mix = [t](int x, int y) { return BYTE(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0))); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// Paints in layers, so the order matters: the gradient covers every pixel first, then bonds and
// atoms overwrite it.
void DrawSplash(SplashPicture& picture)
{
    const int w = picture.width, h = picture.height;
    picture.pixels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.pixels[size_t(y) * size_t(w) + size_t(x)] =
                Blend(RGB(12, 28, 72), RGB(4, 90, 120), double(y) / h * 0.8 + double(x) / w * 0.2);
    // The lattice fills the upper part; the version and copyright lines go below it.
    const int spacing = 54, radius = 11;
    // For the heights 436, 562 and 400 this gives 270, so atom rows are centred at y = 27, 81,
    // 135, 189 and 243.
    const int bottom = std::min(h - 110, 270);
    // Clips at the edges. In the picture 578 wide the last column is centred at x = 567, and its
    // rightmost pixel, 578, would otherwise land at the start of the next row.
    const auto put = [&](int x, int y, COLORREF c) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            picture.pixels[size_t(y) * size_t(w) + size_t(x)] = c;
    };
    for (int cy = spacing / 2; cy <= bottom; cy += spacing)
        for (int cx = spacing / 2; cx < w; cx += spacing) {
            // A bond runs from offset 11 to 42, filling the gap between two discs, since the
            // neighbour's disc starts at 54 - 11 = 43.
            for (int i = radius; i < spacing - radius; ++i) {
                // Three pixels thick. Each atom draws only its right and lower bond, so no bond is
                // drawn twice.
                for (int d = -1; d <= 1; ++d) {
                    // No bond leads to a column or row that has no atom.
                    if (cx + spacing < w)
                        put(cx + i, cy + d, RGB(150, 170, 200));
                    if (cy + spacing <= bottom)
                        put(cx + d, cy + i, RGB(150, 170, 200));
                }
            }
            // Integer division turns the centre into a column and a row, and the parity of their
            // sum alternates the colours like a chessboard: (27, 27) is yellow, (81, 27) green.
            const bool odd = ((cx / spacing) + (cy / spacing)) % 2 != 0;
            const COLORREF body = odd ? RGB(40, 200, 90) : RGB(230, 200, 40);
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int r2 = dx * dx + dy * dy;
                    if (r2 > radius * radius)
                        continue;
                    // Lit from the upper left.
                    const double light = std::hypot(dx + radius / 3.0, dy + radius / 3.0) / (1.4 * radius);
                    // The offset keeps at least a quarter of the body colour in the highlight. At
                    // dx = dy = 7 the sum is about 1.23, which Blend limits to the plain body
                    // colour.
                    put(cx + dx, cy + dy, Blend(RGB(255, 255, 255), body, 0.25 + light));
                }
        }
}

// The pictures are drawn on the first call and kept in a static, so later calls return the same
// pixels at the same addresses.
std::vector<SplashPicture>& SplashPictures()
{
    static std::vector<SplashPicture> pictures = [] {
        std::vector<SplashPicture> made = {{248, 436, 436, {}}, {249, 578, 562, {}}, {250, 576, 400, {}}};
        for (SplashPicture& picture : made)
            DrawSplash(picture);
        return made;
    }();
    return pictures;
}

}  // namespace

std::span<const StringResource> AboutStrings()
{
    return Strings;
}

void InstallAboutTables()
{
    for (const DialogTemplate& dialog : Dialogs)
        InstallDialogTemplate(dialog);
    // Only the address of the pixels is passed, which is why the pictures live in a static and not
    // in a local vector.
    for (const SplashPicture& picture : SplashPictures())
        InstallBitmap({picture.id, picture.width, picture.height, picture.pixels.data()});
    InstallVersionResource(&Version);
}

}  // namespace resources
