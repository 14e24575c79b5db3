// libconvert.so as the program meets it: loaded as a shared library, five functions with C
// linkage and nothing else exported, its application object its own.
#include "vezavod/convert.h"

#include "convertfiles.h"

#include "platform/ui/app.h"
#include "platform/gdi/tests/programoutput.h"
#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <sstream>
#include <string>

using namespace convertfiles;

namespace {

// Loads the library anew for each test and reaches its functions by name alone. The boxes it shows
// are read through this program's HeadlessPrompt, so library and test must share one prompt
// object.
class ConvertLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_NOW makes an unresolved function fail here rather than at its first call.
        // RTLD_LOCAL keeps the library's symbols from serving later lookups by other libraries.
        m_handle = dlopen(CONVERT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        // The prompt outlives a single test, so messages left by an earlier one would spoil the
        // counts.
        HeadlessPrompt().Clear();
    }
    void TearDown() override
    {
        // TearDown runs even when the assertion in SetUp has failed, and then there is no handle
        // to close.
        if (m_handle)
            dlclose(m_handle);
    }
    // F is a plain function type such as int(const char*). dlsym yields a bare address, so nothing
    // checks F against the library: a changed signature must be changed here by hand. An unknown
    // name gives null, which the callers test for.
    template <typename F>
    F* Function(const char* name)
    {
        return reinterpret_cast<F*>(dlsym(m_handle, name));
    }

    void* m_handle = nullptr;
};

TEST_F(ConvertLibrary, ExportsTheFiveFunctionsAndNothingElse)
{
    std::istringstream symbols(ProgramOutput({"nm", "-D", "--defined-only", CONVERT_LIBRARY}));
    std::set<std::string> names;
    // Each defined symbol is printed as address, kind and name. Undefined ones have no address and
    // would shift this reading by threes, hence --defined-only.
    for (std::string address, kind, name; symbols >> address >> kind >> name;)
        names.insert(name);
    // Comparing whole sets ignores the order nm prints in and fails on an extra name as well as on
    // a missing one. The bare names also show the C linkage, since C++ names would be mangled.
    EXPECT_EQ(names, (std::set<std::string>{"ExtractStructure", "GetFileFormat", "GetStructureCount",
                                            "GetStructureCountEx", "VezavodFile"}));
    // Loading the library made no application object of the program's.
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST_F(ConvertLibrary, ConvertsThroughTheExportedFunctions)
{
    TempFolder temp;
    const auto getFileFormat = Function<int(const char*)>("GetFileFormat");
    const auto vezavodFile = Function<int(int, int, const char*, const char*)>("VezavodFile");
    const auto getStructureCount = Function<int(const char*)>("GetStructureCount");
    const auto extractStructure = Function<int(int, const char*, const char*)>("ExtractStructure");
    const auto getStructureCountEx = Function<int(const char*, int, CWnd*)>("GetStructureCountEx");
    ASSERT_TRUE(getFileFormat && vezavodFile && getStructureCount && extractStructure && getStructureCountEx);

    WriteFile("water.xyz", "3\nwater\nO 0 0 0.1173\nH 0 0.7572 -0.4692\nH 0 -0.7572 -0.4692\n");
    EXPECT_EQ(getFileFormat("water.xyz"), FormatXyz);
    // An import needs its destination to exist already; an absent one is a write error. The export
    // to back.xyz below needs no such preparation.
    WriteFile("water.vsf", "");
    EXPECT_EQ(vezavodFile(FormatXyz, FormatContainer, "water.xyz", "water.vsf"), 1);
    EXPECT_EQ(getFileFormat("water.vsf"), FormatContainer);
    EXPECT_EQ(getStructureCount("water.vsf"), 1);
    EXPECT_EQ(getStructureCountEx("water.vsf", FormatContainer, nullptr), 1);
    WriteFile("water.rec", "");
    // Structures count from 0, and success is 0 rather than a number of structures. Index 1 is
    // therefore past the end of this container of one, and its refusal must leave the record
    // already extracted intact, as the format check after it shows.
    EXPECT_EQ(extractStructure(0, "water.vsf", "water.rec"), 0);
    EXPECT_EQ(extractStructure(1, "water.vsf", "water.rec"), -1);
    EXPECT_EQ(getFileFormat("water.rec"), FormatStructureRecord);
    // A lone record is also accepted as the source when the input format is the container.
    EXPECT_EQ(vezavodFile(FormatContainer, FormatXyz, "water.rec", "back.xyz"), 1);
    EXPECT_EQ(ReadFile("back.xyz"),
              "3\nwater; water\n O  0.00000  0.00000  0.11730\n H  0.00000  0.75720 -0.46920\n"
              " H  0.00000 -0.75720 -0.46920\n");
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_TRUE(temp.IsEmpty());
}

TEST_F(ConvertLibrary, FailuresShowOneBoxWithTheSourcePath)
{
    TempFolder temp;
    const auto vezavodFile = Function<int(int, int, const char*, const char*)>("VezavodFile");
    ASSERT_NE(vezavodFile, nullptr);
    // A conversion needs the container on exactly one side. Both calls are refused by their code
    // alone, without a box.
    EXPECT_EQ(vezavodFile(FormatCrystin, FormatFdat, "a", "b"), ConvertNoContainerSide);
    EXPECT_EQ(vezavodFile(FormatContainer, FormatContainer, "a", "b"), ConvertBothContainers);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());

    WriteFile("out.vsf", "");
    WriteFile("bad.xyz", "1\n");
    // The order of the rows matters: they share out.vsf, and the last one reads what the second
    // left there.
    const struct {
        int from, to;
        const char* source;
        int result;
        const char* text;
    } cases[] = {
        {FormatXyz, FormatContainer, "gone.xyz", ConvertCannotOpen, "Cannot open source file gone.xyz for conversion!"},
        {FormatXyz, FormatContainer, "bad.xyz", ConvertSyntaxError, "Cannot convert bad.xyz.\rSyntax error!"},
        {FormatZText, FormatContainer, "bad.xyz", ConvertInputNotSupported,
         "Cannot convert bad.xyz.\rInput format not supported!"},
        {FormatContainer, FormatSchakal, "out.vsf", ConvertOutputNotSupported,
         "Cannot convert out.vsf.\rOutput format not supported!"},
        {FormatContainer, FormatXyz, "bad.xyz", ConvertInputNotSupported,
         "Cannot convert bad.xyz.\rInput format not supported!"},
        // The syntax error above left a head that promises a record it lacks.
        {FormatContainer, FormatXyz, "out.vsf", ConvertReadError, "Cannot convert out.vsf.\rRead error!"},
    };
    for (const auto& c : cases) {
        HeadlessPrompt().Clear();
        EXPECT_EQ(vezavodFile(c.from, c.to, c.source, c.to == FormatContainer ? "out.vsf" : "out.xyz"), c.result)
            << c.source;
        // Fatal, because the checks below index the first message.
        ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u) << c.source;
        EXPECT_EQ(std::string(HeadlessPrompt().Messages()[0].text), c.text);
        // The mask leaves the set of buttons and drops the icon bits, so the icon is not tested.
        EXPECT_EQ(HeadlessPrompt().Messages()[0].type & MB_TYPEMASK, MB_OK);
    }
    EXPECT_TRUE(temp.IsEmpty());
}

}  // namespace
